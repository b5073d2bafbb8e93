// prorrata-sql on the demo company: rows as tab-separated text, errors on standard error.
#include "EmpresaPrueba.h"
#include "Peculiaridades.h"
#include "ServidorPrueba.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <unistd.h>

namespace {
// A value the server's own client reads on the company database.
QString psql(const QString& sql)
{
    // Reads the test server as "host:port" from VL_PG_PRUEBA and splits it at the colon:
    // "host:5433" gives -h "host" and -p "5433". The -qAt options make psql print bare values with
    // no header or alignment, so a one-row, one-column query comes back as just its value.
    const QString servidor = qEnvironmentVariable("VL_PG_PRUEBA");
    QProcess p;
    p.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
            {QStringLiteral("-qAt"), QStringLiteral("-h"), servidor.section(u':', 0, 0), QStringLiteral("-p"),
             servidor.section(u':', 1, 1), QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"),
             QStringLiteral("empresa_demo"), QStringLiteral("-c"), sql});
    // Returns whatever the client printed within 20 seconds, trimmed, so a count reads as "1"
    // rather than "1\n".
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

// QTest runs the private slots in the order they are declared. Each _data slot supplies the rows
// for the slot of the same name without that suffix. Every test makes its own EmpresaPrueba, so
// each starts from the 14 rows of TA_CCOSTO.
class TstConsola : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void consulta();
    void errores();
    void comandoPorEntrada();
    void loteQueNoTermina_data();
    void loteQueNoTermina();
    void usuario_data();
    void usuario();
    void enlacePerdido_data();
    void enlacePerdido();
    void sinEscritura_data();
    void sinEscritura();
    void crearDemoSinClave();
    void crearEmpresaUsoIncorrecto();

private:
    // One console run: its exit status, and its standard output and standard error decoded as
    // UTF-8.
    struct Salida {
        int codigo;
        QString out, err;
    };
    // Runs the console with args as its command line and gives it entrada on standard input; an
    // empty entrada closes the input at once.
    Salida correr(const EmpresaPrueba& e, const QStringList& args, const QByteArray& entrada = {});
};

