// REPORTE (F4) on the demo company: the editor hands the table to the report printer, which
// writes RP_CCDIST as a PDF; the PDF is read back as text with pdftotext.
#include "DialogosGuionados.h"
#include "EditorPrueba.h"
#include "report/ImpresoraReportes.h"
#include "suite/Reportes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Fixture that sends reports to a real ImpresoraReportes writing tabla.pdf in the test's folder.
// The constructor installs the definitions folder, the printer and the destination before any F4.
struct Reporte : EditorPrueba {
    reporte::ImpresoraReportes impresora;
    // Built from ruta() of the base, which has been constructed by the time member initializers
    // run.
    QString pdf = ruta(QStringLiteral("tabla.pdf"));

    Reporte()
    {
        suite::CarpetaReportes(QStringLiteral(CARPETA_REPORTES));
        suite::FijarImpresoraReportes(&impresora);
        suite::FijarDestinoReportes({pdf});
    }
    ~Reporte()
    {
        // The printer is a member that dies with the fixture, so the global pointer to it is
        // cleared, along with the destination.
        suite::FijarImpresoraReportes(nullptr);
        suite::FijarDestinoReportes({});
    }
    // The PDF's text, each line with its runs of blanks made one.
    QString texto() const
    {
        QProcess p;
        // -layout keeps each printed row on one text line, -enc UTF-8 keeps the accents, and "-"
        // sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                              QStringLiteral("-")});
        // Waits up to 20 s. On failure the returned text names the error, so the test's
        // comparisons fail and show it.
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return QStringLiteral("(pdftotext falló: %1)").arg(QString::fromUtf8(p.readAllStandardError()));
        QStringList lineas;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
            if (!l.trimmed().isEmpty())
                lineas << l.simplified();
        return lineas.join(u'\n');
    }
    // Runs SQL directly on the company's connection to set up data the editor has not seen.
    void sql(const QString& s) { gDB.gCnn.Execute(s); }
};

// The lines of table 1 as the page shows them.
const QStringList Tabla1{
    "Tabla de Distribución de Centros de Costos",
    "Tabla 1 · Gastos de estructura",
    "Concepto: Prorrateo de gastos generales",
    "Debe completarse el 100 %: Sí",
    "C. Costo Descripción Porcentaje",
    "11 Contabilidad 30,00",
    "12 Finanzas 20,00",
    "13 Recursos humanos 10,00",
    "21 Ventas 25,00",
    "31 Planta Córdoba 15,00",
    "Total 100,00 %",
    "Cuentas asignadas (3)",
    "Cuenta Descripción",
    "5.1.01.003 Alquileres",
    "5.1.01.004 Energía eléctrica",
    "5.1.01.005 Teléfono e internet",
    "Preparó Revisó Aprobó",
};

// Each expected line must appear whole, after the previous match, while other lines may lie
// between. For example, the second "Total 100,00 %" in codigoVacioImprimeTodas must come after
// "Tabla 2 · Comercial", not match table 1's total.
void contieneEnOrden(const QString& texto, const QStringList& lineas)
{
    const QStringList todas = texto.split(u'\n');
    qsizetype desde = 0;
    for (const QString& l : lineas) {
        // Searching from desde keeps the order and lets a repeated line match a later occurrence.
        const qsizetype i = todas.indexOf(l, desde);
        QVERIFY2(i >= 0, qPrintable(QStringLiteral("falta «%1» en:\n%2").arg(l, texto)));
        desde = i + 1;
    }
}

} // namespace

class TstEditorReporte : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablaUno();
    void codigoVacioImprimeTodas();
    void codigoConAsterisco();
    void conCambiosSinGrabar();
    void cuatroDecimales();
    void textosConFormas();
    void encabezados_data();
    void encabezados();
    void seleccionEnElMotor_data();
    void seleccionEnElMotor();
    void errores_data();
    void errores();
    void nombreSugerido();
};

