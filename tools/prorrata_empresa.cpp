// prorrata-empresa: creates a company of the suite (the demo company, or an empty one) with
// its statistics database, as SQLite files in the user's data folder or on a PostgreSQL
// server, and writes the server's entry in the user's registry of servers. Run with --help.
// The administrator (postgres) password is taken from PGPASSWORD or ~/.pgpass, or asked for
// on the terminal; it is never written.
#include "ConsultasVlx.h"
#include "Demo.h"

#include "data/ado/CadenaConexion.h"
#include "suite/Carpetas.h"
#include "suite/CodigosSalida.h"
#include "suite/ErrorRT.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Printed as it is when -h or --help appears anywhere on the command line; main checks for it
// before any other option.
const char Ayuda[] =
    "Uso: prorrata-empresa [OPCIONES]\n"
    "Crea una empresa para prorrata: la de demostración (predeterminada) o una vacía, con su base\n"
    "de estadísticas (VL_ESTADISTICAS, cuando el servidor no la tiene), y anota el servidor en el\n"
    "registro de servidores del usuario. Después, prorrata --acceso (o el menú) la abre.\n"
    "\n"
    "Opciones:\n"
    "  --vacia                  una empresa vacía (solo las tablas) en lugar de la demostración\n"
    "  --base NOMBRE            nombre de la base de la empresa (EMPRESA_DEMO)\n"
    "  --servidor NOMBRE        nombre del servidor en el registro (DEMO)\n"
    "  --carpeta CARPETA        carpeta de las bases SQLite ($XDG_DATA_HOME/prorrata,\n"
    "                           ~/.local/share/prorrata)\n"
    "  --postgresql HOST:PUERTO en un servidor PostgreSQL en lugar de archivos SQLite; la clave del\n"
    "                           administrador postgres sale de PGPASSWORD, ~/.pgpass o la terminal\n"
    "  --registro ARCHIVO       registro de servidores a escribir (VL_SERVIDORES, o\n"
    "                           ~/.config/prorrata/servidores.ini)\n"
    "  --reemplazar             borra y crea de nuevo una base de la empresa que ya existe\n"
    "  --cuentas N, --centros N cuentas y centros de costo adicionales (pruebas de volumen)\n"
    "  --consultas ARCHIVO      solo escribe las definiciones de consultas (consultas.vlx)\n"
    "  -h, --help               muestra esta ayuda y termina\n"
    "  -V, --version            muestra la versión y termina\n"
    "\n"
    "Forma anterior, para el árbol de compilación y las pruebas de rendimiento:\n"
    "  prorrata-empresa CARPETA [OPCIONES]   registro, bases y consultas.vlx en CARPETA\n"
    "\n"
    "Las bases SQLite y el registro se crean legibles solo por su dueño. Una base existente no se\n"
    "toca sin --reemplazar. Estado de salida: 0 creada; 1 error; 2 uso incorrecto.\n"
    "Ver prorrata-empresa(1).\n";

// The administrator's password, read from the terminal without echo, for libpq.
void pedirClaveAdministrador(const QString& servidor)
{
    // PGPASSFILE, when set, replaces ~/.pgpass as the password file.
    const QString pgpass = qEnvironmentVariable("PGPASSFILE", QDir::home().filePath(QStringLiteral(".pgpass")));
    // Nothing is asked when a password is already available or stdin is not a terminal, so
    // scripted runs never stop at a prompt.
    if (!qEnvironmentVariableIsEmpty("PGPASSWORD") || QFileInfo::exists(pgpass) || !isatty(STDIN_FILENO))
        return;
    // The prompt goes to stderr, leaving stdout for the report printed at the end.
    std::fprintf(stderr, "Clave del administrador postgres de %s: ", qPrintable(servidor));
    termios antes{};
    // If tcgetattr fails, echo is left as it is and there is nothing to restore afterwards.
    const bool terminal = tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sinEco = antes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
    }
    std::string clave;
    std::getline(std::cin, clave);
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    // The newline stands in for the Enter key, which was not echoed.
    std::fprintf(stderr, "\n");
    // Later connections in this process take the password from PGPASSWORD; an empty line sets it
    // empty.
    qputenv("PGPASSWORD", QByteArray::fromStdString(clave));
}

int usoIncorrecto(const QString& motivo)
{
    // The reason and a pointer to --help go to stderr; the returned status becomes the exit status
    // through leerOpciones and main.
    std::fprintf(stderr, "prorrata-empresa: %s\nMás información: prorrata-empresa --help\n", qUtf8Printable(motivo));
    return suite::SalidaUsoIncorrecto;
}

