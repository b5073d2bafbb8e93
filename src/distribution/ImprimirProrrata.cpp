// "REPORTE": the table in the code field printed by the suite's report printer.
#include "distribution/frmProrrata.h"

#include "startup/CNStuffContable.h"
#include "suite/ErrorRT.h"
#include "suite/Reportes.h"
#include "suite/SuiteUtil.h"

#include <QLineEdit>

namespace {

const QString NombreReporte = QStringLiteral("RP_CCDIST");
const QString CampoCodigo = QStringLiteral("{MA_CUENTAS_CCDIST.CODIGO}");

// Cfg also fills an out parameter, which is discarded here; only its return value is used.
QString cfg(const QString& clave)
{
    QString aux;
    return Cfg(clave, aux);
}

} // namespace

// Builds four assignments in a fixed order; Imprimir passes them to the printer by position 0 to
// 3. The address joins calle, numero and piso with single spaces.
QStringList frmProrrata::FormulasReporte()
{
    const QString nombre = cfg(QStringLiteral("NOMBRE"));
    const QString calle = cfg(QStringLiteral("CALLE"));
    const QString numero = cfg(QStringLiteral("NUMERO"));
    const QString piso = cfg(QStringLiteral("PISO"));
    const QString localidad = cfg(QStringLiteral("LOCALIDAD"));
    return {QStringLiteral("NombreEmpresa = '") + nombre + u'\'',
            QStringLiteral("Direccion = '") + calle + u' ' + numero + u' ' + piso + u'\'',
            QStringLiteral("Localidad = '") + localidad + u'\'',
            QStringLiteral("NomRep = 'Tabla de Distribución de Centros de Costos'")};
}

void frmProrrata::Imprimir()
{
    QString codigo;
    FiltroSeleccion filtro;
    QStringList formulas;
    QString seleccion;
    // The steps are handed to the routine in the order they depend on one another: the code, the
    // filter built from it, the formulas and the selection, then the print.
    suite::Rutina r = suite::Rutina::conDialogoError(QStringLiteral("Imprimir"));
    r([&] { codigo = suite::FormatoCodigo(txtFields[0]->text()); })
     ([&] { filtro = FiltroSeleccion{codigo, codigo, CampoCodigo, 129, 0, QString()}; })
     ([&] { formulas = FormulasReporte(); })
     ([&] {
         // A code names one table: one holding a "*" (which the selection would take for a
         // pattern) is compared as it stands.
         seleccion = codigo.contains(u'*') ? QStringLiteral("TrimLeft(TrimRight(") + CampoCodigo + QStringLiteral(")) = '")
                                                 + QString(codigo.trimmed()).replace(u'\'', QStringLiteral("''")) + u'\''
                                           : ArmarSeleccion({filtro});
     })
     ([&] {
         // value(i) gives an empty string for an index the list does not have.
         suite::ImprimirReporte(NombreReporte, {}, seleccion, gDSN, formulas.value(0), formulas.value(1), formulas.value(2),
                                formulas.value(3), QString(), QString(), QString(), QString());
     });
}
