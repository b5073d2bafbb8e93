// UtilVela: the look of each item (colours, caption, badge, marks) and the bar's background.
#include "toolbar/CajaItem.h"
#include "toolbar/IconosBase.h"
#include "toolbar/UtilVela.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace {

// Relative luminance and contrast ratio as WCAG defines them.
double luminancia(const QColor& c)
{
    // Linearises one 8-bit sRGB channel. Values up to 0.04045 of full scale are divided by 12.92,
    // and the rest follow the 2.4 power curve, so 0 gives 0.0 and 255 gives 1.0.
    const auto canal = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so white yields 1.0 and black 0.0; green counts about ten
    // times as much as blue.
    return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
}

// The result is symmetric in its arguments and never below 1. For example, black against white
// gives (1 + 0.05) / (0 + 0.05) = 21.
double contraste(const QColor& a, const QColor& b)
{
    const double la = luminancia(a), lb = luminancia(b);
    // The 0.05 added to both sides keeps the division finite when the darker colour is pure black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text of a disabled part on `fondo`: the usual grey where it reads (3:1 and a little
// more, for thin anti-aliased strokes), else a shade of the background itself, darkened (or
// on a very dark one lightened) only as far as needed, so that it still looks dimmed.
QColor buscarTextoDeshabilitado(const QColor& gris, const QColor& fondo);

// Remembered by colour pair: the search takes thousands of powers, and a bar asks for the
// same few pairs at every repaint.
QColor textoDeshabilitado(const QColor& gris, const QColor& fondo)
{
    // One cache is shared by every bar and is never cleared. The key holds the full rgba values,
    // so colours that differ only in alpha are kept apart.
    static QHash<QPair<QRgb, QRgb>, QColor> hechos;
    const QPair<QRgb, QRgb> clave(gris.rgba(), fondo.rgba());
    if (const auto i = hechos.constFind(clave); i != hechos.cend())
        return *i;
    // The found colour is stored under its pair before it is returned, so the next call with the
    // same grey and background takes the lookup path above.
    return hechos[clave] = buscarTextoDeshabilitado(gris, fondo);
}

QColor buscarTextoDeshabilitado(const QColor& gris, const QColor& fondo)
{
    constexpr double minimo = 3.2;
    if (contraste(gris, fondo) >= minimo)
        return gris;
    // The shade moves towards black if black itself can reach the minimum against this background,
    // else towards white. That is why a very dark background gets a lightened shade.
    const QColor hacia = contraste(Qt::black, fondo) >= minimo ? QColor(Qt::black) : QColor(Qt::white);
    // Tries 1 %, 2 %, … 99 % of the way from the background to the chosen extreme and returns the
    // first colour that clears the minimum, which is the one nearest the background. For example,
    // on (128,128,128) towards black, t = 0.5 gives (64,64,64).
    for (int paso = 1; paso < 100; ++paso) {
        const double t = paso / 100.0;
        const QColor c(int(std::lround(fondo.red() + (hacia.red() - fondo.red()) * t)),
                       int(std::lround(fondo.green() + (hacia.green() - fondo.green()) * t)),
                       int(std::lround(fondo.blue() + (hacia.blue() - fondo.blue()) * t)));
        if (contraste(c, fondo) >= minimo)
            return c;
    }
    // No step cleared the minimum, so the extreme itself is used.
    return hacia;
}

} // namespace

void CajaItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background is filled before the opacity is lowered, so a dimmed item keeps its full
    // background colour and only its picture fades.
    p.fillRect(rect(), UtilVela::ColorQt(fondo));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // `atenuar` is set by StyleItem for items that are not usable.
    p.setOpacity(atenuar ? 0.4 : 1.0);
    // The base picture is fetched at the first paint that needs it and kept in `imagen`, so later
    // repaints reuse it.
    if (imagen.isNull() && imagenBase >= 0)
        imagen = toolbar::IconoBase(imagenBase, 84);
    if (!imagen.isNull()) {
        // The picture is centred as a square of `ladoImagen` pixels. PaintItem sets that side to
        // no more than the shorter side of the box.
        const QRect destino((width() - ladoImagen) / 2, (height() - ladoImagen) / 2, ladoImagen, ladoImagen);
        p.drawPixmap(destino, imagen);
    }
    if (!dibujo.isNull())
        p.drawPixmap(rectDibujo, dibujo);
    // Full opacity is restored so the marks keep their strength even on a dimmed item.
    p.setOpacity(1.0);
    p.setRenderHint(QPainter::Antialiasing);
    // Marks, in twips of this surface.
    p.scale(1.0 / tpp, 1.0 / tpp);
    // For example, a 60-pixel-wide surface at 15 twips per pixel is 900 twips wide.
    const double anchoTw = width() * tpp;
    if (conMarca) {
        // The check box is 230 twips square and sits 14 twips in from the right and top edges. On
        // a surface narrower than that, its left edge is clamped to 0.
        const double x0 = std::max(0.0, anchoTw - 230 - 14), y0 = 14;
        // Clears a slightly larger square with the background first, so the picture does not show
        // through behind the box.
        p.fillRect(QRectF(x0 - 4, 10, 238, 238), UtilVela::ColorQt(fondo));
        p.setPen(QPen(QColor(238, 238, 238), tpp));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x0, y0, 230, 230));
        auto tilde = [&](double dx, double dy, long color) {
            p.setPen(QPen(UtilVela::ColorQt(color), tpp * 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF puntos[] = {{x0 + 44 + dx, y0 + 126 + dy}, {x0 + 84 + dx, y0 + 166 + dy}, {x0 + 178 + dx, y0 + 60 + dy}};
            p.drawPolyline(puntos, 3);
        };
        // A checked mark is a darker tick offset by (1,1) as a shadow, then two white ticks at
        // (0,0) and (2,2) that together make one thick stroke. An unchecked mark is a single
        // lighter tick.
        if (marcada) {
            tilde(1, 1, UtilVela::ShadeColor(fondo, -55));
            tilde(0, 0, UtilVela::RGB(255, 255, 255));
            tilde(2, 2, UtilVela::RGB(255, 255, 255));
        } else {
            tilde(0, 0, UtilVela::ShadeColor(fondo, 34));
        }
    }
    if (conPunto) {
        // The dot's centre stays at least 70 twips from the left, which is its radius, so it is
        // never cut off. A darker disc offset by 10 twips is drawn first as a shadow, with the
        // attention colour on top.
        const double cx = std::max(70.0, anchoTw - 70 - 28), cy = 98;
        p.setPen(Qt::NoPen);
        p.setBrush(UtilVela::ColorQt(UtilVela::ShadeColor(fondo, -45)));
        p.drawEllipse(QPointF(cx + 10, cy + 10), 70, 70);
        p.setBrush(UtilVela::ColorQt(colorPunto));
        p.drawEllipse(QPointF(cx, cy), 70, 70);
    }
}

void UtilVela::RefreshItem(int i)
{
    // Indexes outside the current items, and hidden items, are left as they are.
    if (i < 0 || i >= itemCount_ || !slot(i).visible)
        return;
    // While BeginLayoutUpdate holds the layout, only the pending flag is set, so a burst of
    // changes is drawn once.
    if (layoutSuspend_ > 0) { // the layout at the end draws it
        layoutPending_ = true;
        return;
    }
    // Styling comes first: it sets the caption font that PaintItem measures to size and fit the
    // caption.
    StyleItem(i);
    PaintItem(i);
}