void TstEditorReporte::tablaUno()
{
    Reporte e;
    DialogosGuionados d;
    e.abrir(QStringLiteral("1"));
    e.tecla(Qt::Key_F4);
    QVERIFY(QFileInfo::exists(e.pdf));
    const QString t = e.texto();
    // The header carries the company's name, address and town, with the print date and time on the
    // right.
    QVERIFY2(t.startsWith(QStringLiteral("Comercial Andina S.A. Fecha: 12/08/2026\nAv. Corrientes 1234 5º B Hora: 18:04\n"
                                         "Buenos Aires\n")),
             qPrintable(t));
    contieneEnOrden(t, Tabla1);
    // The footer names the report, the database, the user and the page count.
    QVERIFY2(t.endsWith(QStringLiteral("RP_CCDIST · EMPRESA_DEMO · Usuario ANA Página 1 de 1")), qPrintable(t));
    QVERIFY(!t.contains(QStringLiteral("Tabla 2")));
    QVERIFY(d.vistos().isEmpty());
}

// With no table open, F4 prints every table in code order, each with its lines, total and assigned
// accounts.
void TstEditorReporte::codigoVacioImprimeTodas()
{
    Reporte e;
    DialogosGuionados d;
    e.tecla(Qt::Key_F4);
    const QString t = e.texto();
    contieneEnOrden(t, {"Tabla 1 · Gastos de estructura", "Total 100,00 %", "Cuentas asignadas (3)", "Tabla 2 · Comercial",
                        "211 Ventas zona norte 60,00", "212 Ventas zona sur 40,00", "Total 100,00 %", "Cuentas asignadas (2)",
                        "Tabla 3 · Producción", "Debe completarse el 100 %: No", "32 Depósito central 33,34",
                        "Total 100,00 %", "5.3.01.001 Mantenimiento de planta", "Preparó Revisó Aprobó"});
}

void TstEditorReporte::conCambiosSinGrabar()
{
    // With edits not saved, F4 says that what prints is what is stored: No prints nothing,
    // Sí prints the stored table.
    Reporte e;
    DialogosGuionados d;
    e.abrir(QStringLiteral("1"));
    e.f.txtFields[2]->setFocus();
    // end(false) moves the cursor to the end without selecting, so " bis" is appended rather than
    // replacing the name.
    e.f.txtFields[2]->end(false);
    e.escribir(QStringLiteral(" bis"));
    d.responder(suite::vbNo);
    e.tecla(Qt::Key_F4);
    QCOMPARE(d.ultimo().texto, QStringLiteral("Se imprime lo grabado: los cambios sin grabar no se incluyen.\n"
                                              "¿Desea imprimir de todos modos?"));
    QVERIFY(!QFileInfo::exists(e.pdf));
    d.responder(suite::vbYes);
    e.tecla(Qt::Key_F4);
    QVERIFY(QFileInfo::exists(e.pdf));
    QVERIFY(!e.texto().contains(QStringLiteral(" bis")));
    QCOMPARE(d.pendientes(), 0);
}

void TstEditorReporte::codigoConAsterisco()
{
    // A table whose code holds a "*" prints alone, not as a pattern over the other codes.
    Reporte e;
    DialogosGuionados d;
    // Codes are stored right-aligned in four characters, so "1*" becomes '  1*'. The asterisk must
    // be matched literally, or table 1 would print as well.
    e.sql(QStringLiteral("INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCOSTO,PORCENTAJE,PIDECONFIRMACION) "
                         "VALUES('  1*','Asterisco','x','11',100,0)"));
    e.abrir(QStringLiteral("1*"));
    e.tecla(Qt::Key_F4);
    const QString t = e.texto();
    QVERIFY2(t.contains(QStringLiteral("Tabla 1* · Asterisco")), qPrintable(t));
    QVERIFY2(!t.contains(QStringLiteral("Tabla 1 ·")), qPrintable(t));
    QVERIFY(d.vistos().isEmpty());
}

