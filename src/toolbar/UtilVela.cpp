/*
 * Keeps the bar's items in a table of slots that are looked up by tag, compared case-insensitively
 * after trimming. Each slot's widgets are created on first use and registered in `slotDePartes_`,
 * so the event filter can map presses, releases, enters and moves back to an item. Setters change
 * slot fields and then call RefreshItem for one item or LayoutItems for all of them. A
 * Begin/EndLayoutUpdate pair defers that work to a single layout. The IMPRESORA and COMPARTIR
 * items keep their check state in separate `Par` members, so every check query goes through `par`.
 * Mouse clicks emit the item caption, while Escape and some F-keys emit a command tag.
 */
#include "toolbar/UtilVela.h"

#include "toolbar/CajaItem.h"
#include "toolbar/IconosBase.h"
#include "toolbar/ModUtilVelaBar.h"

#include "suite/Equipo.h"
#include "suite/Ini.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <exception>
#include <optional>
#include <utility>

namespace {

// One default item, given as tag, caption and tooltip.
struct Fila {
    const char* tag;
    const char* caption;
    const char* tooltip;
};

// The standard items, in bar order. AddDefaultItem makes only the core commands visible at first.
const Fila TablaEstandar[] = {
    {"NUEVO", "Nuevo", "Crear nuevo"},
    {"BORRAR", "Borrar", "Borrar actual"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"PLANILLA", "Planilla", "Abrir planilla"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
    {"GRABAR", "Grabar", "Grabar cambios"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

// Exactly five entries: LoadDefaultItemsReportes reads indexes 0 to 4.
const Fila TablaReportes[] = {
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
};

// Per-item property stems and the keys they address.
const std::pair<const char*, const char*> Tallos[] = {
    {"Nuevo", "NUEVO"}, {"Borrar", "BORRAR"}, {"Reporte", "REPORTE"}, {"Consulta", "CONSULTAR"},
    {"consultar", "CONSULTAR"}, {"Planilla", "PLANILLA"}, {"Cancelar", "CANCELAR"}, {"Grabar", "GRABAR"},
    {"Cerrar", "CERRAR"}, {"Cliente", "CLIENTE"}, {"Pedido", "PEDIDO"}, {"Remito", "REMITO"},
    {"Cajero", "CAJERO"}, {"Caja", "CAJA"}, {"UnidadNegocio", "UNIDADNEGOCIO"}, {"Importar", "IMPORTAR"},
    {"ProcesarIA", "PROCESARIA"}, {"Pantalla", "PANTALLA"}, {"Impresora", "IMPRESORA"}, {"Compartir", "COMPARTIR"},
    {"Ajustes", "AJUSTES"}, {"Cambiar", "CAMBIAR"}, {"Change", "CHANGE"}, {"Caus", "CAUS"},
};

// The canonical form of a tag: trimmed and upper-cased. For example, " grabar " becomes "GRABAR".
QString normal(const QString& tag) { return tag.trimmed().toUpper(); }

// The item a property named "<stem>Enabled" or "<stem>Visible" stands for: its key, and
// whether the property is the Enabled one.
struct PropiedadDeItem {
    QString clave;
    bool enabled;
};
// Matching is exact and case-sensitive. "NuevoEnabled" gives {NUEVO, true}, "consultarVisible"
// gives {CONSULTAR, false}, and "nuevoEnabled" gives nothing.
std::optional<PropiedadDeItem> propiedadDeItem(const QString& nombre)
{
    for (const auto& [tallo, clave] : Tallos) {
        const QString t = QString::fromLatin1(tallo);
        const bool esEnabled = nombre == t + QStringLiteral("Enabled");
        if (esEnabled || nombre == t + QStringLiteral("Visible"))
            return PropiedadDeItem{QString::fromLatin1(clave), esEnabled};
    }
    return std::nullopt;
}

} // namespace

UtilVela::UtilVela(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UtilVela1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The default icon size is 42 pixels, kept in twips.
    iconSize_ = PixelsToTwips(42);
    ApplyColorStyle(2);
    captionFont_ = CaptionFontName();
    // On this first call the capacity becomes 18, so slots 0 to 18 exist with their base pictures
    // before the defaults are loaded.
    EnsureCapacity(0);
    LoadDefaultItems();
    // Clicking an item leaves the focus where it was; the item stops being active and
    // hovered as soon as the focus moves on or the window is left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // Reached when the focus leaves the application (`ahora` is null) or moves to a widget
        // outside the bar.
        if (!ahora || !isAncestorOf(ahora))
            soltarActivo();
    });
}

QString UtilVela::CaptionFontName()
{
    // For example, user "u1" and database "db1" give the section "U1_DB1Font".
    const QString seccion = ModUtilVelaBar::ContextUser().toUpper() + u'_' + ModUtilVelaBar::ContextDatabase().toUpper() + QStringLiteral("Font");
    QString nombre = suite::LeerIni(QStringLiteral("cn000pr.ini"), seccion, QStringLiteral("Font"), QString()).trimmed();
    if (nombre.isEmpty())
        nombre = QStringLiteral("Segoe UI");
    // A name that is not installed, compared case-insensitively, falls back to the application
    // font.
    if (!QFontDatabase::families().contains(nombre, Qt::CaseInsensitive))
        nombre = QApplication::font().family();
    return nombre;
}

void UtilVela::soltarActivo()
{
    // Returns early when nothing is active or hovered, so the frequent focus changes do not force
    // a full relayout.
    if (activeIndex_ < 0 && hoverIndex_ < 0)
        return;
    activeIndex_ = hoverIndex_ = -1;
    LayoutItems();
}

UtilVela::~UtilVela() = default;

// ---- Colours --------------------------------------------------------------------------

long UtilVela::ShadeColor(long c, int d)
{
    // The colour keeps red in the low byte, green at bit 8 and blue at bit 16. Each channel is
    // moved by `d` and clamped to 0–255, so (96,138,204) shaded by −20 gives (76,118,184), and 200
    // shaded by +100 gives 255.
    const auto canal = [&](int desplazamiento) { return std::clamp(int((c >> desplazamiento) & 255) + d, 0, 255); };
    return RGB(canal(0), canal(8), canal(16));
}

void UtilVela::ApplyColorStyle(int estilo)
{
    struct Estilo {
        long normal, activo, barra;
    };
    static const Estilo estilos[] = {
        {RGB(96, 138, 204), RGB(20, 78, 170), RGB(170, 205, 245)},
        {RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)},
        {RGB(160, 155, 135), RGB(130, 125, 105), RGB(70, 70, 70)},
        {RGB(135, 133, 150), RGB(105, 103, 125), RGB(35, 75, 150)},
        {RGB(122, 122, 122), RGB(88, 88, 88), RGB(212, 212, 212)},
    };
    // Any value outside 1 to 5 falls back to style 2; the table itself is indexed from 0.
    if (estilo < 1 || estilo > 5)
        estilo = 2;
    // The style number is kept because StyleItem treats style 5 on its own.
    estilo_ = estilo;
    const Estilo& e = estilos[estilo - 1];
    normalBackColor_ = e.normal;
    activeBackColor_ = e.activo;
    activeBarColor_ = e.barra;
    LayoutItems();
}

