// The ADO-shaped layer on real SQLite files: connections, recordsets, errors as ADO gives
// them, updatable recordsets, transactions and schemas.
#include "EmpresaPrueba.h"
#include "data/ado/CadenaConexion.h"
#include "suite/ErrorRT.h"
#include "suite/Moneda.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <tuple>
#include <functional>

using namespace ado;

namespace {
// The error number an operation raises (0 when it raises none).
long errorDe(const std::function<void()>& f, QString* descripcion = nullptr)
{
    // Only suite::ErrorEjecucion is caught; any other exception ends the test through Qt Test. The
    // description is written only when the call raises, so on success the caller's string is left
    // as it was.
    try {
        f();
    } catch (const suite::ErrorEjecucion& e) {
        if (descripcion)
            *descripcion = e.error().Description;
        return e.error().Number;
    }
    return 0;
}

// The file is open in this process (Linux: a descriptor of /proc/self/fd points at it).
bool abiertoEnElProceso(const QString& archivo)
{
    // canonicalFilePath resolves links and "..", so the comparison uses the same absolute form
    // that each /proc/self/fd link points to. System is in the filter so every descriptor link is
    // listed, including those whose target is not a regular file.
    const QString buscado = QFileInfo(archivo).canonicalFilePath();
    for (QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files); it.hasNext();)
        if (it.nextFileInfo().symLinkTarget() == buscado)
            return true;
    return false;
}
} // namespace

// Qt Test runs the slots in the order they are declared and calls init() before each row. The
// company and connection members outlive single tests only for the four data-driven tests that
// init() lets through.
class TstAdo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cadenaConexion_data();
    void cadenaConexion();
    void aperturaFallida_data();
    void aperturaFallida();
    void registroDeLaDemo();
    void registroInservible_data();
    void registroInservible();
    void puertoDelServidor();
    void baseFueraDeLaCarpeta_data();
    void baseFueraDeLaCarpeta();
    void estadosYErroresDeAdo();
    void erroresDelMotor_data();
    void erroresDelMotor();
    void masEntreTextos_data();
    void masEntreTextos();
    void caracterNulo_data();
    void caracterNulo();
    void tiposYTamanios_data();
    void tiposYTamanios();
    void valores();
    void recorrido();
    void textosDeTodoLargo();
    void textoUtf8();
    void filasPorBloque_data();
    void filasPorBloque();
    void cursorAMedioLeer_data();
    void cursorAMedioLeer();
    void cerrarAMedioLeer_data();
    void cerrarAMedioLeer();
    void consultaQueFallaAlEmpezar();
    void actualizable();
    void filaCambiadaPorOtro();
    void transacciones();
    void confirmarTrasUnError();
    void esquemas();
    void baseDeDatosPorDefecto();
    void esperaAlOtroPuesto();
    void init();
    void cleanupTestCase();

private:
    // One company for the rows of the tests that leave it as they found it, built at the first
    // row; let go before any other test builds its own (on a server it would replace this one).
    Connection& compartida(int cuentasExtra = 0);
    // Owns the shared company; cn_ is reset before it, so the connection closes before the
    // company's files go away.
    std::unique_ptr<EmpresaPrueba> empresa_;
    // The extra-account count the shared company was built with, compared on each compartida()
    // call.
    int cuentasExtra_ = 0;
    std::unique_ptr<Connection> cn_;
};

void TstAdo::init()
{
    const char* f = QTest::currentTestFunction();
    // For these tests the shared company stays open between rows; their rows don't change the
    // data, or they undo what they change.
    for (const char* compartidas : {"erroresDelMotor", "tiposYTamanios", "filasPorBloque", "cursorAMedioLeer"})
        if (qstrcmp(f, compartidas) == 0)
            return;
    // Every other test first lets go of the shared company, so that company never exists beside
    // the one the test builds.
    cleanupTestCase();
}

void TstAdo::cleanupTestCase()
{
    cn_.reset();
    empresa_.reset();
}

Connection& TstAdo::compartida(int cuentasExtra)
{
    // A request with another count rebuilds the company. For example, erroresDelMotor asks for 0
    // extra accounts and filasPorBloque for 600, so going from one to the other builds a new
    // company.
    if (cn_ && cuentasExtra_ != cuentasExtra)
        cleanupTestCase();
    if (!cn_) {
        cuentasExtra_ = cuentasExtra;
        empresa_ = std::make_unique<EmpresaPrueba>(cuentasExtra);
        cn_ = empresa_->conectar();
    }
    return *cn_;
}

void TstAdo::cadenaConexion_data()
{
    QTest::addColumn<QString>("cadena");
    QTest::addColumn<QStringList>("esperado"); // provider, server, database, login, password, time-out
    // Key names match in any case and with blanks around them, and Database fills the database
    // slot.
    QTest::newRow("la del sistema") << "PROVIDER=SQLOLEDB;Server=SRV\\INST;Database =CONTA;UId=CONTA;Pwd=CONTA;Connect Timeout=5;"
                                    << QStringList{"SQLOLEDB", "SRV\\INST", "CONTA", "CONTA", "CONTA", "5"};
    QTest::newRow("Oracle") << "Provider=OraOLEDB.Oracle.1;Data Source=ALIAS;User Id=U;Password=P;"
                            << QStringList{"OraOLEDB.Oracle.1", "ALIAS", "", "U", "P", ""};
    // Single quotes are removed from a value but double quotes are not. The ";" inside the double
    // quotes still ends the value, so the password is read as "\"a".
    QTest::newRow("blancos, mayúsculas y comillas") << "  server = 'MI SERVIDOR' ; INITIAL CATALOG= Base ;pwd=\"a;b\""
                                                    << QStringList{"", "MI SERVIDOR", "Base", "", "\"a", ""};
    // When a key repeats, its first value is kept.
    QTest::newRow("primera aparición") << "Server=A;Server=B;Database=X" << QStringList{"", "A", "X", "", "", ""};
    // An empty string gives empty fields and no time-out, which shows as an empty last item.
    QTest::newRow("vacía") << "" << QStringList{"", "", "", "", "", ""};
}

void TstAdo::cadenaConexion()
{
    QFETCH(QString, cadena);
    QFETCH(QStringList, esperado);
    const DestinoConexion d = InterpretarCadena(cadena);
    // The time-out is optional; when it is absent, an empty string stands for it in the list
    // compared.
    const QStringList visto{d.proveedor, d.servidor, d.base, d.usuario, d.clave,
                            d.tiempoConexion ? QString::number(*d.tiempoConexion) : QString()};
    QCOMPARE(visto, esperado);
}

void TstAdo::aperturaFallida_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("archivo"); // contents of a file put in place of the database
    QTest::addColumn<QString>("texto");   // part of the message
    QTest::addColumn<int>("nativo");

    QTest::newRow("servidor no registrado") << "SRV01" << "EMPRESA_DEMO" << "" << "ODBC" << 17;
    QTest::newRow("base inexistente") << "DEMO" << "EMPRESA_X" << "" << "EMPRESA_X" << 4060;
    QTest::newRow("archivo que no es base") << "DEMO" << "ROTA" << "esto no es una base de datos" << "ROTA" << 4060;
    QTest::newRow("sin base") << "DEMO" << "" << "" << "solicitada" << 4060;
}

