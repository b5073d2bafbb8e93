// Skins and the program's icon: the skin chosen from cn000pr.ini, the engine that reads our
// style sheets, the five skins themselves, and the form's icon.
#include "data/Sesion.h"
#include "login/frmAcceso.h"
#include "startup/CNStuffContable.h"
#include "startup/Estilos.h"
#include "startup/Precarga.h"
#include "startup/SkinFramework.h"
#include "suite/Ini.h"
#include "toolbar/UtilVela.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The skin files of the source tree as the program's folder, a temporary INI folder and the
// Windows user juan; all undone when it goes.
class Entorno {
public:
    // A null ini writes no cn000pr.ini at all, which is how the "sin entrada" row gets a folder
    // without the file. An empty but non-null string still writes an empty file. USERNAME is set
    // to juan, so a [JUANStyles] section in the rows belongs to this user and an [ANAStyles]
    // section does not.
    explicit Entorno(const QString& ini = QString())
    {
        if (!ini.isNull()) {
            QFile f(dir_.filePath(QStringLiteral("cn000pr.ini")));
            f.open(QIODevice::WriteOnly);
            f.write(ini.toUtf8());
        }
        suite::FijarCarpetaIni(dir_.path());
        FijarCarpetaAplicacion(QStringLiteral(CARPETA_RECURSOS));
        qputenv("USERNAME", "juan");
    }
    // Undoes the constructor, starting with the skin held by SkinFramework1(). The next slot, or
    // the next pass of the loops in barraConPiel and cabeceraDelAcceso, then starts with no skin
    // and no folders set.
    ~Entorno()
    {
        SkinFramework1().Quitar();
        suite::FijarCarpetaIni({});
        FijarCarpetaAplicacion({});
        qunsetenv("USERNAME");
    }
    QString carpeta() const { return dir_.path(); }

private:
    // QTemporaryDir removes its folder, and the INI written into it, when the Entorno is
    // destroyed.
    QTemporaryDir dir_;
};

// WCAG contrast ratio of two colours.
double contraste(const QColor& a, const QColor& b)
{
    // Relative luminance: each channel, from 0 to 1, is linearised (at or below 0.03928 it is
    // divided by 12.92, above it ((v+0.055)/1.055)^2.4) and then weighted, with green counting
    // most.
    const auto luz = [](const QColor& c) {
        const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = luz(a), lb = luz(b);
    // The lighter luminance goes on top, so the ratio is never below 1. Black on white gives
    // (1+0.05)/(0+0.05) = 21, and a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The five skins, relative to the resource folder. For the iTunes skin the sheet is the INI inside
// its folder, not a .cjstyles file.
const char* const Pieles[] = {"Styles/Vista.cjstyles", "Styles/WinXP.Luna.cjstyles", "Styles/WinXP.Royale.cjstyles",
                              "Styles/iTunes/Normalitunes.ini", "Styles/Office2007.cjstyles"};

} // namespace

// A form of the suite's MDI type, which keeps its bars as they are.
class FRMMDI : public QWidget {
    Q_OBJECT
};

// QtTest runs the private slots in the order they are declared, so that order matters here.
class TstEstilos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First: before any other test has read the icon or the fonts.
    void iconoLeidoEnOtroHilo();
    void fuentesLeidasEnOtroHilo();
    void tabla_data();
    void tabla();
    void hojaDeEstilo();
    void pielesLegibles();
    void estiloQueFalta();
    void barraConPiel();
    void cabeceraDelAcceso();
    void icono();
    void iconoDeArchivo();
};

// Each row gives the INI text, the gEstilo expected, the skin path relative to the resource
// folder, and the INI name the engine must keep. Only the iTunes skin has an INI name.
void TstEstilos::tabla_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("nombreIni");
    QTest::newRow("sin entrada: 1, Vista") << QString() << 1 << "Styles/Vista.cjstyles" << "";
    QTest::newRow("otra sección no cuenta") << "[ANAStyles]\nStyles=3\n" << 1 << "Styles/Vista.cjstyles" << "";
    QTest::newRow("2 WinXP.Luna") << "[JUANStyles]\nStyles=2\n" << 2 << "Styles/WinXP.Luna.cjstyles" << "";
    // Lower-case section and key, and blanks around the value, still select 3.
    QTest::newRow("3 WinXP.Royale") << "[juanstyles]\nstyles= 3 \n" << 3 << "Styles/WinXP.Royale.cjstyles" << "";
    // Skin 4 is a folder: Archivo() must be the folder and NombreIni() the sheet inside it.
    QTest::newRow("4 iTunes con Normalitunes.ini") << "[JUANStyles]\nStyles=4\n" << 4 << "Styles/iTunes" << "Normalitunes.ini";
    QTest::newRow("7 Office2007") << "[JUANStyles]\nStyles=7\n" << 7 << "Styles/Office2007.cjstyles" << "";
    // 0 and 7 land on the same Office2007 file, but gEstilo keeps the number that was read.
    QTest::newRow("0 Office2007") << "[JUANStyles]\nStyles=0\n" << 0 << "Styles/Office2007.cjstyles" << "";
    // The value 2.5 goes to the even neighbour, 2.
    QTest::newRow("2.5: mitades al par") << "[JUANStyles]\nStyles=2.5\n" << 2 << "Styles/WinXP.Luna.cjstyles" << "";
    // Text that is not a number reads as 0, so it lands on Office2007 like the row for 0.
    QTest::newRow("texto: 0, Office2007") << "[JUANStyles]\nStyles=azul\n" << 0 << "Styles/Office2007.cjstyles" << "";
}