void TstEditorReporte::cuatroDecimales()
{
    // Percentages stored with four decimals print as stored, and their total is exact.
    Reporte e;
    DialogosGuionados d;
    // The three stored percentages add to exactly 100,0000, so the total shows 100,00 %.
    for (const char* l : {"'311',33.3333", "'312',33.3333", "'32',33.3334"})
        e.sql(QStringLiteral("INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCOSTO,PORCENTAJE,PIDECONFIRMACION) "
                             "VALUES('   9','Tercios','Partes iguales',")
              + QString::fromLatin1(l) + QStringLiteral(",1)"));
    e.abrir(QStringLiteral("9"));
    e.tecla(Qt::Key_F4);
    contieneEnOrden(e.texto(), {"Tabla 9 · Tercios", "311 Línea de envasado 33,3333", "312 Mantenimiento 33,3333",
                                "32 Depósito central 33,3334", "Total 100,00 %"});
}

void TstEditorReporte::textosConFormas()
{
    // Letters outside the Latin script and combining marks take the painter's full text path,
    // plain Latin ones their glyphs: both come out in the PDF's text, in their places.
    Reporte e;
    DialogosGuionados d;
    // U+0303 is a combining tilde after the n. The doubled apostrophe is SQL escaping for d'Ávila.
    e.sql(QStringLiteral("INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCOSTO,PORCENTAJE,PIDECONFIRMACION) "
                         "VALUES('   8','Ωmega Δelta','Pin\u0303a d''Ávila','311',100,1)"));
    e.abrir(QStringLiteral("8"));
    e.tecla(Qt::Key_F4);
    // Normalizing to NFC lets "Piña" match whether the extracted text holds the composed or the
    // decomposed form.
    const QString t = e.texto().normalized(QString::NormalizationForm_C);
    contieneEnOrden(t, {"Tabla 8 · Ωmega Δelta", "Concepto: Piña d'Ávila", "311 Línea de envasado 100,00", "Total 100,00 %"});
}

void TstEditorReporte::encabezados_data()
{
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QStringList>("formulas");
    QTest::addColumn<QStringList>("lineas");
    const QString titulo = QStringLiteral("NomRep = 'Tabla de Distribución de Centros de Costos'");
    QTest::newRow("la empresa de la demo")
        << QString()
        << QStringList{"NombreEmpresa = 'Comercial Andina S.A.'", "Direccion = 'Av. Corrientes 1234 5º B'", "Localidad = 'Buenos Aires'",
                       titulo}
        << QStringList{"Comercial Andina S.A. Fecha: 12/08/2026", "Av. Corrientes 1234 5º B Hora: 18:04", "Buenos Aires"};
    // Without PISO, the address formula keeps the blanks where that part went. The printed line,
    // simplified, drops them.
    QTest::newRow("sin la clave PISO")
        << "DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PISO'"
        << QStringList{"NombreEmpresa = 'Comercial Andina S.A.'", "Direccion = 'Av. Corrientes 1234  '", "Localidad = 'Buenos Aires'",
                       titulo}
        << QStringList{"Comercial Andina S.A. Fecha: 12/08/2026", "Av. Corrientes 1234 Hora: 18:04", "Buenos Aires"};
    // The formula carries the apostrophe inside its quotes as it stands, and the header prints it
    // intact.
    QTest::newRow("un apóstrofo en el nombre")
        << "UPDATE TA_CONFIGURACION SET VALOR = 'L''Étoile' WHERE CLAVE = 'NOMBRE'"
        << QStringList{"NombreEmpresa = 'L'Étoile'", "Direccion = 'Av. Corrientes 1234 5º B'", "Localidad = 'Buenos Aires'", titulo}
        << QStringList{"L'Étoile Fecha: 12/08/2026", "Av. Corrientes 1234 5º B Hora: 18:04", "Buenos Aires"};
}

void TstEditorReporte::encabezados()
{
    QFETCH(QString, cambio);
    QFETCH(QStringList, formulas);
    QFETCH(QStringList, lineas);
    Reporte e;
    DialogosGuionados d;
    if (!cambio.isEmpty())
        e.sql(cambio);
    // The formulas are checked before printing, so a wrong header can be told apart from a wrong
    // layout.
    QCOMPARE(frmProrrata::FormulasReporte(), formulas);
    e.abrir(QStringLiteral("1"));
    e.tecla(Qt::Key_F4);
    const QString t = e.texto();
    QVERIFY2(t.startsWith(lineas.join(u'\n') + u'\n'), qPrintable(t));
}

