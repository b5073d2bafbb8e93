/*
 * Keeps a tree of codes with descriptions in parallel vectors: nodos_ holds each node's parent,
 * row among siblings, level, child count and mark, and claves_ holds its texts. Codes are trimmed
 * and case-folded into the shared buffer plegados_ and referred to by Tramo offsets. An
 * open-addressing table, tabla_, maps a folded code to its node for exact lookups, while buscar
 * scans every node for a prefix match. Node 0 is the root, with the empty code, and the child
 * lists that hijos returns are rebuilt lazily after additions.
 */
#include "lookup/ArbolCodigos.h"

#include <QHashFunctions>
#include <algorithm>

namespace {

bool empiezaCon(QStringView texto, QStringView prefijo)
{
    // Compares exactly, with no folding, so the caller passes text that is already folded.
    return texto.size() >= prefijo.size()
        && std::equal(prefijo.begin(), prefijo.end(), texto.begin());
}

char16_t plegado(char16_t u)
{
    // ASCII folds to its lower case; the rest through Qt's tables.
    return u < 0x80 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : QChar(u).toCaseFolded().unicode();
}

// The same, `texto` folded as it is compared (the prefix is folded already).
bool empiezaConPlegado(const char16_t* texto, qsizetype largo, QStringView prefijo)
{
    if (largo < prefijo.size())
        return false;
    for (qsizetype i = 0; i < prefijo.size(); ++i)
        if (plegado(texto[i]) != prefijo[i].unicode())
            return false;
    return true;
}

// Without blanks at either end; most texts have none, and are told so without a call.
QStringView recortado(QStringView t)
{
    if (t.isEmpty())
        return t;
    const char16_t a = t.front().unicode(), z = t.back().unicode();
    // Printable, non-blank ASCII at both ends means there is nothing to trim. Any other end
    // character, including any non-ASCII one, takes the full trim.
    if (a > u' ' && a < 0x7F && z > u' ' && z < 0x7F)
        return t;
    return t.trimmed();
}

} // namespace

void ArbolCodigos::vaciar()
{
    nodos_.clear();
    claves_.clear();
    plegados_.clear();
    inicioHijos_.clear();
    hijos_.clear();
    hijosAlDia_ = false;
    propios_ = {};
    adoptados_.clear();
    enAdoptados_ = false;
    // The table size stays a power of two so that hallar and indexar can reduce a hash with a
    // mask.
    tabla_.assign(64, -1);
    nodos_.emplace_back();
    claves_.emplace_back();
    indexar(0); // the empty code is the root's
}

void ArbolCodigos::reservar(int nodos, qsizetype caracteresCodigos)
{
    nodos_.reserve(size_t(nodos) + 1);
    claves_.reserve(size_t(nodos) + 1);
    // The folded codes are as long, with a few more for codes that hold a "-".
    plegados_.reserve(plegados_.size() + size_t(caracteresCodigos) + size_t(caracteresCodigos) / 8);
    size_t capacidad = tabla_.size();
    // Doubles until the table is at most half full. For example, 64 slots and 100 nodes need 202
    // slots, so the table becomes 256.
    while (capacidad < 2 * (size_t(nodos) + 1))
        capacidad *= 2;
    if (capacidad != tabla_.size()) {
        tabla_.assign(capacidad, -1);
        // Positions depend on the mask, so every existing node is placed again in the new table.
        for (int i = 0; i < int(nodos_.size()); ++i)
            indexar(i);
    }
}

namespace {

// FNV-1a over the code units, with a final mix so that the low bits the table uses depend on
// every unit: codes are short and the table is private, so no keyed hash is needed.
size_t dispersar(QStringView clave)
{
    uint64_t h = 1469598103934665603ULL;
    for (QChar c : clave)
        h = (h ^ c.unicode()) * 1099511628211ULL;
    return size_t(h ^ (h >> 29));
}

} // namespace

