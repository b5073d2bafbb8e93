/*
 * Keeps a list of accounts as small row records that point into shared blocks of text. Each
 * account's code and description are stored side by side, in the Latin-1 blocks when they fit and
 * in the UTF-16 blocks otherwise. vista turns a row back into a typed view of either its code or
 * its description. comparar orders two views whether they are in the same form or mixed. ordenar
 * reorders the rows and reports where each one went. quitar drops only the row record and leaves
 * its text where it is.
 */
#include "distribution/ListaCuentas.h"

#include <algorithm>
#include <numeric>

void ListaCuentas::agregar(QStringView codigo, QStringView descripcion)
{
    // A null result means the pair could not be kept one byte a character, so it goes to the wide
    // blocks instead.
    const void* texto = latin1_.agregarSiCabe({codigo, descripcion});
    const bool ancho = !texto;
    if (ancho)
        texto = anchos_.agregar({codigo, descripcion});
    filas_.push_back(Fila{texto, int(codigo.size()), int(descripcion.size()), ancho});
}

void ListaCuentas::agregarUtf8(QByteArrayView codigo, QByteArrayView descripcion)
{
    qsizetype largos[2];
    // The largos array receives the two lengths in characters. When the fast path fails, the text
    // is decoded to UTF-16 and agregar tries the Latin-1 blocks again before falling back to the
    // wide ones.
    if (const char* texto = latin1_.agregarUtf8({codigo, descripcion}, largos)) {
        filas_.push_back(Fila{texto, int(largos[0]), int(largos[1]), false});
        return;
    }
    agregar(QString::fromUtf8(codigo), QString::fromUtf8(descripcion));
}

void ListaCuentas::quitar(qsizetype fila)
{
    // The text stays in its block; it goes with the list.
    filas_.erase(filas_.begin() + fila);
}

ListaCuentas::Vista ListaCuentas::vista(qsizetype fila, bool descripcion) const
{
    // The description follows the code, so its offset is the code's length. For example, code
    // "1.01" with description "Caja" gives a description view from element 4, 4 long.
    const Fila& f = filas_[size_t(fila)];
    const qsizetype desde = descripcion ? f.largoCodigo : 0;
    const qsizetype largo = descripcion ? f.largoDescripcion : f.largoCodigo;
    if (f.ancho)
        return {static_cast<const char16_t*>(f.codigo) + desde, largo, true};
    return {static_cast<const char*>(f.codigo) + desde, largo, false};
}

// Character by character, as UTF-16 texts compare: a Latin-1 byte is the character's code.
int ListaCuentas::Vista::comparar(const Vista& otra) const
{
    if (!ancho && !otra.ancho)
        return QtPrivate::compareStrings(latin1(), otra.latin1());
    if (ancho && otra.ancho)
        return QtPrivate::compareStrings(utf16(), otra.utf16());
    // compareStrings is only called with the UTF-16 side first, so a Latin-1 left side swaps the
    // arguments and negates the result.
    return ancho ? QtPrivate::compareStrings(utf16(), otra.latin1()) : -QtPrivate::compareStrings(otra.utf16(), latin1());
}

QString ListaCuentas::codigo(qsizetype fila) const { return vista(fila, false).texto(); }

QString ListaCuentas::descripcion(qsizetype fila) const { return vista(fila, true).texto(); }

std::vector<qsizetype> ListaCuentas::ordenar(int columna, bool ascendente)
{
    // The views are resolved once, so the comparator does not rebuild one per comparison.
    std::vector<Vista> campos(filas_.size());
    for (size_t i = 0; i < filas_.size(); ++i)
        campos[i] = vista(qsizetype(i), columna != 0);
    std::vector<qsizetype> orden(filas_.size());
    std::iota(orden.begin(), orden.end(), qsizetype(0));
    // A stable sort leaves equal keys in their current order, in either direction.
    std::stable_sort(orden.begin(), orden.end(), [&](qsizetype a, qsizetype b) {
        const int c = campos[size_t(a)].comparar(campos[size_t(b)]);
        return ascendente ? c < 0 : c > 0;
    });
    std::vector<Fila> ordenadas;
    ordenadas.reserve(filas_.size());
    // For example, an orden of [2,0,1] gives nuevoLugar[2]=0, nuevoLugar[0]=1 and nuevoLugar[1]=2.
    std::vector<qsizetype> nuevoLugar(filas_.size());
    for (size_t i = 0; i < orden.size(); ++i) {
        ordenadas.push_back(filas_[size_t(orden[i])]);
        nuevoLugar[size_t(orden[i])] = qsizetype(i);
    }
    filas_ = std::move(ordenadas);
    return nuevoLugar;
}
