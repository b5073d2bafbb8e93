/*
 * Reads and writes cost-centre distribution tables, kept as rows of MA_CUENTAS_CCDIST under one
 * code, and the accounts of MA_CUENTAS that point at them through CC_DIST. Statements are built as
 * text and sent as CRLF-separated batches; every batch that writes opens a transaction, takes an
 * exclusive application lock on the code with sp_getapplock, and leaves the commit or rollback to
 * confirmar or deshacer. Loads compute a SHA-256 fingerprint of the rows, and the checked saves
 * and deletes re-read it under the lock and refuse to write when it no longer matches. History
 * rows are added only after PrepararHistorial has succeeded and a motive is given.
 */
#include "distribution/AlmacenDistribucion.h"

#include "startup/CNStuffContable.h"
#include "suite/Dialogos.h"
#include "suite/Progreso.h"
#include "suite/Regional.h"
#include "suite/SuiteUtil.h"

#include <algorithm>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QUuid>

namespace {

// Statements of a batch are separated by CRLF; conHistorial relies on a body ending in it before
// adding the closing copy.
const QString CRLF = QStringLiteral("\r\n");

// Text as typed, with its quotes doubled: stored and found as typed, never ending the literal.
QString literal(const QString& texto) { return QString(texto).replace(u'\'', QStringLiteral("''")); }

// The header of a table from the first row of its lines.
void leerCabecera(ado::Recordset& lineas, TablaDistribucion& t)
{
    // The header is read from whatever row the recordset stands on; Cargar calls this only when
    // there is at least one row.
    t.nombre = suite::TextoVariant(suite::SinNulo(lineas.Fields(QStringLiteral("Nombre")).Value()));
    t.concepto = suite::TextoVariant(suite::SinNulo(lineas.Fields(QStringLiteral("concepto")).Value()));
    const QString pide = suite::TextoVariant(suite::SinNulo(lineas.Fields(QStringLiteral("PideConfirmacion")).Value()));
    // A blank mark is false; any text whose numeric value differs from a default Moneda is true,
    // so "1" is true and "0" is false.
    t.pideConfirmacion = !pide.trimmed().isEmpty() && suite::ValorNumerico(pide) != suite::Moneda();
}

// The columns of a table's rows read for each line, looked up by name once for all of them.
struct ColumnasLinea {
    // The fields are taken once, and the loops read them again after each MoveNext, so this has to
    // run on an open recordset before the loop.
    explicit ColumnasLinea(ado::Recordset& rs)
        : nombre(rs.Fields(QStringLiteral("NOMBRE"))), concepto(rs.Fields(QStringLiteral("CONCEPTO"))),
          pide(rs.Fields(QStringLiteral("PIDECONFIRMACION"))), centro(rs.Fields(QStringLiteral("CCOSTO"))),
          porcentaje(rs.Fields(QStringLiteral("PORCENTAJE")))
    {
    }
    // A text column's value straight from the engine's UTF-8 where the cursor gives it.
    QString texto(const ado::Field& f) const
    {
        QByteArrayView u;
        // A null text column gives an empty view here, so it becomes an empty string without going
        // through the variant.
        if (f.TextoUtf8(u))
            return QString::fromUtf8(u);
        return suite::TextoVariant(suite::SinNulo(f.Value()));
    }
    // A currency value is taken as it is; anything else as its text reads.
    suite::Moneda valorPorcentaje() const
    {
        const QVariant& v = porcentaje.Value();
        // A currency variant is copied out directly; any other value is parsed from its text.
        if (v.metaType() == QMetaType::fromType<suite::Moneda>())
            return *static_cast<const suite::Moneda*>(v.constData());
        return suite::ValorNumerico(texto(porcentaje));
    }

    ado::Field nombre, concepto, pide, centro, porcentaje;
};

// The checksum of a table's rows, fed row by row in ID order: every column a save writes,
// the percentage as its exact currency units.
class SumaDeLineas {
public:
    void agregar(const ColumnasLinea& c, suite::Moneda porcentaje)
    {
        // Fields are split by 0x1F and rows ended by 0x1E, so "ab"+"c" and "a"+"bc" hash
        // differently; the percentage enters as integer currency units, so equal values written
        // differently hash the same.
        const QString fila = c.texto(c.nombre) + u'\x1f' + c.texto(c.concepto) + u'\x1f' + c.texto(c.pide).trimmed() + u'\x1f'
            + c.texto(c.centro) + u'\x1f' + QString::number(porcentaje.unidades()) + u'\x1e';
        suma_.addData(fila.toUtf8());
        alguna_ = true;
    }
    // Empty for a code without rows.
    QByteArray resultado() const { return alguna_ ? suma_.result() : QByteArray(); }

private:
    // The hash state persists across agregar calls, so one object must see the rows of one code in
    // ID order for the result to match another read of the same rows.
    QCryptographicHash suma_{QCryptographicHash::Sha256};
    // Marks that a row was fed, so that no rows give an empty result instead of the hash of
    // nothing.
    bool alguna_ = false;
};

} // namespace

// Only a reference is kept; the DB_Dll has to outlive this object.
AlmacenDistribucion::AlmacenDistribucion(DB_Dll& db)
    : db_(db)
{
}