ArbolCodigos::Tramo ArbolCodigos::plegar(QStringView texto)
{
    texto = recortado(texto);
    // Stores an offset rather than a pointer, so growing plegados_ does not invalidate earlier
    // keys.
    Tramo t{uint32_t(plegados_.size()), uint32_t(texto.size())};
    for (QChar c : texto)
        plegados_.push_back(plegado(c.unicode()));
    return t;
}

int ArbolCodigos::hallar(QStringView clave) const
{
    const size_t mascara = tabla_.size() - 1;
    // Linear probing always reaches an empty slot and ends, because additions keep the table at
    // most half full.
    for (size_t i = dispersar(clave) & mascara;; i = (i + 1) & mascara) {
        const int n = tabla_[i];
        if (n < 0 || vista(claves_[size_t(n)].clave) == clave)
            return n;
    }
}

void ArbolCodigos::indexar(int nodo)
{
    const size_t mascara = tabla_.size() - 1;
    size_t i = dispersar(vista(claves_[size_t(nodo)].clave)) & mascara;
    while (tabla_[i] >= 0)
        i = (i + 1) & mascara;
    tabla_[i] = nodo;
}

void ArbolCodigos::adoptar(suite::BloquesTexto&& textos)
{
    adoptados_.push_back(std::move(textos));
    enAdoptados_ = true;
}

const char16_t* ArbolCodigos::guardar(QStringView texto)
{
    // After adoptar, the text's own storage is referenced without a copy, so it must live as long
    // as the tree.
    return enAdoptados_ ? texto.utf16() : propios_.agregar({texto});
}

void ArbolCodigos::agregar(QStringView codigo, QStringView descripcion, int padre, Tramo clave)
{
    const int i = int(nodos_.size());
    Nodo n;
    n.padre = padre;
    Nodo& p = nodos_[size_t(padre)];
    // The row is the node's position among its parent's children, in the order they were added;
    // hijos places each child by this row.
    n.fila = p.hijos++;
    n.nivel = p.nivel + 1;
    hijosAlDia_ = false;

    // The text "code - description" split at its first "-".
    Claves k{clave, clave, uint32_t(codigo.size()), uint32_t(descripcion.size()), 0, guardar(codigo), guardar(descripcion), nullptr};
    QStringView busqueda;
    // For "AB-12" with description "Caja", the key part is "ab" and the searchable text becomes
    // "12 - Caja". A code with no "-" is searched by its trimmed description.
    const qsizetype guion = std::find(codigo.begin(), codigo.end(), u'-') - codigo.begin();
    if (guion == codigo.size()) {
        if (codigo.size() != qsizetype(clave.largo)) // blanks around the code
            k.codigo = plegar(codigo);
        busqueda = recortado(QStringView(k.textoDescripcion, descripcion.size()));
    } else {
        k.codigo = plegar(codigo.left(guion));
        const QStringView resto = codigo.mid(guion + 1);
        busqueda = recortado(QStringView(propios_.agregar({resto, u" - ", descripcion}), resto.size() + 3 + descripcion.size()));
    }
    k.busqueda = busqueda.utf16();
    k.largoBusqueda = uint32_t(busqueda.size());
    nodos_.push_back(n);
    claves_.push_back(k);

    // Growing before the new node is indexed keeps the load at or below one half.
    if (2 * nodos_.size() > tabla_.size()) {
        tabla_.assign(tabla_.size() * 2, -1);
        for (int j = 0; j < i; ++j)
            indexar(j);
    }
    indexar(i);
}

ArbolCodigos::Alta ArbolCodigos::agregarPorPrefijo(QStringView codigo, QStringView descripcion)
{
    const Tramo clave = plegar(codigo);
    const QStringView k = vista(clave);
    if (hallar(k) >= 0) {
        // Drops the folded text that was just appended, so a rejected code leaves nothing in
        // plegados_.
        plegados_.resize(clave.desde);
        return Alta::Repetido;
    }
    // Every prefix of the code, longest first; the root (the empty prefix) always qualifies.
    int padre = 0;
    // With "1" and "11" already present, "1105" tries "110" and then "11", and becomes a child of
    // "11".
    for (qsizetype largo = k.size() - 1; largo > 0; --largo) {
        const int n = hallar(k.left(largo));
        if (n >= 0) {
            padre = n;
            break;
        }
    }
    agregar(codigo, descripcion, padre, clave);
    return Alta::Agregado;
}

