// The consistency check on 2,000 tables of 5 lines and 100,000 accounts, every account
// assigned (a few to tables that do not exist, a few lines damaged), beside the sqlite3 C API
// running the same three statements, translated before the timing loop, on the same file.
// Also a 50-line save with the history on, beside the same save without it.
#include "Directo.h"
#include "Demo.h"
#include "data/DB_Dll.h"
#include "data/ado/CadenaConexion.h"
#include "distribution/AlmacenDistribucion.h"
#include "distribution/VerificacionDistribucion.h"
#include "suite/Memoria.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// 2,000 tables × 5 lines give 10,000 line rows, to be checked against 100,000 accounts.
constexpr int Tablas = 2000, LineasPorTabla = 5, Cuentas = 100000;

// Its constructor rewrites the demo's distribution lines and account assignments through the raw
// sqlite3 API, then opens the global gDB as administrator. `hallazgos` is filled by
// VerificarAlmacen after its loop.
struct Datos {
    QTemporaryDir dir;
    QString archivo;
    size_t hallazgos = 0;
    Datos()
    {
        demo::CrearDemo(dir.path(), demo::Tamanio{Cuentas, 200});
        archivo = QDir(dir.path()).filePath(QStringLiteral("EMPRESA_DEMO.db"));
        Directo raw(archivo);
        std::vector<QByteArray> centros;
        sqlite3_stmt* st = nullptr;
        // The centre codes, in order, become the pool from which the table lines take their
        // centres.
        sqlite3_prepare_v2(raw.db, "SELECT CODIGO FROM TA_CCOSTO ORDER BY CODIGO", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            centros.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        // The BEGIN here is closed by the COMMIT at the end of the UPDATE below, so the delete,
        // all 10,000 inserts and the assignment run in one transaction.
        sqlite3_exec(raw.db, "BEGIN; DELETE FROM MA_CUENTAS_CCDIST;", nullptr, nullptr, nullptr);
        // The code is the table number right-aligned in four characters: table 7 becomes '   7'
        // and is named 'Tabla 7'.
        sqlite3_prepare_v2(raw.db,
                           "INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCOSTO,PORCENTAJE,PIDECONFIRMACION) "
                           "VALUES (printf('%4d', ?1), 'Tabla ' || ?1, 'Concepto', ?2, ?3, 1)",
                           -1, &st, nullptr);
        for (int t = 1; t <= Tablas; ++t)
            for (int l = 0; l < LineasPorTabla; ++l) {
                // The same table number is bound for each of its five lines.
                sqlite3_bind_int(st, 1, t);
                // Every 100th table names a centre that does not exist on its last line.
                const QByteArray centro = t % 100 == 0 && l == LineasPorTabla - 1 ? QByteArray("ZZZ")
                                                                                   : centros[size_t(t * LineasPorTabla + l) % centros.size()];
                sqlite3_bind_text(st, 2, centro.constData(), int(centro.size()), SQLITE_TRANSIENT);
                // Every 50th table gets 19 percent on each line, so its lines total 5 × 19 = 95
                // instead of 100. Tables 100, 200 and so on also carry the missing centre.
                sqlite3_bind_double(st, 3, t % 50 == 0 ? 19.0 : 20.0);
                // Step results are not checked. The statement is reset so it can be bound again
                // for the next line.
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        sqlite3_finalize(st);
        // rowid % 2010 + 1 yields codes 1 to 2010 for every account, so accounts that get 2001 to
        // 2010 point to tables that do not exist.
        sqlite3_exec(raw.db,
                     "UPDATE MA_CUENTAS SET CC_DIST = printf('%4d', 1 + (rowid % 2010)); COMMIT;", nullptr, nullptr, nullptr);
        // Points the layer at the servers registry in the demo directory before gDB opens.
        ado::FijarRegistroServidores(QDir(dir.path()).filePath(QStringLiteral("servidores.ini")));
        gDB.gServidor = QString::fromLatin1(demo::ServidorDemo);
        gDB.gDBName = gDB.gUsuario = gDB.gUserPassWord = QString::fromLatin1(demo::BaseDemo);
        // Set before OpenServerADODB opens the connection.
        gDB.gEsAdmin = true;
        gDB.OpenServerADODB(false, 3, QString(), false, false);
    }
};

Datos& datos()
{
    static Datos d;
    return d;
}

void VerificarAlmacen(benchmark::State& state)
{
    Datos& d = datos();
    // The same vector is passed to every pass; the counter reports its size after the last pass.
    std::vector<Hallazgo> h;
    for (auto _ : state)
        VerificacionDistribucion(gDB).Verificar(h);
    d.hallazgos = h.size();
    state.counters["hallazgos"] = double(h.size());
}

void VerificarDirecto(benchmark::State& state)
{
    const Datos& d = datos();
    Directo raw(d.archivo);
    // The three statements are translated before the loop. Traducir can return several statements
    // for one source statement, and all of them are kept in order.
    std::vector<QByteArray> sentencias;
    for (const QString& s : {VerificacionDistribucion::SentenciaCentros(), VerificacionDistribucion::SentenciaLineas(),
                             VerificacionDistribucion::SentenciaCuentas()})
        for (QByteArray& t : Traducir(s))
            sentencias.push_back(std::move(t));
    for (auto _ : state)
        ejecutarDirecto(raw.db, sentencias);
}

// A save of 50 lines, with and without its version recorded.
void Grabar(benchmark::State& state)
{
    datos();
    AlmacenDistribucion a(gDB);
    QString error;
    // state.range(0) is the "historial" argument. With 1, the history is prepared first; if that
    // fails, the run is marked skipped with the error text.
    if (state.range(0) && !a.PrepararHistorial(error))
        state.SkipWithError(qPrintable(error));
    std::vector<std::pair<QString, QString>> lineas;
    // Cycles the centres '11', '12' and '13' at 2 percent each, so the 50 lines add up to 100.
    for (int i = 0; i < 50; ++i)
        lineas.emplace_back(QStringLiteral("%1").arg(11 + i % 3), QStringLiteral("2"));
    // Each pass saves the same table, code "1", with the same lines.
    for (auto _ : state)
        a.Grabar(QStringLiteral("1"), QStringLiteral("Grande"), QStringLiteral("50 líneas"), true, lineas);
}

} // namespace

BENCHMARK(VerificarAlmacen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(VerificarDirecto)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Runs the save twice: without history (0) and with it (1).
BENCHMARK(Grabar)->ArgName("historial")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    suite::ConservarMemoriaLiberada(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