// Every statement and comparison puts the code through this four-place format, so the same table
// is matched whatever form the caller typed.
QString AlmacenDistribucion::Codigo(const QString& codigo) { return suite::FormatoCodigo(codigo, 4); }

// ORDER BY ID gives the fingerprint a fixed row order; Cargar and Huella both read through this
// statement.
QString AlmacenDistribucion::SentenciaLineas(const QString& codigo)
{
    return QStringLiteral("SELECT * FROM MA_CUENTAS_CCDIST WHERE CODIGO='") + literal(Codigo(codigo))
        + QStringLiteral("' ORDER BY ID");
}

QString AlmacenDistribucion::SentenciaCuentas(const QString& codigo)
{
    return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM MA_CUENTAS WHERE CC_DIST='") + literal(Codigo(codigo))
        + QStringLiteral("' ORDER BY CODIGO");
}

// Builds begin, lock, optional history and the replacing statements, but no commit: the caller
// runs it and then calls confirmar.
QString AlmacenDistribucion::LoteGrabar(const QString& codigo, const QString& nombre, const QString& concepto,
                                        bool pideConfirmacion, const std::vector<std::pair<QString, QString>>& lineas,
                                        const MotivoGrabacion* motivo) const
{
    return QStringLiteral("BEGIN TRANSACTION") + CRLF + SentenciaBloqueo(codigo) + CRLF
        + conHistorial(codigo, motivo, SentenciasGrabar(codigo, nombre, concepto, pideConfirmacion, lineas));
}

bool AlmacenDistribucion::PrepararHistorial(QString& error, const AutorGrabacion& autor)
{
    // The author is cleared first, so a failed preparation leaves history off for later saves.
    autor_.reset();
    if (!HistorialDistribucion(db_).Preparar(error))
        return false;
    autor_ = autor;
    return true;
}

// Without an author (PrepararHistorial not done or failed) or without a motive the body is
// returned as is.
QString AlmacenDistribucion::conHistorial(const QString& codigo, const MotivoGrabacion* motivo, const QString& cuerpo) const
{
    if (!autor_ || !motivo)
        return cuerpo;
    // A fresh UUID ties the record, the copy taken before the body ('A') and the copy taken after
    // it ('D') to one save.
    const QString version = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString lote = HistorialDistribucion::SentenciaRegistro(version, codigo, *autor_, *motivo) + CRLF
        + HistorialDistribucion::SentenciaCopia(version, codigo, u'A') + CRLF + cuerpo;
    // SentenciasBorrar ends without CRLF, so one is added here to keep the after-copy a separate
    // statement.
    if (!lote.endsWith(CRLF))
        lote += CRLF;
    return lote + HistorialDistribucion::SentenciaCopia(version, codigo, u'D') + CRLF;
}

QString AlmacenDistribucion::SentenciaBloqueo(const QString& codigo)
{
    // The lock is owned by the transaction and released by its commit or rollback, so it has to
    // follow BEGIN TRANSACTION; the upper-cased code makes "ab" and "AB" share the lock.
    return QStringLiteral("EXEC sp_getapplock @Resource='MA_CUENTAS_CCDIST:") + literal(Codigo(codigo).toUpper())
        + QStringLiteral("', @LockMode='Exclusive', @LockOwner='Transaction'");
}

