/*
 * Maps a PostgreSQL column to the ADO type, size and scale it is reported with, and gives a
 * lower-case column name back its spelling from the query or the declaration. Columns named by a
 * domain matching the vl_ forms or citext are chosen by that name before the type's oid is looked
 * at.
 */
#include "data/ado/servidores/TiposPostgreSQL.h"

#include <QRegularExpression>

namespace ado::postgresql {

TipoColumna TipoDe(const QString& nombre, unsigned oid, int modificador)
{
    TipoColumna t;
    // The name carries the width: "vl_varchar_50" gives adVarChar of 50 and "vl_char_10" gives
    // adChar of 10; digits too long for a long give 0 through toLong's failure value.
    static const QRegularExpression texto(QStringLiteral("^vl_(var)?char_(\\d+)$"));
    if (const auto m = texto.match(nombre); m.hasMatch()) {
        t.tipo = m.captured(1).isEmpty() ? adChar : adVarChar;
        t.tamanio = m.captured(2).toLong();
        return t;
    }
    if (nombre == QLatin1String("vl_bit"))
        return {adBoolean, 2, 0, true};
    if (nombre == QLatin1String("vl_tinyint"))
        return {adUnsignedTinyInt, 1, 0, false};
    if (nombre == QLatin1String("vl_money"))
        return {adCurrency, 8, 4, false};
    if (nombre == QLatin1String("citext"))
        return {adLongVarChar, 2147483647L, 0, false};
    switch (oid) {
    case OidBool: return {adBoolean, 2, 0, false};
    case OidInt2: return {adSmallInt, 2, 0, false};
    case OidInt4: return {adInteger, 4, 0, false};
    case OidInt8: return {adBigInt, 8, 0, false};
    case OidFloat4: return {adSingle, 4, 0, false};
    case OidFloat8: return {adDouble, 8, 0, false};
    // The numeric typmod packs ((precision << 16) | scale) + 4, so 655366 gives (655366 - 4) &
    // 0xffff = 2 as the scale; no typmod (below 4) gives a scale of 4.
    case OidNumeric: return {adNumeric, 19, modificador >= 4 ? ((modificador - 4) & 0xffff) : 4, false};
    case OidDate: return {adDBDate, 6, 0, false};
    case OidTimestamp:
    case OidTimestamptz: return {adDBTimeStamp, 16, 0, false};
    case OidBytea: return {adLongVarBinary, 2147483647L, 0, false};
    // A varchar typmod is the length plus 4, so 54 is 50 characters; without one the size is 8000.
    case OidVarchar: return {adVarChar, modificador >= 4 ? modificador - 4 : 8000, 0, false};
    case OidBpchar: return {adChar, modificador >= 4 ? modificador - 4 : 1, 0, false};
    // Any other oid is text of size 0.
    default: return {adVarChar, 0, 0, false};
    }
}

namespace {

// Letters, digits, combining marks and underscore make up a word, so a match next to any of them
// is part of a longer name.
bool esDePalabra(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

} // namespace

QString NombreComoSqlServer(const QString& sql, const QString& nombre, const QString& declarado)
{
    // Unquoted names come back folded to lower case: the spelling of the select list (up to
    // its FROM), else the declared one, as SQL Server gives them.
    if (nombre != nombre.toLower())
        return nombre;
    // The select list ends at the first whole-word FROM in any case; with no FROM the whole
    // statement is searched.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"), QRegularExpression::CaseInsensitiveOption);
    const auto f = from.match(sql);
    const QStringView lista = f.hasMatch() ? QStringView(sql).left(f.capturedStart()) : QStringView(sql);
    // The name written whole: not inside a longer word, a quoted name or after a qualifier's dot.
    for (qsizetype i = 0; (i = lista.indexOf(nombre, i, Qt::CaseInsensitive)) >= 0; ++i) {
        const qsizetype fin = i + nombre.size();
        // A match after a word character, a double quote or a dot is rejected, so "t.nombre" and
        // "xnombre" are skipped for "nombre".
        const bool pegadoAntes = i > 0 && (esDePalabra(lista[i - 1]) || lista[i - 1] == u'"' || lista[i - 1] == u'.');
        const bool pegadoDespues = fin < lista.size() && (esDePalabra(lista[fin]) || lista[fin] == u'"');
        // For "SELECT Nombre, t.nombre FROM x" and name "nombre", the first match is taken with a
        // space before and a comma after, giving "Nombre".
        if (!pegadoAntes && !pegadoDespues)
            return lista.mid(i, nombre.size()).toString();
    }
    if (declarado.compare(nombre, Qt::CaseInsensitive) == 0)
        return declarado;
    return nombre;
}

} // namespace ado::postgresql