void UtilVela::NormalBackColor(long c) { cambiar(normalBackColor_, c); }

void UtilVela::ActiveBackColor(long c) { cambiar(activeBackColor_, c); }

void UtilVela::ActiveBarColor(long c) { cambiar(activeBarColor_, c); }

// ---- Slots ----------------------------------------------------------------------------

void UtilVela::ResetSlot(int i)
{
    // Only the listed fields are cleared. The slot's widgets, its base picture index and its
    // remembered caption in `memoria` survive a reset.
    Slot& s = slots_[size_t(i)];
    s.tag.clear();
    s.caption.clear();
    s.toolTip.clear();
    s.iconFile.clear();
    s.iconOverFile.clear();
    s.iconDisFile.clear();
    s.drawnFile.clear();
    s.drawnTint = -1;
    s.visible = false;
    s.enabled = true;
    s.badge = 0;
    s.attention = false;
    s.attentionColor = RGB(220, 64, 64);
    s.checkable = s.checked = false;
    s.hasFileIcon = false;
    s.pictureCache = QImage();
}

UtilVela::Slot& UtilVela::partes(int i) const
{
    // The function is const, yet it creates widgets on first use, so it works through a non-const
    // pointer to the bar.
    auto* bar = const_cast<UtilVela*>(this);
    Slot& s = bar->slots_.at(size_t(i));
    if (s.caja)
        return s;
    const double tpp = PixelsToTwips(1);
    s.caja = new CajaItem(bar);
    s.caja->tpp = tpp;
    // The box receives the base picture index that was recorded while it did not exist yet.
    s.caja->fijarImagenBase(s.imagenBase);
    s.icono = new CajaItem(bar);
    s.icono->tpp = tpp;
    s.texto = new QLabel(bar);
    s.texto->setWordWrap(false);
    s.texto->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont f(captionFont_);
    f.setPointSizeF(baseCaptionSize_);
    s.texto->setFont(f);
    // Registering maps each widget to its slot for the event filter and keeps it hidden until the
    // layout shows it.
    for (QWidget* w : {static_cast<QWidget*>(s.caja), static_cast<QWidget*>(s.icono), static_cast<QWidget*>(s.texto)})
        bar->agregarParte(w, i);
    // Nothing is drawn on the new icon surface yet.
    s.drawnFile.clear();
    s.drawnTint = -1;
    s.drawnSurface = QSize();
    return s;
}