void TstEditorReporte::seleccionEnElMotor_data()
{
    // Formulas run on the engine under test: the tables they select, and how many accounts
    // each one lists.
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("tablas");
    QTest::addColumn<QString>("cuentas");
    // The demo holds 10 lines over tables 1 to 3, which list 3, 2 and 1 accounts.
    QTest::newRow("vacía: todas") << "" << "1 2 3" << "3 2 1";
    QTest::newRow("la del editor para el código 2")
        << "TrimLeft(TrimRight({MA_CUENTAS_CCDIST.CODIGO})) >= '2'  AND TrimLeft(TrimRight({MA_CUENTAS_CCDIST.CODIGO})) <= '2' "
        << "2" << "2";
    // * matches any run of characters and ? a single one, without regard to case. A % in the value
    // is taken literally, so that row selects nothing.
    QTest::newRow("LIKE sin distinguir mayúsculas") << "{MA_CUENTAS_CCDIST.NOMBRE} LIKE 'gastos*'" << "1" << "3";
    QTest::newRow("LIKE sobre la tabla unida") << "{TA_CCOSTO.DESCRIPCION} LIKE '*zona?sur'" << "2" << "2";
    QTest::newRow("el % del valor es literal") << "{MA_CUENTAS_CCDIST.NOMBRE} LIKE '%*'" << "" << "";
    QTest::newRow("OR") << "Trim({MA_CUENTAS_CCDIST.CODIGO}) = '1' OR Trim({MA_CUENTAS_CCDIST.CODIGO}) = '3'" << "1 3" << "3 1";
    QTest::newRow("NOT") << "NOT (Trim({MA_CUENTAS_CCDIST.CODIGO}) = '1')" << "2 3" << "2 1";
    // The quotes and semicolon are compared as part of the text. Nothing matches, and the store
    // still holds its 10 rows afterwards.
    QTest::newRow("comillas y punto y coma como texto")
        << "{MA_CUENTAS_CCDIST.NOMBRE} = 'x''); DELETE FROM MA_CUENTAS_CCDIST; --'" << "" << "";
    QTest::newRow("acentos") << "UpperCase({MA_CUENTAS_CCDIST.NOMBRE}) = 'PRODUCCIÓN'" << "3" << "1";
}

