/*
 * Runs a lookup statement and shows its rows in a table, with one search box placed over each
 * column. Cargar is the path every load takes: it resets the state, reads the FROM table and any
 * TOP limit from Sql, then Encolumnar builds the columns and Leer fills the model. After that it
 * sorts, applies saved widths and sizes the dialog. Typing in a box highlights the first row whose
 * cell starts with the text. F5 adds a LIKE condition to Sql and reloads, so the conditions pile
 * up until NuevaBusqueda goes back to SqlInicial. Clicking a date title reloads in a database
 * order. Aceptar fills Valores and ValorDevuelto from the highlighted row or from the checked
 * rows.
 */
#include "lookup/Lib_FrmCons3.h"

#include "data/DB_Dll.h"
#include "data/Sesion.h"
#include "startup/CNStuffContable.h"
#include "suite/Carpetas.h"
#include "suite/SuiteUtil.h"

#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTextStream>
#include <algorithm>

using consulta::contiene;
using consulta::rutinaConAviso;
using consulta::textoCampo;

namespace {

// The search box that has the focus is shown cyan and the others white; eventFilter swaps them on
// FocusIn and FocusOut.
const QString CajaCyan = QStringLiteral("QLineEdit { background: #00FFFF; }");
const QString CajaBlanca = QStringLiteral("QLineEdit { background: #FFFFFF; }");

// Case-insensitive position as an int, -1 when the text is not found.
int indiceSinCaso(const QString& texto, const QString& buscado, qsizetype desde = 0)
{
    return int(texto.indexOf(buscado, desde, Qt::CaseInsensitive));
}

// A value already held as a Moneda is taken as it is; anything else is read through its text, so
// numbers held as strings compare the same way.
suite::Moneda aMoneda(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<suite::Moneda>())
        return v.value<suite::Moneda>();
    return suite::ValorNumerico(textoCampo(v));
}

// Price columns of article lookups carry the names of the price lists.
QString tituloDePrecio(const QString& campo)
{
    // Only PRECIO1 to PRECIO8 match, whole and in any case. For example, " precio3 " captures "3",
    // while PRECIO9 or PRECIO10 keep the field's name.
    static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = precio.match(campo.trimmed());
    if (!m.hasMatch())
        return campo;
    QString aux;
    // The list's digit is appended to NOM_PCLASE to form the configuration key of that list's
    // name.
    const QString nombre = Cfg(QStringLiteral("NOM_PCLASE") + m.captured(1), aux);
    // A list without a name keeps the field's, rather than a blank title.
    return nombre.trimmed().isEmpty() ? campo : nombre.trimmed();
}

} // namespace

// Every widget is built here, before the first load.
Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : DialogoConsulta(parent)
{
    construir();
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

void Lib_FrmCons3::construir()
{
    setWindowTitle(QStringLiteral("Consulta..."));
    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setStyleSheet(QStringLiteral("font-weight: bold; padding: 2px;"));
    // The status label is created here and stays hidden while it has no text (see aplicarReglas).
    crearEstado();
    lblEstado->setStyleSheet(QStringLiteral("padding: 0px 2px;"));
    CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
    CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
    for (auto* b : {CmdTodos, CmdNuevo}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));

    modelo_ = new ModeloConsulta(this);
    ListView1 = new QTableView(picFields);
    ListView1->setModel(modelo_);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers); // rows are never edited in place
    ListView1->verticalHeader()->hide();
    // Rows get a fixed height of the font's height plus 6 pixels; Cargar sets it again after
    // changing the font.
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->horizontalHeader()->setSectionsClickable(true);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setStretchLastSection(false);
    ListView1->setWordWrap(false);
    ListView1->setTabKeyNavigation(false);
    // Key presses on the list go to teclaDeLista through eventFilter.
    ListView1->installEventFilter(this);
    connect(ListView1, &QAbstractItemView::doubleClicked, this, [this] { Aceptar(); });
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Lib_FrmCons3::clicEnTitulo);
    // Each box is placed again whenever its column moves, whether from a resize or a horizontal
    // scroll.
    connect(ListView1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ubicarCajas(); });
    connect(ListView1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ubicarCajas(); });

    crearBotones();
    // The three buttons share the widest one's width, so the placement in aplicarReglas can use
    // one button's width for another.
    const int anchoBoton = std::max({CmdAceptar->sizeHint().width(), cmdCancelar->sizeHint().width(), CmdNueva->sizeHint().width()});
    for (auto* b : {CmdAceptar, cmdCancelar, CmdNueva})
        b->resize(anchoBoton, b->sizeHint().height());
    // The button strip is the buttons' height plus 120 twips, leaving room above and below them.
    Frame1->resize(Frame1->width(), CmdAceptar->height() + TwipsAPixeles(120));
    // Narrow option lists still show both buttons, at half width, side by side.
    setMinimumWidth(anchoBoton + TwipsAPixeles(650));
    Frame1->raise();

    connect(CmdTodos, &QPushButton::clicked, this, [this] { Marcar(); });
    // The default launcher runs the maintenance program. Since CmdNuevo checks it before calling,
    // it can be replaced or cleared.
    Lanzador = [](const QString& programa, const QString& parametro, qint64& PID) { EjecutarPrograma(programa, parametro, PID); };
    connect(CmdNuevo, &QPushButton::clicked, this, [this] {
        // The maintenance program is chosen from the table read out of the statement's FROM, so it
        // is only known after a load.
        const Mantenimiento m = ProgramaMantenimiento(TablaFrom);
        qint64 pid = 0;
        if (Lanzador)
            Lanzador(m.programa, m.parametro, pid);
    });
    // Shown only when PrepararLista asks for check marks.
    CmdTodos->setVisible(false);

    // Box 0 is created up front, so CmbSearch[0] always exists. Many methods index it without
    // checking, and the list's top edge below is taken from its height.
    cajaDeBusqueda(0);
    const int alto = std::max(Label1->sizeHint().height(), CmdTodos->sizeHint().height());
    Label1->setGeometry(TwipsAPixeles(60), TwipsAPixeles(60), 100, alto);
    lblEstado->move(Label1->x(), Label1->geometry().bottom() + 1);
    picFields->move(0, Label1->geometry().bottom() + TwipsAPixeles(60));
    ListView1->move(TwipsAPixeles(60), CmbSearch[0]->sizeHint().height() + 2);
    resize(TwipsAPixeles(9000), TwipsAPixeles(6000));
}