QString AlmacenDistribucion::SentenciasGrabar(const QString& codigo, const QString& nombre, const QString& concepto,
                                              bool pideConfirmacion, const std::vector<std::pair<QString, QString>>& lineas) const
{
    const QString c = literal(Codigo(codigo));
    // The whole table is replaced: all its rows are deleted and the non-blank lines inserted
    // again, each repeating name, concept and mark; the text always ends in CRLF.
    QString lote = QStringLiteral("DELETE MA_CUENTAS_CCDIST WHERE CODIGO='") + c + QStringLiteral("'") + CRLF;
    for (const auto& [centro, porcentaje] : lineas) {
        // Lines with a blank centre are dropped, so a list of only blank lines leaves just the
        // DELETE; both Grabar methods refuse such a list beforehand.
        if (centro.trimmed().isEmpty())
            continue;
        lote += QStringLiteral("INSERT INTO MA_CUENTAS_CCDIST (CODIGO,NOMBRE,CONCEPTO,CCOSTO,PORCENTAJE,PIDECONFIRMACION) ")
            + QStringLiteral("VALUES('") + c + QStringLiteral("','") + literal(nombre) + QStringLiteral("','")
            + literal(concepto) + QStringLiteral("','") + literal(centro) + QStringLiteral("',")
            + db_.SQLValue(porcentaje, QStringLiteral("@")) + QStringLiteral(",")
            + (pideConfirmacion ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(")") + CRLF;
    }
    return lote;
}

QString AlmacenDistribucion::SentenciaLineasBloqueadas(const QString& codigo)
{
    // UPDLOCK with HOLDLOCK keeps the rows and the key range locked until the transaction ends, so
    // the fingerprint read under them stays valid until the commit.
    return QStringLiteral("SELECT * FROM MA_CUENTAS_CCDIST WITH (UPDLOCK, HOLDLOCK) WHERE CODIGO='") + literal(Codigo(codigo))
        + QStringLiteral("' ORDER BY ID");
}

QString AlmacenDistribucion::SentenciaPlanilla(const QString& codigo)
{
    QString s = QStringLiteral("SELECT CODIGO,NOMBRE,CONCEPTO,PIDECONFIRMACION,CCOSTO,PORCENTAJE FROM MA_CUENTAS_CCDIST");
    // A blank code lists every table; ORDER BY CODIGO,ID keeps each table's rows together, which
    // TablasParaPlanilla needs to group them.
    if (!codigo.trimmed().isEmpty())
        s += QStringLiteral(" WHERE CODIGO='") + literal(Codigo(codigo)) + QStringLiteral("'");
    return s + QStringLiteral(" ORDER BY CODIGO,ID");
}

QString AlmacenDistribucion::LoteBorrar(const QString& codigo)
{
    // No history and no commit here; the caller ends the transaction.
    return QStringLiteral("BEGIN TRANSACTION") + CRLF + SentenciaBloqueo(codigo) + CRLF + SentenciasBorrar(codigo);
}

QString AlmacenDistribucion::SentenciasBorrar(const QString& codigo)
{
    const QString c = literal(Codigo(codigo));
    // The accounts are released before the rows go, so no account is left pointing at a deleted
    // code.
    return QStringLiteral("UPDATE MA_CUENTAS SET CC_DIST=NULL WHERE CC_DIST='") + c + QStringLiteral("'") + CRLF
        + QStringLiteral("DELETE MA_CUENTAS_CCDIST WHERE CODIGO='") + c + QStringLiteral("'");
}

QString AlmacenDistribucion::SentenciaAsignar(const QString& cuenta, const QString& codigo)
{
    // Unconditional by itself; Asignar and AsignarVarias append the condition that limits it to
    // free accounts.
    return QStringLiteral("UPDATE MA_CUENTAS SET CC_DIST ='") + literal(Codigo(codigo)) + QStringLiteral("' WHERE CODIGO ='")
        + literal(cuenta) + QStringLiteral("'");
}

QString AlmacenDistribucion::CondicionCuentaLibre(const QString& codigo)
{
    // Begins with " AND" to extend the UPDATE's WHERE; an account counts as free when CC_DIST is
    // null, blank or already this code, so reassigning the same code still updates the row.
    return QStringLiteral(" AND (CC_DIST IS NULL OR LTRIM(RTRIM(CC_DIST))='' OR CC_DIST ='") + literal(Codigo(codigo))
        + QStringLiteral("')");
}

QString AlmacenDistribucion::CondicionAsignable(const QString& codigo)
{
    // Also requires the table to have rows, so assigning to a deleted table updates nothing.
    return CondicionCuentaLibre(codigo) + QStringLiteral(" AND EXISTS (SELECT 1 FROM MA_CUENTAS_CCDIST WHERE CODIGO='")
        + literal(Codigo(codigo)) + QStringLiteral("')");
}

QString AlmacenDistribucion::SentenciaDesasignar(const QString& cuenta, const QString& codigo)
{
    // Clears the account only while it still holds this code, so an account moved to another table
    // is left alone and 0 rows come back.
    return QStringLiteral("UPDATE MA_CUENTAS SET CC_DIST=NULL WHERE CODIGO='") + literal(cuenta) + QStringLiteral("' AND CC_DIST='")
        + literal(Codigo(codigo)) + QStringLiteral("'");
}

QString AlmacenDistribucion::SentenciaGrabada(const QString& codigo)
{
    return QStringLiteral("SELECT * FROM MA_CUENTAS_CCDIST WHERE CODIGO='") + literal(Codigo(codigo)) + QStringLiteral("'");
}

// Groups by name and concept as well, so a code whose rows disagree on them comes out more than
// once.
QString AlmacenDistribucion::SentenciaTablas()
{
    return QStringLiteral("SELECT CODIGO,NOMBRE,CONCEPTO FROM MA_CUENTAS_CCDIST GROUP BY CODIGO,NOMBRE,CONCEPTO ORDER BY CODIGO");
}

QString AlmacenDistribucion::SentenciaDescripciones(const QString& codigo)
{
    // The centre codes are trimmed in the subquery so TA_CCOSTO's CODIGO is compared bare and its
    // key can serve the lookup.
    return QStringLiteral("SELECT CODIGO,DESCRIPCION FROM TA_CCOSTO WHERE CODIGO IN (SELECT LTRIM(RTRIM(CCOSTO)) FROM "
                          "MA_CUENTAS_CCDIST WHERE CODIGO='")
        + literal(Codigo(codigo)) + QStringLiteral("')");
}

// The centres' descriptions of a table's lines in one statement that can use TA_CCOSTO's
// key, keyed by trimmed code without letter case; a centre it leaves out (a code stored with
// leading blanks) is looked up on its own, trimmed on both sides.
void AlmacenDistribucion::leerDescripciones(const QString& codigo, std::vector<LineaDistribucion>& lineas)
{
    QHash<QString, QString> porCentro;
    // Any failure of the batch read is absorbed: the connection's errors are cleared so later
    // checks of Errors().Count() do not see it, and every line then falls back to its own lookup.
    try {
        ado::Recordset rs = db_.gCnn.Execute(db_.SS_TSinonimos(SentenciaDescripciones(codigo)));
        ado::Field centro = rs.Fields(0), descripcion = rs.Fields(1);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString clave = suite::TextoVariant(centro.Value()).trimmed().toUpper();
            // A code found twice keeps its first description.
            if (!porCentro.contains(clave))
                porCentro.insert(clave, suite::TextoVariant(descripcion.Value()));
        }
    } catch (const std::exception&) {
        db_.gCnn.Errors().Clear();
        porCentro.clear();
    }
    for (LineaDistribucion& l : lineas) {
        const auto d = porCentro.constFind(l.centro.trimmed().toUpper());
        // A centre the batch read did not return is looked up alone in TA_CCOSTO.
        l.descripcion = d != porCentro.cend()
            ? *d
            : suite::TextoVariant(db_.DatosTabla(QStringLiteral("TA_CCOSTO"), l.centro, QStringLiteral("DESCRIPCION"),
                                                 QStringLiteral("CODIGO"), 8, QString(), true, false));
    }
}

