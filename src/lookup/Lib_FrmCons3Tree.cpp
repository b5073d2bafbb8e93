/*
 * Shows a lookup's rows as a tree of codes and returns either the highlighted code or the set of
 * checked codes. Cargar resets Valores and the model, then picks a build from the statement text:
 * a families build that replaces Sql with a fixed three-column statement giving each row's parent
 * family, or a build by code prefix for any other statement. armar reads every row into one text
 * block and then adds the rows to the ArbolCodigos held by ModeloArbol, which exposes it to a
 * QTreeView with node numbers carried as index internal ids. Typing in the search box highlights
 * the node arbol().buscar finds, F5 rewrites Sql with a Descripcion filter and reloads, and
 * Aceptar turns the chosen nodes into ValorDevuelto or Valores, looking codes up in tables where
 * the returned field needs it.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include "data/DB_Dll.h"
#include "startup/CNStuffContable.h"
#include "suite/BloquesTexto.h"
#include "suite/SuiteUtil.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

using consulta::contiene;
using consulta::rutinaConAviso;
using consulta::textoCampo;

namespace {

// Used as the number of the single warning avisarOmitidos raises, for rows without a parent as
// well as for duplicates.
constexpr long ErrClaveRepetida = 35602; // the tree's "key is not unique"
// Raised by armar when the statement returns fewer columns than the build reads.
constexpr long ErrElementoInexistente = 3265;

// "a, b, c" with at most a screenful of codes.
QString listaCodigos(const QStringList& codigos)
{
    // At most 20 codes are quoted: 23 codes give the first 20 as "a", "b", … followed by " y 3
    // más".
    constexpr int Maximo = 20;
    QStringList l = codigos.mid(0, Maximo);
    for (QString& c : l)
        c = u'"' + c + u'"';
    QString t = l.join(QStringLiteral(", "));
    if (codigos.size() > Maximo)
        t += QStringLiteral(" y %1 más").arg(codigos.size() - Maximo);
    return t;
}

// The rows left out of the tree, named once after it is built.
void avisarOmitidos(const QStringList& repetidos, const QStringList& sinPadre)
{
    // Both kinds of omission end up in one message, joined by a space, so the user sees a single
    // box.
    QStringList avisos;
    if (!repetidos.isEmpty())
        avisos << (repetidos.size() == 1 ? QStringLiteral("El código %1 está repetido (o vacío) y se dejó fuera del árbol.")
                                         : QStringLiteral("Los códigos %1 están repetidos (o vacíos) y se dejaron fuera del árbol."))
                      .arg(listaCodigos(repetidos));
    if (!sinPadre.isEmpty())
        avisos << QStringLiteral("Se dejaron fuera del árbol las familias %1: su familia superior no está en la consulta.")
                      .arg(listaCodigos(sinPadre));
    // When no row was left out, no message is shown.
    if (!avisos.isEmpty())
        AvisoError(suite::ErrorRT{ErrClaveRepetida, avisos.join(u' '), QStringLiteral("Lib_FrmCons3Tree")},
                   suite::vbOKOnly + suite::vbExclamation, QStringLiteral("ArmarTreeVAutomatico"));
}

} // namespace

// ---- ModeloArbol ------------------------------------------------------------------------

void ModeloArbol::vaciar()
{
    // A model reset around the clearing makes views drop every index into the removed nodes.
    beginResetModel();
    arbol_.vaciar();
    endResetModel();
}

void ModeloArbol::fijarMarcas(bool si)
{
    // A reset rather than dataChanged, because the flags and the check role change for every row
    // at once.
    beginResetModel();
    marcas_ = si;
    endResetModel();
}

QModelIndex ModeloArbol::indiceDe(int nodo) const
{
    // An out-of-range number gives an invalid index, so a node whose padre is negative reports no
    // parent. The row comes from the node's fila field.
    if (nodo < 0 || nodo >= arbol_.cantidad())
        return {};
    return createIndex(arbol_.nodo(nodo).fila, 0, quintptr(nodo));
}

QModelIndex ModeloArbol::index(int fila, int columna, const QModelIndex& padre) const
{
    if (columna != 0 || fila < 0)
        return {};
    // The top level has exactly one row, node 0, the root.
    if (!padre.isValid())
        return fila == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    // The children are listed in row order, so fila is an offset into that list.
    const auto hijos = arbol_.hijos(nodoDe(padre));
    if (fila >= int(hijos.size()))
        return {};
    return createIndex(fila, 0, quintptr(hijos[size_t(fila)]));
}

QModelIndex ModeloArbol::parent(const QModelIndex& hijo) const
{
    if (!hijo.isValid())
        return {};
    return indiceDe(arbol_.nodo(nodoDe(hijo)).padre);
}

int ModeloArbol::rowCount(const QModelIndex& padre) const
{
    if (!padre.isValid())
        return 1; // the root node
    // The node's hijos field is a stored count of children, so no list is built to count rows.
    return arbol_.nodo(nodoDe(padre)).hijos;
}

QVariant ModeloArbol::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid())
        return {};
    const ArbolCodigos::Nodo& n = arbol_.nodo(nodoDe(i));
    if (rol == Qt::DisplayRole)
        return arbol_.texto(nodoDe(i));
    // The check state is reported only while marks are on; otherwise the view draws no check
    // boxes.
    if (rol == Qt::CheckStateRole && marcas_)
        return n.marcado ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool ModeloArbol::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    // Only check-state edits are accepted, and only while marks are on. Any value other than
    // Qt::Checked unchecks.
    if (!i.isValid() || rol != Qt::CheckStateRole || !marcas_)
        return false;
    // marcar emits the change notices, so setData emits none itself.
    marcar(nodoDe(i), v.toInt() == Qt::Checked);
    return true;
}

void ModeloArbol::marcar(int nodo, bool si)
{
    const int nivel = arbol_.nodo(nodo).nivel;
    // arbol_.marcar returns the nodes whose mark changed along with this one.
    const std::vector<int> cambiados = arbol_.marcar(nodo, si);
    const QModelIndex i = indiceDe(nodo);
    Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
    // Whole families of children changed together: one notice per family.
    for (int c : cambiados) {
        const ArbolCodigos::Nodo& n = arbol_.nodo(c);
        // A changed node's children are announced only when it has some and lies fewer than
        // NivelesMarcados levels below the clicked node.
        if (n.hijos == 0 || n.nivel - nivel >= ArbolCodigos::NivelesMarcados)
            continue;
        const auto hijos = arbol_.hijos(c);
        // Siblings hold rows 0 to n-1 under the same parent, so one range from the first child to
        // the last covers the whole family.
        Q_EMIT dataChanged(indiceDe(hijos.front()), indiceDe(hijos.back()), {Qt::CheckStateRole});
    }
}

Qt::ItemFlags ModeloArbol::flags(const QModelIndex& i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (marcas_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// ---- Lib_FrmCons3Tree -------------------------------------------------------------------

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : DialogoConsulta(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    modelo_ = new ModeloArbol(this);

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    CmbSearch = new QLineEdit(picFields);
    CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    // Routes F5, the arrow and page keys, and clicks in the search box through eventFilter.
    CmbSearch->installEventFilter(this);
    auto* cajas = new QHBoxLayout(picFields);
    cajas->setContentsMargins(0, 0, 0, 0);
    cajas->addWidget(CmbSearch);

    crearEstado();

    TreeV = new QTreeView(this);
    TreeV->setModel(modelo_);
    TreeV->setHeaderHidden(true);
    TreeV->setUniformRowHeights(true); // a chart of many thousand centres lays out at once
    TreeV->setRootIsDecorated(true);
    TreeV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeV->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeV->setExpandsOnDoubleClick(false); // a double click accepts
    TreeV->header()->setStretchLastSection(true);
    // This connection and the one below are made after the tree and the box exist.
    connect(TreeV, &QTreeView::doubleClicked, this, [this] { Aceptar(); });

    crearBotones();
    auto* botones = new QHBoxLayout(Frame1);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->addWidget(CmdAceptar);
    botones->addStretch();
    botones->addWidget(cmdCancelar);
    botones->addStretch();
    botones->addWidget(CmdNueva);
    // Every edit in the search box runs the incremental search again.
    connect(CmbSearch, &QLineEdit::textChanged, this, [this] { buscarIncremental(); });

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(picFields);
    todo->addWidget(lblEstado);
    todo->addWidget(TreeV, 1);
    todo->addWidget(Frame1);
    setTabOrder(CmbSearch, TreeV);
    setTabOrder(TreeV, CmdAceptar);
    // A fixed layout: the dialog keeps its size.
    const QFontMetrics fm(font());
    // The width is at least 420 px or 48 'X' advances, whichever is larger, and the height is 28
    // text lines. With a 7 px 'X', 48 × 7 = 336, so 420 wins.
    setFixedSize(std::max(fm.horizontalAdvance(QString(48, u'X')), 420), fm.height() * 28);
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

QString Lib_FrmCons3Tree::SentenciaFamilias()
{
    // The third column, relative, is for each family b the largest IdFamilia below b's with a
    // shorter trimmed code. It is used as b's parent, and sorting by IdFamilia puts that parent
    // before its children. Empty codes are excluded.
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ")
        + QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ")
        + QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) ")
        + QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia");
}

QString Lib_FrmCons3Tree::SentenciaFiltrada(const QString& sql, const QString& texto, QString* base_, QString* cola)
{
    QString base = sql;
    QString tail;
    // The filter has to go before the sort, so the statement is split at its first "order by",
    // matched without regard to case.
    if (contiene(sql, QStringLiteral("order"))) {
        const qsizetype orden = sql.indexOf(QStringLiteral("order by"), 0, Qt::CaseInsensitive);
        if (orden >= 0) {
            tail = sql.mid(orden);
            base = sql.left(orden);
        }
    }
    // When the pointers are given, they receive the statement without its sort and the sort
    // itself.
    if (cola)
        *cola = tail;
    if (base_)
        *base_ = base;
    // Uses " and " when the statement has a where anywhere, and " where " otherwise. Example:
    // "SELECT c FROM T ORDER BY c" with o'b becomes "SELECT c FROM T  where Descripcion like
    // '%o''b%' ORDER BY c".
    const QString union_ = contiene(sql, QStringLiteral("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    // The typed text goes into the statement as a literal: its quotes doubled.
    return base + union_ + QStringLiteral("Descripcion like '%") + QString(texto).replace(u'\'', QStringLiteral("''"))
        + QStringLiteral("%' ") + tail;
}

void Lib_FrmCons3Tree::Cargar()
{
    // The first load remembers the statement, so NuevaBusqueda can return to it.
    if (SqlInicial.isEmpty())
        SqlInicial = Sql;
    // Any earlier no-match note is cleared, so the status shows only the filters.
    sinCoincidencia_.clear();
    mostrarEstado();
    suite::Rutina r = rutinaConAviso(QStringLiteral("FORM_LOAD"));
    r([&] { Valores = QStringList(); })
     ([&] {
         modelo_->vaciar();
         modelo_->fijarMarcas(CheckBoxes);
     })
     ([&] {
         // The build is chosen from the statement text. The families build then overwrites Sql
         // with SentenciaFamilias.
         if (contiene(Sql, QStringLiteral("v_ta_familias")))
             ArmarTreeVFamilias();
         else
             ArmarTreeVAutomatico();
     });
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() { armar(Armado::Familias); }

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() { armar(Armado::PorPrefijo); }

void Lib_FrmCons3Tree::armar(Armado como)
{
    // The rows read: per row where its code, description and family above lie, one after
    // another, and their lengths.
    struct Fila {
        // Points at the row's code, description and parent, stored back to back in textos. The
        // three lengths split them.
        const char16_t* texto;
        uint32_t codigo, descripcion, relativo;
    };
    suite::BloquesTexto textos;
    std::vector<Fila> filas;
    // The total length of all codes is passed to reservar before the nodes are added.
    qsizetype caracteresCodigos = 0;
    ado::Recordset rs;
    if (como == Armado::Familias)
        Sql = SentenciaFamilias();
    // The tree is emptied before the read, so a failed read leaves it empty.
    modelo_->vaciar();

    suite::Rutina r = rutinaConAviso(QStringLiteral("ArmarTreeVAutomatico"));
    r([&] {
        QString s = Sql;
        gDB.AbrirRecordset(s, rs, &gDB.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    })
     ([&] {
         filas.clear();
         // A closed or empty recordset leaves filas empty, so no row is added.
         if (rs.State() != ado::adStateOpen || rs.EOF_())
             return;
         // Families read code, description and parent; the prefix build reads code and
         // description.
         const int columnas = como == Armado::Familias ? 3 : 2;
         if (rs.FieldCount() < columnas)
             suite::Lanzar(ErrElementoInexistente,
                           QStringLiteral("La consulta del árbol necesita %1 columnas (código, descripción%2) y trae %3.")
                               .arg(columnas)
                               .arg(como == Armado::Familias ? QStringLiteral(", familia superior") : QString())
                               .arg(rs.FieldCount()),
                           QStringLiteral("Lib_FrmCons3Tree"));
         // The values are viewed, not copied: the cursor then reuses their storage row after row.
         const ado::Field codigo = rs.Fields(0), descripcion = rs.Fields(1);
         const ado::Field relativo = rs.Fields(columnas - 1); // the family above, read for families only
         // A place for VistaTexto to keep converted text for each column. agregar stores the views
         // before the next row reuses it.
         QString apoyo[3];
         for (; !rs.EOF_(); rs.MoveNext()) {
             const QStringView c = suite::VistaTexto(codigo.Value(), apoyo[0]).trimmed();
             const QStringView d = suite::VistaTexto(descripcion.Value(), apoyo[1]).trimmed();
             // A null parent gives an empty view, stored with length 0.
             const QStringView familia = como == Armado::Familias && !relativo.Value().isNull()
                 ? suite::VistaTexto(relativo.Value(), apoyo[2]).trimmed() : QStringView();
             // agregar returns the start of the three texts it stored in a row.
             filas.push_back(Fila{textos.agregar({c, d, familia}), uint32_t(c.size()), uint32_t(d.size()), uint32_t(familia.size())});
             caracteresCodigos += c.size();
         }
     })
     ([&] { gDB.CierraRecordset(&rs); });
    // When the routine was abandoned before its closing step, the recordset is closed here
    // instead.
    if (r.abandonada())
        gDB.CierraRecordset(&rs);

    // Rows whose node cannot be added are left out and named once, after the whole tree.
    QStringList repetidos, sinPadre;
    // All nodes are added between comenzar and terminar.
    modelo_->comenzar();
    ArbolCodigos& arbol = modelo_->arbol();
    arbol.reservar(int(filas.size()), caracteresCodigos);
    // The tree takes over textos, so the views built from f.texto below point into storage the
    // tree keeps.
    arbol.adoptar(std::move(textos)); // the rows' texts stay where they were read
    for (const Fila& f : filas) {
        // Example: code "01", description "Caja" and no parent give lengths 2, 4 and 0, so the
        // description starts at texto+2 and the parent at texto+6.
        const QStringView codigo(f.texto, qsizetype(f.codigo));
        const QStringView descripcion(f.texto + f.codigo, qsizetype(f.descripcion));
        const QStringView relativo(f.texto + f.codigo + f.descripcion, qsizetype(f.relativo));
        // The returned Alta says whether the node was added or refused as Repetido or SinPadre.
        const ArbolCodigos::Alta a = como == Armado::Familias ? arbol.agregarBajo(codigo, descripcion, relativo)
                                                              : arbol.agregarPorPrefijo(codigo, descripcion);
        if (a == ArbolCodigos::Alta::Repetido)
            repetidos << codigo.toString();
        else if (a == ArbolCodigos::Alta::SinPadre)
            sinPadre << codigo.toString();
    }
    modelo_->terminar();
    // The root is node 0. It is expanded and made current, so the first level shows.
    const QModelIndex raiz = modelo_->indiceDe(0);
    TreeV->expand(raiz);
    TreeV->setCurrentIndex(raiz);

    avisarOmitidos(repetidos, sinPadre);
}

void Lib_FrmCons3Tree::seleccionar(int nodo)
{
    const QModelIndex i = modelo_->indiceDe(nodo);
    if (!i.isValid())
        return;
    TreeV->setCurrentIndex(i);
    TreeV->scrollTo(i); // opens the branches above it
}

void Lib_FrmCons3Tree::buscarIncremental()
{
    // Returns a node number, or a negative value when nothing matches.
    const int n = modelo_->arbol().buscar(CmbSearch->text());
    if (n >= 0) {
        sinCoincidencia_.clear();
        seleccionar(n);
    } else {
        // No node starts with it: nothing is highlighted, so Enter chooses nothing.
        TreeV->selectionModel()->clear();
        // The trimmed text is kept for the status line.
        sinCoincidencia_ = CmbSearch->text().trimmed();
    }
    mostrarEstado();
}

void Lib_FrmCons3Tree::mostrarEstado()
{
    QStringList lineas;
    if (!filtros_.isEmpty())
        lineas << lineaDeFiltros();
    if (!sinCoincidencia_.isEmpty())
        lineas << QStringLiteral("Ningún código ni descripción empieza con «%1».").arg(sinCoincidencia_);
    lblEstado->setText(lineas.join(u'\n'));
    // The label takes no room when there is neither a filter nor a no-match note.
    lblEstado->setVisible(!lineas.isEmpty());
}

// Back to the lookup's first statement: the F5 filters are dropped.
void Lib_FrmCons3Tree::NuevaBusqueda()
{
    if (!SqlInicial.isEmpty())
        Sql = SqlInicial;
    filtros_.clear();
    {
        // Blocked, so clearing the box does not run a search on the old tree before Cargar
        // rebuilds it.
        const QSignalBlocker b(CmbSearch);
        CmbSearch->clear();
    }
    Cargar();
    CmbSearch->setFocus();
}

void Lib_FrmCons3Tree::nuevoFiltro()
{
    // Any error raised in these steps is answered with vbIgnore.
    suite::Rutina r([](const suite::ErrorRT&) { return int(suite::vbIgnore); });
    r([&] {
        // The family tree always shows its fixed statement: no filter is in force there.
        const bool familias = contiene(Sql, QStringLiteral("v_ta_familias"));
        Sql = SentenciaFiltrada(Sql, CmbSearch->text(), &SqlBase, &SqlCola);
        // With an empty box the statement still gets like '%%', which matches every non-null
        // Descripcion, but no filter is listed.
        if (!familias && !CmbSearch->text().trimmed().isEmpty())
            filtros_ << QStringLiteral("Descripcion contiene «%1»").arg(CmbSearch->text().trimmed());
    })
     ([&] {
         // Blocked, so clearing the box does not start an incremental search on the tree that is
         // about to be rebuilt.
         const QSignalBlocker b(CmbSearch);
         CmbSearch->clear();
     })
     ([&] { Cargar(); });
}

void Lib_FrmCons3Tree::Aceptar()
{
    const ArbolCodigos& arbol = modelo_->arbol();
    // Upper-cased for the comparisons below. The lookup itself reads the column by CampoDevuelto
    // trimmed.
    const QString campo = CampoDevuelto.trimmed().toUpper();
    // The value of the found row's column named CampoDevuelto; nothing when not found.
    auto buscar = [&](const QString& tabla, const QString& columna, const QString& codigo) -> std::optional<QString> {
        ado::Recordset rs;
        std::optional<QString> v;
        // The recordset is closed whether or not the code was found.
        if (gDB.ExisteEnTabla(tabla, codigo, columna, &rs, 8, QString(), true))
            v = textoCampo(suite::SinNulo(rs.Fields(CampoDevuelto.trimmed()).Value()));
        gDB.CierraRecordset(&rs);
        return v;
    };

    suite::Rutina r = rutinaConAviso(QStringLiteral("HScroll1_Change"));
    r([&] {
        // Valores is created as an empty list when it is unset.
        if (!Valores)
            Valores = QStringList();
    });
    // Checked mode fills Valores, and single mode fills ValorDevuelto.
    if (CheckBoxes) {
        // The root stands for no row: only the rows' nodes count.
        for (int i = 1; i < arbol.cantidad() && !r.abandonada(); ++i) {
            if (!arbol.nodo(i).marcado)
                continue;
            const QString codigo = arbol.codigo(i);
            r([&] {
                // IDFAMILIA and CODIGO take the node's own code, and IDPOSICION adds the value
                // found in MA_POSICIONES. Any other field adds nothing.
                if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO"))
                    Valores->append(codigo.trimmed());
                else if (campo == QLatin1String("IDPOSICION"))
                    if (const auto v = buscar(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), codigo))
                        Valores->append(*v);
            });
        }
    } else {
        // The highlighted node; with none, nothing is chosen.
        const QModelIndexList elegidos = TreeV->selectionModel()->selectedIndexes();
        // The single selection gives at most one index, and its internal id is the node number.
        const int nodo = elegidos.isEmpty() ? -1 : ModeloArbol::nodoDe(elegidos.front());
        const QString codigo = nodo < 0 ? QString() : arbol.codigo(nodo);
        r([&] {
            if (nodo < 0) {
                ValorDevuelto = QString();
                return;
            }
            // CODIGO is tried in TA_CCOSTO first and then in MA_CUENTAS. A field not named here
            // leaves ValorDevuelto as it was.
            if (campo == QLatin1String("IDFAMILIA")) {
                ValorDevuelto = buscar(QStringLiteral("@admin_V_TA_FAMILIAS"), QStringLiteral("IDFAMILIA"), codigo).value_or(QString());
            } else if (campo == QLatin1String("IDPOSICION")) {
                ValorDevuelto = buscar(QStringLiteral("MA_POSICIONES"), QStringLiteral("IDPOSICION"), codigo).value_or(QString());
            } else if (campo == QLatin1String("CODIGO")) {
                auto v = buscar(QStringLiteral("TA_CCOSTO"), QStringLiteral("CODIGO"), codigo);
                if (!v)
                    v = buscar(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO"), codigo);
                ValorDevuelto = v.value_or(QString());
            }
        });
    }
    // The dialog is accepted even when nothing was chosen.
    hide();
    done(QDialog::Accepted);
}

bool Lib_FrmCons3Tree::eventFilter(QObject* o, QEvent* e)
{
    // Only the search box is filtered.
    if (o != CmbSearch)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_F5) {
            nuevoFiltro();
            return true;
        }
        // These keys move the focus to the tree and are consumed, so the key itself moves nothing.
        if (tecla == Qt::Key_Down || tecla == Qt::Key_Up || tecla == Qt::Key_PageDown || tecla == Qt::Key_PageUp) {
            TreeV->setFocus();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonPress) {
        // A click runs the search again, and the event still reaches the box.
        buscarIncremental();
    }
    return QDialog::eventFilter(o, e);
}