void UtilVela::StyleItem(int i)
{
    // `partes` creates the item's widgets the first time they are needed.
    Slot& s = partes(i);
    const bool usable = s.enabled && enabled_;
    const bool marcable = checkable(i);
    const bool hasIcon = s.hasFileIcon || BaseIconIndex(s.tag) >= 0;

    // The background is the normal colour. Style 5 darkens the active, non-checkable item by 20
    // per channel, and an unusable item is darkened by 6, which overrides the active shade.
    long color = normalBackColor_;
    if (estilo_ == 5 && i == activeIndex_ && !marcable)
        color = ShadeColor(normalBackColor_, -20);
    if (!usable)
        color = ShadeColor(normalBackColor_, -6);

    s.caja->fondo = color;
    // The side bar is never shown: its colour goes in its palette, not in a style sheet of
    // its own (which Qt parses and styles the widget anew for).
    if (s.barra) {
        // The palette is touched only when the colour really changes, so repeated refreshes do not
        // set it again.
        if (s.barra->palette().color(QPalette::Window) != ColorQt(activeBarColor_)) {
            QPalette pb = s.barra->palette();
            pb.setColor(QPalette::Window, ColorQt(activeBarColor_));
            s.barra->setPalette(pb);
            s.barra->setAutoFillBackground(true);
        }
        s.barra->hide();
    }
    // A positive count makes sure the badge label exists before it is styled below.
    if (s.badge > 0)
        insigniaDe(i);
    // Every part carries the same tooltip, so it shows wherever the pointer rests. Parts that do
    // not exist yet are skipped.
    for (QWidget* w : {static_cast<QWidget*>(s.caja), static_cast<QWidget*>(s.texto), static_cast<QWidget*>(s.badgeLbl),
                       static_cast<QWidget*>(s.icono)})
        if (w)
            w->setToolTip(s.toolTip);

    // Usable captions are white, and the active non-checkable one is near-white. Disabled captions
    // get a grey that is adjusted until it reads against the item's own background.
    QColor textoColor = Qt::white;
    if (!usable)
        textoColor = textoDeshabilitado(ColorQt(RGB(138, 138, 138)), ColorQt(color));
    else if (i == activeIndex_ && !marcable)
        textoColor = ColorQt(RGB(250, 250, 250));
    QFont f = s.texto->font();
    // An item with neither a file icon nor a base picture gets a caption two points larger.
    f.setPointSizeF(hasIcon ? baseCaptionSize_ : baseCaptionSize_ + 2);
    f.setBold(false);
    f.setItalic(false);
    // The font is set only when it differs, which avoids a needless relayout of the label.
    if (f != s.texto->font())
        s.texto->setFont(f);
    s.texto->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The caption's background is filled with the item colour, so it matches the box above it.
    s.texto->setAutoFillBackground(true);
    QPalette pt = s.texto->palette();
    pt.setColor(QPalette::Window, ColorQt(color));
    pt.setColor(QPalette::WindowText, textoColor);
    s.texto->setPalette(pt);

    if (s.badgeLbl) {
        // For example, 150 shows "99+", 7 shows "7", and 0 or a negative count shows nothing.
        s.badgeLbl->setText(s.badge >= 100 ? QStringLiteral("99+") : s.badge < 1 ? QString() : QString::number(s.badge));
        // The attention colour is used only together with a count; otherwise the fixed blue is
        // used.
        const QColor fondoBadge = s.attention && s.badge >= 1 ? ColorQt(s.attentionColor) : ColorQt(RGB(0, 120, 215));
        QFont fb(QStringLiteral("MS Sans Serif"));
        fb.setPointSizeF(8.25);
        if (fb != s.badgeLbl->font())
            s.badgeLbl->setFont(fb);
        s.badgeLbl->setAutoFillBackground(true);
        QPalette pb = s.badgeLbl->palette();
        pb.setColor(QPalette::Window, fondoBadge);
        // On a disabled item, the badge text goes through the same grey search against the badge's
        // own background.
        pb.setColor(QPalette::WindowText, usable ? QColor(Qt::white) : textoDeshabilitado(ColorQt(RGB(120, 120, 120)), fondoBadge));
        s.badgeLbl->setPalette(pb);
        s.badgeLbl->setEnabled(usable);
    }

    s.caja->setVisible(s.visible);
    s.caja->setEnabled(usable);
    // This flag dims the picture to 40 % in CajaItem::paintEvent.
    s.caja->atenuar = !usable;
    s.icono->fondo = color;
    // The icon surface shows only when the item has a file icon; otherwise the box draws the base
    // picture.
    s.icono->setVisible(s.visible && s.hasFileIcon);
    s.icono->setEnabled(usable);
}