// What the command line asks for.
struct Opciones {
    // Extra accounts and cost centres, from --cuentas and --centros.
    demo::Tamanio t;
    QString base = QString::fromLatin1(demo::BaseDemo);
    QString servidor = QString::fromLatin1(demo::ServidorDemo);
    QString carpeta = suite::CarpetaDatosUsuario();
    // Filled by leerOpciones, from VL_SERVIDORES or the user's configuration folder, unless
    // --registro replaces it.
    QString registro;
    // When set, main only writes the query definitions and creates no company.
    QString consultas;
    // HOST:PUERTO; when empty, the company is made as SQLite files under carpeta.
    QString postgresql;
    bool vacia = false;
    bool reemplazar = false;
};

// The options after the folder of the older form; an exit status when they are not understood.
std::optional<int> leerOpciones(const QStringList& args, Opciones& o)
{
    o.registro = qEnvironmentVariable("VL_SERVIDORES");
    if (o.registro.isEmpty())
        o.registro = QDir(suite::CarpetaConfiguracionUsuario()).filePath(QStringLiteral("servidores.ini"));
    // The defaults are set before the loop, so a later --registro overrides them. When an option
    // is repeated, the last value wins.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--vacia")) {
            o.vacia = true;
            continue;
        }
        if (a == QLatin1String("--reemplazar")) {
            o.reemplazar = true;
            continue;
        }
        // Every other argument must be one of these and be followed by a value; an unknown word,
        // or a second folder, is refused.
        static const QStringList conValor{"--base", "--servidor", "--carpeta", "--postgresql", "--registro",
                                          "--cuentas", "--centros", "--consultas"};
        if (!conValor.contains(a))
            return usoIncorrecto(QStringLiteral("opción desconocida: %1").arg(a));
        // A value that is missing ("--base" at the end) or empty ("--base ''") is refused.
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
            return usoIncorrecto(QStringLiteral("falta el valor de %1").arg(a));
        // The value is consumed, so it is not read again as an option.
        const QString v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--base"))
            o.base = v;
        else if (a == QLatin1String("--servidor"))
            o.servidor = v;
        else if (a == QLatin1String("--carpeta"))
            o.carpeta = QFileInfo(v).absoluteFilePath();
        else if (a == QLatin1String("--postgresql"))
            o.postgresql = v;
        else if (a == QLatin1String("--registro"))
            o.registro = QFileInfo(v).absoluteFilePath();
        else if (a == QLatin1String("--cuentas") || a == QLatin1String("--centros")) {
            const int n = v.toInt(&ok);
            // Non-numbers and negatives, such as "--cuentas -3", are refused by the check below,
            // which returns before the stored value is ever used.
            ok = ok && n >= 0;
            (a == QLatin1String("--cuentas") ? o.t.cuentas : o.t.centros) = n;
        }
        else
            o.consultas = v;
        if (!ok)
            return usoIncorrecto(QStringLiteral("%1 espera un número no negativo: %2").arg(a, v));
    }
    // Server names holding [ or ] or only blanks are refused; for example "DEMO" passes and "A[1]"
    // does not.
    if (o.servidor.contains(u'[') || o.servidor.contains(u']') || o.servidor.trimmed().isEmpty())
        return usoIncorrecto(QStringLiteral("nombre de servidor no válido: %1").arg(o.servidor));
    return std::nullopt;
}

