/*
 * Shows the findings of the distribution-table check as a sortable list, above a summary of how
 * many problems were found and in how many distinct tables. From there the user can open one
 * finding's table, export the list to a CSV sheet or print it through a preview. Choosing a
 * finding stores its table code in elegida_ and accepts the dialog, so the caller reads the choice
 * once exec returns. Export and print both read the rows back from the tree through filas(), so
 * they follow whatever order the user has sorted the list into.
 */
#include "distribution/frmVerificar.h"

#include "distribution/ArchivoCsv.h"
#include "distribution/PlanillaCsv.h"
#include "startup/CNStuffContable.h"
#include "suite/Dialogos.h"

#include <QCollator>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A finding's row, ordered as people read codes and texts: table 7 before table 10.
class FilaHallazgo : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares the two rows' texts in the tree's current sort column. A numeric, case-insensitive
    // Spanish collator makes "7" sort before "10" and "a" equal "A". A row outside a tree compares
    // by column 0.
    bool operator<(const QTreeWidgetItem& otra) const override
    {
        // Built once, on the first comparison, and shared by every row afterwards.
        static const QCollator orden = [] {
            QCollator c(QLocale(QLocale::Spanish));
            c.setNumericMode(true);
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int columna = treeWidget() ? treeWidget()->sortColumn() : 0;
        return orden.compare(text(columna), otra.text(columna)) < 0;
    }
};

} // namespace

frmVerificar::frmVerificar(std::vector<Hallazgo> hallazgos, bool completa, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Titulo);
    auto* capa = new QVBoxLayout(this);
    // Table codes are counted upper-cased, so "t7" and "T7" count as one table in the summary.
    QSet<QString> tablas;
    for (const Hallazgo& h : hallazgos)
        tablas.insert(h.tabla.toUpper());
    // The singular and the plural are chosen separately: 3 findings over 2 tables give "Se
    // encontraron 3 problemas en 2 tablas.", and 1 finding gives "Se encontró 1 problema en 1
    // tabla.".
    if (hallazgos.empty())
        resumen_ = QStringLiteral("No se encontraron problemas en las tablas de distribución.");
    else
        resumen_ = (hallazgos.size() == 1 ? QStringLiteral("Se encontró 1 problema") : QStringLiteral("Se encontraron %1 problemas").arg(hallazgos.size()))
            + (tablas.size() == 1 ? QStringLiteral(" en 1 tabla.") : QStringLiteral(" en %1 tablas.").arg(tablas.size()));
    if (!completa)
        resumen_ += QStringLiteral(" La verificación no pudo leer todo: la lista está incompleta.");
    lblResumen = new QLabel(resumen_, this);
    lblResumen->setWordWrap(true);
    capa->addWidget(lblResumen);

    lstHallazgos = new QTreeWidget(this);
    lstHallazgos->setRootIsDecorated(false);
    lstHallazgos->setAllColumnsShowFocus(true);
    lstHallazgos->setHeaderLabels(VerificacionDistribucion::Encabezado());
    // Columns are problem, table, name and detail. Column 1, the table code, is what abrir and
    // filas read back.
    for (const Hallazgo& h : hallazgos)
        new FilaHallazgo(lstHallazgos, {h.problema, h.tabla, h.nombre, h.detalle});
    lstHallazgos->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lstHallazgos->header()->setStretchLastSection(true);
    lstHallazgos->setSortingEnabled(true);
    lstHallazgos->sortByColumn(-1, Qt::AscendingOrder); // kept in the check's order until a header is clicked
    capa->addWidget(lstHallazgos, 1);

    auto* botones = new QDialogButtonBox(this);
    cmdAbrir = botones->addButton(QStringLiteral("&Abrir tabla"), QDialogButtonBox::ActionRole);
    cmdExportar = botones->addButton(QStringLiteral("&Exportar..."), QDialogButtonBox::ActionRole);
    cmdImprimir = botones->addButton(QStringLiteral("&Imprimir..."), QDialogButtonBox::ActionRole);
    cmdCerrar = botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    cmdAbrir->setToolTip(QStringLiteral("Abrir en el editor la tabla del problema elegido (doble clic o Enter)"));
    // With no findings only Cerrar stays enabled.
    for (QPushButton* b : {cmdAbrir, cmdExportar, cmdImprimir})
        b->setEnabled(!hallazgos.empty());
    capa->addWidget(botones);
    connect(cmdAbrir, &QPushButton::clicked, this, &frmVerificar::abrir);
    connect(cmdExportar, &QPushButton::clicked, this, &frmVerificar::Exportar);
    // The preview calls Imprimir on every repaint, so the document is rebuilt from the rows each
    // time.
    connect(cmdImprimir, &QPushButton::clicked, this, [this] {
        QPrinter impresora(QPrinter::HighResolution);
        QPrintPreviewDialog vista(&impresora, this);
        vista.setWindowTitle(Titulo);
        connect(&vista, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Imprimir(*p); });
        vista.exec();
    });
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click or activation key on a row opens its table, the same as the button.
    connect(lstHallazgos, &QTreeWidget::itemActivated, this, &frmVerificar::abrir);

    // The first row is made current so that opening works at once without a click.
    if (!hallazgos.empty())
        lstHallazgos->setCurrentItem(lstHallazgos->topLevelItem(0));
    lstHallazgos->setFocus();
    resize(860, 520);
}

void frmVerificar::abrir()
{
    const QTreeWidgetItem* item = lstHallazgos->currentItem();
    // A row whose table column is blank opens nothing, and the dialog stays open.
    if (!item || item->text(1).trimmed().isEmpty())
        return;
    elegida_ = item->text(1).trimmed();
    accept();
}

// Rows come in the tree's present order (the check's order, or the one the user sorted into), four
// texts each, matching Encabezado.
std::vector<QStringList> frmVerificar::filas() const
{
    std::vector<QStringList> f;
    for (int i = 0; i < lstHallazgos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstHallazgos->topLevelItem(i);
        f.push_back({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return f;
}

QByteArray frmVerificar::Csv() const { return planilla::EscribirFilas(VerificacionDistribucion::Encabezado(), filas()); }

void frmVerificar::Exportar()
{
    const auto ruta = archivo_csv::PedirRuta(QStringLiteral("Exportar la verificación a una planilla CSV"),
                                             QStringLiteral("verificacion_tablas.csv"));
    // A cancelled path or a failed write shows no notice here.
    if (ruta && archivo_csv::Escribir(*ruta, Csv()))
        suite::MsgBox(QStringLiteral("Se exportó la verificación a\n") + QDir::toNativeSeparators(*ruta), suite::vbInformation,
                      QStringLiteral("Aviso al Usuario"));
}

// The page holds the title, today's date as dd/MM/yyyy, the summary and then the table. Every text
// is HTML-escaped, so a "<" or "&" in a finding prints as written.
void frmVerificar::Imprimir(QPagedPaintDevice& dispositivo) const
{
    QString html = QStringLiteral("<h3>") + Titulo.toHtmlEscaped() + QStringLiteral("</h3><p>")
        + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" &mdash; ") + resumen_.toHtmlEscaped()
        + QStringLiteral("</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr>");
    for (const QString& t : VerificacionDistribucion::Encabezado())
        html += QStringLiteral("<th align=\"left\">") + t.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead>");
    for (const QStringList& f : filas()) {
        html += QStringLiteral("<tr>");
        for (const QString& c : f)
            html += QStringLiteral("<td>") + c.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    QTextDocument documento;
    documento.setHtml(html);
    documento.print(&dispositivo);
}