void TstEditorReporte::seleccionEnElMotor()
{
    QFETCH(QString, formula);
    QFETCH(QString, tablas);
    QFETCH(QString, cuentas);
    Reporte e;
    // Prepares the report without printing, so only the selection the formula makes is examined.
    suite::PedidoReporte pedido{QStringLiteral("RP_CCDIST"), {}, formula, gDSN, {}, {}};
    const reporte::ReporteListo r = reporte::Preparar(pedido);
    QStringList codigos, asignadas;
    // Each group is one table. Its first row's column 0 gives the code, and rangos[0][g] holds
    // that table's accounts.
    for (size_t g = 0; g < r.datos.grupos.size(); ++g) {
        codigos << r.datos.principal.valor(r.datos.grupos[g].inicio, 0).toString().trimmed();
        asignadas << QString::number(r.datos.rangos[0][g].size());
    }
    QCOMPARE(codigos.join(u' '), tablas);
    QCOMPARE(asignadas.join(u' '), cuentas);
    QCOMPARE(EmpresaPrueba::valor(gDB.gCnn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS_CCDIST")).toInt(), 10);
}

void TstEditorReporte::errores_data()
{
    // What cannot be printed reaches the error dialog (Abort leaves) and writes nothing.
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("carpeta");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("fórmula que no se entiende") << "{MA_CUENTAS_CCDIST.CODIGO} >= " << CARPETA_REPORTES
                                                << "Se ha producido el error 20515:\nLa fórmula de selección no es válida: ";
    QTest::newRow("campo de otra tabla") << "{MA_CUENTAS.CODIGO} = '1'" << CARPETA_REPORTES
                                         << "La fórmula de selección nombra el campo {MA_CUENTAS.CODIGO}, que no es de las tablas";
    QTest::newRow("sin definición") << "" << "no-existe" << "Se ha producido el error 20507:\nNo se encuentra la definición del reporte RP_CCDIST";
    QTest::newRow("columna que la tabla no tiene")
        << "" << "<columna mala>"
        << "El reporte RP_CCDIST nombra la columna TA_CCOSTO.DESCRIPCIN, que la tabla TA_CCOSTO no tiene (<carpeta>/RP_CCDIST.rpt, línea 29). ";
}

void TstEditorReporte::errores()
{
    QFETCH(QString, formula);
    QFETCH(QString, carpeta);
    QFETCH(QString, mensaje);
    Reporte e;
    DialogosGuionados d;
    // "<columna mala>" is a marker, not a folder. The definition is copied with one column
    // misspelt into a folder beside the PDF, and the message's placeholder becomes that folder.
    if (carpeta == QLatin1String("<columna mala>")) {
        // A definition with a misspelt column, in a folder of its own.
        QFile original(QStringLiteral(CARPETA_REPORTES "/RP_CCDIST.rpt"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        carpeta = QFileInfo(e.pdf).absolutePath() + QStringLiteral("/reportes");
        QVERIFY(QDir().mkpath(carpeta));
        QFile copia(carpeta + QStringLiteral("/RP_CCDIST.rpt"));
        QVERIFY(copia.open(QIODevice::WriteOnly));
        copia.write(original.readAll().replace("{TA_CCOSTO.DESCRIPCION}", "{TA_CCOSTO.DESCRIPCIN}"));
        mensaje.replace(QStringLiteral("<carpeta>"), carpeta);
    }
    suite::CarpetaReportes(carpeta);
    // Abort is queued for the error dialog that the Rutina shows when the print fails.
    d.responder(suite::vbAbort);
    suite::Rutina r = suite::Rutina::conDialogoError(QStringLiteral("Imprimir"));
    r([&] {
        suite::ImprimirReporte(QStringLiteral("RP_CCDIST"), {}, formula, gDSN, frmProrrata::FormulasReporte().value(0), {}, {}, {}, {},
                               {}, {}, {});
    });
    // After Abort the routine reports itself abandoned, and no PDF was written.
    QVERIFY(r.abandonada());
    QVERIFY2(d.ultimo().texto.contains(mensaje), qPrintable(d.ultimo().texto));
    QCOMPARE(d.ultimo().estilo, suite::vbAbortRetryIgnore + suite::vbCritical);
    QVERIFY(!QFileInfo::exists(e.pdf));
}

void TstEditorReporte::nombreSugerido()
{
    // What the preview offers as the PDF's file name.
    Reporte e;
    // Prepares the report as the preview would and asks for its suggested file name.
    auto nombre = [](const QString& formula) {
        const QStringList formulas = frmProrrata::FormulasReporte();
        return reporte::NombreArchivoSugerido(reporte::Preparar({QStringLiteral("RP_CCDIST"), {}, formula, gDSN, formulas, {}}));
    };
    QCOMPARE(nombre({}), QStringLiteral("Tabla de Distribución de Centros de Costos.pdf"));
    e.sql(QStringLiteral("UPDATE MA_CUENTAS_CCDIST SET NOMBRE = 'Gastos 50/50: \"fijos\"' WHERE CODIGO = '   1'"));
    // The table name is appended to the title, with "/", ":" and the quotes each turned into "-":
    // 'Gastos 50/50: "fijos"' gives "Gastos 50-50- -fijos-".
    QCOMPARE(nombre(QStringLiteral("Trim({MA_CUENTAS_CCDIST.CODIGO}) = '1'")),
             QStringLiteral("Tabla de Distribución de Centros de Costos - Tabla 1 · Gastos 50-50- -fijos-.pdf"));
}

QTEST_MAIN(TstEditorReporte)
#include "tst_editor_reporte.moc"
