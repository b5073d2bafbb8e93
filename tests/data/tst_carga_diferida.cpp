// The PostgreSQL and ODBC client libraries are opened when a connection first needs them: a
// program that only opens SQLite files never maps them; a missing one is named in Spanish.

#include "EmpresaPrueba.h"
#include "data/ado/Ado.h"
#include "data/ado/BibliotecaDiferida.h"
#include "data/ado/odbc/Manijas.h"
#include "data/ado/postgresql/Manijas.h"

#include <QFile>
#include <QTest>
#include <libpq-fe.h>

namespace {

bool mapeada(const char* biblioteca)
{
    QFile f(QStringLiteral("/proc/self/maps"));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(biblioteca);
}

} // namespace

class TstCargaDiferida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soloAlConectar();
    void bibliotecaAusente();
};

void TstCargaDiferida::soloAlConectar()
{
    EmpresaPrueba e;
    const auto cn = e.conectar();
    QCOMPARE(EmpresaPrueba::valor(*cn, QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO")).isValid(), true);
    QVERIFY(!mapeada("libpq.so"));
    QVERIFY(!mapeada("libodbc.so"));
    QVERIFY(!mapeada("libgssapi_krb5.so"));

    // No server listens on port 1: libpq is opened and says why it could not connect.
    const ado::postgresql::Conexion pg = ado::postgresql::Conectar(QStringLiteral("host=127.0.0.1 port=1 connect_timeout=5"));
    QVERIFY(mapeada("libpq.so"));
    QCOMPARE(PQstatus(pg.get()), CONNECTION_BAD);
    QVERIFY2(QByteArray(PQerrorMessage(pg.get())).contains("127.0.0.1"), PQerrorMessage(pg.get()));

    const ado::odbc::Entorno env = ado::odbc::NuevoEntorno();
    QVERIFY(env);
    QVERIFY(mapeada("libodbc.so"));
}

void TstCargaDiferida::bibliotecaAusente()
{
    ado::BibliotecaDiferida b("libprorrata-inexistente.so.9", "Prueba");
    QVERIFY(!b.disponible());
    QCOMPARE(b.funcion("PQexec"), nullptr);
    const QString error = QString::fromUtf8(b.error());
    QVERIFY2(error.startsWith(QStringLiteral("No se puede cargar la biblioteca de Prueba (libprorrata-inexistente.so.9): ")), qPrintable(error));
    QVERIFY(!b.disponible()); // asked again, the same answer, not another attempt's
    QCOMPARE(QString::fromUtf8(b.error()), error);
}

QTEST_GUILESS_MAIN(TstCargaDiferida)
#include "tst_carga_diferida.moc"