TstConsola::Salida TstConsola::correr(const EmpresaPrueba& e, const QStringList& args, const QByteArray& entrada)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Hands the console this test company's servidores.ini through VL_SERVIDORES, so each test's
    // runs all use the same company.
    env.insert(QStringLiteral("VL_SERVIDORES"), e.ruta(QStringLiteral("servidores.ini")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PRORRATA_SQL), args);
    // The input is written and the channel closed before waiting, so a console that reads its
    // batch from standard input reaches end of input instead of waiting out the 20 seconds.
    p.write(entrada);
    p.closeWriteChannel();
    // The exit code and both streams are read only after this wait of at most 20 seconds.
    p.waitForFinished(20000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The first argument is the connection text and the second the statement. Output is a header line
// of column names, then one tab-separated line per row, each ending in a newline.
void TstConsola::consulta()
{
    EmpresaPrueba e;
    const auto s = correr(e, {QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;"),
                              QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO LIKE '21%' ORDER BY CODIGO")});
    QCOMPARE(s.codigo, 0);
    // The header is the text before the first newline. mid() from its length keeps that newline,
    // which is why the expected rows begin with "\n".
    const QString cabecera = s.out.section(u'\n', 0, 0);
    QCOMPARE(cabecera, QStringLiteral("CODIGO\tDESCRIPCION")); // as the select list spells them
    QCOMPARE(s.out.mid(cabecera.size()), QStringLiteral("\n21\tVentas\n211\tVentas zona norte\n212\tVentas zona sur\n"));

    // Tabs and line breaks inside a value become blanks, so a row stays one line; accents
    // come out in UTF-8.
    const auto cambio = correr(e, {QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;"),
                                   QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = 'Zona\tnorte\r\nde Córdoba' WHERE CODIGO = '211'")});
    QCOMPARE(cambio.codigo, 0);
    const auto r = correr(e, {QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;"),
                              QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO WHERE CODIGO = '211'")});
    // section(u'\n', 1) drops the header. The tab becomes one blank and "\r\n" becomes two, so
    // "Zona\tnorte\r\nde Córdoba" reads "Zona norte  de Córdoba".
    QCOMPARE(r.out.section(u'\n', 1), QStringLiteral("211\tZona norte  de Córdoba\n"));
}

// Exit status 1 is a database error and 2 a usage error. Each check prints the standard error text
// when it fails.
void TstConsola::errores()
{
    EmpresaPrueba e;
    const auto mala = correr(e, {QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;"), QStringLiteral("SELECT * FROM NO_EXISTE")});
    QCOMPARE(mala.codigo, 1);
    QVERIFY2(mala.err.contains(QStringLiteral("Error -2147217900 (nativo 208)")), qPrintable(mala.err));
    // An option it does not know is a usage error (2), not a connection text.
    const auto opcion = correr(e, {QStringLiteral("--desconocida"), QStringLiteral("SELECT 1")});
    QCOMPARE(opcion.codigo, 2);
    QVERIFY2(opcion.err.contains(QStringLiteral("opción desconocida: --desconocida")), qPrintable(opcion.err));
    // A database name the DEMO server does not have.
    const auto base = correr(e, {QStringLiteral("@Server=DEMO; @DbName=OTRA;"), QStringLiteral("SELECT 1")});
    QCOMPARE(base.codigo, 1);
    // No such database (4060), or on a server no login of that name either (18456).
    QVERIFY2(base.err.contains(QStringLiteral("nativo 4060")) || base.err.contains(QStringLiteral("nativo 18456")), qPrintable(base.err));
}

// With only the connection text on the command line, the batch is read from standard input. LIKE
// '21%' matches the three rows 21, 211 and 212 seen in consulta, hence "3 filas afectadas" on
// standard error.
void TstConsola::comandoPorEntrada()
{
    EmpresaPrueba e;
    const auto s = correr(e, {QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;")},
                          "UPDATE TA_CCOSTO SET DESCRIPCION = 'Ventas' WHERE CODIGO LIKE '21%'");
    QCOMPARE(s.codigo, 0);
    QVERIFY(s.err.contains(QStringLiteral("3 filas afectadas")));
    auto cn = e.conectar();
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO WHERE DESCRIPCION = 'VENTAS'")).toInt(), 3);
}

void TstConsola::loteQueNoTermina_data()
{
    // Batches that must not pass for done: exit status 1, the reason on standard error, and
    // TA_CCOSTO (14 rows) as it was.
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("mensaje");
    // 61 characters, more than DESCRIPCION takes, so the server rejects the value with the native
    // number expected in the message.
    const QString largo = QString(61, u'x');
    QTest::newRow("corchete sin cerrar") << "SELECT [CODIGO FROM TA_CCOSTO" << "corchetes";
    QTest::newRow("comillas dobles sin cerrar") << "UPDATE TA_CCOSTO SET \"DESCRIPCION = 'x'" << "comillas dobles";
    // A transaction that is begun but never committed must fail, and its delete of the '2%' rows
    // must not stay.
    QTest::newRow("transacción sin confirmar")
        << "BEGIN TRANSACTION\nDELETE TA_CCOSTO WHERE CODIGO LIKE '2%'\nINSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('99', 'n')"
        << "no la confirma";
    QTest::newRow("valor demasiado largo en una sentencia")
        << "UPDATE TA_CCOSTO SET DESCRIPCION = '" + largo + "' WHERE CODIGO = '11'" << "nativo 8152";
    // The failing value is the second of four statements. The rows '98' and '99' must not be kept.
    QTest::newRow("valor demasiado largo en medio del lote")
        << "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('97', 'a')\n"
           "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('98', '" + largo + "')\n"
           "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('99', 'c')\n"
           "DELETE TA_CCOSTO WHERE CODIGO = '97'"
        << "nativo 8152";
}

// Each row checks for status 1, its message, no rows-affected report, and 14 rows left in
// TA_CCOSTO.
void TstConsola::loteQueNoTermina()
{
    QFETCH(QString, lote);
    QFETCH(QString, mensaje);
    EmpresaPrueba e;
    const auto s = correr(e, {QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;")}, lote.toUtf8());
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.err.contains(mensaje), qPrintable(s.err));
    QVERIFY2(!s.err.contains(QStringLiteral("filas afectadas")), qPrintable(s.err));
    auto cn = e.conectar();
    // Leaving '97' out of the count makes the check hold whether or not the insert before the
    // failing statement stayed. A kept '98' or '99', or a deleted '2%' row, would still change the
    // 14.
    const int filas = EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO WHERE CODIGO <> '97'")).toInt();
    QCOMPARE(filas, 14);
}

// The ANA rows write the same table in different ways: bracketed and lower case, with a dbo.
// prefix after a line break, inside a subquery, and after another statement. Each of them must see
// no confidential account. Only ADMIN given as @UsuarioLogeado sees them all.
void TstConsola::usuario_data()
{
    // The confidential accounts that a query finds, as the user of the connection text.
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("todas"); // false: none of them
    const QString ana = QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO; @Usuario=ANA; orbe@ ;");
    const QString contar = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Confidencial = 1");
    QTest::newRow("ANA") << ana << contar.arg(QStringLiteral("MA_CUENTAS")) << false;
    QTest::newRow("ANA, entre corchetes") << ana << contar.arg(QStringLiteral("[ma_cuentas]")) << false;
    QTest::newRow("ANA, dbo. y salto de línea") << ana << contar.arg(QStringLiteral("\ndbo.MA_CUENTAS")) << false;
    QTest::newRow("ANA, el nombre al final")
        << ana << QStringLiteral("SELECT COUNT(*) FROM (SELECT Confidencial FROM MA_CUENTAS) c WHERE Confidencial = 1") << false;
    QTest::newRow("ANA, tras otra sentencia")
        << ana << QStringLiteral("SET NOCOUNT ON; ") + contar.arg(QStringLiteral("MA_CUENTAS")) << false;
    QTest::newRow("sin usuario") << QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;") << contar.arg(QStringLiteral("MA_CUENTAS")) << false;
    QTest::newRow("usuario que la empresa no tiene")
        << QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO; @Usuario=NADIE;") << contar.arg(QStringLiteral("MA_CUENTAS")) << false;
    QTest::newRow("ADMIN") << QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO; @Usuario=ANA; @UsuarioLogeado=ADMIN;")
                           << contar.arg(QStringLiteral("MA_CUENTAS")) << true;
}

// The confidential accounts are counted through the test connection first and must be more than
// zero. A 0 printed by the console then shows that rows were withheld, not that the table has
// none.
void TstConsola::usuario()
{
    QFETCH(QString, linea);
    QFETCH(QString, sql);
    QFETCH(bool, todas);
    EmpresaPrueba e;
    auto cn = e.conectar();
    const int confidenciales = EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE Confidencial = 1")).toInt();
    QVERIFY(confidenciales > 0);
    const auto s = correr(e, {linea, sql});
    QVERIFY2(s.codigo == 0, qPrintable(s.err));
    // The second output line is the count, since the first is the header.
    const QString visto = s.out.section(u'\n', 1, 1);
    QVERIFY2(visto == QString::number(todas ? confidenciales : 0), qPrintable(s.out + s.err));

    // The marker that reaches the table itself is the program's, not the user's.
    if (!todas && PeculiaridadesDelMotor().vistasSoloLectura && QTest::currentDataTag() == QLatin1String("ANA")) {
        // A change reaches the restricted view, which takes none: said in Spanish, and why.
        const auto cambio = correr(e, {linea, QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = Descripcion WHERE 1 = 0")});
        QCOMPARE(cambio.codigo, 1);
        QVERIFY2(cambio.err.contains(QStringLiteral("No se puede modificar la vista 'SS_MA_CUENTAS': no admite cambios."))
                     && cambio.err.contains(QStringLiteral("El usuario ANA no es administrador")),
                 qPrintable(cambio.err));
    }
    // For every row that must see none, the @Admin_ prefix written in the statement itself is
    // refused. The run exits 1, names the prefix on standard error, and prints no rows.
    if (!todas) {
        const auto marcada = correr(e, {linea, QStringLiteral("SELECT COUNT(*) FROM @Admin_MA_CUENTAS WHERE Confidencial = 1")});
        QCOMPARE(marcada.codigo, 1);
        QVERIFY2(marcada.err.contains(QStringLiteral("@Admin_")), qPrintable(marcada.err));
        QVERIFY(marcada.out.isEmpty());
    }
}

// The same update, alone and wrapped in BEGIN and COMMIT.
void TstConsola::enlacePerdido_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("despues");
    QTest::newRow("sentencia suelta") << QString() << QString();
    QTest::newRow("en una transacción") << QStringLiteral("BEGIN TRANSACTION\n") << QStringLiteral("\nCOMMIT TRANSACTION");
}

void TstConsola::enlacePerdido()
{
    // Needs a PostgreSQL server the test can stop. Engines that keep databases in files are
    // skipped.
    if (PeculiaridadesDelMotor().basesEnArchivos || qEnvironmentVariableIsEmpty("VL_PG_CARPETA"))
        QSKIP("hace falta el servidor PostgreSQL de prueba (VL_PG_CARPETA)");
    // The server stops while the console's save runs and does not come back: the run ends
    // with status 3 and says why, inside a transaction too; nothing was stored.
    QFETCH(QString, antes);
    QFETCH(QString, despues);
    EmpresaPrueba e;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VL_SERVIDORES"), e.ruta(QStringLiteral("servidores.ini")));
    p.setProcessEnvironment(env);
    // The pg_sleep(4) subquery keeps the update running about four seconds, which leaves time to
    // stop the server while it runs.
    p.start(QStringLiteral(PRORRATA_SQL), {QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO; @Usuario=ADMIN;"),
                                           antes
                                               + QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = 'Perdida' WHERE CODIGO = '11' "
                                                                "AND (SELECT 1 FROM pg_sleep(4)) = 1")
                                               + despues});
    QElapsedTimer reloj;
    reloj.start();
    // Polls every 50 ms, for at most 20 seconds, until exactly one session runs the sleeping
    // update. pid <> pg_backend_pid() leaves out the polling session, whose own query text also
    // contains "pg_sleep(4)".
    while (psql(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%pg_sleep(4)%' AND pid <> pg_backend_pid()")) != u'1'
           && reloj.elapsed() < 20000)
        QThread::msleep(50);
    QVERIFY(cluster(QStringLiteral("detener")));
    const bool termino = p.waitForFinished(60000);
    // The cluster is resumed before the result of the wait is checked, so the server comes back
    // even when the console did not end.
    QVERIFY(cluster(QStringLiteral("reanudar")));
    QVERIFY(termino);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Status 3 is a lost connection that was not regained.
    QCOMPARE(p.exitCode(), 3);
    QVERIFY2(err.contains(QStringLiteral("Se perdió la conexión con el servidor DEMO y no se recuperó")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("filas afectadas")), qPrintable(err));
    // Read with the server's own client: row '11' still holds 'Contabilidad', so the update was
    // not kept.
    QCOMPARE(psql(QStringLiteral("SELECT descripcion FROM ta_ccosto WHERE codigo = '11'")), QStringLiteral("Contabilidad"));
}

void TstConsola::sinEscritura_data()
{
    // true makes the file unable to grow; false makes it read-only.
    QTest::addColumn<bool>("lleno"); // else read-only
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("disco lleno") << true << "no queda espacio en el disco";
    QTest::newRow("archivo de sólo lectura") << false << "es de sólo lectura";
}

// A batch on a company file that cannot grow or cannot be written: exit status 1 with a
// Spanish message, nothing of the batch kept, the file sound; the next run writes again.
void TstConsola::sinEscritura()
{
    if (!PeculiaridadesDelMotor().basesEnArchivos)
        QSKIP("un archivo de empresa del motor incorporado");
    QFETCH(bool, lleno);
    QFETCH(QString, mensaje);
    EmpresaPrueba e;
    const QString archivo = e.ruta(QStringLiteral("EMPRESA_DEMO.db"));
    QString cambios = QStringLiteral("BEGIN TRANSACTION\n");
    // 300 inserts of 60-character descriptions, codes Z0 to Z299, in one transaction: enough data
    // to need pages the file does not yet have.
    for (int k = 0; k < 300; ++k)
        cambios += QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('Z%1', '%2')\n").arg(k).arg(QString(60, u'd'));
    cambios += QStringLiteral("COMMIT TRANSACTION\n");
    QString previo;
    if (lleno) {
        auto cn = e.conectar();
        // max_page_count is set to the current page_count and run ahead of the batch, so the first
        // new page the inserts need cannot be had.
        previo = QStringLiteral("PRAGMA max_page_count = %1\n").arg(EmpresaPrueba::valor(*cn, QStringLiteral("PRAGMA page_count")).toInt());
    } else {
        QVERIFY(QFile::setPermissions(archivo, QFileDevice::ReadOwner));
        if (::geteuid() == 0) // the file's mode does not bind root: the engine is told instead
            previo = QStringLiteral("PRAGMA query_only = ON\n");
    }
    const QStringList linea{QStringLiteral("@Server=DEMO; @DbName=EMPRESA_DEMO;")};
    const auto s = correr(e, linea, (previo + cambios).toUtf8());
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.err.contains(mensaje), qPrintable(s.err));
    // Write permission is restored before the file is opened again, and the last run needs it as
    // well.
    QVERIFY(QFile::setPermissions(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        auto cn = e.conectar();
        // The count is still 14 and integrity_check reads "ok": nothing of the batch stayed and
        // the file is sound.
        QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO")).toInt(), 14);
        QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
    // The same batch without the prefix now succeeds: 14 + 300 = 314 rows.
    QCOMPARE(correr(e, linea, cambios.toUtf8()).codigo, 0);
    auto cn = e.conectar();
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO")).toInt(), 314);
}

// Skipped unless VL_PG_PRUEBA names a test server.
void TstConsola::crearDemoSinClave()
{
    if (qEnvironmentVariableIsEmpty("VL_PG_PRUEBA"))
        QSKIP("hace falta el servidor PostgreSQL de prueba (VL_PG_PRUEBA)");
    // The server asks for the administrator's password and none was given: the message says
    // where to give it, with libpq's own words after it.
    EntornoPrueba e;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no PGPASSWORD, HOME set to the test folder and PGPASSFILE pointing at a file that does
    // not exist, libpq finds no password in any of them.
    env.remove(QStringLiteral("PGPASSWORD"));
    env.insert(QStringLiteral("HOME"), e.carpeta());
    env.insert(QStringLiteral("PGPASSFILE"), e.ruta(QStringLiteral("no.pgpass")));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CREAR_DEMO), {e.ruta(QStringLiteral("demo")), QStringLiteral("--postgresql"), qEnvironmentVariable("VL_PG_PRUEBA")});
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("pide la clave del administrador postgres")) && err.contains(QStringLiteral("PGPASSWORD"))
                 && err.contains(QStringLiteral("fe_sendauth")),
             qPrintable(err));

    // Named in a registry of its own, the server it could not create the company on is not
    // left listed there: the registry is as it was.
    const QByteArray otro = "[OTRO]\nMotor=SQLite\nCarpeta=/no/existe\n";
    // A registry holding only an [OTRO] section. After the failed creation for PGX, its bytes must
    // be exactly these.
    const QString registro = e.escribir(QStringLiteral("servidores.ini"), otro);
    p.start(QStringLiteral(CREAR_DEMO), {QStringLiteral("--postgresql"), qEnvironmentVariable("VL_PG_PRUEBA"),
                                         QStringLiteral("--servidor"), QStringLiteral("PGX"), QStringLiteral("--registro"), registro});
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QFile leido(registro);
    QVERIFY(leido.open(QIODevice::ReadOnly));
    QCOMPARE(leido.readAll(), otro);
}

void TstConsola::crearEmpresaUsoIncorrecto()
{
    // A count that is not a whole number of at least zero is refused before anything is made.
    EntornoPrueba e;
    // Both a negative count and a non-number must end with status 2, and neither the registry nor
    // the data folder may exist afterwards.
    for (const char* n : {"-5", "abc"}) {
        QProcess p;
        p.start(QStringLiteral(CREAR_DEMO), {QStringLiteral("--cuentas"), QString::fromLatin1(n), QStringLiteral("--registro"),
                                             e.ruta(QStringLiteral("servidores.ini")), QStringLiteral("--carpeta"), e.ruta(QStringLiteral("datos"))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!QFileInfo::exists(e.ruta(QStringLiteral("servidores.ini"))));
        QVERIFY(!QFileInfo::exists(e.ruta(QStringLiteral("datos"))));
    }
}

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because TstConsola
// is declared with Q_OBJECT in this file.
QTEST_GUILESS_MAIN(TstConsola)
#include "tst_consola.moc"
