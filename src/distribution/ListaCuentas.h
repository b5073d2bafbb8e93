#pragma once
// The accounts assigned to a table, code and description, held compactly: their text in a few
// large blocks and a small record per account, so loading 100,000 of them allocates next to
// nothing per account, never moves text already stored, and frees at once.

#include "suite/BloquesTexto.h"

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
    void quitar(qsizetype fila);
    // A stable sort by code (columna 0) or description; gives each row's new place by its old one.
    std::vector<qsizetype> ordenar(int columna, bool ascendente);

    qsizetype size() const { return qsizetype(filas_.size()); }
    bool empty() const { return filas_.empty(); }
    QStringView vistaCodigo(qsizetype fila) const;
    QStringView vistaDescripcion(qsizetype fila) const;
    QString codigo(qsizetype fila) const { return vistaCodigo(fila).toString(); }
    QString descripcion(qsizetype fila) const { return vistaDescripcion(fila).toString(); }

private:
    struct Fila {
        const char16_t* codigo; // in textos_, the description follows it
        int largoCodigo;
        int largoDescripcion;
    };
    suite::BloquesTexto textos_;
    std::vector<Fila> filas_;
};