TablaDistribucion AlmacenDistribucion::Cargar(const QString& codigo)
{
    TablaDistribucion t;
    ado::Recordset lineas, cuentas;
    QString s1 = SentenciaLineas(codigo);
    QString s2 = SentenciaCuentas(codigo);
    // The steps below run in this order through the Rutina: lines, header, line rows with
    // fingerprint, descriptions, accounts, then both recordsets closed.
    suite::Rutina r = suite::Rutina::conDialogoError(QStringLiteral("Cargar"));
    r([&] { db_.AbrirRecordset(s1, lineas, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly); })
     ([&] {
         // The header is read only when the table has a row; otherwise the returned table keeps
         // its default header.
         if (lineas.State() == ado::adStateOpen && !lineas.EOF_())
             leerCabecera(lineas, t);
     })
     ([&] {
         if (lineas.State() != ado::adStateOpen || lineas.EOF_())
             return;
         // The fingerprint is taken from the same rows that are shown, so a later Grabar can check
         // that nothing changed since this load; a table without rows keeps an empty one.
         SumaDeLineas suma;
         const ColumnasLinea c(lineas);
         for (; !lineas.EOF_(); lineas.MoveNext()) {
             const suite::Moneda porcentaje = c.valorPorcentaje();
             // The description is left empty here and filled in afterwards by leerDescripciones.
             t.lineas.push_back(LineaDistribucion{c.texto(c.centro), QString(), FmtPorcentaje(porcentaje)});
             suma.agregar(c, porcentaje);
         }
         t.huella = suma.resultado();
     })
     ([&] {
         if (!t.lineas.empty())
             leerDescripciones(codigo, t.lineas);
     })
     ([&] { db_.AbrirRecordset(s2, cuentas, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly); })
     ([&] {
         if (cuentas.State() != ado::adStateOpen || cuentas.EOF_())
             return;
         // The progress shows after DemoraProgresoMs, and events are served on each row to keep
         // the window responsive during long lists.
         suite::ProgresoInicio(QStringLiteral("Cargando Cuenta"), true, DemoraProgresoMs);
         ado::Field codigoCuenta = cuentas.Fields(QStringLiteral("CODIGO"));
         ado::Field descripcion = cuentas.Fields(QStringLiteral("DESCRIPCION"));
         // The text is taken as the engine holds it where it can, else viewed in the values
         // (not copied: the cursor then reuses their storage row after row).
         QString apoyo1, apoyo2;
         QByteArrayView cuentaUtf8, descripcionUtf8;
         const QString leyenda = QStringLiteral("Cargando Cuentas");
         suite::Progreso& progreso = suite::Progreso::instancia();
         for (; !cuentas.EOF_(); cuentas.MoveNext()) {
             suite::AtenderEventos();
             // The UTF-8 path is taken only when both columns give their text; otherwise both are
             // viewed through the variants.
             if (codigoCuenta.TextoUtf8(cuentaUtf8) && descripcion.TextoUtf8(descripcionUtf8)) {
                 progreso.paso(false, leyenda, cuentaUtf8);
                 t.cuentas.agregarUtf8(cuentaUtf8, descripcionUtf8);
                 continue;
             }
             const QStringView cuenta = suite::VistaTexto(codigoCuenta.Value(), apoyo1);
             progreso.paso(false, leyenda, cuenta);
             t.cuentas.agregar(cuenta, suite::VistaTexto(descripcion.Value(), apoyo2));
         }
         suite::ProgresoFin();
     })
     ([&] { db_.CierraRecordset(&cuentas); })
     ([&] { db_.CierraRecordset(&lineas); });
    // A progress left open, such as by an accounts step that did not reach ProgresoFin, is closed
    // before returning.
    if (suite::Progreso::instancia().activo())
        suite::ProgresoFin();
    return t;
}