void UtilVela::agregarParte(QWidget* parte, int i)
{
    // Keyed by the widget itself, which is how `slotDe` finds the item behind any event.
    slotDePartes_.insert(parte, i);
    parte->setMouseTracking(true);
    // This routes the part's mouse events to UtilVela::eventFilter.
    parte->installEventFilter(this);
    parte->hide();
}

QLabel* UtilVela::insigniaDe(int i)
{
    Slot& s = partes(i);
    // Created once and registered like the other parts; later calls return the same label.
    if (!s.badgeLbl) {
        s.badgeLbl = new QLabel(this);
        s.badgeLbl->setAlignment(Qt::AlignCenter);
        agregarParte(s.badgeLbl, i);
    }
    return s.badgeLbl;
}

QLabel* UtilVela::barraDe(int i)
{
    Slot& s = partes(i);
    // Created once, in the same way as the badge.
    if (!s.barra) {
        s.barra = new QLabel(this);
        agregarParte(s.barra, i);
    }
    return s.barra;
}

void UtilVela::fijarImagenBase(int i, int indice)
{
    Slot& s = slots_[size_t(i)];
    s.imagenBase = indice;
    // If the box does not exist yet, `partes` applies the index when it creates it.
    if (s.caja)
        s.caja->fijarImagenBase(indice);
}

void UtilVela::EnsureCapacity(int n)
{
    // The first call sets a capacity of at least 18. There are always capacity_ + 1 slots, so
    // indexes 0 to capacity_ are valid.
    if (capacity_ < 0) {
        capacity_ = n < 19 ? 18 : n;
        slots_.resize(size_t(capacity_) + 1);
        for (int i = 0; i <= capacity_; ++i) {
            ResetSlot(i);
            // The first CantidadIconosBase slots get their own index as their picture.
            if (i < toolbar::CantidadIconosBase)
                slots_[size_t(i)].imagenBase = i; // its design picture
        }
        return;
    }
    if (n <= capacity_)
        return;
    const int antes = capacity_;
    // Grows as 2c + 1: 18 becomes 37, then 75. A request for 20 ends at 37, with 38 slots.
    while (capacity_ < n)
        capacity_ = capacity_ * 2 + 1;
    slots_.resize(size_t(capacity_) + 1);
    // Only the new slots are reset; existing items keep their content.
    for (int i = antes + 1; i <= capacity_; ++i)
        ResetSlot(i);
}

int UtilVela::FindItem(const QString& tag) const
{
    // A blank tag never matches.
    const QString t = normal(tag);
    if (t.isEmpty())
        return -1;
    // Only the first itemCount_ slots are searched, and the first match wins. The stored tag is
    // upper-cased but not trimmed.
    for (int i = 0; i < itemCount_; ++i)
        if (slot(i).tag.toUpper() == t)
            return i;
    return -1;
}