void TstAdo::aperturaFallida()
{
    QFETCH(QString, servidor);
    QFETCH(QString, base);
    QFETCH(QString, archivo);
    QFETCH(QString, texto);
    QFETCH(int, nativo);

    // A row that places a file where the database would be makes sense only on an engine whose
    // databases are files.
    if (!archivo.isEmpty() && !PeculiaridadesDelMotor().basesEnArchivos)
        QSKIP("sin archivos en un servidor");
    // A database that is not there has no login either.
    if (PeculiaridadesDelMotor().baseFaltanteEsLogin && servidor == QLatin1String("DEMO"))
        nativo = 18456, texto = QString();
    EmpresaPrueba empresa;
    if (!archivo.isEmpty())
        empresa.escribir(base + QStringLiteral(".db"), archivo.toUtf8().repeated(200));
    Connection cn;
    QString descripcion;
    // For the three rows whose server is DEMO, the replace leaves the string as it was; only the
    // unregistered-server row changes it.
    const long n = errorDe([&] { cn.Open(empresa.cadena(base).replace(QStringLiteral("DEMO"), servidor)); }, &descripcion);
    QCOMPARE(n, err::Fallo);
    QVERIFY2(descripcion.contains(texto), qPrintable(descripcion));
    // A failed Open leaves the connection closed, so it can be opened again.
    QCOMPARE(cn.State(), int(adStateClosed));
    QVERIFY(cn.Errors().Count() >= 1); // ODBC keeps every diagnostic record of the driver
    // Only the first diagnostic record's native number is checked; the driver may add more records
    // after it.
    QCOMPARE(cn.Errors().Item(0).NativeError, long(nativo));
    // A mistyped database is never created.
    if (archivo.isEmpty() && servidor == QLatin1String("DEMO"))
        QVERIFY(!QFile::exists(empresa.ruta(base + QStringLiteral(".db"))));
}

void TstAdo::registroDeLaDemo()
{
    // The registry the company tool writes: readable by its owner only, and no password in it.
    EmpresaPrueba empresa;
    const QString registro = empresa.ruta(QStringLiteral("servidores.ini"));
    // The mask keeps Qt's owner, group and other permission bits and drops the
    // ReadUser/WriteUser/ExeUser bits, which describe the running user rather than the file's
    // mode. Only owner read and write may remain.
    QCOMPARE(QFile::permissions(registro) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile f(registro);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    QVERIFY2(!texto.toLower().contains("clave") && !texto.toLower().contains("pwd"), texto.constData());
    // The company's files too: its database and its lookup definitions.
    QStringList archivos{QStringLiteral("consultas.vlx")};
    // Database files exist only on a file-based engine; on a server, only the lookup definitions
    // file is checked.
    if (PeculiaridadesDelMotor().basesEnArchivos)
        archivos << QStringLiteral("EMPRESA_DEMO.db") << QStringLiteral("VL_ESTADISTICAS.db");
    for (const QString& a : archivos)
        QVERIFY2((QFile::permissions(empresa.ruta(a)) & 0x7077) == (QFileDevice::ReadOwner | QFileDevice::WriteOwner), qPrintable(a));
}

void TstAdo::registroInservible_data()
{
    QTest::addColumn<QByteArray>("contenido"); // of servidores.ini; "<carpeta>": a folder in its place
    QTest::addColumn<QString>("problema");     // part of the message
    QTest::newRow("vacío") << QByteArray() << "está vacío";
    QTest::newRow("solo comentarios") << QByteArray("; servidores\r\n\r\n") << "está vacío";
    // The explicit length of 15 keeps the bytes after the first zero byte, which a C-string
    // constructor would stop at.
    QTest::newRow("basura binaria") << QByteArray("\x7f" "ELF\x02\x01\x00\x00garbage", 15) << "la línea 1";
    QTest::newRow("clave sin sección") << QByteArray("Motor=SQLite\n[DEMO]\nCarpeta=.\n") << "la línea 1";
    QTest::newRow("línea sin igual") << QByteArray("[DEMO]\nMotor=SQLite\nCarpeta .\n") << "la línea 3";
    QTest::newRow("carpeta") << QByteArray("<carpeta>") << "es una carpeta";
}

void TstAdo::registroInservible()
{
    // A registry that cannot be used is never read as "no server listed" (SQL Server through
    // FreeTDS): the error names the file and what is wrong with it.
    QFETCH(QByteArray, contenido);
    QFETCH(QString, problema);
    EmpresaPrueba empresa;
    const QString registro = empresa.ruta(QStringLiteral("servidores.ini"));
    // The registry written when the company was built is removed first, so the row's content, or a
    // folder, takes its place.
    QVERIFY(QFile::remove(registro));
    if (contenido == "<carpeta>")
        QVERIFY(QDir().mkdir(registro));
    else
        empresa.escribir(QStringLiteral("servidores.ini"), contenido);
    FijarRegistroServidores(registro);
    Connection cn;
    QString descripcion;
    // The failure must come from Open itself, and must name both the file's path and the problem.
    QCOMPARE(errorDe([&] { cn.Open(empresa.cadena()); }, &descripcion), err::Fallo);
    QVERIFY2(descripcion.contains(registro) && descripcion.contains(problema), qPrintable(descripcion));
    QCOMPARE(cn.State(), int(adStateClosed));
}

void TstAdo::puertoDelServidor()
{
    // A port written after the server's name ("DEMO:PORT", "DEMO,PORT") is where the listed
    // server listens, over the registry's Puerto; a Puerto or Motor that cannot be used is
    // refused with the file and the line that hold it.
    EmpresaPrueba empresa;
    const QString registro = empresa.ruta(QStringLiteral("servidores.ini"));
    QFile f(registro);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    f.close();
    // The port is the second ":"-separated field of VL_PG_PRUEBA; for example, "host:5432:..."
    // gives "5432".
    const QString puerto = qEnvironmentVariable("VL_PG_PRUEBA").section(u':', 1, 1);
    if (!PeculiaridadesDelMotor().basesEnArchivos) {
        // Setting the registry's port to 1 leaves the port written after the server's name as the
        // only way to reach the server. The three spellings cover ":", "," and a lower-case name
        // with blanks around the colon.
        texto.replace(QStringLiteral("Puerto=") + puerto, QStringLiteral("Puerto=1"));
        for (const QString& servidor : {QStringLiteral("DEMO:") + puerto, QStringLiteral("DEMO,") + puerto, QStringLiteral("demo : ") + puerto}) {
            empresa.escribir(QStringLiteral("servidores.ini"), texto.toUtf8());
            Connection cn;
            cn.Open(empresa.cadena().replace(QStringLiteral("Server=DEMO"), QStringLiteral("Server=") + servidor));
            QCOMPARE(cn.State(), int(adStateOpen));
        }
        // With no port after the name, the registry's port 1 is used and Open fails.
        Connection cn; // the registry's wrong port, with none after the name
        QCOMPARE(errorDe([&] { cn.Open(empresa.cadena()); }), err::Fallo);
    }
    // Three broken sections are appended after the valid ones; each one fails on a different key.
    texto += QStringLiteral("\n[MALO]\nMotor=PostgreSQL\nServidor=127.0.0.1\nPuerto=54x32\n[RARO]\nMotor=Oracle8\n"
                            "[SINCONTROLADOR]\nMotor=ODBC\nDriver=Controlador Inexistente\n");
    empresa.escribir(QStringLiteral("servidores.ini"), texto.toUtf8());
    const int lineaPuerto = int(texto.left(texto.indexOf(QStringLiteral("Puerto=54x32"))).count(u'\n')) + 1;
    const int lineaMotor = int(texto.left(texto.indexOf(QStringLiteral("Motor=Oracle8"))).count(u'\n')) + 1;
    const int lineaDriver = int(texto.left(texto.indexOf(QStringLiteral("Driver=Controlador"))).count(u'\n')) + 1;
    for (const auto& [servidor, linea, valor] : {std::tuple{QStringLiteral("MALO"), lineaPuerto, QStringLiteral("54x32")},
                                                  std::tuple{QStringLiteral("RARO"), lineaMotor, QStringLiteral("Oracle8")},
                                                  std::tuple{QStringLiteral("SINCONTROLADOR"), lineaDriver,
                                                             QStringLiteral("Controlador Inexistente")}}) {
        Connection cn;
        QString descripcion;
        // Any error number passes here; what is checked is that the message points at the right
        // file, line and value.
        QVERIFY(errorDe([&] { cn.Open(empresa.cadena().replace(QStringLiteral("Server=DEMO"), QStringLiteral("Server=") + servidor)); },
                        &descripcion)
                != 0);
        QVERIFY2(descripcion.contains(QStringLiteral("%1, línea %2").arg(registro).arg(linea)) && descripcion.contains(valor),
                 qPrintable(descripcion));
    }
}

void TstAdo::baseFueraDeLaCarpeta_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("subcarpeta") << "otra/EMPRESA_DEMO";
    QTest::newRow("carpeta de arriba") << "../%1/EMPRESA_DEMO";
    QTest::newRow("ruta absoluta") << "%2/EMPRESA_DEMO";
    QTest::newRow("barra invertida") << "otra\\EMPRESA_DEMO";
    QTest::newRow("punto al principio") << "./EMPRESA_DEMO";
}