QString UtilVela::FitCaption(int i, const QString& texto, double anchoTwips) const
{
    // Line breaks become spaces, because the caption is shown on a single line.
    QString s = texto.trimmed();
    s.replace(u'\r', u' ').replace(u'\n', u' ');
    if (s.isEmpty())
        return {};
    const QFontMetricsF fm(partes(i).texto->font());
    // Text widths are measured in pixels and converted to twips, so they compare directly with
    // `anchoTwips`.
    const double tpp = PixelsToTwips(1);
    auto ancho = [&](const QString& t) { return fm.horizontalAdvance(t) * tpp; };
    if (ancho(s) <= anchoTwips)
        return s;
    // Drops one character at a time and returns the longest prefix that fits with "..." added. For
    // example, a caption that is too wide becomes "Unidad de Negoci...", then "Unidad de
    // Negoc...", and so on until one fits.
    for (qsizetype n = s.size(); n >= 1; --n) {
        const QString c = s.left(n) + QStringLiteral("...");
        if (ancho(c) <= anchoTwips)
            return c;
    }
    // Reached when even a single character plus the dots is too wide.
    return QStringLiteral("...");
}

void UtilVela::PaintItem(int i)
{
    Slot& s = partes(i);
    const double tpp = PixelsToTwips(1);
    const QRect g = s.caja->geometry();
    // The box geometry is turned into twips so that the whole layout below is computed in twips;
    // `rectTw` converts it back to pixels.
    const double l = g.x() * tpp, t = g.y() * tpp, w = g.width() * tpp, h = g.height() * tpp;

    const QFontMetricsF fm(s.texto->font());
    // The caption row is the font height plus 45 twips, and never less than 400 twips.
    const double ch = std::max(fm.height() * tpp + 45, 400.0);
    // The caption is placed 50 twips below the box and is as wide as the box.
    s.texto->setGeometry(rectTw(l, t + h + 50, w, ch));
    // Fitted to the box width less 20 twips of margin.
    QString caption = FitCaption(i, s.caption, w - 20);
    // Spaces are replaced only after fitting. The no-break space keeps the caption's words
    // together on one line.
    caption.replace(u' ', QChar(0xA0));
    s.texto->setText(caption);
    s.texto->setVisible(showCaptions_);

    if (s.barra)
        s.barra->setGeometry(rectTw(l - 80, t, 60, t + h + 50 + ch - t));

    if (s.badgeLbl) {
        // Attention without a count gets a smaller 180-twip square nearer the corner; a count gets
        // the larger 240 × 225 badge.
        if (s.attention && s.badge < 1)
            s.badgeLbl->setGeometry(rectTw(l + w - 210, t + 60, 180, 180));
        else
            s.badgeLbl->setGeometry(rectTw(l + w - 315, t + 75, 240, 225));
        // A badge of 0 hides the label, which is how SetItemBadge's clamp of negative counts to 0
        // removes it.
        s.badgeLbl->setVisible(s.badge > 0);
    }

    s.icono->setGeometry(rectTw(l, t, w, h));
    if (s.hasFileIcon)
        DrawItemIcon(i);

    // The picture's side is capped both by the configured icon size and by the box's shorter side.
    s.caja->ladoImagen = std::min(iconPx_, std::min(s.caja->width(), s.caja->height()));
    // The marks go on the icon surface when it shows a file icon, else on the box.
    for (CajaItem* superficie : {s.caja, s.icono}) {
        // `esta` is true for exactly one of the two surfaces: the icon surface when the item shows
        // a file icon, otherwise the box. Only that surface draws the check mark and the dot.
        const bool esta = (superficie == s.icono) == s.hasFileIcon;
        superficie->conMarca = esta && checkable(i);
        superficie->marcada = checked(i);
        superficie->conPunto = esta && s.attention && s.badge < 1;
        superficie->colorPunto = s.attentionColor;
        superficie->update();
    }

    // Raising the parts in this order stacks them, from bottom to top, as box, icon, caption,
    // badge and side bar.
    s.icono->raise();
    s.texto->raise();
    if (s.badgeLbl)
        s.badgeLbl->raise();
    if (s.barra)
        s.barra->raise();
}

void UtilVela::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The separator is drawn 28 per channel lighter than the background, and only when its
    // rectangle is set.
    p.fillRect(rect(), ColorQt(normalBackColor_));
    if (!separador_.isNull())
        p.fillRect(separador_, ColorQt(ShadeColor(normalBackColor_, 28)));
}