int UtilVela::BaseIconIndex(const QString& tag)
{
    static const std::pair<const char*, int> indices[] = {
        {"NUEVO", 0}, {"BORRAR", 1}, {"REPORTE", 2}, {"CONSULTAR", 3}, {"PLANILLA", 4}, {"CANCELAR", 5},
        {"GRABAR", 6}, {"CERRAR", 7}, {"CLIENTE", 8}, {"PEDIDO", 9}, {"REMITO", 10}, {"CAJERO", 11}, {"CAJA", 11},
        {"UNIDADNEGOCIO", 12}, {"UNIDAD DE NEGOCIO", 12}, {"CAMBIAR", 12}, {"CHANGE", 12}, {"IMPORTAR", 13},
        {"PROCESARIA", 14}, {"PROCESAR IA", 14}, {"PROCESAR CON IA", 14}, {"PROCESAR CON I.A.", 14},
        {"PANTALLA", 15}, {"IMPRESORA", 16}, {"COMPARTIR", 17}, {"AJUSTES", 18},
    };
    // Several spellings share one picture. For example, "caja " normalises to "CAJA" and gives 11,
    // the same as "CAJERO"; an unknown tag gives −1.
    const QString t = normal(tag);
    for (const auto& [k, i] : indices)
        if (t == QLatin1String(k))
            return i;
    return -1;
}

bool UtilVela::IsCoreCommand(const QString& tag)
{
    const QString t = normal(tag);
    // These seven tags are the ones visible after the defaults are loaded.
    for (const char* k : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"})
        if (t == QLatin1String(k))
            return true;
    return false;
}

void UtilVela::ApplyBaseIcon(int i, const QString& tag)
{
    // A tag without a base picture leaves the slot's current picture in place.
    const int b = BaseIconIndex(tag);
    if (b >= 0)
        fijarImagenBase(i, b);
}

void UtilVela::ClearItems()
{
    // All slots up to the capacity are reset, not just the used ones.
    for (int i = 0; i <= capacity_; ++i)
        ResetSlot(i);
    itemCount_ = 0;
    activeIndex_ = hoverIndex_ = -1;
    LayoutItems();
}

void UtilVela::AddDefaultItem(const QString& key, const QString& caption, const QString& tooltip)
{
    // Makes sure slot itemCount_ exists before it is taken.
    EnsureCapacity(itemCount_);
    const int i = itemCount_++;
    Slot& s = slots_[size_t(i)];
    // A non-blank remembered caption wins over the table's caption; `memoria` is then set back to
    // the table caption.
    const QString efectiva = s.memoria.trimmed().isEmpty() ? caption : s.memoria.trimmed();
    s.tag = key;
    s.caption = efectiva;
    s.toolTip = tooltip;
    // Only the core commands start visible.
    s.visible = IsCoreCommand(key);
    s.enabled = true;
    s.badge = 0;
    s.memoria = caption;
    ApplyBaseIcon(i, key); // the slot's own picture, also after the report table was loaded
}

void UtilVela::LoadDefaultItems()
{
    // The suspension defers the layouts of ClearItems and of the additions, so only
    // EndLayoutUpdate lays the items out.
    BeginLayoutUpdate();
    ClearItems();
    for (const Fila& f : TablaEstandar)
        AddDefaultItem(QString::fromUtf8(f.tag), QString::fromUtf8(f.caption), QString::fromUtf8(f.tooltip));
    activeIndex_ = -1;
    EndLayoutUpdate(); // lays the items out (ClearItems left a layout pending)
}

void UtilVela::LoadDefaultItemsReportes()
{
    // Every slot is reset, and slots 0 to 4 are then filled from the report table, all visible.
    for (int i = 0; i <= capacity_; ++i) {
        ResetSlot(i);
        if (i > 4)
            continue;
        const Fila& f = TablaReportes[i];
        Slot& s = slots_[size_t(i)];
        s.tag = QString::fromUtf8(f.tag);
        s.caption = QString::fromUtf8(f.caption);
        s.toolTip = QString::fromUtf8(f.tooltip);
        s.visible = true;
        s.enabled = true;
        s.badge = 0;
        ApplyBaseIcon(i, s.tag);
        s.memoria = s.caption;
    }
    // There is no layout suspension here; the single layout comes at the end.
    itemCount_ = 5;
    activeIndex_ = hoverIndex_ = -1;
    LayoutItems();
}

void UtilVela::LoadVSCodeSample()
{
    // Six sample items, each added visible, with one layout at the end.
    BeginLayoutUpdate();
    ClearItems();
    AddItem(QStringLiteral("FILES"), QStringLiteral("Files"), QStringLiteral("Explorador"));
    AddItem(QStringLiteral("SEARCH"), QStringLiteral("Search"), QStringLiteral("Busqueda"));
    AddItem(QStringLiteral("GIT"), QStringLiteral("Source"), QStringLiteral("Control de codigo"));
    AddItem(QStringLiteral("RUN"), QStringLiteral("Run"), QStringLiteral("Run y debug"));
    AddItem(QStringLiteral("EXT"), QStringLiteral("Ext"), QStringLiteral("Extensiones"));
    AddItem(QStringLiteral("AI"), QStringLiteral("AI"), QStringLiteral("Asistente"));
    EndLayoutUpdate();
}

bool UtilVela::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable)
{
    const QString tag = BTag.trimmed();
    // A blank tag is rejected and adds nothing.
    if (tag.isEmpty())
        return false;
    // An existing tag is updated in place and keeps its enabled state; a new one is appended and
    // starts enabled.
    int i = FindItem(tag);
    const bool nuevo = i < 0;
    if (nuevo) {
        EnsureCapacity(itemCount_);
        i = itemCount_++;
    }
    Slot& s = slots_[size_t(i)];
    s.tag = tag;
    ApplyBaseIcon(i, tag);
    s.caption = BCaption;
    // A blank tooltip falls back to the caption.
    s.toolTip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
    s.visible = true;
    if (nuevo)
        s.enabled = true;
    const QString F = ResolveImageFolder();
    resolverArchivos(i, F);
    // Without an image folder the slot has no file icon, and its base picture is restored.
    if (!F.isEmpty()) {
        LoadItemIcon(i);
    } else {
        s.hasFileIcon = false;
        RestoreBaseIcon(i);
    }
    // The whole bar is laid out first; SetItemCheckable then refreshes only this item.
    LayoutItems();
    SetItemCheckable(tag, bCheckable);
    return true;
}