void TstAdo::baseFueraDeLaCarpeta()
{
    // A file-based server opens only the files of its folder, whatever the database name says.
    QFETCH(QString, base);
    if (!PeculiaridadesDelMotor().basesEnArchivos)
        QSKIP("sin archivos en un servidor");
    EmpresaPrueba empresa;
    QVERIFY(QDir(empresa.carpeta()).mkdir(QStringLiteral("otra")));
    // Real copies of the database sit in the subfolder and under a name holding a backslash, so a
    // refusal can't be put down to a missing file.
    QVERIFY(QFile::copy(empresa.ruta(QStringLiteral("EMPRESA_DEMO.db")), empresa.ruta(QStringLiteral("otra/EMPRESA_DEMO.db"))));
    QVERIFY(QFile::copy(empresa.ruta(QStringLiteral("EMPRESA_DEMO.db")), empresa.ruta(QStringLiteral("otra\\EMPRESA_DEMO.db"))));
    // %1 becomes the folder's own name and %2 its full path. "../%1/EMPRESA_DEMO" therefore leads
    // back into the same folder through its parent, and it is still refused.
    base = base.arg(QFileInfo(empresa.carpeta()).fileName(), empresa.carpeta());
    Connection cn;
    QString descripcion;
    QCOMPARE(errorDe([&] { cn.Open(empresa.cadena(base)); }, &descripcion), err::Fallo);
    QVERIFY2(descripcion.contains(QStringLiteral("nombre simple")), qPrintable(descripcion));
    // The same native number as a missing database in aperturaFallida.
    QCOMPARE(cn.Errors().Item(0).NativeError, 4060L);
    QCOMPARE(cn.State(), int(adStateClosed));
}

void TstAdo::estadosYErroresDeAdo()
{
    EmpresaPrueba empresa;
    Connection cn;
    QCOMPARE(cn.State(), int(adStateClosed));
    // A statement on a closed connection raises ConexionNoValida, while Close and BeginTrans raise
    // ObjetoCerrado: each call has its own error.
    QCOMPARE(errorDe([&] { cn.Execute(QStringLiteral("SELECT 1")); }), err::ConexionNoValida);
    QCOMPARE(errorDe([&] { cn.Close(); }), err::ObjetoCerrado);
    QCOMPARE(errorDe([&] { cn.BeginTrans(); }), err::ObjetoCerrado);

    cn.Open(empresa.cadena());
    QCOMPARE(cn.State(), int(adStateOpen));
    QCOMPARE(errorDe([&] { cn.Open(empresa.cadena()); }), err::ObjetoAbierto);
    // While the connection is open, its connection string can't be replaced, and the failed
    // attempt leaves the old string in place.
    QCOMPARE(errorDe([&] { cn.ConnectionString(QStringLiteral("x")); }), err::ObjetoAbierto);
    QCOMPARE(cn.ConnectionString(), empresa.cadena());

    Recordset rs;
    QCOMPARE(errorDe([&] { rs.Fields(0); }), err::ObjetoCerrado);
    QCOMPARE(errorDe([&] { rs.Close(); }), err::ObjetoCerrado);
    rs.Open(QStringLiteral("SELECT * FROM TA_CCOSTO WHERE CODIGO = 'nada'"), &cn, adOpenForwardOnly, adLockReadOnly);
    // An empty result sets both BOF and EOF at once.
    QVERIFY(rs.BOF() && rs.EOF_());
    QCOMPARE(errorDe([&] { rs.Fields(QStringLiteral("DESCRIPCION")).Value(); }), err::SinRegistroActual);
    QCOMPARE(errorDe([&] { rs.Fields(QStringLiteral("NoExiste")); }), err::ElementoNoEncontrado);
    // An index past the last column raises the same error as an unknown column name.
    QCOMPARE(errorDe([&] { rs.Fields(7); }), err::ElementoNoEncontrado);
    QCOMPARE(errorDe([&] { rs.MoveNext(); }), err::SinRegistroActual);
    QCOMPARE(errorDe([&] { rs.Open(QStringLiteral("SELECT 1"), &cn); }), err::ObjetoAbierto);
    // The recordset was opened with adLockReadOnly, so AddNew is refused before it touches any
    // row.
    QCOMPARE(errorDe([&] { rs.AddNew(); }), err::NoAdmitido); // read-only
    rs.Close();
    // At this point the connection's Errors collection is empty, so asking for its first item is
    // itself an error.
    QCOMPARE(errorDe([&] { cn.Errors().Item(0); }), err::ElementoNoEncontrado);

    // A command opened as a recordset leaves it closed.
    rs.Open(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = DESCRIPCION WHERE CODIGO = '1'"), &cn);
    QCOMPARE(rs.State(), int(adStateClosed));

    cn.Close();
    QCOMPARE(cn.State(), int(adStateClosed));
    // Once the connection has closed, a recordset can no longer open on it.
    QCOMPARE(errorDe([&] { rs.Open(QStringLiteral("SELECT 1"), &cn); }), err::ConexionNoValida);
}

void TstAdo::erroresDelMotor_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<long>("numero");
    QTest::addColumn<long>("nativo");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("texto"); // part of the description
    QTest::newRow("tabla inexistente") << "SELECT * FROM NO_EXISTE" << long(err::ErrorEnComando) << 208L << "42S02" << "NO_EXISTE";
    QTest::newRow("columna inexistente") << "SELECT NoExiste FROM TA_CCOSTO" << long(err::ErrorEnComando) << 207L << "42S22" << "NoExiste";
    QTest::newRow("sintaxis") << "SELEC * FROM TA_CCOSTO" << long(err::ErrorEnComando) << 102L << "42000" << "syntax";
    // The code '11' is already in TA_CCOSTO, so inserting it again breaks the key.
    QTest::newRow("clave repetida") << "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('11', 'Repetido')" << long(err::Integridad)
                                    << 2627L << "23000" << "UNIQUE";
    QTest::newRow("nulo en columna obligatoria") << "INSERT INTO TA_CCOSTO (CODIGO) VALUES ('99')" << long(err::Integridad) << 515L
                                                 << "23000" << "null";
    // The five-character code doesn't fit TA_CCOSTO's CODIGO, so the insert fails as truncation.
    QTest::newRow("texto largo") << "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('12345', 'Largo')" << long(err::Truncado)
                                 << 8152L << "22001" << "truncarían";
    QTest::newRow("ROLLBACK sin transacción") << "ROLLBACK TRANSACTION" << long(err::ErrorEnComando) << 3903L << "25000"
                                              << "transaction";
}

