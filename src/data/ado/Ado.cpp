/*
 * Gives ADO-style Connection, Recordset, Field and Errors objects over pluggable database engines.
 * Connection::Open reads the connection string and picks the engine, either from a local file's
 * header or from the server registry. It keeps the engine only once it has opened. Every engine
 * call goes through delMotor, which turns a FalloMotor into entries in the connection's Errors and
 * a thrown suite error. A Recordset holds either a whole Resultado with a row position, or a
 * forward-only Cursor read one row at a time. Edits collect in a buffer with per-column flags, and
 * Update writes them back as a parameterised INSERT or UPDATE on one base table.
 */
#include "data/ado/Ado.h"

#include "data/ado/CadenaConexion.h"
#include "suite/ErrorRT.h"
#include "suite/Regional.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ado {

namespace {

const QString OrigenConexion = QStringLiteral("ADODB.Connection");
const QString OrigenRecordset = QStringLiteral("ADODB.Recordset");

// Marked noreturn, so a path that ends in it needs no value afterwards; delMotor relies on this
// through fallo.
[[noreturn]] void lanzar(long numero, const QString& texto, const QString& origen)
{
    suite::Lanzar(numero, texto, origen);
}

// Numbers without a message here give empty text.
QString textoDe(long numero)
{
    switch (numero) {
    case err::ObjetoCerrado: return QStringLiteral("La operación no está permitida si el objeto está cerrado.");
    case err::ObjetoAbierto: return QStringLiteral("La operación no está permitida si el objeto está abierto.");
    case err::ConexionNoValida:
        return QStringLiteral("No se puede usar la conexión para realizar esta operación. Está cerrada o no es válida en este contexto.");
    case err::ElementoNoEncontrado:
        return QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre o al ordinal solicitado.");
    case err::SinRegistroActual:
        return QStringLiteral("BOF o EOF es True, o el registro actual se eliminó. La operación solicitada requiere un registro actual.");
    case err::NoAdmitido:
        return QStringLiteral("El conjunto de registros actual no admite esta operación. Puede deberse a una limitación del "
                              "proveedor o del tipo de bloqueo seleccionado.");
    case err::NoPermitidoEnContexto: return QStringLiteral("La operación solicitada no está permitida en este contexto.");
    default: return {};
    }
}

// A restriction that is absent (index beyond the list), invalid, null or empty matches anything.
// Otherwise it is trimmed and compared without case. Example: r = {QVariant(), "dbo", "ta_ccosto"}
// matches any catalog, schema dbo, the table TA_CCOSTO and any type, since index 3 is past the
// end.
bool coincideRestriccion(const QVariantList& r, int i, const QString& valor)
{
    if (i >= r.size())
        return true;
    const QVariant& v = r[i];
    if (!v.isValid() || v.isNull() || v.toString().isEmpty())
        return true;
    return v.toString().trimmed().compare(valor, Qt::CaseInsensitive) == 0;
}

bool esFecha(int tipo) { return tipo == adDBTimeStamp || tipo == adDBDate || tipo == adDate || tipo == adDBTime; }

// A text written the way the user's regional settings write dates, for a date column.
QVariant paraColumna(const QVariant& v, int tipo)
{
    // Only text put into a date column is converted. Other values, and text that fits none of the
    // formats, are stored as given.
    if (!esFecha(tipo) || v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString().trimmed();
    const QString corta = suite::RegionalActual().fechaCorta;
    // The user's short form with a two-digit year, e.g. "dd/MM/yyyy" becomes "dd/MM/yy".
    QString sinSiglo = corta;
    sinSiglo.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    // The suite writes dates day first ("dd/mm/yy hh:mm"); then the user's own form; then ISO.
    for (const QString& f : {QStringLiteral("dd/MM/yy HH:mm"), QStringLiteral("dd/MM/yyyy HH:mm:ss"),
                             QStringLiteral("dd/MM/yyyy HH:mm"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/MM/yy"),
                             corta + QStringLiteral(" HH:mm:ss"), corta + QStringLiteral(" HH:mm"), corta,
                             sinSiglo + QStringLiteral(" HH:mm:ss"), sinSiglo + QStringLiteral(" HH:mm"), sinSiglo,
                             QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
        // The first format that parses wins, so the order of the list settles ambiguous text in
        // favour of day-first readings.
        QDateTime d = QDateTime::fromString(s, f);
        if (d.isValid()) {
            // Qt reads a two-digit year into the 1900s. Example: "05/06/49" parses as 1949, which
            // is below 1950 and becomes 2049, while "05/06/50" stays 1950.
            if (f.contains(QLatin1String("yy")) && !f.contains(QLatin1String("yyyy")) && d.date().year() < 1950)
                d = d.addYears(100); // two-digit years are this century's, as the suite reads them
            return d;
        }
    }
    return v;
}


} // namespace

// ---- Errors ---------------------------------------------------------------------------

const Error& Errors::Item(int i) const
{
    // An index out of range throws the ADO "item not found" error instead of reading past the
    // list.
    if (i < 0 || i >= Count())
        lanzar(err::ElementoNoEncontrado, textoDe(err::ElementoNoEncontrado), OrigenConexion);
    return lista_[size_t(i)];
}

// ---- Connection -----------------------------------------------------------------------

Connection::Connection() = default;
Connection::~Connection() = default;

// Open only when an engine exists and reports itself open. motor_ is null before the first Open,
// after Close and after a failed Open, and all of these count as closed.
int Connection::State() const { return motor_ && motor_->abierto() ? adStateOpen : adStateClosed; }

// The string can only change while closed; it is used by the next Open that gets an empty string.
void Connection::ConnectionString(const QString& s)
{
    if (State() == adStateOpen)
        lanzar(err::ObjetoAbierto, textoDe(err::ObjetoAbierto), OrigenConexion);
    cadena_ = s;
}

// Used by Open only when the connection string gives no timeout of its own.
void Connection::ConnectionTimeout(int segundos)
{
    if (State() == adStateOpen)
        lanzar(err::ObjetoAbierto, textoDe(err::ObjetoAbierto), OrigenConexion);
    tiempoConexion_ = segundos;
}

// Unlike the other settings, this one may change while open: it reaches the current engine at
// once, and Open passes it to each new engine.
void Connection::CommandTimeout(int segundos)
{
    tiempoComando_ = segundos;
    if (motor_)
        motor_->fijarTiempoComando(segundos);
}

// Every engine error is added to Errors under the engine's source name, and then the first one is
// thrown. A failure that lists no errors still throws a generic engine error. While motor_ is
// null, as during Open, the source is ADODB.Connection.
void Connection::fallo(const FalloMotor& f)
{
    const QString origen = motor_ ? motor_->origen() : OrigenConexion;
    for (const ErrorMotor& e : f.errores)
        errores_.Agregar(Error{e.numero, e.descripcion, origen, e.sqlState, e.nativo});
    const ErrorMotor primero = f.errores.empty() ? ErrorMotor{err::Fallo, QStringLiteral("Error del motor"), {}, 0}
                                                 : f.errores.front();
    lanzar(primero.numero, primero.descripcion, origen);
}

// Runs one engine call. A FalloMotor becomes recorded errors plus a thrown error through fallo,
// which never returns, so the catch branch needs no value.
template <class F>
auto Connection::delMotor(F&& llamada) -> decltype(llamada())
{
    try {
        return llamada();
    } catch (const FalloMotor& f) {
        fallo(f);
    }
}

// The shared guard for calls that need an open engine. The caller picks the number thrown when
// closed: Execute uses ConexionNoValida, the transaction and schema calls use ObjetoCerrado.
Motor& Connection::motorAbierto(long numeroSiCerrada)
{
    if (State() != adStateOpen)
        lanzar(numeroSiCerrada, textoDe(numeroSiCerrada), OrigenConexion);
    return *motor_;
}

namespace {

// A database file of the user's (the Jet providers): a SQLite file through the SQLite
// engine, an Access file through ODBC with the MDB Tools driver (read only).
std::optional<QMap<QString, QString>> archivoLocal(const DestinoConexion& d, const auto& falla)
{
    // Nothing for any provider other than Jet. With the falla that Open passes, each problem
    // throws, so a returned value always names an engine.
    std::optional<QMap<QString, QString>> local;
    if (!d.proveedor.contains(QLatin1String("Jet.OLEDB"), Qt::CaseInsensitive))
        return local;
    const QString ruta = d.servidor.trimmed();
    const QFileInfo archivo(ruta);
    // Checked in order, so the message names the first problem: no usable folder, then no file,
    // then a file that cannot be read.
    if (ruta.isEmpty() || !archivo.absoluteDir().exists())
        falla(QStringLiteral("La ruta de la base de datos no es válida: \"%1\".").arg(ruta), 0, QStringLiteral("3044"));
    if (!archivo.exists())
        falla(QStringLiteral("No se encuentra el archivo de base de datos \"%1\".").arg(ruta), 0, QStringLiteral("3024"));
    QFile f(ruta);
    if (!archivo.isFile() || !f.open(QIODevice::ReadOnly))
        falla(QStringLiteral("No se puede abrir el archivo \"%1\": no es un archivo que se pueda leer.").arg(ruta), 0,
              QStringLiteral("3051"));
    // The engine is chosen from the file's first bytes, not from its name.
    const QByteArray cabecera = f.read(32);
    if (cabecera.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        local = QMap<QString, QString>{{QStringLiteral("motor"), QStringLiteral("SQLite")},
                                       {QStringLiteral("archivo"), archivo.absoluteFilePath()}};
    else if (cabecera.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") || cabecera.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"))
        local = QMap<QString, QString>{{QStringLiteral("motor"), QStringLiteral("ODBC")},
                                       {QStringLiteral("driver"), QStringLiteral("MDBTools")},
                                       {QStringLiteral("dbq"), archivo.absoluteFilePath()}};
    else
        falla(QStringLiteral("No se puede abrir el archivo \"%1\": no es una base de datos de Access ni de SQLite.").arg(ruta), 0,
              QStringLiteral("3051"));
    return local;
}

// The registry's entry of d's server (the local file's, for one); nothing for a server it
// does not list. An Oracle data source has to be listed (with its ODBC driver or DSN). A
// port written after the name ("SRV:1444", "SRV,1444") is where that server listens:
// conPuerto when the registry lists the name without it.
std::optional<QMap<QString, QString>> servidorListado(const DestinoConexion& d, const std::optional<QMap<QString, QString>>& local,
                                                      const auto& falla, bool& conPuerto)
{
    // Example: "SRV,1444" is not listed but "SRV" is. listada becomes SRV's entry with
    // puerto=1444, and conPuerto is true. If "SRV,1444" is itself listed, its entry is used
    // unchanged.
    const ServidorPuerto sp = SepararPuerto(d.servidor);
    auto listada = local ? local : BuscarServidor(d.servidor);
    // The assignment inside the condition means the second lookup runs only when the full name was
    // not found and a port was written.
    conPuerto = !local && !listada && !sp.puerto.isEmpty() && (listada = BuscarServidor(sp.nombre));
    if (conPuerto)
        listada->insert(QStringLiteral("puerto"), sp.puerto);
    // An unlisted server that is not Oracle returns nothing, and Open then treats it as SQL
    // Server.
    if (!listada && d.proveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
        falla(QStringLiteral("El origen de datos Oracle \"%1\" no figura en el registro de servidores (%2): indique allí su "
                             "controlador ODBC (Motor=ODBC, Driver=... o DSN=...).")
                  .arg(d.servidor.trimmed(), RutaRegistroServidores()),
              17, QStringLiteral("08001"));
    return listada;
}

} // namespace

void Connection::Open(const QString& connectionString, const QString& userId, const QString& password, long)
{
    if (State() == adStateOpen)
        lanzar(err::ObjetoAbierto, textoDe(err::ObjetoAbierto), OrigenConexion);
    // Cleared so that Errors shows only this attempt's failures.
    errores_.Clear();
    // An empty argument falls back to the string set through ConnectionString.
    const QString cadena = connectionString.isEmpty() ? cadena_ : connectionString;
    const DestinoConexion d = InterpretarCadena(cadena);

    auto falla = [&](const QString& texto, long nativo, const QString& estado) {
        fallo(FalloMotor({ErrorMotor{err::Fallo, texto, estado, nativo}}));
    };
    const std::optional<QMap<QString, QString>> local = archivoLocal(d, falla);
    // A string that names neither a server nor a database is refused before the registry is read.
    if (!local && d.servidor.trimmed().isEmpty() && d.base.trimmed().isEmpty())
        falla(QStringLiteral("La cadena de conexión no indica servidor ni base de datos: \"%1\".").arg(cadena), 0,
              QStringLiteral("08001"));
    // Registry problems stop only server connections; a local file does not need the registry.
    if (const auto problema = local ? std::nullopt : ProblemaRegistroServidores())
        falla(QStringLiteral("El registro de servidores %1 no se puede usar: %2.")
                  .arg(QFileInfo(RutaRegistroServidores()).absoluteFilePath(), *problema),
              0, QStringLiteral("08001"));
    // A server the registry does not list is a SQL Server, reached through ODBC.
    bool conPuerto = false;
    const auto listada = servidorListado(d, local, falla, conPuerto);
    const auto entrada = listada.value_or(QMap<QString, QString>{{QStringLiteral("motor"), QStringLiteral("SQLServer")}});
    const QString nombreMotor = entrada.value(QStringLiteral("motor"));
    // When the port came from the name, the bare name is what the registry and the messages use.
    const QString nombreServidor = conPuerto ? SepararPuerto(d.servidor).nombre : d.servidor.trimmed();
    auto motor = CrearMotor(nombreMotor);
    if (!motor)
        falla(QStringLiteral("El motor \"%1\" del servidor \"%2\" no existe en este programa (%3). Los motores son SQLite, "
                             "PostgreSQL y ODBC.")
                  .arg(nombreMotor, nombreServidor, UbicacionEnRegistro(nombreServidor, QStringLiteral("Motor"))),
              0, QStringLiteral("IM002"));
    // Only ports from a registry entry, or taken from the name, are checked. For example "0",
    // "70000" or "abc" fail with the place in the registry to correct, unless the port came from
    // the name.
    if (listada && !local && entrada.contains(QStringLiteral("puerto"))) {
        bool ok = false;
        const int puerto = entrada.value(QStringLiteral("puerto")).trimmed().toInt(&ok);
        if (!ok || puerto < 1 || puerto > 65535)
            falla(QStringLiteral("El puerto \"%1\" del servidor \"%2\" no es un número de puerto (1 a 65535)%3.")
                      .arg(entrada.value(QStringLiteral("puerto")), nombreServidor,
                           conPuerto ? QString() : QStringLiteral(" (%1)").arg(UbicacionEnRegistro(nombreServidor, QStringLiteral("Puerto")))),
                  0, QStringLiteral("08001"));
    }

    ParametrosConexion p;
    p.servidor = d.servidor.trimmed();
    p.base = d.base.trimmed();
    // A user or password passed as an argument overrides the one in the string.
    p.usuario = userId.isEmpty() ? d.usuario : userId;
    p.clave = password.isEmpty() ? d.clave : password;
    // A timeout written in the string wins over ConnectionTimeout.
    p.tiempoConexion = d.tiempoConexion.value_or(tiempoConexion_);
    p.registro = entrada;

    motor->fijarTiempoComando(tiempoComando_);
    motor_.reset(); // a failure to open is the connection's own, not a previous engine's
    delMotor([&] { motor->abrir(p); });
    // The new engine becomes motor_ only after abrir succeeds, so a failed Open leaves the
    // connection closed.
    motor_ = std::move(motor);
    // Kept so that DefaultDatabase can reopen the same server with another database.
    parametros_ = p;
    cadena_ = cadena;
}

void Connection::Close()
{
    // Closing a connection that is already closed throws.
    if (State() != adStateOpen)
        lanzar(err::ObjetoCerrado, textoDe(err::ObjetoCerrado), OrigenConexion);
    motor_->cerrar();
    motor_.reset();
}

Recordset Connection::Execute(const QString& commandText, long* recordsAffected, long)
{
    Motor& m = motorAbierto(err::ConexionNoValida);
    errores_.Clear();
    // The WillExecute hook, when set, sees each command text before it runs.
    if (WillExecute)
        WillExecute(commandText);
    // A non-null cursor means the command returns rows to be read one by one. Their count is not
    // known yet, so the affected count is -1.
    if (auto cursor = delMotor([&] { return m.abrirCursor(commandText); })) {
        if (recordsAffected)
            *recordsAffected = -1;
        return Recordset::desdeCursor(std::move(cursor), this, commandText);
    }
    // Otherwise the command runs in full. A command without rows gives a default, closed
    // Recordset.
    Resultado r = delMotor([&] { return m.ejecutar(commandText); });
    if (recordsAffected)
        *recordsAffected = r.afectados;
    if (!r.conFilas)
        return Recordset();
    return Recordset::desdeResultado(std::move(r), this, commandText);
}

// Always returns 1 on success; no nesting level is counted here.
long Connection::BeginTrans()
{
    Motor& m = motorAbierto(err::ObjetoCerrado);
    errores_.Clear();
    delMotor([&] { m.iniciarTransaccion(); });
    return 1;
}

void Connection::CommitTrans()
{
    Motor& m = motorAbierto(err::ObjetoCerrado);
    errores_.Clear();
    delMotor([&] { m.confirmarTransaccion(); });
}

void Connection::RollbackTrans()
{
    Motor& m = motorAbierto(err::ObjetoCerrado);
    errores_.Clear();
    delMotor([&] { m.deshacerTransaccion(); });
}

// With no open engine, this is the database of the last successful open, or empty before any.
QString Connection::DefaultDatabase() const { return motor_ && motor_->abierto() ? motor_->base() : parametros_.base; }

void Connection::DefaultDatabase(const QString& base)
{
    Motor& m = motorAbierto(err::ObjetoCerrado);
    // A name that differs only in case or spacing changes nothing.
    if (base.trimmed().compare(m.base(), Qt::CaseInsensitive) == 0)
        return;
    // Another database of the same server: the current one stays when it cannot be opened.
    errores_.Clear();
    ParametrosConexion p = parametros_;
    p.base = base.trimmed();
    // The engine kind is the one the registry entry saved by Open gave.
    auto otro = CrearMotor(p.registro.value(QStringLiteral("motor")));
    otro->fijarTiempoComando(tiempoComando_);
    delMotor([&] { otro->abrir(p); });
    motor_ = std::move(otro);
    parametros_ = p;
}

// Builds the schema rows in memory from the engine's lists of tables and columns, filtered by the
// restrictions in order: catalog, schema, table, then type or column. The catalog is always the
// engine's database and the schema always "dbo". Any other schema kind throws NoAdmitido from
// inside the engine call.
Recordset Connection::OpenSchema(int schema, const QVariantList& r)
{
    Motor& m = motorAbierto(err::ObjetoCerrado);
    errores_.Clear();
    Resultado res;
    res.conFilas = true;
    auto col = [](const char* n, int tipo, long tam) { return Columna{QString::fromLatin1(n), tipo, tam, {}, {}, false}; };
    const QString catalogo = m.base();
    const QString esquema = QStringLiteral("dbo");
    delMotor([&] {
        if (schema == adSchemaTables) {
            res.columnas = {col("TABLE_CATALOG", adVarWChar, 128), col("TABLE_SCHEMA", adVarWChar, 128),
                            col("TABLE_NAME", adVarWChar, 128), col("TABLE_TYPE", adVarWChar, 32)};
            res.filas.fijarColumnas(res.columnas.size());
            for (const TablaEsquema& t : m.tablas()) {
                if (coincideRestriccion(r, 0, catalogo) && coincideRestriccion(r, 1, esquema)
                    && coincideRestriccion(r, 2, t.nombre) && coincideRestriccion(r, 3, t.tipo))
                    res.filas.push_back({catalogo, esquema, t.nombre, t.tipo});
            }
        } else if (schema == adSchemaColumns) {
            res.columnas = {col("TABLE_CATALOG", adVarWChar, 128), col("TABLE_SCHEMA", adVarWChar, 128),
                            col("TABLE_NAME", adVarWChar, 128), col("COLUMN_NAME", adVarWChar, 128),
                            col("ORDINAL_POSITION", adInteger, 4), col("IS_NULLABLE", adBoolean, 2),
                            col("DATA_TYPE", adInteger, 4), col("CHARACTER_MAXIMUM_LENGTH", adInteger, 4)};
            res.filas.fijarColumnas(res.columnas.size());
            // The table restriction (index 2) is handed to the engine rather than filtered here;
            // restriction 3 filters the column names.
            const QString tabla = r.size() > 2 && r[2].isValid() ? r[2].toString().trimmed() : QString();
            if (coincideRestriccion(r, 0, catalogo) && coincideRestriccion(r, 1, esquema)) {
                for (const ColumnaEsquema& c : m.columnas(tabla)) {
                    if (!coincideRestriccion(r, 3, c.columna))
                        continue;
                    // CHARACTER_MAXIMUM_LENGTH is filled only for text types and is null for all
                    // others.
                    const bool texto = c.tipo == adChar || c.tipo == adWChar || c.tipo == adVarChar || c.tipo == adVarWChar
                        || c.tipo == adLongVarChar || c.tipo == adLongVarWChar;
                    res.filas.push_back({catalogo, esquema, c.tabla, c.columna, c.posicion, c.admiteNulos, c.tipo,
                                         texto ? QVariant(int(c.tamanio)) : QVariant()});
                }
            }
        } else {
            lanzar(err::NoAdmitido, textoDe(err::NoAdmitido), OrigenConexion);
        }
    });
    return Recordset::desdeResultado(std::move(res), this, {});
}

// ---- Field ----------------------------------------------------------------------------

QString Field::Name() const { return rs_->datos_.columnas[size_t(i_)].nombre; }
int Field::Type() const { return rs_->datos_.columnas[size_t(i_)].tipo; }
long Field::DefinedSize() const { return rs_->datos_.columnas[size_t(i_)].tamanio; }


// Setting a value starts an edit of the current row if none is pending, converts date text, and
// marks the column touched, so that Update writes only touched columns.
void Field::Value(const QVariant& v)
{
    rs_->filaEnEdicion()[size_t(i_)] = paraColumna(v, Type());
    rs_->tocados_[size_t(i_)] = true;
}

// ---- Recordset ------------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// All rows are held in memory and the position starts at the first one. The object is labelled
// forward-only and read-only, yet with no cursor_ MovePrevious and MoveLast still work on the held
// rows.
Recordset Recordset::desdeResultado(Resultado r, Connection* conexion, const QString& source)
{
    Recordset rs;
    rs.datos_ = std::move(r);
    rs.abierto_ = true;
    rs.pos_ = 0;
    rs.conexion_ = conexion;
    rs.source_ = source;
    rs.cursorType_ = adOpenForwardOnly;
    rs.lockType_ = adLockReadOnly;
    return rs;
}

// The first row is read at once, so EOF_ and BOF answer without another engine call. vacio_
// records an empty result, which BOF reports.
Recordset Recordset::desdeCursor(std::unique_ptr<Cursor> c, Connection* conexion, const QString& source)
{
    Recordset rs;
    rs.datos_.conFilas = true;
    rs.datos_.columnas = c->columnas();
    rs.cursor_ = std::move(c);
    // When the cursor can read columns in any order, values are fetched only when asked for and
    // tracked in leido_. Otherwise every column is read at each move.
    rs.perezoso_ = rs.cursor_->leeEnCualquierOrden();
    rs.abierto_ = true;
    rs.conexion_ = conexion;
    rs.source_ = source;
    rs.avanzarCursor();
    rs.vacio_ = rs.finCursor_;
    return rs;
}

void Recordset::avanzarCursor()
{
    // A failed fetch first marks the end, so that loops on EOF_ stop. With a connection, fallo
    // records the errors and throws its own error, so the original FalloMotor is rethrown only
    // when there is no connection.
    try {
        finCursor_ = !cursor_->siguiente();
    } catch (const FalloMotor& f) {
        finCursor_ = true;
        if (conexion_)
            conexion_->fallo(f);
        throw;
    }
    if (finCursor_)
        return;
    actual_.resize(datos_.columnas.size());
    if (perezoso_) {
        // Every column of the new row starts unread.
        leido_.assign(actual_.size(), 0);
        return;
    }
    for (size_t i = 0; i < actual_.size(); ++i)
        cursor_->leer(int(i), actual_[i]);
}

void Recordset::leerDelCursor(int i)
{
    cursor_->leer(i, actual_[size_t(i)]);
    // Marks column i as fetched for the current row, so that it is not read again.
    leido_[size_t(i)] = 1;
}

void Recordset::Open(const QString& source, Connection* activeConnection, int cursorType, int lockType, long)
{
    // Opening twice throws, as does opening on a connection that is missing or closed.
    if (abierto_)
        lanzar(err::ObjetoAbierto, textoDe(err::ObjetoAbierto), OrigenRecordset);
    if (!activeConnection || activeConnection->State() != adStateOpen)
        lanzar(err::ConexionNoValida, textoDe(err::ConexionNoValida), OrigenRecordset);
    activeConnection->errores_.Clear();
    if (activeConnection->WillExecute)
        activeConnection->WillExecute(source);
    // Unspecified types keep the earlier values, which start as set in the header.
    if (cursorType != adOpenUnspecified)
        cursorType_ = cursorType;
    if (lockType != adLockUnspecified)
        lockType_ = lockType;
    Motor& m = *activeConnection->motor_;
    // Only forward-only, read-only opens can stream through a cursor. Any other kind loads every
    // row, so that it can move back and be edited.
    if (cursorType_ == adOpenForwardOnly && lockType_ == adLockReadOnly) {
        if (auto cursor = activeConnection->delMotor([&] { return m.abrirCursor(source); })) {
            // desdeCursor builds a fresh Recordset with its own types, so the requested types are
            // saved and put back after the move-assignment.
            const int tipoCursor = cursorType_, tipoBloqueo = lockType_;
            *this = desdeCursor(std::move(cursor), activeConnection, source);
            cursorType_ = tipoCursor;
            lockType_ = tipoBloqueo;
            return;
        }
    }
    Resultado r = activeConnection->delMotor([&] { return m.ejecutar(source); });
    source_ = source;
    conexion_ = activeConnection;
    editMode_ = adEditNone;
    if (!r.conFilas) { // a command without rows leaves the recordset closed, as ADO does
        datos_ = Resultado();
        abierto_ = false;
        return;
    }
    datos_ = std::move(r);
    pos_ = 0;
    abierto_ = true;
}

void Recordset::Close()
{
    if (!abierto_)
        lanzar(err::ObjetoCerrado, textoDe(err::ObjetoCerrado), OrigenRecordset);
    // Closing is refused while an edit is pending; Update or CancelUpdate must come first.
    if (editMode_ != adEditNone)
        lanzar(err::NoPermitidoEnContexto, textoDe(err::NoPermitidoEnContexto), OrigenRecordset);
    abierto_ = false;
    datos_ = Resultado();
    buffer_.clear();
    tocados_.clear();
    cursor_.reset();
    actual_.clear();
    leido_.clear();
    perezoso_ = false;
}

void Recordset::faltaAbierto() const { lanzar(err::ObjetoCerrado, textoDe(err::ObjetoCerrado), OrigenRecordset); }

void Recordset::faltaFila() const { lanzar(err::SinRegistroActual, textoDe(err::SinRegistroActual), OrigenRecordset); }

// Cursor-backed recordsets are at BOF only when empty, since they never move back. Example without
// a cursor: at row 0, MovePrevious sets pos_ to -1 and BOF turns true; a second MovePrevious
// throws.
bool Recordset::BOF() const
{
    requiereAbierto();
    if (cursor_)
        return vacio_;
    return datos_.filas.empty() || pos_ < 0;
}

// Example: with 3 rows, the third MoveNext sets pos_ to 3 and EOF_ turns true; one more MoveNext
// throws.
bool Recordset::EOF_() const
{
    requiereAbierto();
    if (cursor_)
        return finCursor_;
    return datos_.filas.empty() || pos_ >= long(datos_.filas.size());
}

void Recordset::MoveFirst()
{
    requiereAbierto();
    // A pending edit is written before moving, and its failure stops the move.
    if (editMode_ != adEditNone)
        Update();
    // The cursor runs the query again and reads the first row anew.
    if (cursor_) { // forward-only: the query runs again, as ADO does
        try {
            cursor_->reiniciar();
        } catch (const FalloMotor& f) {
            finCursor_ = true;
            if (conexion_)
                conexion_->fallo(f);
            throw;
        }
        avanzarCursor();
        return;
    }
    pos_ = 0;
}

void Recordset::MoveNext()
{
    requiereAbierto();
    if (editMode_ != adEditNone)
        Update();
    if (EOF_())
        lanzar(err::SinRegistroActual, textoDe(err::SinRegistroActual), OrigenRecordset);
    if (cursor_) {
        avanzarCursor();
        return;
    }
    ++pos_;
}

void Recordset::MovePrevious()
{
    requiereAbierto();
    // Cursor-backed recordsets cannot move back or jump to the end.
    if (cursor_)
        lanzar(err::NoAdmitido, textoDe(err::NoAdmitido), OrigenRecordset);
    if (editMode_ != adEditNone)
        Update();
    if (BOF())
        lanzar(err::SinRegistroActual, textoDe(err::SinRegistroActual), OrigenRecordset);
    --pos_;
}

void Recordset::MoveLast()
{
    requiereAbierto();
    if (cursor_)
        lanzar(err::NoAdmitido, textoDe(err::NoAdmitido), OrigenRecordset);
    if (editMode_ != adEditNone)
        Update();
    // With no rows, pos_ stays 0 and EOF_ is still true.
    pos_ = long(datos_.filas.size()) - 1;
    if (pos_ < 0)
        pos_ = 0;
}

long Recordset::RecordCount() const
{
    requiereAbierto();
    // -1 because a cursor's rows are not known until read.
    if (cursor_)
        return -1;
    return long(datos_.filas.size());
}

int Recordset::FieldCount() const
{
    requiereAbierto();
    return int(datos_.columnas.size());
}

int Recordset::indiceDe(const QString& nombre) const
{
    const QString buscado = nombre.trimmed();
    // Names are mostly written as the columns are: an exact match is found first, cheaply.
    for (size_t i = 0; i < datos_.columnas.size(); ++i)
        if (datos_.columnas[i].nombre == buscado)
            return int(i);
    // Example: with columns "Codigo" and "CODIGO", looking up "codigo" finds no exact match and
    // returns index 0, the first match that ignores case.
    for (size_t i = 0; i < datos_.columnas.size(); ++i)
        if (datos_.columnas[i].nombre.compare(buscado, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Field Recordset::Fields(int indice)
{
    requiereAbierto();
    if (indice < 0 || indice >= int(datos_.columnas.size()))
        lanzar(err::ElementoNoEncontrado, textoDe(err::ElementoNoEncontrado), OrigenRecordset);
    return Field(this, indice);
}

Field Recordset::Fields(const QString& nombre)
{
    requiereAbierto();
    const int i = indiceDe(nombre);
    if (i < 0)
        lanzar(err::ElementoNoEncontrado, textoDe(err::ElementoNoEncontrado) + QStringLiteral(" (%1)").arg(nombre),
               OrigenRecordset);
    return Field(this, i);
}

std::vector<QVariant>& Recordset::filaEnEdicion()
{
    requiereAbierto();
    // Read-only recordsets refuse every edit.
    if (lockType_ == adLockReadOnly)
        lanzar(err::NoAdmitido, textoDe(err::NoAdmitido), OrigenRecordset);
    // The first change copies the current row (one must exist) into buffer_ and starts
    // adEditInProgress. Later changes, and those after AddNew, reuse the same buffer.
    if (editMode_ == adEditNone) {
        requiereFila();
        const auto fila = datos_.filas[size_t(pos_)];
        buffer_.assign(fila.begin(), fila.end());
        tocados_.assign(buffer_.size(), false);
        editMode_ = adEditInProgress;
    }
    return buffer_;
}

void Recordset::AddNew()
{
    requiereAbierto();
    if (lockType_ == adLockReadOnly)
        lanzar(err::NoAdmitido, textoDe(err::NoAdmitido), OrigenRecordset);
    // A pending edit is written first. The new row starts all null with nothing touched, and it
    // joins the rows only at Update.
    if (editMode_ != adEditNone)
        Update();
    buffer_.assign(datos_.columnas.size(), QVariant());
    tocados_.assign(datos_.columnas.size(), false);
    editMode_ = adEditAdd;
}

void Recordset::CancelUpdate()
{
    requiereAbierto();
    // Drops the pending changes without moving; the held row keeps its old values.
    editMode_ = adEditNone;
    buffer_.clear();
    tocados_.clear();
}

// Uses the base table named by the columns, when all those that name one agree. A mix of tables
// gives empty text, which makes Update throw. Otherwise it takes the first name after FROM in the
// source. Example: "SELECT * FROM [dbo].[TA_CCOSTO] WHERE ..." gives TA_CCOSTO.
QString Recordset::tablaBase() const
{
    QString tabla;
    for (const Columna& c : datos_.columnas) {
        if (c.tablaBase.isEmpty())
            continue;
        if (!tabla.isEmpty() && tabla.compare(c.tablaBase, Qt::CaseInsensitive) != 0)
            return {}; // columns of several tables: not updatable
        tabla = c.tablaBase;
    }
    if (!tabla.isEmpty())
        return tabla;
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(?:\\[?dbo\\]?\\.)?\\[?([A-Za-z_#@][\\w#@$]*)\\]?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(source_);
    return m.hasMatch() ? m.captured(1) : QString();
}

void Recordset::Update()
{
    requiereAbierto();
    if (editMode_ == adEditNone)
        return;
    if (!conexion_ || conexion_->State() != adStateOpen)
        lanzar(err::ConexionNoValida, textoDe(err::ConexionNoValida), OrigenRecordset);
    const QString tabla = tablaBase();
    if (tabla.isEmpty())
        lanzar(err::NoAdmitido, textoDe(err::NoAdmitido), OrigenRecordset);

    // The engine quotes the identifiers in its own way.
    auto citado = [&](const QString& id) { return conexion_->motor_->citar(id); };
    auto nombreBase = [&](size_t i) {
        const Columna& c = datos_.columnas[i];
        return c.columnaBase.isEmpty() ? c.nombre : c.columnaBase;
    };
    std::vector<QVariant> parametros;
    QString sql;
    if (editMode_ == adEditAdd) {
        QStringList columnas, marcas;
        for (size_t i = 0; i < buffer_.size(); ++i) {
            if (!tocados_[i])
                continue;
            columnas << citado(nombreBase(i));
            marcas << QStringLiteral("?");
            parametros.push_back(buffer_[i]);
        }
        // Only touched columns are inserted; with none, the row takes the table's defaults.
        sql = columnas.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(citado(tabla))
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(citado(tabla), columnas.join(u','), marcas.join(u','));
    } else {
        QStringList asignaciones, condiciones;
        for (size_t i = 0; i < buffer_.size(); ++i) {
            if (!tocados_[i])
                continue;
            asignaciones << citado(nombreBase(i)) + QStringLiteral("=?");
            parametros.push_back(buffer_[i]);
        }
        // An edit that touched nothing is simply dropped.
        if (asignaciones.isEmpty()) {
            CancelUpdate();
            return;
        }
        // The row as it was read: every column of the table identifies it.
        const auto original = datos_.filas[size_t(pos_)];
        for (size_t i = 0; i < original.size(); ++i) {
            // Columns that name a base column but no base table are left out of the WHERE; every
            // other column is compared.
            if (datos_.columnas[i].tablaBase.isEmpty() && !datos_.columnas[i].columnaBase.isEmpty())
                continue;
            // NULL is matched with IS NULL, since "=?" never matches a null value.
            if (!original[i].isValid() || original[i].isNull()) {
                condiciones << citado(nombreBase(i)) + QStringLiteral(" IS NULL");
            } else {
                condiciones << citado(nombreBase(i)) + QStringLiteral("=?");
                parametros.push_back(original[i]);
            }
        }
        // The parameters hold the SET values first, then the WHERE values, in the same order as
        // the question marks in the text.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(citado(tabla), asignaciones.join(u','), condiciones.join(QStringLiteral(" AND ")));
    }

    conexion_->errores_.Clear();
    const Resultado r = conexion_->delMotor([&] { return conexion_->motor_->ejecutarSql(sql, parametros); });
    // An update that changes no row means the row changed or went away since it was read. The
    // error is recorded and thrown before the edit state is reset, so the edit stays pending.
    if (editMode_ == adEditInProgress && r.afectados < 1) {
        const QString texto = QStringLiteral("No se encontró la fila para actualizarla; otro usuario pudo haber cambiado sus valores.");
        conexion_->errores_.Agregar(Error{err::FilaNoEncontrada, texto, OrigenRecordset, QStringLiteral("01001"), 0});
        lanzar(err::FilaNoEncontrada, texto, OrigenRecordset);
    }
    if (editMode_ == adEditAdd) {
        // The added row is appended to the held rows and becomes current.
        datos_.filas.push_back(buffer_);
        pos_ = long(datos_.filas.size()) - 1;
    } else {
        // The held row takes the new values, so reading it again shows what was written.
        std::copy(buffer_.begin(), buffer_.end(), datos_.filas[size_t(pos_)].begin());
    }
    editMode_ = adEditNone;
    buffer_.clear();
    tocados_.clear();
}

} // namespace ado