bool UtilVela::SetItemIcon(const QString&, const QString&) { return false; }

void UtilVela::SetItemBadge(const QString& BTag, long nCount)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    // Negative counts become 0, which hides the badge.
    slots_[size_t(i)].badge = std::max(0L, nCount);
    RefreshItem(i);
}

void UtilVela::SetItemAttention(const QString& BTag, bool bAttention, long nColor)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    slots_[size_t(i)].attention = bAttention;
    // A colour of −1 keeps the current attention colour.
    if (nColor != -1)
        slots_[size_t(i)].attentionColor = nColor;
    RefreshItem(i);
}

bool UtilVela::ItemAttention(const QString& BTag) const { return campoDe(BTag, &Slot::attention); }

void UtilVela::SetItemVisible(const QString& BTag, bool bVisible)
{
    // `cambiarCampo` also returns −1 when the value is unchanged, so a repeated call does no
    // layout.
    const int i = cambiarCampo(BTag, &Slot::visible, bVisible);
    if (i < 0)
        return;
    // Hiding the active item clears the active mark, so no hidden item stays active.
    if (!bVisible && activeIndex_ == i)
        activeIndex_ = -1;
    LayoutItems();
}

bool UtilVela::ItemVisible(const QString& BTag) const { return campoDe(BTag, &Slot::visible); }

void UtilVela::SetItemEnabled(const QString& BTag, bool bEnabled)
{
    const int i = cambiarCampo(BTag, &Slot::enabled, bEnabled);
    if (i < 0)
        return;
    // A disabled item can be neither active nor hovered.
    if (!bEnabled) {
        if (activeIndex_ == i)
            activeIndex_ = -1;
        if (hoverIndex_ == i)
            hoverIndex_ = -1;
    }
    RefreshItem(i);
}

bool UtilVela::ItemEnabled(const QString& BTag) const { return campoDe(BTag, &Slot::enabled); }

