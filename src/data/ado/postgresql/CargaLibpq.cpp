// The libpq functions the engine calls, each opening libpq the first time it is needed.

#include "data/ado/BibliotecaDiferida.h"
#include "data/ado/postgresql/Manijas.h"

#include <libpq-fe.h>

namespace ado::postgresql {

// Every wrapper below reaches libpq through this one object: as a function-local static it is
// built on the first call only, and that construction is thread-safe under C++11 rules.
BibliotecaDiferida& Libpq()
{
    // The first argument is the library's file name as the dynamic loader looks it up; the second
    // is passed along as given.
    static BibliotecaDiferida b("libpq.so.5", "PostgreSQL");
    return b;
}

} // namespace ado::postgresql

namespace {
using ado::postgresql::Libpq;
// Stands in for PQerrorMessage and PQresultErrorMessage and hands back the loader's own error
// text. The const_cast only matches libpq's char* return type, so callers must only read the text.
char* sinLibpq() { return const_cast<char*>(Libpq().error()); }
// Stands in for PQcmdTuples and PQgetvalue with an empty string literal. The result must only be
// read.
char* vacio() { return const_cast<char*>(""); }
} // namespace

ADO_FUNCION_DIFERIDA(Libpq(), PGconn*, PQconnectdb, nullptr, (const char* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), ConnStatusType, PQstatus, CONNECTION_BAD, (const PGconn* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), char*, PQerrorMessage, sinLibpq(), (const PGconn* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), void, PQfinish, , (PGconn* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), int, PQsetClientEncoding, -1, (PGconn* a, const char* b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), PQnoticeProcessor, PQsetNoticeProcessor, nullptr, (PGconn* a, PQnoticeProcessor b, void* c), (a, b, c))
ADO_FUNCION_DIFERIDA(Libpq(), char*, PQescapeLiteral, nullptr, (PGconn* a, const char* b, size_t c), (a, b, c))
ADO_FUNCION_DIFERIDA(Libpq(), void, PQfreemem, , (void* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), unsigned char*, PQunescapeBytea, nullptr, (const unsigned char* a, size_t* b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), PGresult*, PQexec, nullptr, (PGconn* a, const char* b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), PGresult*, PQexecParams, nullptr,
                     (PGconn* a, const char* b, int c, const Oid* d, const char* const* e, const int* f, const int* g, int h),
                     (a, b, c, d, e, f, g, h))
ADO_FUNCION_DIFERIDA(Libpq(), void, PQclear, , (PGresult* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), ExecStatusType, PQresultStatus, PGRES_FATAL_ERROR, (const PGresult* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), char*, PQresultErrorMessage, sinLibpq(), (const PGresult* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), char*, PQresultErrorField, nullptr, (const PGresult* a, int b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), char*, PQcmdTuples, vacio(), (PGresult* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), int, PQntuples, 0, (const PGresult* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), int, PQnfields, 0, (const PGresult* a), (a))
ADO_FUNCION_DIFERIDA(Libpq(), char*, PQfname, nullptr, (const PGresult* a, int b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), Oid, PQftable, InvalidOid, (const PGresult* a, int b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), int, PQftablecol, 0, (const PGresult* a, int b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), Oid, PQftype, InvalidOid, (const PGresult* a, int b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), int, PQfmod, -1, (const PGresult* a, int b), (a, b))
ADO_FUNCION_DIFERIDA(Libpq(), int, PQgetisnull, 1, (const PGresult* a, int b, int c), (a, b, c))
ADO_FUNCION_DIFERIDA(Libpq(), int, PQgetlength, 0, (const PGresult* a, int b, int c), (a, b, c))
ADO_FUNCION_DIFERIDA(Libpq(), char*, PQgetvalue, vacio(), (const PGresult* a, int b, int c), (a, b, c))
