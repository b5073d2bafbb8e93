/*
 * Opens the library lazily and only once, behind std::call_once. Each public accessor calls abrir
 * first, so whichever runs first performs dlopen, and every later call sees the same handle or the
 * Spanish error text built when loading failed.
 */
#include "data/ado/BibliotecaDiferida.h"

#include <dlfcn.h>

namespace ado {

void BibliotecaDiferida::abrir()
{
    std::call_once(una_, [this] {
        // Global, as if linked: a driver the library loads in turn may look its functions up.
        manija_ = dlopen(archivo_, RTLD_NOW | RTLD_GLOBAL);
        if (!manija_) {
            const char* causa = dlerror();
            error_ = QStringLiteral("No se puede cargar la biblioteca de %1 (%2): %3. Instale el paquete que la contiene.")
                         .arg(QString::fromUtf8(nombre_), QString::fromUtf8(archivo_),
                              causa ? QString::fromLocal8Bit(causa) : QStringLiteral("no se encuentra"))
                         .toUtf8();
        }
    });
}

void* BibliotecaDiferida::funcion(const char* simbolo)
{
    abrir();
    // When the library did not open, every symbol comes back null, so functions defined with
    // ADO_FUNCION_DIFERIDA return their fallback value.
    return manija_ ? dlsym(manija_, simbolo) : nullptr;
}

bool BibliotecaDiferida::disponible()
{
    abrir();
    return manija_ != nullptr;
}

const char* BibliotecaDiferida::error()
{
    abrir();
    return error_.constData();
}

} // namespace ado