void UtilVela::SetActive(const QString& BTag)
{
    const int i = FindItem(BTag);
    // Unknown, hidden and disabled items cannot become active.
    if (i < 0 || !slot(i).visible || !slot(i).enabled)
        return;
    activeIndex_ = i;
    LayoutItems();
}

bool UtilVela::campoDe(const QString& tag, bool Slot::*campo) const
{
    const int i = FindItem(tag);
    // An unknown tag reads as false.
    return i >= 0 && slot(i).*campo;
}

int UtilVela::cambiarCampo(const QString& tag, bool Slot::*campo, bool valor)
{
    const int i = FindItem(tag);
    // Returns −1 when the tag is unknown or the field already has the value, so callers can skip
    // needless work.
    if (i < 0 || slot(i).*campo == valor)
        return -1;
    slots_[size_t(i)].*campo = valor;
    return i;
}

UtilVela::Par* UtilVela::par(const QString& tag)
{
    const QString t = normal(tag);
    // Only these two tags have shared state. For example, " impresora" gives `&impresora_`, and
    // every other tag gives null.
    return t == QLatin1String("IMPRESORA") ? &impresora_ : t == QLatin1String("COMPARTIR") ? &compartir_ : nullptr;
}

const UtilVela::Par* UtilVela::par(const QString& tag) const { return const_cast<UtilVela*>(this)->par(tag); }

bool UtilVela::checkable(int i) const
{
    const Par* p = par(slot(i).tag);
    // Shared state, when it exists, overrides the slot's own flag.
    return p ? p->checkable : slot(i).checkable;
}

bool UtilVela::checked(int i) const
{
    const Par* p = par(slot(i).tag);
    return p ? p->checked : slot(i).checked;
}

void UtilVela::SetItemCheckable(const QString& BTag, bool bCheckable)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    // Turning checkability off also clears the check, so an item is never checked while it is not
    // checkable.
    if (Par* p = par(BTag)) {
        p->checkable = bCheckable;
        if (!bCheckable)
            p->checked = false;
    } else {
        slots_[size_t(i)].checkable = bCheckable;
        if (!bCheckable)
            slots_[size_t(i)].checked = false;
    }
    RefreshItem(i);
}

bool UtilVela::ItemCheckable(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && checkable(i);
}

void UtilVela::SetItemChecked(const QString& BTag, bool bChecked)
{
    const int i = FindItem(BTag);
    // Items that are not checkable ignore the call.
    if (i < 0 || !checkable(i))
        return;
    if (Par* p = par(BTag))
        p->checked = bChecked;
    else
        slots_[size_t(i)].checked = bChecked;
    RefreshItem(i);
}

bool UtilVela::ItemChecked(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && checked(i);
}

void UtilVela::ImpresoraCheckable(bool v)
{
    impresora_.fijarMarcable(v);
    LayoutItems();
}

void UtilVela::ImpresoraChecked(bool v)
{
    // Relaid out only when `marcar` returns true.
    if (impresora_.marcar(v))
        LayoutItems();
}

void UtilVela::CompartirCheckable(bool v)
{
    compartir_.fijarMarcable(v);
    LayoutItems();
}

void UtilVela::CompartirChecked(bool v)
{
    if (compartir_.marcar(v))
        LayoutItems();
}

QVariant UtilVela::PropiedadItem(const QString& nombre)
{
    const auto p = propiedadDeItem(nombre);
    if (!p)
        return {};
    // With no items at all, the defaults are loaded first so that the property's key can be found.
    if (itemCount_ < 1)
        LoadDefaultItems();
    return p->enabled ? ItemEnabled(p->clave) : ItemVisible(p->clave);
}

void UtilVela::PropiedadItem(const QString& nombre, const QVariant& valor)
{
    const auto p = propiedadDeItem(nombre);
    if (!p)
        return;
    if (itemCount_ < 1)
        LoadDefaultItems();
    if (p->enabled)
        SetItemEnabled(p->clave, valor.toBool());
    else
        SetItemVisible(p->clave, valor.toBool());
}

// ---- Clicks, hover and keys ------------------------------------------------------------