void TstAdo::erroresDelMotor()
{
    QFETCH(QString, sql);
    QFETCH(long, numero);
    QFETCH(long, nativo);
    QFETCH(QString, estado);
    QFETCH(QString, texto);
    // This engine treats a ROLLBACK with no open transaction as a warning and raises nothing, so
    // the row has nothing to check.
    if (!PeculiaridadesDelMotor().rollbackSinTransaccion && sql.startsWith(QLatin1String("ROLLBACK")))
        QSKIP("un ROLLBACK sin transacción es solo un aviso en este motor");
    // All rows share one connection. Each statement here fails and changes nothing, which the
    // count of 14 below confirms before the next row runs.
    Connection* cn = &compartida();
    QString descripcion;
    QCOMPARE(errorDe([&] { cn->Execute(sql); }, &descripcion), numero);
    QVERIFY2(descripcion.contains(texto, Qt::CaseInsensitive), qPrintable(descripcion));
    QCOMPARE(cn->Errors().Count(), 1);
    const Error& e = cn->Errors().Item(0);
    QCOMPARE(e.Number, numero);
    QCOMPARE(e.NativeError, nativo);
    QCOMPARE(e.SQLState, estado);
    QCOMPARE(e.Description, descripcion);
    // Source must equal what the connection's engine reports as its origin.
    QCOMPARE(e.Source, cn->motor()->origen());
    // The collection keeps them until the next statement, which clears it; nothing changed.
    cn->Execute(QStringLiteral("SELECT 1"));
    QCOMPARE(cn->Errors().Count(), 0);
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO")).toInt(), 14);
    // The collection is emptied again so that the next row sharing this connection starts with no
    // errors.
    cn->Errors().Clear();
}

void TstAdo::masEntreTextos_data()
{
    // T-SQL's "+": texts are joined, numbers added; a text with a number is read as a number.
    QTest::addColumn<QString>("expresion");
    QTest::addColumn<QVariant>("valor"); // invalid: the statement fails
    QTest::newRow("dos literales") << "'a' + 'b'" << QVariant(QStringLiteral("ab"));
    QTest::newRow("columnas y literales") << "DESCRIPCION + ' (' + CODIGO + ')'" << QVariant(QStringLiteral("Administración (11)"));
    QTest::newRow("función y CASE") << "LTRIM('  x') + CASE WHEN 1 = 1 THEN 'y' ELSE 'z' END + 'w'" << QVariant(QStringLiteral("xyw"));
    QTest::newRow("entre paréntesis") << "('<' + CODIGO) + '>'" << QVariant(QStringLiteral("<11>"));
    QTest::newRow("con NULL") << "'a' + NULL" << QVariant();
    QTest::newRow("texto numérico y número") << "'5' + 1" << QVariant(6);
    QTest::newRow("número y texto numérico") << "2 * 3 + '4'" << QVariant(10);
    QTest::newRow("números") << "1 + 2 * 3 - 4" << QVariant(3);
    QTest::newRow("texto no numérico y número") << "'a' + 1" << QVariant(QStringLiteral("<error>"));
}

void TstAdo::masEntreTextos()
{
    QFETCH(QString, expresion);
    QFETCH(QVariant, valor);
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    // A known description for code '11' makes the column row's expected text fixed.
    cn->Execute(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = 'Administración' WHERE CODIGO = '11'"));
    const QString sql = QStringLiteral("SELECT ") + expresion + QStringLiteral(" AS R FROM TA_CCOSTO WHERE CODIGO = '11'");
    // A valid QVariant holding "<error>" marks the rows where the statement must fail, whatever
    // error number it raises.
    if (valor.toString() == QLatin1String("<error>")) {
        QVERIFY(errorDe([&] { cn->Execute(sql); }) != 0);
        return;
    }
    QVariant v;
    QCOMPARE(errorDe([&] { v = EmpresaPrueba::valor(*cn, sql); }), 0L);
    // Null and non-null are compared apart, because an SQL NULL has no text to compare.
    QCOMPARE(v.isNull(), valor.isNull());
    if (!valor.isNull())
        QCOMPARE(v.toString(), valor.toString());
}

void TstAdo::caracterNulo_data()
{
    QTest::addColumn<QString>("sql");
    // QChar(0) sits in the middle of the QString, which keeps its length across the zero, so the
    // character reaches the SQL text.
    const QString nulo = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    QTest::newRow("valor grabado") << "UPDATE TA_CCOSTO SET DESCRIPCION = '" + nulo + "' WHERE CODIGO = '11'";
    QTest::newRow("valor buscado") << "SELECT * FROM TA_CCOSTO WHERE DESCRIPCION = '" + nulo + "'";
}

void TstAdo::caracterNulo()
{
    // A NUL character typed or pasted by the user: a clear message, and nothing changes.
    QFETCH(QString, sql);
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    QString descripcion;
    QCOMPARE(errorDe([&] { cn->Execute(sql); }, &descripcion), err::ErrorEnComando);
    QVERIFY2(descripcion.startsWith(QStringLiteral("El texto contiene un carácter nulo")), qPrintable(descripcion));
    QCOMPARE(cn->Errors().Count(), 1);
    // After a failed update, the stored description still holds no NUL character.
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT DESCRIPCION FROM TA_CCOSTO WHERE CODIGO = '11'")).toString().contains(QChar(0)),
             false);
}

void TstAdo::tiposYTamanios_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<long>("tamanio");
    // Each row is named after its field, so a failure names the column.
    auto fila = [](const char* sql, const char* campo, int tipo, long tamanio) {
        QTest::addRow("%s", campo) << QString::fromUtf8(sql) << QString::fromUtf8(campo) << tipo << tamanio;
    };
    fila("SELECT * FROM MA_CUENTAS_CCDIST", "ID", adInteger, 4);
    // The lower-case field name is looked up against the column declared as CODIGO.
    fila("SELECT * FROM MA_CUENTAS_CCDIST", "codigo", adVarChar, 4);
    fila("SELECT * FROM MA_CUENTAS_CCDIST", "NOMBRE", adVarChar, 60);
    fila("SELECT * FROM MA_CUENTAS_CCDIST", "PORCENTAJE", adNumeric, 19);
    fila("SELECT * FROM MA_CUENTAS_CCDIST", "PIDECONFIRMACION", adInteger, 4);
    fila("SELECT * FROM MA_CUENTAS", "TITULO", adBoolean, 2);
    fila("SELECT * FROM Control_Acceso", "Ingreso", adDBTimeStamp, 16);
    fila("SELECT * FROM MV_ASIENTOS", "Importe", adCurrency, 8);
    fila("SELECT * FROM TA_CONFIGURACION", "Valor", adVarChar, 255);
    fila("SELECT COUNT(*) AS N FROM MA_CUENTAS", "N", adInteger, 4);
    fila("SELECT Codigo AS C FROM SS_MA_CUENTAS", "C", adVarChar, 20);
}

void TstAdo::tiposYTamanios()
{
    QFETCH(QString, sql);
    QFETCH(QString, campo);
    QFETCH(int, tipo);
    QFETCH(long, tamanio);
    // These checks only read, so one shared company serves every row.
    Recordset rs = compartida().Execute(sql);
    const Field f = rs.Fields(campo);
    QCOMPARE(f.Type(), tipo);
    QCOMPARE(f.DefinedSize(), tamanio);
}