void TstEstilos::tabla()
{
    QFETCH(QString, ini);
    QFETCH(int, estilo);
    QFETCH(QString, archivo);
    QFETCH(QString, nombreIni);
    // The Entorno must exist before AplicarEstilo, which reads cn000pr.ini from the INI folder it
    // sets.
    Entorno e(ini);
    QWidget form;
    AplicarEstilo(&form);
    QCOMPARE(int(gEstilo), estilo);
    const SkinFramework& motor = SkinFramework1();
    // For example, row "2 WinXP.Luna" expects CARPETA_RECURSOS "/Styles/WinXP.Luna.cjstyles".
    QCOMPARE(motor.Archivo(), QStringLiteral(CARPETA_RECURSOS "/") + archivo);
    QCOMPARE(motor.NombreIni(), nombreIni);
    QVERIFY(motor.ApplyOptions() & 1);
    // Every window of the program wears it: the form, and a dialog opened later.
    QVERIFY(!motor.Reglas().isEmpty());
    // The rules go on the whole application, not only on the form passed in.
    QCOMPARE(qApp->styleSheet(), motor.Reglas());
    QCOMPARE(form.palette().color(QPalette::Window), motor.Paleta().color(QPalette::Window));
    // A widget made after AplicarEstilo still gets the skin's Window colour, so the palette must
    // have been set on the application rather than copied onto the form.
    QWidget despues;
    QCOMPARE(despues.palette().color(QPalette::Window), motor.Paleta().color(QPalette::Window));
}

void TstEstilos::hojaDeEstilo()
{
    const SkinFramework::Hoja h = SkinFramework::LeerHoja(QStringLiteral(
        "/* @falso: #000000; no es un color */\n"
        "@fondo: #102030;\n"
        "@fondo-claro: #aabbcc;\n"
        "@paleta-Window: @fondo;\n"
        "@paleta-Inventado: #ffffff;\n"
        "@paleta-Text: no-es-color;\n"
        "QLineEdit { background: @fondo-claro; border: 1px solid @fondo; color: @falso; }\n"));
    // Only the rule survives into reglas. The definitions are gone and the defined names are
    // replaced, but @falso stays as written because its only definition sat inside a comment.
    QCOMPARE(h.reglas, QStringLiteral("QLineEdit { background: #aabbcc; border: 1px solid #102030; color: @falso; }"));
    // roles lists only Window: Inventado is no palette role and no-es-color is no colour, so
    // neither enters.
    QCOMPARE(h.roles, QStringList{QStringLiteral("Window")});
    // @paleta-Window resolves through @fondo to #102030.
    QCOMPARE(h.paleta.color(QPalette::Window), QColor(0x10, 0x20, 0x30));
}

void TstEstilos::pielesLegibles()
{
    QSet<QRgb> fondos;
    QSet<QString> reglas;
    for (const char* piel : Pieles) {
        bool ok = false;
        // Each skin is read through the suite's own text reader, as the program reads it, and ok
        // reports whether that read succeeded.
        const QString texto = suite::LeerTextoSuite(QStringLiteral(CARPETA_RECURSOS "/") + QLatin1String(piel), &ok);
        QVERIFY2(ok, piel);
        const SkinFramework::Hoja h = SkinFramework::LeerHoja(texto);
        QVERIFY2(!h.reglas.contains(u'@'), piel); // every colour named is defined
        // Every one of these eight roles must be defined by the sheet itself and not left to the
        // default palette.
        for (const char* rol : {"Window", "WindowText", "Base", "Text", "Button", "ButtonText", "Highlight", "HighlightedText"})
            QVERIFY2(h.roles.contains(QLatin1String(rol)), qPrintable(QStringLiteral("%1 sin %2").arg(piel, rol)));
        const QPalette& p = h.paleta;
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pares[] = {
            {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button}, {QPalette::HighlightedText, QPalette::Highlight},
            {QPalette::Text, QPalette::AlternateBase}};
        // Each text/background pair must reach 4.5:1. AlternateBase is checked against Text even
        // though it is not in the required list above.
        for (const auto& [letra, fondo] : pares) {
            const double c = contraste(p.color(letra), p.color(fondo));
            QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1: contraste %2 entre %3 y %4").arg(piel).arg(c)
                                              .arg(p.color(letra).name(), p.color(fondo).name())));
        }
        // The sets collect each skin's Window colour and rules, so that two skins sharing a look
        // would collapse to fewer than five entries.
        fondos.insert(p.color(QPalette::Window).rgb());
        reglas.insert(h.reglas);
    }
    QCOMPARE(fondos.size(), 5); // five looks, not one in five names
    QCOMPARE(reglas.size(), 5);
}