void UtilVela::ItemClicked(int i)
{
    // Nothing happens while the bar is disabled, or for an index that is out of range, hidden or
    // disabled.
    if (!enabled_ || i < 0 || i >= itemCount_ || !slot(i).visible || !slot(i).enabled)
        return;
    if (checkable(i)) {
        // The check is toggled before CheckClick is emitted, so the signal carries the new state.
        const bool nuevo = !checked(i);
        if (Par* p = par(slot(i).tag))
            p->checked = nuevo;
        else
            slots_[size_t(i)].checked = nuevo;
        Q_EMIT CheckClick(slot(i).caption, nuevo);
    }
    const int antes = activeIndex_;
    activeIndex_ = i;
    // The previous active item is redrawn to drop its highlight; RefreshItem ignores −1.
    if (antes != i)
        RefreshItem(antes);
    RefreshItem(i);
    QString texto = slot(i).caption;
    try {
        Q_EMIT click(texto);
    } catch (const std::exception&) {
        // errors of the host's handler are not the control's business on a mouse click
    }
}

void UtilVela::SetHover(int i)
{
    // Anything outside −1 to itemCount_ − 1, or any index while the bar is disabled, becomes −1,
    // which means no hover.
    if (!enabled_ || i < -1 || i >= itemCount_)
        i = -1;
    if (i == hoverIndex_)
        return;
    const int antes = hoverIndex_;
    hoverIndex_ = i;
    // Both the old and the new item are redrawn; an index of −1 is ignored by RefreshItem.
    RefreshItem(antes);
    RefreshItem(i);
}

bool UtilVela::IsUsable(const QString& tag) const
{
    const int i = FindItem(tag);
    return i >= 0 && slot(i).visible && slot(i).enabled;
}

void UtilVela::KeyAnalisis(int KeyCode)
{
    QString clave;
    // The codes follow CodigoTecla: 27 is Escape and 112 + n is F(n+1), so 113 is F2, 116 is F5
    // and 121 is F10.
    switch (KeyCode) {
    case 27: clave = QStringLiteral("CANCELAR"); break;
    case 113: clave = QStringLiteral("GRABAR"); break;
    case 114: clave = QStringLiteral("NUEVO"); break;
    case 115: clave = QStringLiteral("REPORTE"); break;
    case 116: clave = QStringLiteral("CONSULTAR"); break;
    case 117: clave = QStringLiteral("PLANILLA"); break;
    case 121: clave = QStringLiteral("BORRAR"); break;
    default: return;
    }
    // Only Escape has a fallback: when CANCELAR cannot be used, a usable CERRAR is sent instead.
    // Any other unusable key does nothing.
    if (!IsUsable(clave)) {
        if (clave != QLatin1String("CANCELAR") || !IsUsable(QStringLiteral("CERRAR")))
            return;
        clave = QStringLiteral("CERRAR");
    }
    // The key path emits the upper-case tag, whereas a mouse click emits the caption.
    QString texto = clave.toUpper();
    Q_EMIT click(texto);
}

int UtilVela::CodigoTecla(int qtKey)
{
    if (qtKey == Qt::Key_Escape)
        return 27;
    // F1 to F12 map to 112 to 123, so F3 gives 114; every other key gives 0.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    return 0;
}

int UtilVela::slotDe(QObject* o) const
{
    return slotDePartes_.value(o, -1);
}