void TstAdo::valores()
{
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    // The code is padded to four characters, the size of codigo in tiposYTamanios.
    Recordset rs = cn->Execute(QStringLiteral("SELECT * FROM MA_CUENTAS_CCDIST WHERE CODIGO = '   3' ORDER BY ID"));
    const QVariant p = rs.Fields(QStringLiteral("PORCENTAJE")).Value();
    QCOMPARE(p.metaType(), QMetaType::fromType<suite::Moneda>());
    // Read together with the "33,33" below, 333300 units of suite::Moneda stand for 33,33.
    QCOMPARE(p.value<suite::Moneda>(), suite::Moneda::desdeUnidades(333300));
    QCOMPARE(p.toString(), QStringLiteral("33,33")); // regional decimal comma
    QCOMPARE(rs.Fields(QStringLiteral("PIDECONFIRMACION")).Value().toInt(), 0);
    QCOMPARE(rs.Fields(QStringLiteral("NOMBRE")).Value().toString(), QStringLiteral("Producción"));

    // Currency read back and added gives exactly 100.
    suite::Moneda total;
    for (; !rs.EOF_(); rs.MoveNext())
        total += rs.Fields(QStringLiteral("PORCENTAJE")).Value().value<suite::Moneda>();
    // The shares are added as currency, with no floating point, so their total is exactly 100.
    QCOMPARE(total, suite::Moneda::desdeEntero(100));

    const QVariant nulo = EmpresaPrueba::valor(*cn, QStringLiteral("SELECT CC_DIST FROM MA_CUENTAS WHERE Codigo = '1'"));
    // A NULL column comes back as an invalid QVariant, not as a valid one that is null.
    QVERIFY(!nulo.isValid());
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT TITULO FROM MA_CUENTAS WHERE Codigo = '1'")).toBool(), true);
}

void TstAdo::recorrido()
{
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    const QString sql = QStringLiteral("SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO LIKE '2%' ORDER BY CODIGO");
    // Reads from the current row to the end and joins the codes with commas.
    auto leer = [](Recordset& rs) {
        QStringList vistos;
        for (; !rs.EOF_(); rs.MoveNext())
            vistos << rs.Fields(0).Value().toString();
        return vistos.join(u',');
    };

    // Forward-only and read-only: read as it moves, as ADO's server cursor.
    Recordset adelante;
    adelante.Open(sql, cn.get(), adOpenForwardOnly, adLockReadOnly);
    QVERIFY(!adelante.BOF() && !adelante.EOF_());
    // A forward-only cursor doesn't know its row count, so it reports -1.
    QCOMPARE(adelante.RecordCount(), -1L);
    QCOMPARE(adelante.Fields(0).Name(), QStringLiteral("CODIGO")); // as the select list spells it
    QCOMPARE(adelante.FieldCount(), 1);
    // The codes are text, so "211" and "212" sort before "22".
    QCOMPARE(leer(adelante), QStringLiteral("2,21,211,212,22"));
    QCOMPARE(errorDe([&] { adelante.MovePrevious(); }), err::NoAdmitido);
    // A forward-only cursor can't move back; MoveFirst runs the query again and stands on its
    // first row.
    adelante.MoveFirst(); // runs the query again
    QCOMPARE(adelante.Fields(0).Value().toString(), QStringLiteral("2"));
    adelante.Close();
    // Without a select list to follow, names are spelled as the table declares them.
    Recordset todos;
    todos.Open(QStringLiteral("SELECT * FROM MA_CUENTAS"), cn.get(), adOpenForwardOnly, adLockReadOnly);
    QCOMPARE(todos.Fields(0).Name() + u',' + todos.Fields(1).Name(), QStringLiteral("Codigo,Descripcion"));
    todos.Close();

    // Static: every row held, moves both ways.
    Recordset estatico;
    estatico.Open(sql, cn.get(), adOpenStatic, adLockReadOnly);
    // A static cursor has read every row, so the count is known: 5.
    QCOMPARE(estatico.RecordCount(), 5L);
    QCOMPARE(leer(estatico), QStringLiteral("2,21,211,212,22"));
    estatico.MoveLast();
    QCOMPARE(estatico.Fields(0).Value().toString(), QStringLiteral("22"));
    estatico.MovePrevious();
    QCOMPARE(estatico.Fields(0).Value().toString(), QStringLiteral("212"));
    estatico.MoveFirst();
    QCOMPARE(estatico.Fields(0).Value().toString(), QStringLiteral("2"));

    // A value kept by the caller stays as it was when the recordset moves on.
    Recordset rs = cn->Execute(sql);
    // The saved value must not follow the cursor: it still reads "2" after MoveNext.
    const QVariant guardado = rs.Fields(0).Value();
    rs.MoveNext();
    QCOMPARE(guardado.toString(), QStringLiteral("2"));
    QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("21"));
}