void TstEstilos::estiloQueFalta()
{
    Entorno e(QStringLiteral("[JUANStyles]\nStyles=2\n"));
    QWidget form;
    AplicarEstilo(&form);
    const QString reglas = qApp->styleSheet();
    QVERIFY(!reglas.isEmpty());
    // A program folder without the skins: the look stays, nothing is raised.
    QTemporaryDir vacia;
    // From here on AplicarEstilo looks for the WinXP.Luna file in an empty folder.
    FijarCarpetaAplicacion(vacia.path());
    QWidget otro;
    AplicarEstilo(&otro);
    QCOMPARE(int(gEstilo), 2);
    // The missing file is named in Error(), while gEstilo and the application's rules stay those
    // of the first call.
    QVERIFY2(SkinFramework1().Error().contains(QStringLiteral("WinXP.Luna.cjstyles")), qPrintable(SkinFramework1().Error()));
    QCOMPARE(qApp->styleSheet(), reglas);
    // The iTunes folder without its INI-named sheet.
    QDir(vacia.path()).mkpath(QStringLiteral("Styles/iTunes"));
    // LoadSkin must fail both with the INI name that is not there and with no name at all.
    QVERIFY(!SkinFramework1().LoadSkin(vacia.filePath(QStringLiteral("Styles/iTunes")), QStringLiteral("Normalitunes.ini")));
    QVERIFY(!SkinFramework1().LoadSkin(vacia.filePath(QStringLiteral("Styles/iTunes")), QString()));
}