bool UtilVela::eventFilter(QObject* o, QEvent* e)
{
    // Only registered parts are handled here; any other object goes to the default filter.
    const int i = slotDe(o);
    if (i >= 0) {
        // A click is a press and a release over the same item; a press dragged off runs nothing.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // The press is taken and remembered, so the release below can check it.
            pressedIndex_ = i;
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // The widget under the release point is found in bar coordinates, so a press dragged
            // onto another item does not count as a click on it.
            const QWidget* debajo = childAt(mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
            const bool sobreElItem = debajo && slotDe(const_cast<QWidget*>(debajo)) == i;
            // The remembered press is cleared on every release, whatever the outcome.
            const int presionado = std::exchange(pressedIndex_, -1);
            if (presionado == i && sobreElItem)
                ItemClicked(i);
            return true;
        }
        // Only visible, enabled items can be hovered; anything else clears the hover.
        const auto proponer = [this](int j) { SetHover(j >= 0 && j < itemCount_ && slot(j).visible && slot(j).enabled ? j : -1); };
        if (e->type() == QEvent::Enter)
            proponer(i);
        if (e->type() == QEvent::MouseMove) {
            // The item under the pointer, which is another one while a press is dragged. The move
            // ends here: passed up, the bar would take it for one over its bare background and
            // clear the hover just set.
            QWidget* debajo = childAt(mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint()));
            proponer(debajo ? slotDe(debajo) : -1);
            e->accept();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void UtilVela::mouseMoveEvent(QMouseEvent* e)
{
    // Moves that reach the bar itself are over its bare background, so no item is hovered.
    SetHover(-1);
    QWidget::mouseMoveEvent(e);
}

void UtilVela::leaveEvent(QEvent* e)
{
    SetHover(-1);
    QWidget::leaveEvent(e);
}

void UtilVela::focusOutEvent(QFocusEvent* e)
{
    // Unlike `soltarActivo`, this always relays out, even when nothing was active.
    activeIndex_ = hoverIndex_ = -1;
    LayoutItems();
    QWidget::focusOutEvent(e);
}

void UtilVela::changeEvent(QEvent* e)
{
    // Only deactivation releases the active item; activation is passed on untouched.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        soltarActivo();
    QWidget::changeEvent(e);
}

// ---- Layout properties ----------------------------------------------------------------

void UtilVela::ItemHeight(double v) { cambiar(itemHeight_, std::max(v, 480.0)); }

// The gap may be negative but is clamped at −300 twips.
void UtilVela::ItemGap(double v) { cambiar(itemGap_, std::max(v, -300.0)); }

void UtilVela::TopOffset(double v) { cambiar(topOffset_, v); }

// Negative group gaps become 0.
void UtilVela::GroupGap(double v) { cambiar(groupGap_, std::max(v, 0.0)); }

// Stored in canonical form, so it compares equal to tags normalised the same way.
void UtilVela::GroupBreakTag(const QString& v) { cambiar(groupBreakTag_, normal(v)); }

void UtilVela::ShowCaptions(bool v) { cambiar(showCaptions_, v); }

void UtilVela::Horizontal(bool v)
{
    // Choosing an orientation explicitly turns automatic orientation off.
    horizontal_ = v;
    autoOrientacion_ = false;
    LayoutItems();
}

void UtilVela::AutoOrientacion(bool v) { cambiar(autoOrientacion_, v); }

void UtilVela::IconPx(int v)
{
    // Sizes below 1 fall back to 42 pixels, and the twip size follows.
    iconPx_ = v < 1 ? 42 : v;
    iconSize_ = PixelsToTwips(iconPx_);
    LayoutItems();
}

void UtilVela::IconSize(double v)
{
    // Sizes of zero or less are ignored. When the pixel size rounds below 1, it falls back to 42.
    if (v <= 0)
        return;
    iconSize_ = v;
    iconPx_ = TwipsToPixels(v);
    if (iconPx_ < 1)
        iconPx_ = 42;
    LayoutItems();
}

void UtilVela::Enabled(const QVariant& v)
{
    // Disabling clears only the hover; the active index is kept.
    enabled_ = v.toBool();
    if (!enabled_)
        hoverIndex_ = -1;
    LayoutItems();
}


// Each accessor creates the item's widgets on first use through `partes`.
QWidget* UtilVela::PicItem(int i) const { return partes(i).caja; }
QWidget* UtilVela::ImgIcon(int i) const { return partes(i).icono; }
QLabel* UtilVela::LblText(int i) const { return partes(i).texto; }
// The badge and the side bar are made when first asked for, and styled and placed then.
QLabel* UtilVela::LblBadge(int i) const
{
    auto* bar = const_cast<UtilVela*>(this);
    if (!slot(i).badgeLbl) {
        bar->insigniaDe(i);
        // RefreshItem does nothing for a hidden item or during a held layout, so in those cases
        // the new label is styled at a later refresh.
        bar->RefreshItem(i);
    }
    return slot(i).badgeLbl;
}

QLabel* UtilVela::LblBar(int i) const
{
    auto* bar = const_cast<UtilVela*>(this);
    if (!slot(i).barra) {
        bar->barraDe(i);
        bar->RefreshItem(i);
    }
    return slot(i).barra;
}
