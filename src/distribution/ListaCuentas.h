#pragma once
// The accounts assigned to a table, code and description, held compactly: their text in a few
// large blocks and a small record per account, so loading 100,000 of them allocates next to
// nothing per account, never moves text already stored, and frees at once. An account whose
// characters are all below U+0100 (Spanish, accents and ñ included) takes one byte a character.

#include "suite/BloquesTexto.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <vector>

class ListaCuentas {
public:
    // Move-only: the rows point into the blocks of text.
    ListaCuentas() = default;
    ListaCuentas(ListaCuentas&&) noexcept = default;
    ListaCuentas& operator=(ListaCuentas&&) noexcept = default;
    ListaCuentas(const ListaCuentas&) = delete;
    ListaCuentas& operator=(const ListaCuentas&) = delete;

    void agregar(QStringView codigo, QStringView descripcion);
    // The same from UTF-8 text, as a cursor holds it: read once, with no string in between
    // when every character is below U+0100.
    void agregarUtf8(QByteArrayView codigo, QByteArrayView descripcion);
    void quitar(qsizetype fila);
    // A stable sort by code (columna 0) or description; gives each row's new place by its old one.
    std::vector<qsizetype> ordenar(int columna, bool ascendente);

    qsizetype size() const { return qsizetype(filas_.size()); }
    bool empty() const { return filas_.empty(); }
    QString codigo(qsizetype fila) const;
    QString descripcion(qsizetype fila) const;

private:
    struct Fila {
        const void* codigo; // in latin1_ or anchos_, the description follows it
        int largoCodigo;
        int largoDescripcion : 31;
        unsigned ancho : 1; // UTF-16, in anchos_
    };
    // One of a row's texts, in whichever form it is kept.
    struct Vista {
        const void* datos;
        qsizetype largo;
        bool ancho; // UTF-16; otherwise one byte a character
        QLatin1StringView latin1() const { return {static_cast<const char*>(datos), largo}; }
        QStringView utf16() const { return {static_cast<const char16_t*>(datos), largo}; }
        int comparar(const Vista& otra) const;
        QString texto() const { return ancho ? utf16().toString() : latin1().toString(); }
    };
    Vista vista(qsizetype fila, bool descripcion) const;

    suite::BloquesLatin1 latin1_;
    suite::BloquesTexto anchos_;
    std::vector<Fila> filas_;
};
