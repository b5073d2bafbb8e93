// prorrata --reporte CODIGO --pdf ARCHIVO: the table's report written without a window; exit
// status 1 and the reason on standard error when it cannot be written.
#include "EmpresaPrueba.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <optional>

namespace {

// Connection line passed as the last argument to every run that should reach the demo company; the
// failure rows swap in their own line where the database must be missing.
const QString Linea = QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO; @Usuario=ANA; orbe@ ;");

struct Salida {
    int codigo;
    QString err;
};

// Returns -1 with a fixed message when the program is still running after 30 s, and -2 when it
// crashed instead of exiting, so neither can pass for the exit status 1 the failure rows expect.
Salida correr(const EmpresaPrueba& e, const QStringList& args, const std::optional<QString>& lang = std::nullopt)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (lang) { // the locale from LANG alone; an empty text: no locale variable at all
        for (const char* v : {"LANG", "LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QLatin1String(v));
        // An empty LANG would still be a variable, so the "no LANG" row inserts nothing at all.
        if (!lang->isEmpty())
            env.insert(QStringLiteral("LANG"), *lang);
    }
    // Every path the program might look at points into the test company's folder, so runs don't
    // read or leave files elsewhere.
    env.insert(QStringLiteral("VL_SERVIDORES"), e.ruta(QStringLiteral("servidores.ini")));
    env.insert(QStringLiteral("TEMP"), e.carpeta());
    env.insert(QStringLiteral("TMP"), e.carpeta());
    env.insert(QStringLiteral("VL_CARPETA_INI"), e.carpeta());
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program needs no display of its own
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PRORRATA), args);
    // The run's standard error is read only after the process ends, so the returned text is all of
    // it.
    if (!p.waitForFinished(30000))
        return {-1, QStringLiteral("no terminó")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError())};
}

QString textoPdf(const QString& pdf)
{
    QProcess p;
    // With "-" as the output, pdftotext writes the text to standard output. Whether it finished is
    // not checked: when it fails or is missing, the text is empty and the caller's contains checks
    // fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    // simplified() folds the layout's runs of spaces and line breaks into single spaces, so a
    // phrase is found even when the columns split it.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class TstReportePdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escribeElPdf();
    void fallas_data();
    void fallas();
    void fechaRegional_data();
    void fechaRegional();
};

void TstReportePdf::escribeElPdf()
{
    EmpresaPrueba e;
    // The space in the file name checks that a path with a blank reaches the program as one
    // argument.
    const QString pdf = e.ruta(QStringLiteral("tabla 2.pdf"));
    const Salida s = correr(e, {QStringLiteral("--reporte"), QStringLiteral("2"), QStringLiteral("--pdf"), pdf, Linea});
    QVERIFY2(s.codigo == 0, qPrintable(s.err));
    const QString t = textoPdf(pdf);
    QVERIFY2(t.contains(QStringLiteral("Tabla 2 · Comercial")), qPrintable(t));
    QVERIFY2(t.contains(QStringLiteral("Ventas zona norte")), qPrintable(t));
    // A text that must not appear in table 2's report.
    QVERIFY(!t.contains(QStringLiteral("Gastos de estructura")));
}

void TstReportePdf::fallas_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mensaje");
    // A placeholder; fallas() swaps it for a real path in the company's folder before running.
    const QString pdf = QStringLiteral("PDF");
    QTest::newRow("falta --pdf") << QStringList{"--reporte", "1", Linea} << "Uso: prorrata --reporte CODIGO --pdf ARCHIVO";
    QTest::newRow("falta el código") << QStringList{"--pdf", pdf, "--reporte"} << "Uso: prorrata --reporte CODIGO --pdf ARCHIVO";
    QTest::newRow("base que no existe")
        << QStringList{"--reporte", "1", "--pdf", pdf, "@Server=DEMO; @DbName=NO_EXISTE; @Usuario=ANA; orbe@ ;"}
        << "No se pudo abrir la conexión; el reporte no se escribió.";
    QTest::newRow("sin pantalla ni --reporte") << QStringList{Linea} << "no hay pantalla donde abrir la ventana";
    QTest::newRow("tabla que no existe") << QStringList{"--reporte", "77", "--pdf", pdf, Linea}
                                         << "No existe la tabla de distribución 77; el reporte no se escribió.";
    QTest::newRow("carpeta que no existe")
        << QStringList{"--reporte", "1", "--pdf", "no/existe/tabla.pdf", Linea} << "El reporte no se escribió en no/existe/tabla.pdf";
}

void TstReportePdf::fallas()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mensaje);
    EmpresaPrueba e;
    const QString pdf = e.ruta(QStringLiteral("tabla.pdf"));
    // replaceInStrings swaps "PDF" inside every argument, which in these rows is only the
    // placeholder itself.
    args.replaceInStrings(QStringLiteral("PDF"), pdf);
    const Salida s = correr(e, args);
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.err.contains(mensaje), qPrintable(s.err));
    // A failed run must leave no PDF behind, not even a partial one.
    QVERIFY(!QFileInfo::exists(pdf));
}

void TstReportePdf::fechaRegional_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("fecha"); // the pattern of the heading's date
    // Regional short date with single or double digit day and month, e.g. "Fecha: 5/3/2026".
    const QString argentina = QStringLiteral("Fecha: \\d{1,2}/\\d{1,2}/\\d{4}");
    QTest::newRow("sin LANG") << QString() << argentina;
    QTest::newRow("C") << "C" << argentina;
    QTest::newRow("POSIX") << "POSIX" << argentina;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << argentina;
    QTest::newRow("de_DE.UTF-8: el del sistema") << "de_DE.UTF-8" << "Fecha: \\d{2}\\.\\d{2}\\.\\d{4}";
}

// The C locale gives English dates ("11 Dec 2026"); the suite's formats are Spanish
// (Argentina) then. A locale the system names is kept.
void TstReportePdf::fechaRegional()
{
    QFETCH(QString, lang);
    QFETCH(QString, fecha);
    EmpresaPrueba e;
    const QString pdf = e.ruta(QStringLiteral("tabla.pdf"));
    const Salida s = correr(e, {QStringLiteral("--reporte"), QStringLiteral("2"), QStringLiteral("--pdf"), pdf, Linea}, lang);
    QVERIFY2(s.codigo == 0, qPrintable(s.err));
    const QString t = textoPdf(pdf);
    // Only the first 300 characters are printed on a failure, enough to show the heading and its
    // date.
    QVERIFY2(QRegularExpression(fecha).match(t).hasMatch(), qPrintable(t.left(300)));
}

QTEST_GUILESS_MAIN(TstReportePdf)
#include "tst_reporte_pdf.moc"
