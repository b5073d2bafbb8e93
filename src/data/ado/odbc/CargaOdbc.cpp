// The ODBC driver manager's functions the engine calls (unixODBC), each opening it the first
// time it is needed.

#include "data/ado/BibliotecaDiferida.h"
#include "data/ado/odbc/Manijas.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace ado::odbc {

// Reached from other files through its declaration in Manijas.h. The session code asks it for
// disponible() and error() before allocating any handle, so a missing library is reported as an
// engine failure before any handle is needed.
BibliotecaDiferida& DriverManager()
{
    // A function-local static: it is built on the first call, exactly once even if threads race,
    // as C++ guarantees for such statics. Every caller then shares this one instance and whatever
    // it keeps about the loaded library.
    static BibliotecaDiferida b("libodbc.so.2", "ODBC (unixODBC)");
    return b;
}

namespace {
// Kept to this file by the unnamed namespace. Only SQLGetPrivateProfileString, at the end of the
// list, comes from this library, which is separate from the driver manager and held by its own
// instance.
BibliotecaDiferida& Odbcinst()
{
    // Built on first call just like the driver manager's instance, so using the driver manager
    // alone never touches this library.
    static BibliotecaDiferida b("libodbcinst.so.2", "configuración de ODBC (unixODBC)");
    return b;
}
} // namespace

} // namespace ado::odbc

using ado::odbc::DriverManager;
using ado::odbc::Odbcinst;

// Each entry gives the library, the return type, the function's name, a failure code, the
// parameter list and the argument list passed on. The using-declarations above let these entries,
// outside the namespace, name DriverManager() and Odbcinst() unqualified. SQLAllocHandle gets
// SQL_ERROR, which fails SQL_SUCCEEDED as the session code tests it; the other driver-manager
// functions get SQL_INVALID_HANDLE, and the profile reader gets 0.
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLAllocHandle, SQL_ERROR, (SQLSMALLINT a, SQLHANDLE b, SQLHANDLE* c), (a, b, c))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLFreeHandle, SQL_INVALID_HANDLE, (SQLSMALLINT a, SQLHANDLE b), (a, b))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLSetEnvAttr, SQL_INVALID_HANDLE, (SQLHENV a, SQLINTEGER b, SQLPOINTER c, SQLINTEGER d), (a, b, c, d))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLSetConnectAttr, SQL_INVALID_HANDLE, (SQLHDBC a, SQLINTEGER b, SQLPOINTER c, SQLINTEGER d), (a, b, c, d))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLSetStmtAttr, SQL_INVALID_HANDLE, (SQLHSTMT a, SQLINTEGER b, SQLPOINTER c, SQLINTEGER d), (a, b, c, d))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLDriverConnectW, SQL_INVALID_HANDLE,
                     (SQLHDBC a, SQLHWND b, SQLWCHAR* c, SQLSMALLINT d, SQLWCHAR* e, SQLSMALLINT f, SQLSMALLINT* g, SQLUSMALLINT h),
                     (a, b, c, d, e, f, g, h))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLDisconnect, SQL_INVALID_HANDLE, (SQLHDBC a), (a))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLGetInfoW, SQL_INVALID_HANDLE,
                     (SQLHDBC a, SQLUSMALLINT b, SQLPOINTER c, SQLSMALLINT d, SQLSMALLINT* e), (a, b, c, d, e))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLGetDiagRecW, SQL_INVALID_HANDLE,
                     (SQLSMALLINT a, SQLHANDLE b, SQLSMALLINT c, SQLWCHAR* d, SQLINTEGER* e, SQLWCHAR* f, SQLSMALLINT g, SQLSMALLINT* h),
                     (a, b, c, d, e, f, g, h))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLExecDirectW, SQL_INVALID_HANDLE, (SQLHSTMT a, SQLWCHAR* b, SQLINTEGER c), (a, b, c))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLBindParameter, SQL_INVALID_HANDLE,
                     (SQLHSTMT a, SQLUSMALLINT b, SQLSMALLINT c, SQLSMALLINT d, SQLSMALLINT e, SQLULEN f, SQLSMALLINT g, SQLPOINTER h,
                      SQLLEN i, SQLLEN* j),
                     (a, b, c, d, e, f, g, h, i, j))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLBindCol, SQL_INVALID_HANDLE,
                     (SQLHSTMT a, SQLUSMALLINT b, SQLSMALLINT c, SQLPOINTER d, SQLLEN e, SQLLEN* f), (a, b, c, d, e, f))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLNumResultCols, SQL_INVALID_HANDLE, (SQLHSTMT a, SQLSMALLINT* b), (a, b))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLDescribeColW, SQL_INVALID_HANDLE,
                     (SQLHSTMT a, SQLUSMALLINT b, SQLWCHAR* c, SQLSMALLINT d, SQLSMALLINT* e, SQLSMALLINT* f, SQLULEN* g, SQLSMALLINT* h,
                      SQLSMALLINT* i),
                     (a, b, c, d, e, f, g, h, i))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLColAttributeW, SQL_INVALID_HANDLE,
                     (SQLHSTMT a, SQLUSMALLINT b, SQLUSMALLINT c, SQLPOINTER d, SQLSMALLINT e, SQLSMALLINT* f, SQLLEN* g),
                     (a, b, c, d, e, f, g))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLFetch, SQL_INVALID_HANDLE, (SQLHSTMT a), (a))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLGetData, SQL_INVALID_HANDLE,
                     (SQLHSTMT a, SQLUSMALLINT b, SQLSMALLINT c, SQLPOINTER d, SQLLEN e, SQLLEN* f), (a, b, c, d, e, f))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLRowCount, SQL_INVALID_HANDLE, (SQLHSTMT a, SQLLEN* b), (a, b))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLMoreResults, SQL_INVALID_HANDLE, (SQLHSTMT a), (a))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLFreeStmt, SQL_INVALID_HANDLE, (SQLHSTMT a, SQLUSMALLINT b), (a, b))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLTablesW, SQL_INVALID_HANDLE,
                     (SQLHSTMT a, SQLWCHAR* b, SQLSMALLINT c, SQLWCHAR* d, SQLSMALLINT e, SQLWCHAR* f, SQLSMALLINT g, SQLWCHAR* h,
                      SQLSMALLINT i),
                     (a, b, c, d, e, f, g, h, i))
ADO_FUNCION_DIFERIDA(DriverManager(), SQLRETURN, SQLColumnsW, SQL_INVALID_HANDLE,
                     (SQLHSTMT a, SQLWCHAR* b, SQLSMALLINT c, SQLWCHAR* d, SQLSMALLINT e, SQLWCHAR* f, SQLSMALLINT g, SQLWCHAR* h,
                      SQLSMALLINT i),
                     (a, b, c, d, e, f, g, h, i))
ADO_FUNCION_DIFERIDA(Odbcinst(), int, SQLGetPrivateProfileString, 0,
                     (LPCSTR a, LPCSTR b, LPCSTR c, LPSTR d, int e, LPCSTR f), (a, b, c, d, e, f))