// Sizes follow the dialog's outer size in twips, as the suite's lookup forms do.
void Lib_FrmCons3::aplicarReglas()
{
    // All sizes are worked in twips. For example, a 9000×6000 dialog with a 600-twip strip gives
    // panelAlto 6000−600−480 = 4920, listaAlto 4920−600−600 = 3720, panelAncho 8880 and listaAncho
    // 8860.
    const double W = PixelesATwips(frameGeometry().width());
    const double H = PixelesATwips(frameGeometry().height());
    const double FH = PixelesATwips(Frame1->height());
    const double panelAlto = H - FH - 480;
    const double listaAlto = panelAlto - FH - 600;
    const double panelAncho = W - 120;
    const double listaAncho = panelAncho - 20;
    // The status lines under the title take their height from the list.
    int estado = 0;
    // The status text wraps to the list's width, never under 50 pixels. Its height plus 2 pushes
    // the panel down and shortens the list by the same amount.
    if (!lblEstado->text().isEmpty()) {
        const int w = std::max(TwipsAPixeles(listaAncho) - lblEstado->x(), 50);
        lblEstado->resize(w, lblEstado->heightForWidth(w));
        estado = lblEstado->height() + 2;
    }
    lblEstado->setVisible(estado > 0);
    picFields->move(0, Label1->geometry().bottom() + TwipsAPixeles(60) + estado);
    picFields->resize(TwipsAPixeles(panelAncho), std::max(TwipsAPixeles(panelAlto) - picFields->y(), 0));
    ListView1->resize(TwipsAPixeles(listaAncho) - ListView1->x(), std::max(TwipsAPixeles(listaAlto) - estado, 0));
    // The button strip spans the whole width, 520 twips above the bottom less its own height.
    Frame1->setGeometry(0, TwipsAPixeles(H - FH - 520), TwipsAPixeles(W), Frame1->height());
    const int ancho = Frame1->width();
    const int y = (Frame1->height() - CmdAceptar->height()) / 2;
    const int cancelar = cmdCancelar->width();
    // Aceptar goes at the left, Cancelar at the centre and Nueva at the right edge. The right edge
    // is measured with Cancelar's width, which is the same as Nueva's.
    CmdAceptar->move(TwipsAPixeles(100), y);
    cmdCancelar->move((ancho - cancelar) / 2, y);
    CmdNueva->move(ancho - (cancelar + TwipsAPixeles(150)), y);
    // With no Nueva, Cancelar takes its right-hand slot. If both buttons plus 400 twips do not
    // fit, both are cut to half width and Cancelar is moved to the right edge.
    if (CmdNueva->isHidden()) {
        if (CmdAceptar->width() + cancelar + TwipsAPixeles(400) > ancho) {
            CmdAceptar->resize(CmdAceptar->width() / 2, CmdAceptar->height());
            cmdCancelar->resize(CmdAceptar->width(), cmdCancelar->height());
            CmdAceptar->move(TwipsAPixeles(100), y);
            cmdCancelar->move(ancho - (cmdCancelar->width() + TwipsAPixeles(150)), y);
            CmdNueva->move(cmdCancelar->x(), y);
        } else {
            cmdCancelar->move(CmdNueva->x(), y);
        }
    }
    const int derecha = TwipsAPixeles(listaAncho);
    // Nuevo sits at the list's right edge, level with the title. Marcar goes left of it, or at the
    // edge when Nuevo is hidden.
    CmdNuevo->move(derecha - CmdNuevo->sizeHint().width(), Label1->y());
    CmdNuevo->resize(CmdNuevo->sizeHint());
    CmdTodos->resize(CmdTodos->sizeHint());
    CmdTodos->move((CmdNuevo->isHidden() ? derecha : CmdNuevo->x()) - CmdTodos->width(), Label1->y());
    Label1->resize(std::max(derecha - CmdNuevo->width() - Label1->x(), 0), Label1->height());
    ubicarCajas();
}