ArbolCodigos::Alta ArbolCodigos::agregarBajo(QStringView codigo, QStringView descripcion, QStringView padre)
{
    const int p = buscarCodigo(padre);
    const Tramo clave = plegar(codigo);
    // A duplicate code is reported as Repetido even when the parent is also missing.
    if (hallar(vista(clave)) >= 0) {
        plegados_.resize(clave.desde);
        return Alta::Repetido;
    }
    if (p < 0) {
        plegados_.resize(clave.desde);
        return Alta::SinPadre;
    }
    agregar(codigo, descripcion, p, clave);
    return Alta::Agregado;
}

int ArbolCodigos::buscarCodigo(QStringView codigo) const
{
    QString k = codigo.trimmed().toString().toCaseFolded();
    return hallar(k);
}

QString ArbolCodigos::texto(int i) const
{
    // Node 0 shows a fixed caption instead of its empty code.
    if (i == 0)
        return QStringLiteral("Consulta...");
    const Claves& k = claves_[size_t(i)];
    QString t = codigoDado(k).toString();
    t += QStringLiteral(" - ");
    t += descripcionDada(k);
    return t;
}

int ArbolCodigos::buscar(const QString& texto) const
{
    const QString t = texto.toCaseFolded();
    // An empty query selects the root.
    if (t.isEmpty())
        return 0;
    const QStringView p(t);
    // Scans in insertion order and returns the first node whose folded code or searchable text
    // starts with the query, or -1 when none does.
    for (size_t i = 1; i < claves_.size(); ++i) {
        const Claves& k = claves_[i];
        if (empiezaCon(vista(k.codigo), p) || empiezaConPlegado(k.busqueda, qsizetype(k.largoBusqueda), p))
            return int(i);
    }
    return -1;
}

std::span<const int> ArbolCodigos::hijos(int i) const
{
    if (!hijosAlDia_) {
        // Each node's children from its start on, in their rows: a count and a sweep.
        const size_t n = nodos_.size();
        // Each node's slice of hijos_ starts at the sum of earlier nodes' child counts. With
        // counts [2,1,0,0], the starts are [0,2,3,3,3].
        inicioHijos_.assign(n + 1, 0);
        for (size_t j = 0; j < n; ++j)
            inicioHijos_[j + 1] = inicioHijos_[j] + nodos_[j].hijos;
        // Every node except the root is some node's child, so the list holds n - 1 entries.
        hijos_.resize(n - 1);
        for (size_t j = 1; j < n; ++j)
            hijos_[size_t(inicioHijos_[size_t(nodos_[j].padre)] + nodos_[j].fila)] = int(j);
        hijosAlDia_ = true;
    }
    const auto desde = size_t(inicioHijos_[size_t(i)]);
    // The span points into hijos_, so it is invalid after the next addition and rebuild.
    return {hijos_.data() + desde, size_t(nodos_[size_t(i)].hijos)};
}

std::vector<int> ArbolCodigos::marcar(int nodo, bool si)
{
    std::vector<int> cambiados{nodo};
    nodos_[size_t(nodo)].marcado = si;
    std::vector<int> nivel{nodo};
    // Marks the subtree breadth-first to NivelesMarcados levels below nodo, and returns nodo and
    // each node it changed.
    for (int n = 0; n < NivelesMarcados && !nivel.empty(); ++n) {
        std::vector<int> siguiente;
        for (int p : nivel)
            for (int h : hijos(p)) {
                nodos_[size_t(h)].marcado = si;
                cambiados.push_back(h);
                siguiente.push_back(h);
            }
        nivel = std::move(siguiente);
    }
    return cambiados;
}
