#pragma once
// A shared library opened the first time one of its functions is needed, not when the program
// starts. The PostgreSQL and ODBC client libraries, with the two dozen they bring (Kerberos,
// LDAP, TLS), cost every start of a program that then only opens SQLite files; their functions
// are defined in the program as calls through this (see the engines' Carga*.cpp).

#include <QByteArray>
#include <QString>
#include <mutex>

namespace ado {

class BibliotecaDiferida {
public:
    // `archivo` is the library's name for the dynamic loader; `nombre` the one users know.
    constexpr BibliotecaDiferida(const char* archivo, const char* nombre) : archivo_(archivo), nombre_(nombre) {}
    BibliotecaDiferida(const BibliotecaDiferida&) = delete;
    BibliotecaDiferida& operator=(const BibliotecaDiferida&) = delete;

    // The function; null when it or the library is missing.
    void* funcion(const char* simbolo);
    // Whether the library opens; when not, why (in Spanish, UTF-8, never empty).
    bool disponible();
    const char* error();

private:
    void abrir();

    const char* archivo_;
    const char* nombre_;
    std::once_flag una_;
    void* manija_ = nullptr;
    QByteArray error_;
};

} // namespace ado

// One function of the library `lib` (a BibliotecaDiferida&): its declaration is the library's
// header's, its parameters named here; without the library it returns `falla` (left empty for
// a function that returns nothing).
#define ADO_FUNCION_DIFERIDA(lib, Tipo, nombre, falla, parametros, argumentos)                          \
    extern "C" Tipo nombre parametros                                                                    \
    {                                                                                                    \
        static const auto real = reinterpret_cast<decltype(&nombre)>((lib).funcion(#nombre));          \
        if (!real)                                                                                       \
            return falla;                                                                                \
        return real argumentos;                                                                          \
    }