QLineEdit* Lib_FrmCons3::cajaDeBusqueda(int i)
{
    // Boxes are created only as needed and never removed, so there are at least as many boxes as
    // the widest load had columns. Each one keeps its own index, which is also its column, for the
    // incremental search.
    while (CmbSearch.size() <= i) {
        auto* c = new QLineEdit(picFields);
        c->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
        c->setStyleSheet(CajaBlanca);
        c->installEventFilter(this);
        const int indice = int(CmbSearch.size());
        connect(c, &QLineEdit::textChanged, this, [this, indice] { buscarIncremental(indice); });
        // Each new box follows the previous one in the tab order.
        if (!CmbSearch.isEmpty())
            setTabOrder(CmbSearch.back(), c);
        CmbSearch << c;
    }
    return CmbSearch[i];
}

// The boxes follow their columns as they are resized or scrolled.
void Lib_FrmCons3::ubicarCajas()
{
    const QHeaderView* h = ListView1->horizontalHeader();
    // sectionViewportPosition already subtracts the horizontal scroll; the list's and viewport's
    // offsets turn it into panel coordinates.
    const int x0 = ListView1->x() + ListView1->viewport()->x();
    const int alto = CmbSearch[0]->sizeHint().height();
    for (int i = 0; i < CmbSearch.size(); ++i) {
        QLineEdit* c = CmbSearch[i];
        if (i >= modelo_->columnCount()) {
            // Box 0 is never hidden here, even with no columns; it is just left where it was.
            if (i > 0)
                c->hide();
            continue;
        }
        // One pixel narrower than its column, and never under 8 pixels.
        c->setGeometry(x0 + h->sectionViewportPosition(i), 0, std::max(h->sectionSize(i) - 1, 8), alto);
        c->show();
    }
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Every resize lays the whole dialog out again.
    aplicarReglas();
}