// The registry as it was before the company's server was written in it, put back when the
// company could not be made: a server is listed only once something was made on it.
class RegistroPrevio {
public:
    explicit RegistroPrevio(const QString& ruta) : ruta_(ruta)
    {
        QFile f(ruta);
        // A file that cannot be opened counts as not there, and restaurar then removes whatever is
        // at ruta_.
        existia_ = f.open(QIODevice::ReadOnly);
        if (existia_)
            contenido_ = f.readAll();
    }
    void restaurar() const
    {
        if (!existia_) {
            QFile::remove(ruta_);
            return;
        }
        // QSaveFile replaces the file only on commit, which happens only if the whole content was
        // written, so a failed write leaves the current file as it is.
        QSaveFile f(ruta_);
        if (f.open(QIODevice::WriteOnly) && f.write(contenido_) == contenido_.size())
            f.commit();
    }

private:
    QString ruta_;
    bool existia_ = false;
    QByteArray contenido_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program's own name is dropped, so args holds only what the user typed.
    QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(Ayuda, stdout);
        return suite::SalidaNormal;
    }
    if (args.contains(QLatin1String("--version")) || args.contains(QLatin1String("-V"))) {
        std::printf("prorrata-empresa %s\n", PRORRATA_VERSION);
        return suite::SalidaNormal;
    }

    // The older form: a folder first, holding the registry and the databases.
    QString carpetaUnica;
    // A first argument not starting with '-' is the older form's folder. It is taken out before
    // leerOpciones, which would otherwise refuse it as an unknown option.
    if (!args.isEmpty() && !args.first().startsWith(u'-'))
        carpetaUnica = args.takeFirst();

    Opciones o;
    if (const auto salida = leerOpciones(args, o))
        return *salida;

    QElapsedTimer reloj;
    reloj.start();
    try {
        // --consultas goes before everything else: only consultas.vlx is written, and the
        // remaining options are parsed but not used.
        if (!o.consultas.isEmpty()) {
            demo::EscribirConsultas(o.consultas, {demo::ConsultaCuentas()});
            return suite::SalidaNormal;
        }
        if (!o.postgresql.isEmpty()) {
            // These are the variables that select the engine and server for the demo code, as they
            // do for the tests.
            qputenv("VL_MOTOR_PRUEBA", "PostgreSQL");
            qputenv("VL_PG_PRUEBA", o.postgresql.toUtf8());
            pedirClaveAdministrador(o.postgresql);
        }
        if (!carpetaUnica.isEmpty()) {
            // The older form builds only the demo on the DEMO server. With --base B it refuses an
            // existing CARPETA/B.db unless --reemplazar is given.
            if (o.vacia || o.servidor != QLatin1String(demo::ServidorDemo))
                return usoIncorrecto(QStringLiteral("con una CARPETA se crea solo la demostración del servidor DEMO"));
            if (!o.reemplazar && QFileInfo::exists(QDir(carpetaUnica).filePath(o.base + QStringLiteral(".db"))))
                return usoIncorrecto(QStringLiteral("la base %1 ya existe en %2 (--reemplazar la crea de nuevo)")
                                         .arg(o.base, carpetaUnica));
            const QString escrito = demo::CrearDemo(carpetaUnica, o.t, o.base);
            std::printf("Empresa de demostración creada en %s (%lld ms). Registro de servidores: %s\n",
                        qPrintable(carpetaUnica), static_cast<long long>(reloj.elapsed()), qPrintable(escrito));
            return suite::SalidaNormal;
        }
        // Only SQLite needs the folder; with --postgresql carpeta is not created.
        if (o.postgresql.isEmpty() && !suite::CrearCarpetaPropia(o.carpeta))
            suite::Lanzar(75, QStringLiteral("No se puede crear la carpeta %1").arg(o.carpeta), QStringLiteral("demo"));
        // The registry is copied before the server entry is written, so a failed creation can put
        // it back. The connection layer is then pointed at the same file.
        const RegistroPrevio previo(o.registro);
        demo::AnotarEnRegistro(o.registro, o.servidor, demo::EntradaRegistro(o.servidor, o.carpeta));
        ado::FijarRegistroServidores(o.registro);
        try {
            demo::CrearEmpresa(o.servidor, o.base, !o.vacia, o.reemplazar, o.t);
        } catch (const suite::ErrorEjecucion&) {
            // Only a suite::ErrorEjecucion restores the registry; it is then rethrown to the outer
            // handler for the message and exit status.
            previo.restaurar();
            throw;
        }
        // Where the company went is reported as the folder for SQLite and as HOST:PUERTO for
        // PostgreSQL.
        std::printf("%s %s creada en el servidor %s (%s) en %lld ms.\nRegistro de servidores: %s\n"
                    "Para abrirla: prorrata --acceso (base %s, servidor %s)\n",
                    o.vacia ? "Empresa vacía" : "Empresa de demostración", qPrintable(o.base), qPrintable(o.servidor),
                    qPrintable(o.postgresql.isEmpty() ? o.carpeta : o.postgresql), static_cast<long long>(reloj.elapsed()),
                    qPrintable(o.registro), qPrintable(o.base), qPrintable(o.servidor));
    } catch (const suite::ErrorEjecucion& e) {
        // The description of the error goes to stderr, and the program exits with
        // SalidaSinConexion.
        std::fprintf(stderr, "No se pudo crear la empresa: %s\n", qPrintable(e.error().Description));
        return suite::SalidaSinConexion;
    }
    return suite::SalidaNormal;
}
