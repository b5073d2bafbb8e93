// Opening a recordset on 100,000 accounts and reading every field, and a short look-up: the
// ADO-shaped layer beside the sqlite3 C API doing the same on the same file.
#include "Demo.h"
#include "data/ado/Ado.h"
#include "data/ado/CadenaConexion.h"
#include "data/ado/servidores/SQLite.h"
#include "data/ado/sqlite/Sesion.h"
#include "suite/Memoria.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>

namespace {

// The number of accounts the shared demo is built with, passed as the first field of demo::Tamanio
// below; the second field is 0 for this file.
constexpr int Cuentas = 100000;
const char* const Consulta = "SELECT * FROM MA_CUENTAS";

// Constructing it writes the demo into a fresh temporary directory; QTemporaryDir removes that
// directory, database file included, when the object is destroyed. `archivo` is the SQLite file
// the raw-API benchmarks open by path.
struct Demo {
    QTemporaryDir dir;
    QString archivo;
    Demo()
    {
        demo::CrearDemo(dir.path(), demo::Tamanio{Cuentas, 0});
        archivo = QDir(dir.path()).filePath(QStringLiteral("EMPRESA_DEMO.db"));
    }
};

// A function-local static, so the demo is built once, on the first benchmark that calls this, and
// every later benchmark reuses the same file until the program exits.
Demo& demoCompartida()
{
    static Demo d;
    return d;
}

// Opens one connection outside the timing loop; each pass opens a forward-only, read-only
// recordset on the whole account table and reads every field of every row by index.
void CapaAdo(benchmark::State& state)
{
    Demo& d = demoCompartida();
    ado::Connection cn;
    // The connection string names the demo's server and base, so it only resolves after
    // demoCompartida() has created them on the line above.
    cn.Open(demo::CadenaConexion(QString::fromLatin1(demo::ServidorDemo), QString::fromLatin1(demo::BaseDemo)));
    long filas = 0;
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(QString::fromLatin1(Consulta), &cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        // The field count is taken once per pass, so the inner loop only indexes fields.
        const int n = rs.FieldCount();
        filas = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(rs.Fields(i).Value());
            // `filas` is reset at the start of each pass, so the counter reports the rows of one
            // pass, not a sum over all passes.
            ++filas;
        }
        rs.Close();
    }
    state.counters["filas"] = double(filas);
    (void)d;
}

// The raw engine: prepare, step, and take every column in its own type (text copied out).
void Sqlite3Directo(benchmark::State& state)
{
    Demo& d = demoCompartida();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(d.archivo).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    ado::sqlite::MotorSqlite::Preparar(db, 30000);
    long filas = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // The statement is prepared inside the loop, as the recordset opens its query inside the
        // loop, so preparation is timed on both sides.
        sqlite3_prepare_v2(db, Consulta, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        filas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                // Each value is read in its own column type; text and blob values both fall to the
                // default branch and are copied out using sqlite3_column_bytes as the length.
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
                case SQLITE_NULL: break;
                default: {
                    std::string s(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), size_t(sqlite3_column_bytes(st, i)));
                    benchmark::DoNotOptimize(s);
                }
                }
            }
            ++filas;
        }
        // Finalized every pass, so no statement is still open when the handle is closed after the
        // loop.
        sqlite3_finalize(st);
    }
    state.counters["filas"] = double(filas);
    sqlite3_close(db);
}

// A short look-up the program repeats (does the centre exist?): the layer, which translates
// it from T-SQL (kept after the first time), beside the raw engine running its translation.
const char* const Busqueda = "SELECT TOP 1  * FROM TA_CCOSTO with(nolock)  WHERE LTRIM(RTRIM(CODIGO)) ='211'";

// Calls demoCompartida() only so the demo exists before the connection opens. Each pass opens and
// closes the recordset and checks only EOF_, which answers whether the centre exists.
void BusquedaCapa(benchmark::State& state)
{
    demoCompartida();
    ado::Connection cn;
    cn.Open(demo::CadenaConexion(QString::fromLatin1(demo::ServidorDemo), QString::fromLatin1(demo::BaseDemo)));
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(QString::fromLatin1(Busqueda), &cn, ado::adOpenForwardOnly, ado::adLockReadOnly);
        benchmark::DoNotOptimize(rs.EOF_());
        rs.Close();
    }
}

void BusquedaDirecta(benchmark::State& state)
{
    Demo& d = demoCompartida();
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(d.archivo).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    ado::sqlite::MotorSqlite::Preparar(db, 30000);
    // The T-SQL is translated once, outside the timing loop, and only the first translated
    // statement is kept; the loop then times prepare, one step and finalize.
    const QByteArray sql = ado::sqlite::TraducirLote(QString::fromLatin1(Busqueda)).front().sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        // A single step is enough: it either yields the row or reports that there is none.
        benchmark::DoNotOptimize(sqlite3_step(st));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

} // namespace

// Full reads are reported in milliseconds and look-ups in microseconds.
BENCHMARK(CapaAdo)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Sqlite3Directo)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BusquedaCapa)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BusquedaDirecta)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    suite::ConservarMemoriaLiberada(); // as the program does
    QCoreApplication app(argc, argv);
    // Runs after QCoreApplication has taken argc and argv, and removes the benchmark flags it
    // recognises before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