void TstEstilos::barraConPiel()
{
    // The command bar keeps its own colours under every skin.
    for (int estilo : {1, 2, 3, 4, 7}) {
        Entorno e(QStringLiteral("[JUANStyles]\nStyles=%1\n").arg(estilo));
        QWidget form;
        // The bar gets its colour style and size before AplicarEstilo, so the skin is applied over
        // a bar that is already styled.
        auto* barra = new UtilVela(&form);
        barra->ApplyColorStyle(1);
        barra->resize(900, 70);
        AplicarEstilo(&form);
        form.resize(900, 70);
        // The form is shown and exposed before grab(), so the pixels read are those drawn with the
        // skin's rules in force.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Both the first picture and the first label must still be drawn in the bar's own colour
        // (96, 138, 204), with white label text.
        QCOMPARE(barra->PicItem(0)->grab().toImage().pixelColor(2, 2), QColor(96, 138, 204));
        const QImage titulo = barra->LblText(0)->grab().toImage();
        QCOMPARE(titulo.pixelColor(1, 1), QColor(96, 138, 204));
        QCOMPARE(barra->LblText(0)->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
}

void TstEstilos::cabeceraDelAcceso()
{
    // The login form's heading band stays navy with white letters under every skin.
    for (int estilo : {1, 3, 4, 7}) {
        Entorno e(QStringLiteral("[JUANStyles]\nStyles=%1\n").arg(estilo));
        frmAcceso f;
        AplicarEstilo(&f);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Pixel (1,1) of the "cabecera" child must be navy 0x1f3a5f whatever the skin.
        const QImage titulo = f.findChild<QWidget*>(QStringLiteral("cabecera"))->grab().toImage();
        QCOMPARE(titulo.pixelColor(1, 1), QColor(0x1f, 0x3a, 0x5f));
        int blancos = 0;
        for (int y = 0; y < titulo.height(); ++y)
            for (int x = 0; x < titulo.width(); ++x)
                blancos += titulo.pixelColor(x, y).lightness() > 220 ? 1 : 0;
        QVERIFY2(blancos > 30, qPrintable(QString::number(blancos)));
    }
}

void TstEstilos::iconoLeidoEnOtroHilo()
{
    // The pictures decoded on another thread make the icon the files make read here.
    QIcon esperado;
    const QDir dir(QStringLiteral(":/ICONVELA"));
    // The expected icon adds every file under :/ICONVELA in name order, read on this thread.
    for (const QString& archivo : dir.entryList(QDir::Files, QDir::Name))
        esperado.addFile(dir.filePath(archivo));
    PrecargarIconoVela();
    const QIcon icono = IconoVela();
    // The preloaded icon must have the same sizes and, size by size, the same pixels; at least
    // four sizes are required.
    QCOMPARE(icono.availableSizes(), esperado.availableSizes());
    QVERIFY(esperado.availableSizes().size() >= 4);
    for (const QSize& lado : esperado.availableSizes())
        QCOMPARE(icono.pixmap(lado).toImage(), esperado.pixmap(lado).toImage());
    PrecargarIconoVela(); // read already: nothing left pending
    // An equal cacheKey means IconoVela() hands back the same icon data, not a second decode.
    QCOMPARE(IconoVela().cacheKey(), icono.cacheKey());
}

void TstEstilos::fuentesLeidasEnOtroHilo()
{
    // Qt may ask for the fonts while the thread is still reading their configuration.
    LeerFuentesEnParalelo();
    // The families are listed before EsperarFuentes, while the other thread may still be reading.
    // The list must not be empty and must match the one taken after the wait.
    const QStringList mientras = QFontDatabase::families();
    EsperarFuentes();
    QVERIFY(!mientras.isEmpty());
    QCOMPARE(QFontDatabase::families(), mientras);
    // A positive advance for text with Ñ and ú shows the application font can measure these
    // characters.
    QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Ñandú")) > 0);
}

void TstEstilos::icono()
{
    QWidget form;
    auto* barra = new QWidget(&form);
    // A child named UtilVela1 that holds StyleBar=false, next to TBarRep1, which has no such
    // property.
    barra->setObjectName(QStringLiteral("UtilVela1"));
    barra->setProperty("StyleBar", false);
    auto* otra = new QWidget(&form);
    otra->setObjectName(QStringLiteral("TBarRep1"));
    // gFlatToolbars is turned on for this slot and put back to false at its end.
    gFlatToolbars = true;
    AsignarIcono(&form);
    // The icon set on the form must offer 16, 32, 48 and 256 pixel squares.
    const QList<QSize> tamanos = form.windowIcon().availableSizes();
    for (int lado : {16, 32, 48, 256})
        QVERIFY2(tamanos.contains(QSize(lado, lado)), qPrintable(QString::number(lado)));
    // With flat toolbars on, the bar's StyleBar is switched to true, while the child without the
    // property gets none.
    QCOMPARE(barra->property("StyleBar"), QVariant(true));
    QVERIFY(!otra->property("StyleBar").isValid()); // no such property: left alone
    FRMMDI mdi;
    auto* suya = new QWidget(&mdi);
    suya->setObjectName(QStringLiteral("UtilVela1"));
    suya->setProperty("StyleBar", false);
    AsignarIcono(&mdi);
    // Under an FRMMDI the same bar keeps StyleBar false, but the window icon is still set.
    QCOMPARE(suya->property("StyleBar"), QVariant(false));
    QVERIFY(!mdi.windowIcon().availableSizes().isEmpty());
    gFlatToolbars = false;
}

void TstEstilos::iconoDeArchivo()
{
    QTemporaryDir dir;
    const QString antes = QDir::currentPath();
    // The working folder moves to the temporary one, where the fallback vela.ico is looked for.
    QDir::setCurrent(dir.path());
    // Without the resource: vela.ico of the current folder.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(QColor(10, 120, 200));
    QVERIFY(img.save(dir.filePath(QStringLiteral("vela.ico")), "ICO"));
    QWidget form;
    // :/NO_ESTA is no resource, so the 32x32 vela.ico written above becomes the only size of the
    // icon.
    AsignarIcono(&form, QStringLiteral(":/NO_ESTA"));
    QCOMPARE(form.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // Neither: the icon it had.
    QFile::remove(dir.filePath(QStringLiteral("vela.ico")));
    QPixmap propio(20, 20);
    propio.fill(Qt::red);
    QWidget otro;
    otro.setWindowIcon(QIcon(propio));
    // With neither the resource nor vela.ico present, the widget keeps its own 20x20 icon.
    AsignarIcono(&otro, QStringLiteral(":/NO_ESTA"));
    QCOMPARE(otro.windowIcon().availableSizes(), QList<QSize>{QSize(20, 20)});
    // A vela.ico that is no picture changes nothing either.
    QFile basura(dir.filePath(QStringLiteral("vela.ico")));
    QVERIFY(basura.open(QIODevice::WriteOnly));
    basura.write("no es un icono");
    basura.close();
    AsignarIcono(&otro, QStringLiteral(":/NO_ESTA"));
    QCOMPARE(otro.windowIcon().availableSizes(), QList<QSize>{QSize(20, 20)});
    // The working folder is put back; otherwise later slots would work inside a folder that is
    // removed when dir goes.
    QDir::setCurrent(antes);
}

// QTEST_MAIN builds the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT classes are declared in this .cpp.
QTEST_MAIN(TstEstilos)
#include "tst_estilos.moc"