void Lib_FrmCons3::Cargar()
{
    // Each load starts without a "no match" text and without a row limit; both are worked out
    // again below.
    cargado_ = true;
    sinCoincidencia_.clear();
    limite_ = 0;
    EsArticulos = contiene(Sql, QStringLiteral("articulos"));
    Valores = QStringList();
    Cantidades = QStringList();
    modelo_->vaciar();
    // Rows are shown bold at 10 points, and the row height follows that font.
    QFont f = ListView1->font();
    f.setBold(true);
    f.setPointSize(10);
    ListView1->setFont(f);
    ListView1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
    // With no statement, the model is left empty and only the status and form preparation run.
    if (Sql.trimmed().isEmpty()) {
        mostrarEstado();
        suite::PrepararForm(this, false);
        return;
    }
    // A space is put in front of the statement on every load.
    Sql = u' ' + Sql;
    // TablaFrom is the first word after the first "from". For example, " select a from clientes
    // where x" gives "clientes".
    const int desde = indiceSinCaso(Sql, QStringLiteral("from"));
    if (desde >= 0) {
        const QString resto = Sql.mid(desde + 4);
        const QString recortado = resto.trimmed();
        TablaFrom = recortado.section(u' ', 0, 0).trimmed();
    }
    // SqlInicial is captured only once, so NuevaBusqueda can go back to the statement before any
    // F5 conditions were added.
    if (SqlInicial.isEmpty())
        SqlInicial = Sql;
    SqlBase = Sql;
    {
        // The statement's own row limit, to say when the list is cut at it.
        static const QRegularExpression top(QStringLiteral("^\\s*select\\s+(?:distinct\\s+)?top\\s+\\(?(\\d+)\\b\\)?(?!\\s*percent\\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
        // For example, "select distinct top (50) codigo ..." sets limite_ to 50. "top 10 percent"
        // does not match and leaves it at 0, which means no limit.
        const auto m = top.match(Sql);
        limite_ = m.hasMatch() ? m.captured(1).toInt() : 0;
    }

    // The recordset is opened forward-only and read-only. The steps are handed one by one, in this
    // order, to the routine obtained under FORM_LOAD. Columns must exist before the rows are read.
    // The sort and the first box's filter come after the rows. Saved widths come after
    // Encolumnar's widths so they win, and the dialog width is computed last from them.
    ado::Recordset rs;
    suite::Rutina r = rutinaConAviso(QStringLiteral("FORM_LOAD"));
    r([&] {
        QString s = Sql;
        gDB.AbrirRecordset(s, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    })
     ([&] { modelo_->reiniciar({}, CheckBoxes); })
     ([&] {
         if (rs.State() == ado::adStateOpen)
             Encolumnar(rs);
     })
     ([&] {
         if (rs.State() == ado::adStateOpen)
             Leer(rs);
     })
     ([&] {
         // OrdenarPorLwv decides whether the model sorts itself by the last column and direction
         // chosen. OrdenarPorFecha clears it when the database orders the rows.
         ordenPropio_ = OrdenarPorLwv;
         if (ordenPropio_)
             modelo_->sort(columnaOrden_, direccion_);
         ListView1->horizontalHeader()->setSortIndicatorShown(ordenPropio_);
         if (ordenPropio_)
             ListView1->horizontalHeader()->setSortIndicator(columnaOrden_, direccion_);
     })
     ([&] {
         // Typing FiltroInicial into box 0 and searching happens after the sort, so the highlight
         // lands on the first matching row in the order shown.
         if (!FiltroInicial.trimmed().isEmpty()) {
             CmbSearch[0]->setText(FiltroInicial);
             buscarIncremental(0);
         }
     })
     ([&] { gDB.CierraRecordset(&rs); })
     ([&] { aplicarAnchosGuardados(); })
     ([&] { CalcularAncho(); })
     ([&] { suite::PrepararForm(this, false); });
    // A typed text that matches no row leaves nothing highlighted.
    if (modelo_->rowCount() > 0 && !ListView1->currentIndex().isValid() && sinCoincidencia_.isEmpty())
        ListView1->setCurrentIndex(modelo_->index(0, 0));
    // The status lines are shown last, once the row count and any no-match text are known.
    mostrarEstado();
}

void Lib_FrmCons3::mostrarEstado()
{
    QStringList lineas;
    if (!filtros_.isEmpty())
        lineas << lineaDeFiltros();
    // For example, with top 100 and 100 rows read, the list is taken as cut; with 99 rows it is
    // not.
    const bool cortada = limite_ > 0 && modelo_->rowCount() >= limite_;
    if (cortada)
        lineas << QStringLiteral("Se muestran sólo las primeras %1 filas: escriba en una columna y pulse F5 para buscar en toda la tabla.")
                      .arg(limite_);
    if (!sinCoincidencia_.isEmpty())
        lineas << QStringLiteral("Ninguna fila de la lista empieza con «%1»%2").arg(sinCoincidencia_,
                      cortada ? QStringLiteral("; F5 la busca en toda la tabla.") : QStringLiteral("."));
    const QString texto = lineas.join(u'\n');
    // When the text is unchanged, the layout is not redone.
    if (texto == lblEstado->text())
        return;
    lblEstado->setText(texto);
    aplicarReglas();
}

void Lib_FrmCons3::Encolumnar(ado::Recordset& rs)
{
    QStringList titulos;
    nombresCampo_.clear();
    anchos_.clear();
    // Article views get price list names as titles and no extra width for "@10".
    const bool articulos = contiene(Sql, QStringLiteral("V_MA_ARTICULOS")) || contiene(Sql, QStringLiteral("STK_MA_ARTICULOS"));
    const bool ancho10 = ValoresDefault.compare(QStringLiteral("@10"), Qt::CaseInsensitive) == 0;
    const QFontMetrics fm(font());
    for (int i = 0; i < rs.FieldCount(); ++i) {
        ado::Field campo = rs.Fields(i);
        // The width counts in characters. It starts from the field's defined size; currency and
        // numeric fields count as 12, and every field is capped at 60.
        long n = campo.DefinedSize();
        if (campo.Type() == ado::adCurrency || campo.Type() == ado::adNumeric)
            n = 12;
        // Each field gets its search box, with the same index as its column.
        cajaDeBusqueda(i);
        nombresCampo_ << campo.Name();
        n = std::min<long>(n, 60);
        if (!articulos && ancho10)
            n += 10;
        QString titulo = campo.Name();
        if (articulos)
            titulo = tituloDePrecio(titulo);
        titulos << titulo;
        // Never narrower than its title, so that a short code column keeps a readable title.
        const int anchoTitulo = QFontMetrics(ListView1->horizontalHeader()->font()).horizontalAdvance(titulo) + 16;
        // The column is as wide as that many X's in the dialog font, but never narrower than its
        // title plus 16 pixels. For example, a 4-character code titled "CODIGO" usually takes the
        // title's width. With "@10" it counts 14 X's.
        anchos_ << std::max(fm.horizontalAdvance(QString(int(std::max<long>(n, 1)), u'X')), anchoTitulo);
    }
    modelo_->reiniciar(titulos, CheckBoxes);
    for (int i = 0; i < anchos_.size(); ++i)
        ListView1->setColumnWidth(i, anchos_[i]);
    // Boxes left over from a wider earlier load are hidden.
    for (int i = 0; i < CmbSearch.size(); ++i)
        CmbSearch[i]->setVisible(i < titulos.size());
}

void Lib_FrmCons3::Leer(ado::Recordset& rs)
{
    // An empty recordset returns before comenzar, leaving the model with columns and no rows.
    if (rs.EOF_() && rs.BOF())
        return;
    const int n = rs.FieldCount();
    // Only with check marks: the column whose field name is CampoDevuelto, ignoring spaces and
    // letter case, or -1 when there is none.
    const int devuelto = CheckBoxes ? int(nombresCampo_.indexOf(QRegularExpression(
                                           QStringLiteral("^\\s*") + QRegularExpression::escape(CampoDevuelto.trimmed()) + QStringLiteral("\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption)))
                                     : -1;
    // Articles: the stock level colours the row, when the configuration asks for it.
    int puntoPedido = -1, stock = -1;
    // Rows are coloured only when MuestraStock is "SI" and both a PUNTOPEDIDO and a Stock field
    // are present.
    const bool colorear = EsArticulos && MuestraStock.trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    if (colorear) {
        for (int i = 0; i < n; ++i) {
            const QString nombre = rs.Fields(i).Name().trimmed();
            if (nombre.compare(QStringLiteral("PUNTOPEDIDO"), Qt::CaseInsensitive) == 0)
                puntoPedido = i;
            else if (nombre.compare(QStringLiteral("Stock"), Qt::CaseInsensitive) == 0)
                stock = i;
        }
    }
    const QVariant* niveles[] = {&StkNivel1, &StkNivel2, &StkNivel3, &StkNivel4};
    QColor colores[4];
    // The four configured colours, picked by the level NivelStock gives, counting from 1.
    for (int i = 0; i < 4; ++i)
        colores[i] = ColorConfigurado(*niveles[i]);
    // The field objects are fetched once, outside the row loop.
    std::vector<ado::Field> campos;
    for (int i = 0; i < n; ++i)
        campos.push_back(rs.Fields(i));
    // The model takes the row's strings; the vector is used again for the next row.
    std::vector<QString> fila(static_cast<size_t>(n));
    QByteArrayView utf8;
    modelo_->comenzar();
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The vector was moved into the model, so it is put back to n entries before being filled
        // again.
        fila.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const ado::Field& campo = campos[size_t(i)];
            // Text as the engine holds it where it can: read once, with no value in between.
            fila[size_t(i)] = campo.TextoUtf8(utf8) ? QString::fromUtf8(utf8).trimmed() : textoCampo(campo.Value()).trimmed();
        }
        // A row starts checked when its returned cell is not empty and appears anywhere in
        // ValoresDefault, in any letter case.
        const bool marcada = devuelto >= 0 && !fila[size_t(devuelto)].isEmpty()
            && ValoresDefault.contains(fila[size_t(devuelto)], Qt::CaseInsensitive);
        QColor color;
        if (puntoPedido >= 0 && stock >= 0)
            color = colores[NivelStock(aMoneda(rs.Fields(puntoPedido).Value()), aMoneda(rs.Fields(stock).Value())) - 1];
        modelo_->agregarFila(std::move(fila), marcada, color);
    }
    // Rows added since comenzar are taken by the model at terminar.
    modelo_->terminar();
}

void Lib_FrmCons3::aplicarAnchosGuardados()
{
    // The widths file is the one the configuration search finds, or else CONSULTASLEN.VLX in the
    // application folder. With no file, the computed widths stay.
    const QString anchos = suite::BuscarConfiguracion(QStringLiteral("CONSULTASLEN.VLX"));
    QFile f(anchos.isEmpty() ? suite::CarpetaConBarra(CarpetaAplicacion()) + QStringLiteral("CONSULTASLEN.VLX") : anchos);
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Articles from Stk_ma_articulos use the widths stored for VT_MA_ARTICULOS. TablaFrom itself
    // is rewritten, so later uses of it see that name too.
    if (TablaFrom.compare(QStringLiteral("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        TablaFrom = QStringLiteral("VT_MA_ARTICULOS");
    // Each line reads "table","w1|w2|..." with widths in twips. For example,
    // "clientes","1200|3000|" sets columns 0 and 1, and a last width with no bar after it is
    // skipped. Every matching line is applied, so a later one overrides an earlier one.
    static const QRegularExpression par(QStringLiteral("^\\s*\"([^\"]*)\"\\s*,\\s*\"([^\"]*)\""));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const auto m = par.match(in.readLine());
        if (!m.hasMatch() || m.captured(1).trimmed().compare(TablaFrom, Qt::CaseInsensitive) != 0)
            continue;
        QString lista = m.captured(2);
        for (int i = 0; i < modelo_->columnCount(); ++i) {
            const int barra = int(lista.indexOf(u'|'));
            if (barra < 0)
                break;
            const double w = suite::ValorNumerico(lista.left(barra)).aDouble();
            ListView1->setColumnWidth(i, TwipsAPixeles(w));
            lista = lista.mid(barra + 1);
        }
    }
}

void Lib_FrmCons3::CalcularAncho()
{
    int total = 0;
    for (int i = 0; i < modelo_->columnCount(); ++i)
        total += ListView1->columnWidth(i);
    // The columns' widths plus 360 twips and a vertical scroll bar. The dialog grows by 280 twips
    // more unless that sum plus 360 twips reaches the screen's width, in which case it takes the
    // screen less 480 twips. 1280 pixels is assumed when no screen is known.
    const int lista = total + TwipsAPixeles(360) + ListView1->verticalScrollBar()->sizeHint().width();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int pantalla = s ? s->availableGeometry().width() : 1280;
    const int ancho = lista + TwipsAPixeles(360) >= pantalla ? pantalla - TwipsAPixeles(480) : lista + TwipsAPixeles(280);
    // The frame's decorations are taken off, since resize sets the inner size.
    resize(ancho - (frameGeometry().width() - width()), height());
    aplicarReglas();
}

int Lib_FrmCons3::Busqueda(int Clave, const QString& QueValor) const
{
    // Returns the row counted from 1, or 0 for no match or an out-of-range column. Cells are
    // compared trimmed, by prefix, in any letter case. An empty text matches the first row, giving
    // 1.
    if (Clave < 0 || Clave >= modelo_->columnCount())
        return 0;
    for (int f = 0; f < modelo_->rowCount(); ++f)
        if (QStringView(modelo_->celda(f, Clave)).trimmed().startsWith(QueValor, Qt::CaseInsensitive))
            return f + 1;
    return 0;
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const
{
    // Returns the column counted from 1 by title, or 0 when none matches. Article price columns
    // carry list names as titles, so their field names are not found here.
    const QString c = Columna.trimmed();
    const QStringList& t = modelo_->titulos();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].trimmed().compare(c, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

void Lib_FrmCons3::buscarIncremental(int caja)
{
    // The box's index is the column searched.
    const QString texto = CmbSearch[caja]->text().trimmed();
    const int f = Busqueda(caja, texto);
    if (f == 0) {
        // No row starts with it: nothing is highlighted, so Enter chooses nothing.
        ListView1->selectionModel()->clear();
        // The typed text is kept for the status line until a search matches again or the data is
        // reloaded.
        sinCoincidencia_ = texto;
        mostrarEstado();
        return;
    }
    sinCoincidencia_.clear();
    mostrarEstado();
    const QModelIndex i = modelo_->index(f - 1, 0);
    ListView1->setCurrentIndex(i);
    ListView1->scrollTo(i);
}

void Lib_FrmCons3::nuevaBusqueda(int caja)
{
    // The statement is split at "order by", then at "group by", which wins when present. For
    // example, "select * from t where a=1 order by b" becomes the base "select * from t where a=1
    // " and the tail "order by b". The condition is placed between them.
    SqlCola.clear();
    SqlBase = Sql;
    QString p;
    const int orden = indiceSinCaso(Sql, QStringLiteral("order by"));
    if (contiene(Sql, QStringLiteral("order")) && orden >= 0) {
        SqlCola = Sql.mid(orden);
        SqlBase = Sql.left(orden);
    }
    const int grupo = indiceSinCaso(Sql, QStringLiteral("group by"));
    if (grupo >= 0) {
        const QString g = Sql.mid(grupo);
        if (!g.trimmed().isEmpty())
            SqlCola = g;
        SqlBase = Sql.left(grupo);
    }
    // A date order asked of the database stays after the condition.
    if (!contiene(Sql, QStringLiteral("order")) && !ordenFecha_.isEmpty())
        SqlCola += ordenFecha_;
    // When the base qualifies columns with an article table, the condition's column gets the same
    // prefix.
    if (contiene(SqlBase, QStringLiteral("stk_ma_articulos.")))
        p = QStringLiteral("stk_ma_articulos.");
    if (contiene(SqlBase, QStringLiteral("v_ma_articulos.")))
        p = QStringLiteral("v_ma_articulos.");
    // The condition's column is the field name at the box's index, empty past the last field.
    const QString c = caja < nombresCampo_.size() ? nombresCampo_[caja] : QString();
    // The typed text goes into the statement as a literal: its quotes doubled.
    QString x = CmbSearch[caja]->text();
    // Each non-blank filter is recorded for the status line until NuevaBusqueda clears them.
    if (!x.trimmed().isEmpty())
        filtros_ << QStringLiteral("%1 %2 «%3»")
                        .arg(modelo_->titulos().value(caja, c), CfgUsaConsultaLIKE ? QStringLiteral("contiene") : QStringLiteral("comienza con"),
                             x.trimmed());
    // A statement containing "where" anywhere gets " and ", otherwise " where ".
    const QString union_ = contiene(Sql, QStringLiteral("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    if (CfgUsaConsultaLIKE) {
        // In "contains" mode, spaces also become wildcards. For example, "caja roja" gives like
        // '%caja%roja%'. The other mode turns * into % (also shown in the box) and matches from
        // the start.
        Sql = SqlBase + union_ + p + c + QStringLiteral(" like '%") + QString(x).replace(u' ', u'%').replace(u'\'', QStringLiteral("''"))
            + QStringLiteral("%' ") + SqlCola;
    } else {
        x = suite::ReemplazarTexto(x, QStringLiteral("*"), QStringLiteral("%"));
        CmbSearch[caja]->setText(x);
        Sql = SqlBase + union_ + p + c + QStringLiteral(" like '") + QString(x).replace(u'\'', QStringLiteral("''"))
            + QStringLiteral("%' ") + SqlCola;
    }
    {
        // Signals are blocked while the box is cleared, so no incremental search runs on the empty
        // text.
        const QSignalBlocker b(CmbSearch[caja]);
        CmbSearch[caja]->clear();
    }
    SqlBase = Sql;
    // The filtered statement becomes Sql itself, so each F5 adds one more condition to the
    // previous ones.
    Cargar();
    CmbSearch[caja]->setFocus();
}

void Lib_FrmCons3::NuevaBusqueda()
{
    // Goes back to the statement as first loaded, dropping every F5 condition; a date order chosen
    // earlier is kept.
    Sql = SqlInicial;
    filtros_.clear();
    cargarEnOrdenFecha();
    CmbSearch[0]->setFocus();
}

void Lib_FrmCons3::clicEnTitulo(int columna)
{
    // Clicking the column already sorted here flips the direction, and a new column starts
    // ascending. Clicking the same column while the database orders the rows keeps the direction
    // as it was.
    if (columna == columnaOrden_ && ordenPropio_)
        direccion_ = direccion_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else if (columna != columnaOrden_)
        direccion_ = Qt::AscendingOrder;
    columnaOrden_ = columna;
    ordenPropio_ = true;
    modelo_->sort(columna, direccion_);
    ListView1->horizontalHeader()->setSortIndicatorShown(true);
    ListView1->horizontalHeader()->setSortIndicator(columna, direccion_);
    const QString titulo = modelo_->titulos().value(columna);
    // Titles containing "fecha" or "VENCIMIENTO" also make the database reload in that column's
    // order.
    if (contiene(titulo, QStringLiteral("fecha")) || contiene(titulo, QStringLiteral("VENCIMIENTO")))
        OrdenarPorFecha(titulo);
    if (ListView1->currentIndex().isValid())
        ListView1->scrollTo(ListView1->currentIndex());
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& Cual)
{
    // Only a statement without its own order takes a date order. The model's sort is then turned
    // off so the rows keep the database's order after reloading.
    if (!contiene(Sql, QStringLiteral("order"))) {
        ordenPropio_ = false;
        columnaOrden_ = 0;
        OrdenarPorLwv = false;
        ordenFecha_ = QStringLiteral(" order by ") + Cual;
        if (Cual.compare(QStringLiteral("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
            ordenFecha_ += QStringLiteral(" desc ");
    }
    // Sorting is no new search: the highlighted row and the check marks stay with their
    // records through the reload (a record is known by all its cells).
    const int columnas = modelo_->columnCount();
    auto clave = [&](int fila) {
        QStringList celdas;
        for (int c = 0; c < columnas; ++c)
            celdas << modelo_->celda(fila, c);
        // Cells are joined with U+001F so that neighbouring cells cannot run together. For
        // example, "ab","c" and "a","bc" give different keys.
        return celdas.join(QChar(0x1F));
    };
    const QModelIndexList elegidas = ListView1->selectionModel()->selectedRows();
    const QString resaltada = elegidas.isEmpty() ? QString() : clave(elegidas.front().row());
    QSet<QString> marcadas;
    for (int f = 0; CheckBoxes && f < modelo_->rowCount(); ++f)
        if (modelo_->marcada(f))
            marcadas.insert(clave(f));
    // A statement that has its own order still reloads here, without ordenFecha_.
    cargarEnOrdenFecha();
    ListView1->selectionModel()->clear();
    for (int f = 0; f < modelo_->rowCount(); ++f) {
        const QString k = clave(f);
        // Rows with identical cells share one key, so all of them take the same mark.
        if (CheckBoxes && modelo_->marcada(f) != marcadas.contains(k))
            modelo_->marcar(f, marcadas.contains(k));
        // Only the first row matching the highlighted key gets the highlight back.
        if (!elegidas.isEmpty() && k == resaltada && !ListView1->currentIndex().isValid())
            ListView1->setCurrentIndex(modelo_->index(f, 0));
    }
}

// Loads the statement in the date order asked for, leaving Sql as it was; a statement with
// its own order is loaded as it is.
void Lib_FrmCons3::cargarEnOrdenFecha()
{
    // ordenFecha_ is added for this load only. Sql is restored afterwards, so F5's split and the
    // check for "order" see the statement without it.
    if (ordenFecha_.isEmpty() || contiene(Sql, QStringLiteral("order"))) {
        Cargar();
        return;
    }
    const QString antes = Sql;
    Sql += ordenFecha_;
    Cargar();
    Sql = antes;
}

QString Lib_FrmCons3::valorDeFila(int fila, const QString& titulo) const
{
    // A title that is not found gives an empty value.
    const int i = IndiceColumna(titulo);
    return i > 0 ? modelo_->celda(fila, i - 1) : QString();
}

void Lib_FrmCons3::Aceptar()
{
    suite::Rutina r = rutinaConAviso(QStringLiteral("HScroll1_Change"));
    r([&] {
        // Cargar always sets Valores, so it may only be absent when Aceptar runs without a load.
        if (!Valores)
            Valores = QStringList();
        if (CheckBoxes) {
            // With no field named, the first column's title is used.
            if (CampoDevuelto.isEmpty())
                CampoDevuelto = modelo_->titulos().value(0);
            // With check marks, Valores gets the value of each checked row and ValorDevuelto is
            // left as it was.
            for (int f = 0; f < modelo_->rowCount(); ++f)
                if (modelo_->marcada(f))
                    Valores->append(valorDeFila(f, CampoDevuelto));
            return;
        }
        // The highlighted row; with none, nothing is chosen.
        const QModelIndexList elegidas = ListView1->selectionModel()->selectedRows();
        // With nothing highlighted, nothing is added, yet the dialog still closes as accepted.
        if (elegidas.isEmpty())
            return;
        const int fila = elegidas.front().row();
        QString ultimo;
        if (CmpsDevueltos) {
            // One entry per requested title. A title with no column repeats the last value found,
            // or an empty one before any was found.
            for (const QString& t : *CmpsDevueltos) {
                if (IndiceColumna(t) > 0)
                    ultimo = valorDeFila(fila, t);
                Valores->append(ultimo);
            }
        }
        // With no CampoDevuelto, the returned value is the last one added from CmpsDevueltos.
        ValorDevuelto = CampoDevuelto.trimmed().isEmpty() ? ultimo : valorDeFila(fila, CampoDevuelto);
    });
    hide();
    done(QDialog::Accepted);
}

void Lib_FrmCons3::Marcar()
{
    // Each row's mark is inverted, not all set.
    for (int f = 0; f < modelo_->rowCount(); ++f)
        modelo_->marcar(f, !modelo_->marcada(f));
}

void Lib_FrmCons3::PrepararLista(const QString& titulo, bool marcas)
{
    CheckBoxes = marcas;
    modelo_->reiniciar({titulo}, marcas);
    // A single column whose field name is its title. Its statement stays empty, so F5 does nothing
    // here.
    nombresCampo_ = QStringList{titulo};
    CmbSearch[0]->setVisible(true);
    CmdTodos->setVisible(marcas);
    CmdNuevo->setVisible(false); // options are no table to maintain
}

void Lib_FrmCons3::AgregarOpcion(const QString& texto, bool marcada)
{
    // Each option is added in its own comenzar and terminar pair.
    modelo_->comenzar();
    modelo_->agregarFila({texto}, marcada);
    modelo_->terminar();
}

bool Lib_FrmCons3::teclaDeLista(QKeyEvent* k)
{
    const int tecla = k->key();
    // Insert and Delete are always consumed, but only change quantities when UsaCantidades is set.
    if (tecla == Qt::Key_Insert || tecla == Qt::Key_Delete) {
        if (UsaCantidades)
            TeclaCantidad(tecla, k->modifiers());
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        Aceptar();
        return true;
    }
    if (tecla == Qt::Key_Space && CheckBoxes) {
        // The mark of the current row, whatever its column.
        if (const QModelIndex i = ListView1->currentIndex(); i.isValid())
            modelo_->marcar(i.row(), !modelo_->marcada(i.row()));
        return true;
    }
    // A BusquedaActual out of range falls back to box 0.
    QLineEdit* caja = CmbSearch.value(BusquedaActual, CmbSearch[0]);
    if (tecla == Qt::Key_Backspace) {
        caja->setFocus();
        caja->backspace();
        return true;
    }
    // Typing in the list goes on in the search box that last had the focus.
    const QString t = k->text();
    // Keys with Ctrl or Alt are left to the list, so its shortcuts still work.
    if (!t.isEmpty() && t[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        caja->setFocus();
        caja->end(false);
        caja->insert(t);
        return true;
    }
    return false;
}

bool Lib_FrmCons3::eventFilter(QObject* o, QEvent* e)
{
    if (o == ListView1 && e->type() == QEvent::KeyPress)
        return teclaDeLista(static_cast<QKeyEvent*>(e));
    auto* caja = qobject_cast<QLineEdit*>(o);
    // Only the dialog's own search boxes are handled below; any other object goes to the base
    // filter.
    const int indice = caja ? int(CmbSearch.indexOf(caja)) : -1;
    if (indice < 0)
        return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        // Remembered so that typing in the list continues in this box.
        BusquedaActual = indice;
        caja->setStyleSheet(CajaCyan);
        break;
    case QEvent::FocusOut:
        caja->setStyleSheet(CajaBlanca);
        break;
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_F5) {
            // With no statement, F5 is swallowed without searching.
            if (!Sql.trimmed().isEmpty())
                nuevaBusqueda(indice);
            return true;
        }
        if (tecla == Qt::Key_Down || tecla == Qt::Key_Up || tecla == Qt::Key_PageDown || tecla == Qt::Key_PageUp) {
            ListView1->setFocus();
            // Moving from a box to an empty selection highlights the first row.
            if (!ListView1->currentIndex().isValid() && modelo_->rowCount() > 0)
                ListView1->setCurrentIndex(modelo_->index(0, 0));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // A click in a box searches its text again, restoring the highlight after it was lost.
        buscarIncremental(indice);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}
