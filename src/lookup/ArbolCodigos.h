#pragma once
// The nodes of the tree lookup: a root ("Consulta...") and one node per row, in the order
// added, each hanging under the node of its parent code. Codes are found through a hash of
// their keys (letter case ignored), so a chart of any size builds in one pass. Codes and
// descriptions are kept in large blocks of text, not a string each: copied into the tree's
// own, or left where a loader read them when it hands its blocks over (adoptar). Only the
// codes are also kept case-folded (they are the keys); the search folds the descriptions as
// it compares them, which mostly ends at their first character.

#include "suite/BloquesTexto.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <vector>

class ArbolCodigos {
public:
    struct Nodo {
        int padre = -1;
        int fila = 0;        // position among its parent's children
        int nivel = 0;       // 0 for the root
        int hijos = 0;       // how many
        bool marcado = false;
    };

    enum class Alta { Agregado, Repetido, SinPadre };

    // Levels below a checked node that take its mark.
    static constexpr int NivelesMarcados = 6;

    ArbolCodigos() { vaciar(); }

    // Only the root remains.
    void vaciar();
    // Room for this many nodes, with so many characters of codes in all, to build without
    // growing.
    void reservar(int nodos, qsizetype caracteresCodigos);
    // The tree keeps these blocks, and the codes and descriptions of the nodes added from now
    // on (until vaciar) must lie in them: it points into them instead of copying them.
    void adoptar(suite::BloquesTexto&& textos);

    // Under the node whose code is the longest prefix of this one (the root when none).
    Alta agregarPorPrefijo(QStringView codigo, QStringView descripcion);
    // Under the node with code `padre`; an empty one hangs it under the root.
    Alta agregarBajo(QStringView codigo, QStringView descripcion, QStringView padre);

    // The first node, in the order added, whose code or description starts with `texto`
    // (letter case ignored; code and description are the node's text split at its first
    // "-", trimmed); the root is matched only by an empty text. -1 when none.
    int buscar(const QString& texto) const;

    // Sets the node's mark and, level by level, that of its descendants down to
    // NivelesMarcados levels below it. Returns the nodes whose mark was set.
    std::vector<int> marcar(int nodo, bool si);

    int cantidad() const { return int(nodos_.size()); }
    const Nodo& nodo(int i) const { return nodos_[size_t(i)]; }
    // The node's children, in the order added (valid until a node is added).
    std::span<const int> hijos(int i) const;
    // The node's code as given (without its leading "A"); empty for the root.
    QString codigo(int i) const { return codigoDado(claves_[size_t(i)]).toString(); }
    QString descripcion(int i) const { return descripcionDada(claves_[size_t(i)]).toString(); }
    // Code & " - " & description; "Consulta..." for the root.
    QString texto(int i) const;
    // The node with this code (letter case ignored); -1 when none.
    int buscarCodigo(QStringView codigo) const;

private:
    struct Tramo {
        uint32_t desde = 0;
        uint32_t largo = 0;
    };
    struct Claves {
        Tramo clave;  // the folded code: the hash's key
        Tramo codigo; // what the search compares to the code, folded
        // The texts as given, where they lie, and the one the search compares to the
        // description (not folded, trimmed).
        uint32_t largoCodigo = 0, largoDescripcion = 0, largoBusqueda = 0;
        const char16_t* textoCodigo = nullptr;
        const char16_t* textoDescripcion = nullptr;
        const char16_t* busqueda = nullptr;
    };
    Tramo plegar(QStringView texto);
    QStringView vista(Tramo t) const { return QStringView(plegados_.data() + t.desde, qsizetype(t.largo)); }
    static QStringView codigoDado(const Claves& k) { return QStringView(k.textoCodigo, qsizetype(k.largoCodigo)); }
    static QStringView descripcionDada(const Claves& k) { return QStringView(k.textoDescripcion, qsizetype(k.largoDescripcion)); }
    // Where the text as given stays: in the adopted blocks it already lies in, else copied.
    const char16_t* guardar(QStringView texto);
    int hallar(QStringView clave) const;
    void indexar(int nodo);
    void agregar(QStringView codigo, QStringView descripcion, int padre, Tramo clave);

    std::vector<Nodo> nodos_;
    std::vector<Claves> claves_;    // per node
    std::vector<char16_t> plegados_; // folded codes of every node, one after another
    suite::BloquesTexto propios_;                // codes and descriptions given, copied
    std::vector<suite::BloquesTexto> adoptados_; // the loaders' blocks the texts lie in
    bool enAdoptados_ = false;
    std::vector<int> tabla_;         // open addressing: node per slot, -1 empty
    // The children of every node one after another, from the node's start: ordered when first
    // asked after nodes were added.
    mutable std::vector<int> inicioHijos_, hijos_;
    mutable bool hijosAlDia_ = false;
};
