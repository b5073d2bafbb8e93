/*
 * Writes one distribution table's report to a PDF with no window, for runs given --reporte and
 * --pdf. PrepararSinVentana has to run before the application object exists, so that Qt starts on
 * the offscreen platform. LeerOpcionesReporte then takes both options out of the argument list and
 * leaves the connection text behind. ReporteSinVentana swaps the operator dialogs for console
 * ones, loads the form with that text and checks that the table exists. It then prints and judges
 * the result by the printer's count of PDFs written, which has to rise.
 */
#include "ReporteSinVentana.h"

#include "distribution/AlmacenDistribucion.h"
#include "distribution/frmProrrata.h"
#include "report/ImpresoraReportes.h"
#include "suite/Dialogos.h"
#include "suite/ErrorRT.h"
#include "suite/Reportes.h"

#include <QLineEdit>
#include <cstdio>
#include <cstring>

namespace {

// The operator dialogs with nobody in front: each message goes to standard error and takes
// the answer that gives up (No, Cancel, Abort; OK when it is the only button).
class DialogosConsola : public suite::IDialogos {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(titulo), qUtf8Printable(QString(texto).replace(u'\r', u'\n')));
        return suite::RespuestaSinOperador(estilo);
    }
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString&) override
    {
        // The prompt is printed as an OK/Cancel message and no text comes back, so a caller that
        // asks for input gets nothing.
        MsgBox(texto, suite::vbOKCancel, titulo);
        return std::nullopt;
    }
    std::optional<QString> AbrirArchivo(const QString& titulo, const QString&) override
    {
        MsgBox(QStringLiteral("Se pidió elegir un archivo."), suite::vbOKCancel, titulo);
        return std::nullopt;
    }
};

} // namespace

std::optional<PedidoSinVentana> LeerOpcionesReporte(QStringList& argumentos)
{
    PedidoSinVentana p;
    bool alguna = false;
    // Each option found is removed together with the item after it. When the option is last,
    // value(i + 1) gives empty text and only the option is removed. For example, "--reporte --pdf
    // x" takes "--pdf" as the code, removes it with "--reporte", and then finds no --pdf.
    for (const char* opcion : {"--reporte", "--pdf"}) {
        const qsizetype i = argumentos.indexOf(QLatin1String(opcion));
        if (i < 0)
            continue;
        alguna = true;
        const QString valor = argumentos.value(i + 1);
        (std::strcmp(opcion, "--pdf") == 0 ? p.pdf : p.codigo) = valor;
        argumentos.remove(i, i + 1 < argumentos.size() ? 2 : 1);
    }
    if (!alguna)
        return std::nullopt;
    // A malformed request is still returned, carrying the error, so that the caller knows a
    // windowless run was asked for and fails it instead of opening the window.
    if (p.codigo.trimmed().isEmpty() || p.codigo.startsWith(QLatin1String("--")) || p.pdf.trimmed().isEmpty()
        || p.pdf.startsWith(QLatin1String("--")))
        p.error = QStringLiteral("Uso: prorrata --reporte CODIGO --pdf ARCHIVO \"@Server=...; @DbName=...; @Usuario=...;\"");
    return p;
}

void PrepararSinVentana(int argc, char** argv)
{
    bool sinVentana = false;
    for (int i = 1; i < argc; ++i)
        sinVentana = sinVentana || std::strcmp(argv[i], "--pdf") == 0 || std::strcmp(argv[i], "--reporte") == 0;
    // A platform the user chose is kept; this only works before QApplication is constructed.
    if (sinVentana && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int ReporteSinVentana(frmProrrata& form, const PedidoSinVentana& pedido, const QString& lineaComandos,
                      const reporte::ImpresoraReportes& impresora)
{
    if (!pedido.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(pedido.error));
        return 1;
    }
    // Static, so that the pointer handed to FijarDialogos stays valid after this function returns.
    static DialogosConsola consola;
    suite::FijarDialogos(&consola);
    // Start-up ends the program when no connection opens: that is a failure here.
    suite::FijarTerminador([](int) {
        std::fflush(stdout);
        std::fprintf(stderr, "No se pudo abrir la conexión; el reporte no se escribió.\n");
        std::_Exit(1);
    });
    suite::FijarDestinoReportes({pedido.pdf});
    form.Form_Load(lineaComandos);
    // A code that names no table is a failure here, not a report saying there is nothing.
    if (!AlmacenDistribucion().ExisteTabla(pedido.codigo)) {
        std::fprintf(stderr, "No existe la tabla de distribución %s; el reporte no se escribió.\n",
                     qUtf8Printable(pedido.codigo.trimmed()));
        return 1;
    }
    form.txtFields[0]->setText(pedido.codigo);
    // Success is judged only by the printer's count rising while Imprimir runs.
    const int antes = impresora.pdfEscritos();
    form.Imprimir();
    if (impresora.pdfEscritos() == antes) {
        std::fprintf(stderr, "El reporte no se escribió en %s.\n", qUtf8Printable(pedido.pdf));
        return 1;
    }
    return 0;
}
