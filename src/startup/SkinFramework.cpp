/*
 * Turns a skin's text into a style sheet and palette, then puts them on windows or on the whole
 * program. SkinFramework1 hands out the one shared engine; LoadSkin finds and reads the sheet, and
 * LeerHoja resolves its colour names. ApplyWindow and ApplyOptions do nothing until a LoadSkin has
 * succeeded. When bit 1 of the options is set, aplicarAlPrograma sets Fusion, the palette and the
 * sheet program-wide, and clears the own sheets of windows applied earlier. Quitar undoes all of
 * it and resets the engine.
 */
#include "startup/SkinFramework.h"

#include "suite/Ini.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

SkinFramework& SkinFramework1()
{
    // A function-local static: built on the first call, and the same object for every caller after
    // that.
    static SkinFramework motor;
    return motor;
}

SkinFramework::Hoja SkinFramework::LeerHoja(const QString& texto)
{
    Hoja h;
    h.paleta = QApplication::palette();
    // Comments go first, so that a colour named inside one is not taken.
    static const QRegularExpression comentario(QStringLiteral(R"(/\*.*?\*/)"), QRegularExpression::DotMatchesEverythingOption);
    QString reglas = texto;
    reglas.remove(comentario);
    // Group 1 is the name and group 2 is the value up to the semicolon. The line's end is consumed
    // too, so removing a definition leaves no blank line behind.
    static const QRegularExpression definicion(QStringLiteral(R"(^[ \t]*@([A-Za-z][\w-]*)[ \t]*:[ \t]*([^;\r\n]+);[ \t]*\r?\n?)"),
                                               QRegularExpression::MultilineOption);
    QList<QPair<QString, QString>> colores;
    for (auto it = definicion.globalMatch(reglas); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString valor = m.captured(2).trimmed();
        // Only whole values equal to an earlier name are resolved, and earlier values are already
        // resolved, so chains work: "@fondo: #eef3fa;" and then "@paleta-Window: @fondo;" gives
        // #eef3fa.
        for (const auto& [nombre, anterior] : colores) // a colour may name one defined before it
            if (valor == u'@' + nombre)
                valor = anterior;
        colores.append({m.captured(1), valor});
    }
    // The definitions come out before the names are replaced; otherwise they would stay in the
    // rules as plain text.
    reglas.remove(definicion);
    // Longer names first: @fondo-claro is not @fondo followed by "-claro".
    std::sort(colores.begin(), colores.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [nombre, valor] : colores)
        reglas.replace(u'@' + nombre, valor);
    h.reglas = reglas.trimmed();

    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const auto& [nombre, valor] : colores) {
        if (!nombre.startsWith(QLatin1String("paleta-")))
            continue;
        bool ok = false;
        // mid(7) drops "paleta-". The rest must match a ColorRole key exactly, such as "Window".
        // An unknown role or an invalid colour is skipped without an error.
        const int rol = roles.keyToValue(nombre.mid(7).toLatin1().constData(), &ok);
        const QColor c = QColor::fromString(valor);
        if (!ok || !c.isValid())
            continue;
        h.paleta.setColor(QPalette::All, QPalette::ColorRole(rol), c);
        if (rol == QPalette::WindowText || rol == QPalette::Text || rol == QPalette::ButtonText) {
            QColor apagado = c;
            // 120 out of 255 leaves the text a little under half opaque.
            apagado.setAlpha(120); // disabled texts: the same ink, faded
            h.paleta.setColor(QPalette::Disabled, QPalette::ColorRole(rol), apagado);
        }
        h.roles << nombre.mid(7);
    }
    return h;
}

bool SkinFramework::LoadSkin(const QString& ruta, const QString& ini)
{
    const QFileInfo info(ruta);
    QString archivo = ruta;
    if (info.isDir()) {
        if (ini.trimmed().isEmpty()) {
            error_ = QStringLiteral("El estilo %1 es una carpeta y no se indicó su archivo.").arg(ruta);
            return false;
        }
        // For a folder, the sheet is the file named by ini inside it.
        archivo = suite::BuscarArchivoSinCaso(ruta, ini.trimmed());
    }
    bool ok = false;
    // Anything that is not a file leaves ok false. On failure no member but error_ changes, so the
    // skin loaded before stays.
    const QString texto = QFileInfo(archivo).isFile() ? suite::LeerTextoSuite(archivo, &ok) : QString();
    if (!ok) {
        error_ = QStringLiteral("No se puede leer el estilo %1.").arg(archivo);
        return false;
    }
    archivo_ = ruta;
    ini_ = ini;
    hoja_ = LeerHoja(texto);
    cargada_ = true;
    error_.clear();
    return true;
}

void SkinFramework::aplicarAlPrograma()
{
    if (!cargada_)
        return;
    // Style sheets are drawn over Fusion the same way on every platform.
    // Set once: setting a style again styles every widget again.
    if (!fusion_ && QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Set even when the style already was Fusion, so later calls never replace the style again.
    fusion_ = true;
    QApplication::setPalette(hoja_.paleta);
    // An unchanged sheet is not set again, because setting it restyles every widget.
    if (qApp->styleSheet() != hoja_.reglas)
        qApp->setStyleSheet(hoja_.reglas);
    // The windows applied one by one follow the program's sheet from now on.
    for (const QPointer<QWidget>& v : std::as_const(ventanas_))
        if (v && !v->styleSheet().isEmpty())
            v->setStyleSheet(QString());
}

void SkinFramework::ApplyWindow(QWidget* ventana)
{
    if (!ventana || !cargada_)
        return;
    // QPointer turns to null when a window is destroyed, so the loops skip dead windows.
    if (!ventanas_.contains(ventana))
        ventanas_.append(ventana);
    ventana->setPalette(hoja_.paleta);
    if (opciones_ & 1)
        aplicarAlPrograma();
    else
        ventana->setStyleSheet(hoja_.reglas);
}

void SkinFramework::ApplyOptions(int opciones)
{
    opciones_ = opciones;
    if (opciones_ & 1)
        aplicarAlPrograma();
}

void SkinFramework::Quitar()
{
    for (const QPointer<QWidget>& v : std::as_const(ventanas_))
        if (v) {
            v->setStyleSheet(QString());
            v->setPalette(QPalette());
        }
    ventanas_.clear();
    // qApp is null once the application object is gone; the windows are still cleared.
    if (qApp) {
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    *this = SkinFramework();
}
