/*
 * Turns SQLite result codes and messages into the driver's diagnostic categories and builds the
 * failure the ADO layer raises from them. Clasificar decides by the primary code and then by the
 * extended code or the message text; FalloSqlite takes the message from the connection, or from
 * the code alone without one, and passes the diagnostic to FalloDe.
 */
#include "data/ado/sqlite/Errores.h"

#include "data/ado/servidores/SQLite.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace ado::sqlite {

Diagnostico Clasificar(int codigo, const QString& mensaje)
{
    // Every diagnostic starts as Otro with SQLSTATE 42000 and no data; only the branches below
    // change the category and data.
    Diagnostico d{Categoria::Otro, mensaje, QStringLiteral("42000"), 0, {}};
    // The low eight bits of an extended result code are its primary code, so every
    // SQLITE_CONSTRAINT_* value lands in the first case.
    switch (codigo & 0xff) {
    case SQLITE_CONSTRAINT: {
        // The pattern is built once; a CHECK failure whose message holds the prefix, a name, two
        // underscores and a last name is read as a truncation. The first capture is greedy, so
        // "a__b__c" gives "a__b" and "c".
        static const QRegularExpression largo(QStringLiteral("%1(.+)__(.+)$").arg(QLatin1String(PrefijoLargo)));
        const auto m = largo.match(mensaje);
        // The extended codes are compared whole, so a bare SQLITE_CONSTRAINT with no extended code
        // always ends as Restriccion.
        if (codigo == SQLITE_CONSTRAINT_CHECK && m.hasMatch()) {
            d.categoria = Categoria::Truncado;
            d.datos = QStringList{m.captured(1), m.captured(2)};
        } else if (codigo == SQLITE_CONSTRAINT_PRIMARYKEY || codigo == SQLITE_CONSTRAINT_UNIQUE) {
            d.categoria = Categoria::ClaveDuplicada;
        } else if (codigo == SQLITE_CONSTRAINT_NOTNULL) {
            d.categoria = Categoria::NuloNoAdmitido;
        } else {
            d.categoria = Categoria::Restriccion;
        }
        break;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_INTERRUPT: d.categoria = Categoria::TiempoBloqueo; break;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN: d.categoria = Categoria::AccesoPerdido; break;
    case SQLITE_FULL: d.categoria = Categoria::DiscoLleno; break;
    case SQLITE_READONLY: d.categoria = Categoria::SoloLectura; break;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG: d.categoria = Categoria::SinRecursos; break;
    // Codes without their own case are told apart by the message, checked in this order; a message
    // matching none stays Otro.
    default: {
        static const QRegularExpression vista(QStringLiteral("^cannot modify (.+) because it is a view$"));
        if (mensaje.startsWith(QLatin1String("no such table")) || mensaje.startsWith(QLatin1String("no such view")))
            d.categoria = Categoria::TablaInexistente;
        else if (mensaje.startsWith(QLatin1String("no such column")))
            d.categoria = Categoria::ColumnaInexistente;
        else if (mensaje.contains(QLatin1String("syntax error")) || mensaje.startsWith(QLatin1String("incomplete input")))
            d.categoria = Categoria::Sintaxis;
        else if (mensaje.contains(QLatin1String("no transaction is active")))
            d.categoria = Categoria::SinTransaccion;
        else if (const auto m = vista.match(mensaje); m.hasMatch()) {
            d.categoria = Categoria::VistaSoloLectura;
            // The view's name from the message is kept as the diagnostic's data.
            d.datos = QStringList{m.captured(1)};
        }
        break;
    }
    }
    return d;
}

// The engine's failure as ADO reports it: numbers, SQLSTATE and native error.
FalloMotor FalloSqlite(sqlite3* db, int codigo)
{
    // With a connection the text is its latest error message, while the category still comes from
    // the given code; without one it is SQLite's generic text for that code.
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(codigo));
    return FalloDe(Clasificar(codigo, msg));
}

} // namespace ado::sqlite