// Texts of every length around the fast paths' word sizes, ASCII and with an accent at the
// start, the middle and the end, read row after row into the same values (shorter, longer,
// ASCII after not).
void TstAdo::textosDeTodoLargo()
{
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    QStringList esperados;
    // The lengths reach 33, then drop to 2 and rise to 40, so each value is read over a longer one
    // and then over a shorter one. Each nonzero length adds 7 texts (the plain text, plus three
    // accented variants, each followed by the plain text again); with the empty one, 12·7 + 1 = 85
    // rows.
    for (int n : {0, 1, 3, 7, 8, 9, 15, 16, 17, 24, 33, 2, 40}) {
        QString t;
        for (int k = 0; k < n; ++k)
            t += QChar(u'a' + k % 26);
        esperados << t;
        if (n == 0)
            continue;
        // For n = 1, all three positions are 0, so the same pair is added three times.
        for (int lugar : {0, n / 2, n - 1}) {
            QString conAcento = t;
            // An 'ñ' is put at the start, the middle and the end of the text in turn.
            conAcento[lugar] = u'ñ';
            esperados << conAcento << t;
        }
    }
    QStringList partes;
    for (int i = 0; i < esperados.size(); ++i)
        partes << QStringLiteral("SELECT %1 AS N, '%2' AS T").arg(i).arg(esperados[i]);
    Recordset rs;
    // N keeps the rows in the order they were built, since UNION ALL alone doesn't fix an order.
    rs.Open(partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY N"), cn.get(), adOpenForwardOnly, adLockReadOnly);
    QStringList leidos;
    // Copied out, not shared: the value's own storage is then reused by the next row.
    for (; !rs.EOF_(); rs.MoveNext())
        leidos << QString::fromUtf8(rs.Fields(1).Value().toString().toUtf8());
    QCOMPARE(leidos, esperados);
}

void TstAdo::textoUtf8()
{
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    // Whether the engine hands out text as raw UTF-8; TextoUtf8 must report exactly that.
    const bool enUtf8 = PeculiaridadesDelMotor().textoEnUtf8;
    const QStringList textos{"", "a", "1.1.01.001", "Ñandú y cía.", "Depósitos en cuenta corriente", "Ωmega €"};
    for (const QString& t : textos) {
        long n = 0;
        // The single-quoted literal works because none of the texts holds a quote; n must come
        // back as exactly one row changed.
        cn->Execute(QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = '%1', CC_DIST = NULL WHERE Codigo = '1.1.01.001'").arg(t), &n);
        QCOMPARE(n, 1L);
        Recordset rs;
        rs.Open(QStringLiteral("SELECT Codigo, Descripcion, CC_DIST, Titulo FROM MA_CUENTAS WHERE Codigo IN ('1.1.01.001', '1.1.01.002') "
                               "ORDER BY Codigo"),
                cn.get(), adOpenForwardOnly, adLockReadOnly);
        QVERIFY(!rs.EOF_());
        // Changed by another statement once the cursor is on the row: the row is read as it was.
        cn->Execute(QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'otra' WHERE Codigo = '1.1.01.001'"));
        QByteArrayView utf8;
        // The view is valid only while the cursor stays on this row.
        QCOMPARE(rs.Fields(1).TextoUtf8(utf8), enUtf8);
        if (enUtf8)
            QCOMPARE(QString::fromUtf8(utf8), t);
        // The fields read in any order, and again.
        QCOMPARE(rs.Fields(1).Value().toString(), t);
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("1.1.01.001"));
        QCOMPARE(rs.Fields(1).Value().toString(), t);
        if (enUtf8) {
            QVERIFY(rs.Fields(0).TextoUtf8(utf8));
            QCOMPARE(utf8, QByteArrayView("1.1.01.001"));
            // A NULL column is still text: the call succeeds, and the view is null rather than
            // empty.
            QVERIFY(rs.Fields(2).TextoUtf8(utf8)); // Null
            QVERIFY(utf8.isNull());
        }
        // Titulo is a boolean column, so no UTF-8 view is given for it.
        QVERIFY(!rs.Fields(3).TextoUtf8(utf8)); // not text
        rs.MoveNext();
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("1.1.01.002"));
        rs.MoveNext();
        QVERIFY(rs.EOF_());
    }
}

namespace {
// The demo's extra accounts (6.1.000001, 6.1.000002...), the first n of them.
QStringList cuentasAdicionales(int n)
{
    QStringList c;
    for (int i = 1; i <= n; ++i)
        c << QStringLiteral("6.1.%1").arg(i, 6, 10, QChar(u'0'));
    return c;
}

const QString CuentasAdicionales = QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE Codigo LIKE '6.%' ORDER BY Codigo");

// Up to n more rows of a forward-only recordset: their codes, each checked beside its description.
QStringList leerCodigos(Recordset& rs, int n = -1)
{
    QStringList vistos;
    // Counting down from -1 never reaches zero, so the default reads to the end.
    for (; !rs.EOF_() && n != 0; rs.MoveNext(), --n) {
        const QString codigo = rs.Fields(0).Value().toString();
        // mid(4) skips "6.1.", so "6.1.000012" must read "Cuenta adicional 12". A mismatch means
        // values from two rows were mixed.
        if (rs.Fields(1).Value().toString() != QStringLiteral("Cuenta adicional %1").arg(codigo.mid(4).toInt()))
            return {QStringLiteral("fila mezclada: ") + codigo};
        vistos << codigo;
    }
    return vistos;
}
} // namespace

void TstAdo::filasPorBloque_data()
{
    // ODBC fetches rows 256 at a time: results around the ends of its blocks.
    QTest::addColumn<int>("filas");
    // 0 takes the path for an empty result; 255, 256 and 257 sit around the first block's end, and
    // 512 and 513 around the second's.
    for (int n : {0, 1, 255, 256, 257, 512, 513})
        QTest::addRow("%d filas", n) << n;
}

void TstAdo::filasPorBloque()
{
    QFETCH(int, filas);
    // All rows share a company with 600 extra accounts, enough for the largest row (513).
    Connection& cn = compartida(600);
    // With 0 rows, a WHERE that matches nothing gives the empty result, without TOP.
    const QString sql = filas ? QStringLiteral("SELECT TOP %1 Codigo, Descripcion FROM MA_CUENTAS WHERE Codigo LIKE '6.%' "
                                               "ORDER BY Codigo").arg(filas)
                              : QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS WHERE Codigo = 'no hay'");
    Recordset rs;
    rs.Open(sql, &cn, adOpenForwardOnly, adLockReadOnly);
    QCOMPARE(rs.BOF(), filas == 0);
    QCOMPARE(rs.EOF_(), filas == 0);
    QCOMPARE(rs.FieldCount(), 2);
    QCOMPARE(leerCodigos(rs), cuentasAdicionales(filas));
    QVERIFY(rs.EOF_());
    // Once past the last row, MoveNext is an error, not a no-op.
    QCOMPARE(errorDe([&] { rs.MoveNext(); }), err::SinRegistroActual);
    // Read to the end and run again: the same rows.
    rs.MoveFirst();
    QCOMPARE(leerCodigos(rs), cuentasAdicionales(filas));
    rs.Close();
}

void TstAdo::cursorAMedioLeer_data()
{
    // A forward-only recordset left part read while the connection runs something else: the
    // rest of its rows are all there, in order, and so are the other statement's.
    QTest::addColumn<QString>("otra");
    QTest::addColumn<int>("leidas"); // rows read before it
    // 255, 256 and 300 stop the read just before, at, and past the end of the first block.
    for (int leidas : {1, 255, 256, 300}) {
        for (const char* otra : {"consulta", "cursor", "orden", "transacción", "esquema", "cerrar"})
            QTest::addRow("%s tras %d filas", otra, leidas) << QString::fromUtf8(otra) << leidas;
    }
}

void TstAdo::cursorAMedioLeer()
{
    QFETCH(QString, otra);
    QFETCH(int, leidas);
    Connection& cn = compartida(600);
    const QStringList todas = cuentasAdicionales(600);
    Recordset rs;
    rs.Open(CuentasAdicionales, &cn, adOpenForwardOnly, adLockReadOnly);
    QStringList vistas = leerCodigos(rs, leidas);
    QCOMPARE(vistas, todas.mid(0, leidas));
    if (otra == QLatin1String("consulta")) {
        QCOMPARE(EmpresaPrueba::valor(cn, QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE Codigo = '6.1.000600'")).toString(),
                 QStringLiteral("Cuenta adicional 600"));
    } else if (otra == QLatin1String("cursor")) {
        // Another one left part read too; both go on to their ends.
        Recordset segundo;
        segundo.Open(CuentasAdicionales, &cn, adOpenForwardOnly, adLockReadOnly);
        // The second cursor reads 3 rows, the first reads 10 more, then the second reads to its
        // end; the two cursors take turns on one connection.
        QStringList delSegundo = leerCodigos(segundo, 3);
        vistas += leerCodigos(rs, 10);
        delSegundo += leerCodigos(segundo);
        QCOMPARE(delSegundo, todas);
    } else if (otra == QLatin1String("orden")) {
        long afectadas = 0;
        cn.Execute(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = DESCRIPCION WHERE CODIGO LIKE '1%'"), &afectadas);
        QVERIFY(afectadas > 0);
    } else if (otra == QLatin1String("transacción")) {
        cn.BeginTrans();
        // Inside the transaction, the delete is seen at once (count 0). After the rollback the
        // rows are back, and the half-read cursor still gives the rows it had not read.
        cn.Execute(QStringLiteral("DELETE FROM MA_CUENTAS WHERE Codigo LIKE '6.%'"));
        QCOMPARE(EmpresaPrueba::valor(cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo LIKE '6.%'")).toInt(), 0);
        cn.RollbackTrans();
    } else if (otra == QLatin1String("esquema")) {
        Recordset tablas = cn.OpenSchema(adSchemaTables);
        QVERIFY(!tablas.EOF_());
    } else {
        // The rest of the rows must still come after the connection closes.
        cn.Close();
    }
    vistas += leerCodigos(rs);
    QCOMPARE(vistas, todas);
    QVERIFY(rs.EOF_());
    // After the "cerrar" row, the shared connection is closed. Letting go of it makes the next
    // row's compartida() build a new company.
    if (cn.State() != adStateOpen) { // the rows stayed; the next row of the suite reconnects
        rs.Close();
        cleanupTestCase();
        return;
    }
    rs.MoveFirst(); // runs again
    QCOMPARE(leerCodigos(rs, 2), todas.mid(0, 2));
    rs.Close();
    // 600 rows are still there, so neither the rolled-back delete nor the no-op update removed
    // any.
    QCOMPARE(EmpresaPrueba::valor(cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE Codigo LIKE '6.%'")).toInt(), 600);
}

void TstAdo::cerrarAMedioLeer_data()
{
    QTest::addColumn<bool>("cerrado"); // closed, else let go unclosed
    QTest::newRow("Close") << true;
    QTest::newRow("destruido") << false;
}

void TstAdo::cerrarAMedioLeer()
{
    // A recordset closed part read frees the connection for what comes next.
    QFETCH(bool, cerrado);
    // A company of its own: both rows end with a transaction that writes.
    EmpresaPrueba empresa(600);
    auto cn = empresa.conectar();
    {
        Recordset rs;
        rs.Open(CuentasAdicionales, cn.get(), adOpenForwardOnly, adLockReadOnly);
        QCOMPARE(leerCodigos(rs, 300).size(), 300);
        if (cerrado)
            rs.Close();
    }
    cn->BeginTrans();
    long afectadas = 0;
    cn->Execute(QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = Descripcion WHERE Codigo LIKE '6.%'"), &afectadas);
    cn->CommitTrans();
    // All 600 rows are changed, so the half-read cursor no longer holds the connection.
    QCOMPARE(afectadas, 600L);
    Recordset rs;
    rs.Open(CuentasAdicionales, cn.get(), adOpenForwardOnly, adLockReadOnly);
    QCOMPARE(leerCodigos(rs), cuentasAdicionales(600));
}

void TstAdo::consultaQueFallaAlEmpezar()
{
    // A forward-only query that fails on its first row leaves nothing open: once the
    // connection closes, the file is free.
    if (!PeculiaridadesDelMotor().basesEnArchivos)
        QSKIP("sin archivos en un servidor");
#ifndef Q_OS_LINUX
    QSKIP("los archivos abiertos se ven en /proc");
#endif
    EmpresaPrueba empresa;
    const QString archivo = empresa.ruta(QStringLiteral("EMPRESA_DEMO.db"));
    auto cn = empresa.conectar();
    QVERIFY(abiertoEnElProceso(archivo));
    Recordset rs;
    QCOMPARE(errorDe([&] {
                 rs.Open(QStringLiteral("SELECT ABS(-9223372036854775808)"), cn.get(), adOpenForwardOnly, adLockReadOnly);
             }),
             err::ErrorEnComando);
    // The failed query leaves the connection open; only the recordset is left closed.
    QCOMPARE(cn->State(), int(adStateOpen));
    cn->Close();
    // Closing the connection releases the file, so the failed query kept nothing of its own open
    // on it.
    QVERIFY(!abiertoEnElProceso(archivo));
}

void TstAdo::actualizable()
{
    EmpresaPrueba empresa; // regional short date dd/MM/yyyy
    auto cn = empresa.conectar();

    // A new row, as the access log writes it.
    Recordset rs;
    rs.Open(QStringLiteral("Select top 1 * from Control_Acceso"), cn.get(), adOpenDynamic, adLockOptimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Maquina")) = QStringLiteral("PUESTO1");
    rs.Fields(QStringLiteral("Usuario")) = QStringLiteral("ANA");
    // A two-digit year in the regional short date: as checked below, "10/12/26 09:30" is stored as
    // 10 December 2026, 09:30.
    rs.Fields(QStringLiteral("Ingreso")) = QStringLiteral("10/12/26 09:30");
    // The apostrophe is stored as typed, with no quoting by the caller.
    rs.Fields(QStringLiteral("NombreUsuario")) = QStringLiteral("O'Brien");
    QCOMPARE(rs.EditMode(), int(adEditAdd));
    rs.Update();
    QCOMPARE(rs.EditMode(), int(adEditNone));
    rs.Close();
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt(), 1);
    Recordset leido = cn->Execute(QStringLiteral("SELECT * FROM Control_Acceso"));
    QCOMPARE(leido.Fields(QStringLiteral("Ingreso")).Value().toDateTime(), QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    QCOMPARE(leido.Fields(QStringLiteral("NombreUsuario")).Value().toString(), QStringLiteral("O'Brien"));

    // An existing row changed, as the configuration writer does.
    rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'PERIODO'"), cn.get(), adOpenDynamic,
            adLockOptimistic);
    rs.Fields(QStringLiteral("Valor")) = QStringLiteral("2027");
    QCOMPARE(rs.EditMode(), int(adEditInProgress));
    // Closing with an edit in progress is refused; Update or CancelUpdate has to come first.
    QCOMPARE(errorDe([&] { rs.Close(); }), err::NoPermitidoEnContexto);
    rs.Update();
    rs.Close();
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'PERIODO'")).toString(),
             QStringLiteral("2027"));

    // CancelUpdate drops the change; a value too long fails as truncation and stores nothing.
    rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'PERIODO'"), cn.get(), adOpenDynamic, adLockOptimistic);
    rs.Fields(QStringLiteral("Valor")) = QStringLiteral("1999");
    rs.CancelUpdate();
    // 31 characters are more than Grupo holds, so Update raises Truncado.
    rs.Fields(QStringLiteral("Grupo")) = QString(31, u'x');
    QCOMPARE(errorDe([&] { rs.Update(); }), err::Truncado);
    QCOMPARE(cn->Errors().Item(0).NativeError, long(err::NativoTruncado));
    // The failed edit is still pending after the error and has to be cancelled before Close.
    rs.CancelUpdate();
    rs.Close();
    // Both the cancelled value and the failed one left the stored value at 2027.
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'PERIODO'")).toString(),
             QStringLiteral("2027"));
}

void TstAdo::filaCambiadaPorOtro()
{
    // Optimistic locking: the row changed under us is not overwritten.
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    // A second connection to the same company acts as the other user.
    auto otro = empresa.conectar();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"), cn.get(), adOpenDynamic, adLockOptimistic);
    otro->Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'Otra S.A.' WHERE Clave = 'NOMBRE'"));
    rs.Fields(QStringLiteral("Valor")) = QStringLiteral("Mía S.A.");
    // The row no longer matches what was read, so the update finds no row and the other user's
    // value stays.
    QCOMPARE(errorDe([&] { rs.Update(); }), err::FilaNoEncontrada);
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'NOMBRE'")).toString(),
             QStringLiteral("Otra S.A."));
}

void TstAdo::transacciones()
{
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    auto cuenta = [&] { return EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS_CCDIST")).toInt(); };
    const int antes = cuenta();

    cn->BeginTrans();
    // T-SQL's DELETE without FROM; code '   1' has 5 rows.
    cn->Execute(QStringLiteral("DELETE MA_CUENTAS_CCDIST WHERE CODIGO='   1'"));
    QCOMPARE(cuenta(), antes - 5);
    cn->RollbackTrans();
    QCOMPARE(cuenta(), antes);

    // A failing statement inside a batch transaction leaves it open for the caller to roll back.
    const QString lote = QStringLiteral("BEGIN TRANSACTION\r\nDELETE MA_CUENTAS_CCDIST WHERE CODIGO='   1'\r\n"
                                        "INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCOSTO,PORCENTAJE,PIDECONFIRMACION) "
                                        "VALUES('   1','Un nombre demasiado largo para la columna que lo guarda, más de sesenta','c','11',100,1)\r\n");
    QCOMPARE(errorDe([&] { cn->Execute(lote); }), err::Truncado);
    QCOMPARE(cn->Errors().Count(), 1);
    // The rollback restores the 5 deleted rows, which shows the batch's transaction was still open
    // when the error came back.
    cn->Execute(QStringLiteral("ROLLBACK TRANSACTION"));
    QCOMPARE(cuenta(), antes);

    // A transaction begun in one Execute call is committed by a later one.
    cn->Execute(QStringLiteral("BEGIN TRANSACTION\r\nDELETE MA_CUENTAS_CCDIST WHERE CODIGO='   1'"));
    cn->Execute(QStringLiteral("COMMIT TRANSACTION"));
    QCOMPARE(cuenta(), antes - 5);
}

void TstAdo::confirmarTrasUnError()
{
    // A caller that sends COMMIT after a failed statement, without looking at the errors.
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    auto cuenta = [&] { return EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS_CCDIST")).toInt(); };
    const int antes = cuenta();
    const QString lote = QStringLiteral("BEGIN TRANSACTION\r\nDELETE MA_CUENTAS_CCDIST WHERE CODIGO='   1'\r\n"
                                        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('11', 'Repetido')\r\n");
    QCOMPARE(errorDe([&] { cn->Execute(lote); }), err::Integridad);
    // The error number of the statement after the failure: 0 when it ran.
    const long siguiente = errorDe([&] { cn->Execute(QStringLiteral("DELETE MA_CUENTAS_CCDIST WHERE CODIGO='   2'")); });
    cn->Execute(QStringLiteral("COMMIT TRANSACTION"));
    // Where an error aborts the transaction, the next statement fails and the COMMIT keeps
    // nothing. Otherwise both deletes are kept: 5 rows of '   1' and 2 of '   2', so 7 fewer.
    if (PeculiaridadesDelMotor().errorAnulaTransaccion) {
        QCOMPARE(siguiente, err::ErrorEnComando);
        QCOMPARE(cuenta(), antes);
    } else {
        QCOMPARE(siguiente, 0L);
        QCOMPARE(cuenta(), antes - 7);
    }
    // The transaction is over either way: the connection commits on its own again.
    cn->Execute(QStringLiteral("DELETE MA_CUENTAS_CCDIST WHERE CODIGO='   3'"));
    auto otra = empresa.conectar();
    // A second connection sees the delete at once, so the first connection is back to committing
    // each statement as it runs.
    QCOMPARE(EmpresaPrueba::valor(*otra, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS_CCDIST WHERE CODIGO='   3'")).toInt(), 0);
}

void TstAdo::esquemas()
{
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    // The recordset is taken by value, so a temporary from OpenSchema can be passed; upper-casing
    // makes the checks ignore how the engine cases names.
    auto filas = [](Recordset rs, const QString& campo) {
        QStringList l;
        for (; !rs.EOF_(); rs.MoveNext())
            l << rs.Fields(campo).Value().toString().toUpper();
        return l;
    };
    const QStringList tablas = filas(cn->OpenSchema(adSchemaTables), QStringLiteral("TABLE_NAME"));
    QVERIFY(tablas.contains(QStringLiteral("MA_CUENTAS_CCDIST")));
    QVERIFY(tablas.contains(QStringLiteral("SS_MA_CUENTAS")));
    // The engine's internal table is left out of the list.
    QVERIFY(!tablas.contains(QStringLiteral("SQLITE_SEQUENCE")));
    // The restrictions are catalog, schema and table, in that order. An invalid QVariant leaves a
    // slot unrestricted, and the lower-case table name still matches.
    QCOMPARE(filas(cn->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QStringLiteral("ta_usuarios")}),
                   QStringLiteral("TABLE_TYPE")),
             QStringList{QStringLiteral("TABLE")});

    Recordset columnas = cn->OpenSchema(adSchemaColumns, {QStringLiteral("empresa_demo"), QVariant(), QStringLiteral("ma_cuentas_ccdist")});
    QCOMPARE(filas(std::move(columnas), QStringLiteral("COLUMN_NAME")),
             (QStringList{"ID", "CODIGO", "NOMBRE", "CONCEPTO", "CCOSTO", "PORCENTAJE", "PIDECONFIRMACION"}));
    // The fourth restriction picks one column, again in any case.
    Recordset una = cn->OpenSchema(adSchemaColumns, {QVariant(), QVariant(), QStringLiteral("MA_CUENTAS"), QStringLiteral("cc_dist")});
    QCOMPARE(una.RecordCount(), 1L);
    QCOMPARE(una.Fields(QStringLiteral("DATA_TYPE")).Value().toInt(), int(adVarChar));
    QCOMPARE(una.Fields(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).Value().toInt(), 4);
    // Another catalog has no rows here.
    QCOMPARE(cn->OpenSchema(adSchemaColumns, {QStringLiteral("OTRA"), QVariant(), QStringLiteral("MA_CUENTAS")}).RecordCount(), 0L);
    // A schema number the layer does not handle is refused.
    QCOMPARE(errorDe([&] { cn->OpenSchema(99); }), err::NoAdmitido);
}

void TstAdo::baseDeDatosPorDefecto()
{
    EmpresaPrueba empresa;
    auto cn = empresa.conectar();
    cn->DefaultDatabase(QStringLiteral("empresa_demo")); // the same, in other letters: nothing changes
    QCOMPARE(cn->DefaultDatabase().toUpper(), QStringLiteral("EMPRESA_DEMO"));
    // A database that doesn't exist fails without closing the connection or moving it off the
    // company.
    QCOMPARE(errorDe([&] { cn->DefaultDatabase(QStringLiteral("NO_EXISTE")); }), err::Fallo);
    QCOMPARE(cn->State(), int(adStateOpen)); // still on the company
    QCOMPARE(cn->DefaultDatabase().toUpper(), QStringLiteral("EMPRESA_DEMO"));
    cn->DefaultDatabase(QStringLiteral("VL_ESTADISTICAS"));
    // The second database has its own TA_CONFIGURACION, so the query runs there.
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'TimeOut'")).toString(),
             QStringLiteral("30"));
}

void TstAdo::esperaAlOtroPuesto()
{
    // Two programs on one file wait for each other instead of failing at once.
    EmpresaPrueba empresa;
    auto uno = empresa.conectar();
    auto dos = empresa.conectar();
    // A one-second time-out for the connection that has to wait.
    dos->CommandTimeout(1);
    // The first connection holds an open transaction with a written row, so the second can't write
    // until it ends.
    uno->Execute(QStringLiteral("BEGIN TRANSACTION\r\nUPDATE TA_CCOSTO SET DESCRIPCION = 'Uno' WHERE CODIGO = '1'"));
    QElapsedTimer t;
    t.start();
    QCOMPARE(errorDe([&] { dos->Execute(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = 'Dos' WHERE CODIGO = '1'")); }),
             err::TiempoAgotado);
    // A wait of at least 900 ms shows that the one-second time-out was spent waiting for the other
    // connection, not that the update failed at once.
    QVERIFY(t.elapsed() >= 900); // it waited for the other one
    uno->Execute(QStringLiteral("COMMIT TRANSACTION"));
    // Once the first connection commits, the same update goes through.
    dos->Execute(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = 'Dos' WHERE CODIGO = '1'"));
    QCOMPARE(EmpresaPrueba::valor(*uno, QStringLiteral("SELECT DESCRIPCION FROM TA_CCOSTO WHERE CODIGO = '1'")).toString(),
             QStringLiteral("Dos"));
}

QTEST_GUILESS_MAIN(TstAdo)
#include "tst_ado.moc"