// Returns no value when the recordset did not open, and an empty array when it opened without
// rows, so callers can tell a failed read from an empty table.
std::optional<QByteArray> AlmacenDistribucion::leerHuella(const QString& sentencia)
{
    ado::Recordset lineas;
    QString s = sentencia;
    db_.AbrirRecordset(s, lineas, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (lineas.State() != ado::adStateOpen)
        return std::nullopt;
    SumaDeLineas suma;
    if (!lineas.EOF_()) {
        const ColumnasLinea c(lineas);
        for (; !lineas.EOF_(); lineas.MoveNext())
            suma.agregar(c, c.valorPorcentaje());
    }
    db_.CierraRecordset(&lineas);
    return suma.resultado();
}

// A failed read and a table without rows both give an empty array here.
QByteArray AlmacenDistribucion::Huella(const QString& codigo) { return leerHuella(SentenciaLineas(codigo)).value_or(QByteArray()); }

void AlmacenDistribucion::deshacer()
{
    QString rollback = QStringLiteral("ROLLBACK TRANSACTION");
    long n = 0;
    // The rollback's own errors and count are not looked at.
    db_.EjecutaConsultaSQL(rollback, n);
}

bool AlmacenDistribucion::confirmar(const QString& titulo)
{
    long n = 0;
    // Errors left by earlier statements of the transaction skip the commit and go straight to the
    // rollback below, so at that point there is always at least one error to report.
    if (db_.gCnn.Errors().Count() == 0) {
        QString commit = QStringLiteral("COMMIT TRANSACTION");
        db_.EjecutaConsultaSQL(commit, n);
        if (db_.gCnn.Errors().Count() == 0)
            return true;
        // A commit that failed must not pass for a save: the transaction is undone.
    }
    // The first error's text is taken before the rollback runs.
    const QString descripcion = db_.gCnn.Errors().Item(0).Description;
    QString rollback = QStringLiteral("ROLLBACK TRANSACTION");
    db_.EjecutaConsultaSQL(rollback, n);
    suite::MsgBox(descripcion, suite::vbCritical, titulo);
    return false;
}

bool AlmacenDistribucion::Grabar(const QString& codigo, const QString& nombre, const QString& concepto, bool pideConfirmacion,
                                 const std::vector<std::pair<QString, QString>>& lineas, const MotivoGrabacion& motivo)
{
    // A save needs at least one line with a non-blank centre; otherwise the user is told and
    // nothing is sent.
    const bool alguna = std::any_of(lineas.begin(), lineas.end(), [](const auto& l) { return !l.first.trimmed().isEmpty(); });
    if (!alguna) {
        suite::MsgBox(MensajeSinLineas, suite::vbInformation, QStringLiteral("Aviso al Usuario"));
        return false;
    }
    // This save checks no fingerprint: whatever another user wrote since the load is replaced.
    QString lote = LoteGrabar(codigo, nombre, concepto, pideConfirmacion, lineas, &motivo);
    long n = 0;
    db_.EjecutaConsultaSQL(lote, n);
    return confirmar(QStringLiteral("ATENCIÓN"));
}

std::optional<QByteArray> AlmacenDistribucion::abrirBloqueada(const QString& codigo, const QString& titulo)
{
    // Begins the transaction and takes the code's lock; on success the transaction stays open and
    // the caller must commit or call deshacer.
    QString inicio = QStringLiteral("BEGIN TRANSACTION") + CRLF + SentenciaBloqueo(codigo);
    long n = 0;
    db_.EjecutaConsultaSQL(inicio, n);
    if (db_.gCnn.Errors().Count() > 0) {
        confirmar(titulo); // rolls back and shows why
        return std::nullopt;
    }
    // Read under the transaction's lock: no other write can slip in between this and the caller's.
    auto ahora = leerHuella(SentenciaLineasBloqueadas(codigo));
    // A fingerprint that could not be read rolls the transaction back, so no value returned means
    // nothing is left open.
    if (!ahora)
        deshacer();
    return ahora;
}

// A save checked against the fingerprint from the load: esperada is the huella Cargar gave, and
// actual receives the fingerprint to expect next.
AlmacenDistribucion::Grabado AlmacenDistribucion::Grabar(const QString& codigo, const QString& nombre, const QString& concepto,
                                                         bool pideConfirmacion, const std::vector<std::pair<QString, QString>>& lineas,
                                                         const QByteArray& esperada, QByteArray& actual,
                                                         const MotivoGrabacion& motivo)
{
    const bool alguna = std::any_of(lineas.begin(), lineas.end(), [](const auto& l) { return !l.first.trimmed().isEmpty(); });
    if (!alguna) {
        suite::MsgBox(MensajeSinLineas, suite::vbInformation, QStringLiteral("Aviso al Usuario"));
        return Grabado::Fallo;
    }
    const QString titulo = QStringLiteral("ATENCIÓN");
    const auto ahora = abrirBloqueada(codigo, titulo);
    if (!ahora)
        return Grabado::Fallo;
    // A table saved by someone else since the load hashes differently, so the transaction is
    // undone and the current fingerprint is handed back as Cambiada; a table empty at load and
    // still empty passes, both being empty.
    if (*ahora != esperada) {
        deshacer();
        actual = *ahora;
        return Grabado::Cambiada;
    }
    // The lock is already held, so only history and the replacing statements are sent here,
    // without LoteGrabar's begin and lock.
    QString lote = conHistorial(codigo, &motivo, SentenciasGrabar(codigo, nombre, concepto, pideConfirmacion, lineas));
    long n = 0;
    db_.EjecutaConsultaSQL(lote, n);
    // The written rows are hashed inside the transaction, before the commit, and only when the
    // batch raised no error.
    const auto escrita = db_.gCnn.Errors().Count() == 0 ? leerHuella(SentenciaLineas(codigo)) : std::nullopt;
    if (!confirmar(titulo))
        return Grabado::Fallo;
    // An unread fingerprint after a good commit gives an empty one.
    actual = escrita.value_or(QByteArray());
    return Grabado::Hecho;
}

AlmacenDistribucion::Borrado AlmacenDistribucion::Borrar(const QString& codigo)
{
    QByteArray actual;
    // No fingerprint is given, so the table is deleted whatever it holds now.
    return Borrar(codigo, std::nullopt, actual);
}

AlmacenDistribucion::Borrado AlmacenDistribucion::Borrar(const QString& codigo, const std::optional<QByteArray>& esperada,
                                                         QByteArray& actual, bool preguntar)
{
    const QString c = Codigo(codigo);
    const QString pregunta = QStringLiteral("¿Desea eliminar la Tabla de Distribución de Centros de Costos Código:") + c
        + QStringLiteral(" ?\nSe desafectarán las cuentas asignadas a dicha tabla.\nConfirma?");
    if (preguntar && suite::MsgBox(pregunta, suite::vbYesNo + suite::vbQuestion, QStringLiteral("Atención")) != suite::vbYes)
        return Borrado::Cancelado;
    const QString titulo = QStringLiteral("Atención");
    const auto ahora = abrirBloqueada(codigo, titulo);
    if (!ahora)
        return Borrado::Fallo;
    // Without an expected fingerprint the check is skipped.
    if (esperada && *ahora != *esperada) {
        deshacer();
        actual = *ahora;
        return Borrado::Cambiada;
    }
    const MotivoGrabacion motivo{QStringLiteral("BORRAR"), {}};
    // A code with no rows is cleared of accounts without a history entry; otherwise the deletion
    // is recorded with the motive BORRAR.
    QString lote = ahora->isEmpty() ? SentenciasBorrar(codigo) : conHistorial(codigo, &motivo, SentenciasBorrar(codigo));
    long n = 0;
    db_.EjecutaConsultaSQL(lote, n);
    return confirmar(titulo) ? Borrado::Hecho : Borrado::Fallo;
}

namespace {
// The first column of every row, trimmed and in capitals.
QSet<QString> columnaEnMayusculas(DB_Dll& db, const QString& sentencia)
{
    // A set, so repeated values count once; a recordset that did not open gives an empty set.
    QSet<QString> valores;
    ado::Recordset rs;
    QString s = sentencia;
    db.AbrirRecordset(s, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.State() != ado::adStateOpen)
        return valores;
    for (; !rs.EOF_(); rs.MoveNext())
        valores.insert(suite::TextoVariant(rs.Fields(0).Value()).trimmed().toUpper());
    db.CierraRecordset(&rs);
    return valores;
}

// The table code an account holds now, trimmed; empty when none.
QString tablaDeCuenta(DB_Dll& db, const QString& cuenta)
{
    const QSet<QString> t = columnaEnMayusculas(db, QStringLiteral("SELECT CC_DIST FROM MA_CUENTAS WHERE CODIGO='") + literal(cuenta)
                                                        + QStringLiteral("'"));
    return t.isEmpty() ? QString() : *t.cbegin();
}
} // namespace

bool AlmacenDistribucion::Asignar(const QString& cuenta, const QString& codigo)
{
    // One statement assigns the account only when it is free and the table has rows.
    QString s = SentenciaAsignar(cuenta, codigo) + CondicionAsignable(codigo);
    long n = 0;
    db_.EjecutaConsultaSQL(s, n);
    if (db_.gCnn.Errors().Count() != 0)
        return false;
    // A negative count means the driver gave none, so the account's current code decides whether
    // the update took.
    if (n < 0) // the driver gave no count: the account tells
        n = tablaDeCuenta(db_, cuenta) == Codigo(codigo).trimmed().toUpper() ? 1 : 0;
    if (n == 0) {
        // No row updated: if the table is still saved the account belongs to another table,
        // otherwise the table was deleted.
        suite::MsgBox(TablaGrabada(codigo) ? MensajeCuentaTomada : MensajeTablaBorrada, suite::vbExclamation,
                      QStringLiteral("ATENCIÓN"));
        return false;
    }
    return true;
}

bool AlmacenDistribucion::AsignarVarias(const QStringList& cuentas, const QString& codigo)
{
    // The table is looked for once, inside the transaction, after the accounts are written.
    QString lote = QStringLiteral("BEGIN TRANSACTION") + CRLF;
    for (const QString& cuenta : cuentas)
        lote += SentenciaAsignar(cuenta, codigo) + CondicionCuentaLibre(codigo) + CRLF;
    long n = 0;
    db_.EjecutaConsultaSQL(lote, n);
    if (db_.gCnn.Errors().Count() == 0) {
        if (n < 0) { // the driver gave no count: the table's accounts tell
            // A negative count means the driver gave none; the accounts in the list that now hold
            // the code are counted instead.
            const QSet<QString> deLaTabla = columnaEnMayusculas(
                db_, QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE CC_DIST='") + literal(Codigo(codigo)) + QStringLiteral("'"));
            n = long(std::count_if(cuentas.cbegin(), cuentas.cend(),
                                   [&](const QString& c) { return deLaTabla.contains(c.trimmed().toUpper()); }));
        }
        const bool grabada = TablaGrabada(codigo);
        // Any account not taken or a table gone undoes every assignment of the list.
        if (n < long(cuentas.size()) || !grabada) {
            QString rollback = QStringLiteral("ROLLBACK TRANSACTION");
            long m = 0;
            db_.EjecutaConsultaSQL(rollback, m);
            suite::MsgBox(grabada ? MensajeCuentasTomadas : MensajeTablaBorrada, suite::vbExclamation, QStringLiteral("ATENCIÓN"));
            return false;
        }
    }
    // Reached with no failure of that check, or with errors from the batch, in which case
    // confirmar rolls back and shows the first one.
    return confirmar(QStringLiteral("ATENCIÓN"));
}

AlmacenDistribucion::Desasignado AlmacenDistribucion::Desasignar(const QString& cuenta, const QString& codigo)
{
    // n is the number of rows the update changed.
    QString s = SentenciaDesasignar(cuenta, codigo);
    long n = 0;
    db_.EjecutaConsultaSQL(s, n);
    if (db_.gCnn.Errors().Count() != 0)
        return Desasignado::Fallo;
    if (n < 0) // the driver gave no count: the account tells
        n = tablaDeCuenta(db_, cuenta).isEmpty() ? 1 : 0;
    if (n == 0) {
        suite::MsgBox(MensajeCuentaNoEraDeLaTabla, suite::vbExclamation, QStringLiteral("ATENCIÓN"));
        // No row changed: the account held no code or another one.
        return Desasignado::NoEraDeLaTabla;
    }
    return Desasignado::Hecho;
}

QString AlmacenDistribucion::SiguienteCodigo()
{
    constexpr int Ultimo = 9999; // four digits
    // Codes of saved tables, plus below those still named by accounts, in the form Codigo gives
    // them.
    QSet<QString> usados = CodigosExistentes();
    // A code that accounts still name (their table deleted by another program) is not free:
    // a table made under it would take those accounts unseen.
    for (const QString& c :
         columnaEnMayusculas(db_, QStringLiteral("SELECT DISTINCT CC_DIST FROM MA_CUENTAS WHERE CC_DIST IS NOT NULL")))
        if (!c.isEmpty())
            usados.insert(Codigo(c));
    // Codes that are not numbers (a table "A'B") neither count nor stop the count.
    int64_t n = 1;
    for (const QString& usado : usados) {
        bool numero = false;
        // Non-numeric codes such as "12A" are ignored; the search starts one past the highest
        // numeric code, so with 5 the highest the first candidate is 6.
        const int64_t v = usado.trimmed().toLongLong(&numero);
        if (numero)
            n = std::max<int64_t>(n, v + 1);
    }
    // The first round tries from there up to 9999; when nothing is free there, the second starts
    // from 1 and takes the first gap; an empty string means all 9999 codes are in use.
    for (int vuelta = 0; vuelta < 2; ++vuelta, n = 1) { // past the last, the gaps from 1
        for (; n <= Ultimo; ++n)
            if (!usados.contains(Codigo(QString::number(n)).toUpper()))
                return QString::number(n);
    }
    return {};
}

std::vector<planilla::TablaPlanilla> AlmacenDistribucion::TablasParaPlanilla(const QString& codigo)
{
    std::vector<planilla::TablaPlanilla> tablas;
    ado::Recordset rs;
    QString s = SentenciaPlanilla(codigo);
    // A recordset that did not open gives no tables.
    db_.AbrirRecordset(s, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (rs.State() != ado::adStateOpen)
        return tablas;
    const ColumnasLinea c(rs);
    const ado::Field campoCodigo = rs.Fields(QStringLiteral("CODIGO"));
    QString anterior;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString codigo = c.texto(campoCodigo);
        // A new table starts whenever the code differs from the previous row's, which groups
        // correctly only because the rows come ordered by code.
        if (tablas.empty() || codigo != anterior) {
            // The header of a table is that of its first row.
            planilla::TablaPlanilla t;
            t.codigo = codigo.trimmed();
            t.nombre = c.texto(c.nombre);
            t.concepto = c.texto(c.concepto);
            const QString pide = c.texto(c.pide);
            t.pideConfirmacion = !pide.trimmed().isEmpty() && suite::ValorNumerico(pide) != suite::Moneda();
            tablas.push_back(std::move(t));
            anterior = codigo;
        }
        // Each row adds a line with its centre, its percentage and a zero third member.
        tablas.back().lineas.push_back({c.texto(c.centro), c.valorPorcentaje(), 0});
    }
    db_.CierraRecordset(&rs);
    return tablas;
}

QSet<QString> AlmacenDistribucion::Centros() { return columnaEnMayusculas(db_, QStringLiteral("SELECT CODIGO FROM TA_CCOSTO")); }

void AlmacenDistribucion::ConservarEncabezados(std::vector<planilla::TablaPlanilla>& tablas)
{
    // A table lacks a header part when its name, concept or mark was not given in the sheet.
    const auto callada = [](const planilla::TablaPlanilla& t) { return !t.nombreDado || !t.conceptoDado || !t.marcaDada; };
    // The saved tables are read only when some sheet table lacks a part.
    if (std::none_of(tablas.cbegin(), tablas.cend(), callada))
        return;
    QHash<QString, planilla::TablaPlanilla> grabadas;
    for (planilla::TablaPlanilla& g : TablasParaPlanilla(QString()))
        grabadas.insert(Codigo(g.codigo).toUpper(), std::move(g));
    for (planilla::TablaPlanilla& t : tablas) {
        const auto g = grabadas.constFind(Codigo(t.codigo).toUpper());
        // Tables with every part given, or with no saved table of their code, keep what they have.
        if (!callada(t) || g == grabadas.cend())
            continue;
        if (!t.nombreDado)
            t.nombre = g->nombre;
        if (!t.conceptoDado)
            t.concepto = g->concepto;
        if (!t.marcaDada)
            t.pideConfirmacion = g->pideConfirmacion;
    }
}

QSet<QString> AlmacenDistribucion::CodigosExistentes()
{
    QSet<QString> codigos;
    // Each code is put through Codigo so it compares with the other code sets built that way.
    for (const QString& c : columnaEnMayusculas(db_, QStringLiteral("SELECT DISTINCT CODIGO FROM MA_CUENTAS_CCDIST")))
        codigos.insert(Codigo(c));
    return codigos;
}

QString AlmacenDistribucion::LoteGrabarTablas(const std::vector<planilla::TablaPlanilla>& tablas, const MotivoGrabacion* motivo) const
{
    // Percentages are written as text with the current decimal separator, the form SQLValue reads
    // them in.
    const QChar decimal = suite::RegionalActual().decimal; // the percentages travel as SQLValue reads them
    QString lote = QStringLiteral("BEGIN TRANSACTION") + CRLF;
    // All the tables' locks are taken before any of them is written.
    for (const planilla::TablaPlanilla& t : tablas)
        lote += SentenciaBloqueo(t.codigo) + CRLF;
    for (const planilla::TablaPlanilla& t : tablas) {
        std::vector<std::pair<QString, QString>> lineas;
        for (const planilla::LineaPlanilla& l : t.lineas)
            lineas.emplace_back(l.centro, l.porcentaje.texto(decimal));
        // Each table is replaced with its own history entry under the shared motive.
        lote += conHistorial(t.codigo, motivo, SentenciasGrabar(t.codigo, t.nombre, t.concepto, t.pideConfirmacion, lineas));
    }
    return lote;
}

bool AlmacenDistribucion::GrabarTablas(const std::vector<planilla::TablaPlanilla>& tablas, const MotivoGrabacion& motivo)
{
    // The whole sheet is written in one transaction with no fingerprint check; any error rolls
    // every table back.
    QString lote = LoteGrabarTablas(tablas, &motivo);
    long n = 0;
    db_.EjecutaConsultaSQL(lote, n);
    return confirmar(QStringLiteral("ATENCIÓN"));
}

bool AlmacenDistribucion::ExisteTabla(const QString& codigo)
{
    return db_.ExisteEnTabla(QStringLiteral("MA_CUENTAS_CCDIST"), Codigo(codigo), QStringLiteral("Codigo"), nullptr, 8,
                             QString(), true);
}

bool AlmacenDistribucion::ExisteCentro(const QString& centro, ado::Recordset* rs)
{
    return db_.ExisteEnTabla(QStringLiteral("TA_CCOSTO"), centro, QStringLiteral("CODIGO"), rs, 8, QString(), true);
}

QString AlmacenDistribucion::DescripcionCentro(const QString& centro)
{
    return suite::TextoVariant(db_.DatosTabla(QStringLiteral("TA_CCOSTO"), centro, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"),
                                              8, QString(), true, true));
}

bool AlmacenDistribucion::TablaGrabada(const QString& codigo)
{
    ado::Recordset rs;
    QString s = SentenciaGrabada(codigo);
    db_.AbrirRecordset(s, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // A table counts as saved when it has at least one row.
    const bool grabada = rs.State() == ado::adStateOpen && !rs.EOF_();
    db_.CierraRecordset(&rs);
    return grabada;
}

// Finds an account by Codigo or by CodigoOpcional, leaving rs open on the found row; soloLectura
// picks a forward-only read-only cursor over a dynamic optimistic one.
bool BuscarCuenta(QString& cuenta, ado::Recordset& rs, bool soloLectura, bool& porCodigoOpcional)
{
    auto buscar = [&](bool opcional) {
        QString s = (opcional ? QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CodigoOpcional =  '")
                              : QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo =  '"))
            + literal(cuenta) + QStringLiteral("'");
        gDB.AbrirRecordset(s, rs, nullptr, soloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic,
                           soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic);
        return rs.State() == ado::adStateOpen && !rs.EOF_();
    };
    // porCodigoOpcional picks the column tried first; when that finds nothing the other one is
    // tried.
    const bool primero = porCodigoOpcional;
    if (buscar(primero)) {
        // A match by optional code replaces cuenta with the account's Codigo.
        if (primero)
            cuenta = suite::TextoVariant(rs.Fields(QStringLiteral("Codigo")).Value());
        return true;
    }
    if (!buscar(!primero))
        return false;
    // A first try by Codigo that only the optional code satisfied switches porCodigoOpcional on
    // and returns the Codigo; a fallback found by Codigo leaves both unchanged.
    if (!primero) {
        porCodigoOpcional = true;
        cuenta = suite::TextoVariant(rs.Fields(QStringLiteral("Codigo")).Value());
    }
    return true;
}
