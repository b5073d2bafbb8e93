/*
 * Lays out a report as pages of drawing elements and paints them later. Documento::Maquetar builds
 * a Maquetador from the definition, the data, the context and the target device. hacer opens the
 * first page with its heading, writes each group (band, data lines, main table, totals, detail
 * tables), then the signatures, and adds the footers last, once the page count is known. Sizes are
 * device pixels derived from the device's logical vertical DPI. y_ runs down the page, and espacio
 * starts a new page with the heading again. pintar replays one page's elements, pintarTodo replays
 * all pages on a paged device, and textos lists a page's texts.
 */
#include "report/Maquetador.h"

#include "startup/CNStuffContable.h"
#include "suite/Regional.h"
#include "suite/SuiteUtil.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <utility>

namespace reporte {

// Parses "name = value" lines into a map keyed by the lower-cased name.
QMap<QString, QString> LeerFormulasEncabezado(const QStringList& formulas)
{
    QMap<QString, QString> r;
    for (const QString& f : formulas) {
        const qsizetype igual = f.indexOf(u'=');
        // A line with no '=' or starting with '=' is skipped.
        if (igual <= 0)
            continue;
        const QString nombre = f.left(igual).trimmed().toLower();
        const QString resto = f.mid(igual + 1);
        // Position of the first quote of either kind, or the end of the text when there is none.
        const qsizetype abre = std::min(resto.indexOf(u'\'') < 0 ? resto.size() : resto.indexOf(u'\''),
                                        resto.indexOf(u'"') < 0 ? resto.size() : resto.indexOf(u'"'));
        QString valor;
        // The value counts as quoted only when nothing but spaces precede the quote. It ends at
        // the last quote of the same kind, so `Empresa = 'Don "X" SA'` gives "empresa" → `Don "X"
        // SA`. With no closing quote, the rest of the text is kept.
        if (abre < resto.size() && resto.left(abre).trimmed().isEmpty()) {
            const QChar comilla = resto[abre];
            const qsizetype cierra = resto.lastIndexOf(comilla);
            valor = cierra > abre ? resto.mid(abre + 1, cierra - abre - 1) : resto.mid(abre + 1);
        } else {
            valor = resto.trimmed();
        }
        // A later line with the same name replaces the earlier value.
        if (!nombre.isEmpty())
            r.insert(nombre, valor);
    }
    return r;
}

QString TextoValor(const QVariant& v, Formato formato)
{
    switch (formato) {
    case Formato::Texto: return suite::TextoVariant(v).trimmed();
    case Formato::Moneda: return FmtMoneda(suite::TextoVariant(v), -1);
    case Formato::Porcentaje: return FmtPorcentaje(suite::ValorNumerico(suite::TextoVariant(v)));
    case Formato::SiNo: {
        const QString t = suite::TextoVariant(v).trimmed();
        // Empty text, or a number equal to a default suite::Moneda, reads as "No".
        return t.isEmpty() || suite::ValorNumerico(t) == suite::Moneda() ? QStringLiteral("No") : QStringLiteral("Sí");
    }
    }
    return {};
}

QString Sustituir(const QString& plantilla, const QMap<QString, QString>& formulas, const Filas* filas, size_t fila)
{
    // Matches {@name} or {tabla.campo}, with spaces allowed inside the braces. Other braces are
    // copied as they stand.
    static const QRegularExpression re(QStringLiteral(R"(\{\s*(@[A-Za-z0-9_]+|[A-Za-z_][A-Za-z0-9_]*\s*\.\s*[A-Za-z_][A-Za-z0-9_]*)\s*\})"));
    QString r;
    qsizetype desde = 0;
    for (auto it = re.globalMatch(plantilla); it.hasNext();) {
        const auto m = it.next();
        r += plantilla.mid(desde, m.capturedStart() - desde);
        const QString ref = m.captured(1);
        if (ref.startsWith(u'@')) {
            // Formula names are looked up lower-cased, and a missing one gives empty text.
            r += formulas.value(ref.mid(1).toLower());
        } else if (filas) {
            const qsizetype punto = ref.indexOf(u'.');
            // A field is resolved only when rows are given. An unknown column or a missing filas
            // drops the reference.
            const int col = filas->columna({ref.left(punto).trimmed(), ref.mid(punto + 1).trimmed()});
            if (col >= 0)
                r += TextoValor(filas->valor(fila, col), Formato::Texto);
        }
        desde = m.capturedEnd();
    }
    r += plantilla.mid(desde);
    return r;
}

// ---- Layout ---------------------------------------------------------------------------

namespace {

// The order matches doc_.fuentes_ in the constructor, and these values index it.
enum Fuente { Cuerpo, Negrita, Empresa, Titulo, Banda, Cabecera, Chica, Cursiva, CantidadFuentes };

const QColor Tinta(25, 25, 25);
const QColor Gris(95, 95, 95);
const QColor FondoBanda(230, 234, 238);
const QColor FondoCabecera(243, 243, 243);
const QColor Separador(215, 215, 215);

enum class Alinear { Izquierda, Derecha, Centro };

// A count with the thousands grouped ("10.003").
QString cantidad(size_t n)
{
    bool miles = true;
    short ancho = 0;
    return FmtMoneda(QString::number(n), -2, miles, ancho);
}

} // namespace

class Maquetador {
public:
    Maquetador(const Definicion& d, const DatosReporte& datos, const Contexto& ctx, const QPaintDevice& dev, const QRectF& area)
        : d_(d), datos_(datos), ctx_(ctx), dev_(dev), area_(area), dpi_(dev.logicalDpiY())
    {
        const QString familia = QStringLiteral("DejaVu Sans");
        // Every font is DejaVu Sans without kerning. Only the size and the bold and italic
        // settings differ.
        auto fuente = [&](double puntos, bool negrita = false, bool cursiva = false) {
            QFont f(familia);
            f.setPointSizeF(puntos);
            f.setBold(negrita);
            f.setItalic(cursiva);
            f.setKerning(false);
            return f;
        };
        doc_.fuentes_ = {fuente(9), fuente(9, true), fuente(13, true), fuente(14, true), fuente(10, true),
                         fuente(8, true), fuente(7.5), fuente(9, false, true)};
        // Glyphs placed here go to a PDF as they are; a print preview records them as outlines,
        // so it keeps the painter's text.
        QPaintEngine* motor = const_cast<QPaintDevice&>(dev).paintEngine();
        // Only a PDF engine gets raw fonts. Elsewhere an invalid QRawFont makes glifos return
        // nothing, so the painter draws the text.
        const bool pdf = motor && motor->type() == QPaintEngine::Pdf;
        for (const QFont& f : doc_.fuentes_) {
            metricas_.emplace_back(f, &dev);
            // QFont(f, &dev) resolves the font for the device before the raw font is taken.
            crudas_.push_back(pdf ? QRawFont::fromFont(QFont(f, &dev)) : QRawFont());
        }
        ancho_ = area_.width();
    }

    Documento hacer()
    {
        nuevaPagina();
        // With no groups, the first page shows only the notice below.
        if (datos_.grupos.empty()) {
            y_ += mm(10);
            texto(ancho_ / 2, y_ + asc(Cursiva), QStringLiteral("No hay registros que cumplan la selección."), Cursiva, Gris,
                  Alinear::Centro);
            y_ += alto(Cursiva);
        }
        for (size_t g = 0; g < datos_.grupos.size(); ++g)
            grupo(g);
        if (!datos_.grupos.empty())
            firmas();
        // Footers go last because they print the total page count.
        pies();
        return std::move(doc_);
    }

private:
    // Example: at 96 dpi, mm(10) is 37.8 px.
    double mm(double x) const { return x * dpi_ / 25.4; }
    double pt(double x) const { return x * dpi_ / 72.0; }
    double asc(int f) const { return metricas_[size_t(f)].ascent(); }
    double alto(int f) const { return metricas_[size_t(f)].height(); }
    double avance(int f, const QString& t) const { return metricas_[size_t(f)].horizontalAdvance(t); }
    // Content stops 11 mm above the bottom of the area. The footer rule sits 7 mm above it.
    double abajo() const { return area_.height() - mm(11); }
    double fila() const { return alto(Cuerpo) + mm(1.7); }
    // Detail lists are long: closer rows, a rule every five to guide the eye.
    double filaDetalle() const { return alto(Cuerpo) + mm(0.9); }

    std::vector<Documento::Elemento>& pagina() { return doc_.paginas_.back(); }

    // A text's glyphs from the font's own tables when it needs no shaping (Latin script, no
    // combining marks, every character in the font): measured and then drawn from the same
    // glyphs, instead of being shaped once to measure and again to draw. Anything else keeps
    // the painter's full text path (fallback fonts, marks).
    QGlyphRun glifos(int f, const QString& t, double* ancho) const
    {
        const QRawFont& fuente = crudas_[size_t(f)];
        if (!fuente.isValid())
            return {};
        for (QChar c : t)
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.unicode() >= 0x300)
                return {};
        QList<quint32> indices(t.size());
        int n = int(indices.size());
        // A character without a glyph, or a count that differs from the text length, also falls
        // back.
        if (!fuente.glyphIndexesForChars(t.constData(), int(t.size()), indices.data(), &n) || n != t.size())
            return {};
        // Glyph 0 is the font's missing glyph.
        if (std::find(indices.cbegin(), indices.cend(), 0u) != indices.cend())
            return {};
        QList<QPointF> posiciones(n);
        if (!fuente.advancesForGlyphIndexes(indices.constData(), posiciones.data(), n, QRawFont::UseDesignMetrics))
            return {};
        double x = 0;
        // Advances become positions: advances 5, 6 and 4 give positions 0, 5 and 11 and a width of
        // 15.
        for (QPointF& p : posiciones)
            x += std::exchange(p, QPointF(x, 0)).x();
        *ancho = x;
        QGlyphRun r;
        r.setRawFont(fuente);
        r.setGlyphIndexes(indices);
        r.setPositions(posiciones);
        return r;
    }

    // A text on one line; `x` is its left edge, right edge or centre as aligned; `ancho`
    // above zero cuts it with "…" to fit.
    void texto(double x, double base, const QString& t, int f, const QColor& color, Alinear a = Alinear::Izquierda, double ancho = 0)
    {
        if (!t.isEmpty())
            pagina().push_back(elementoTexto(x, base, t, f, color, a, ancho));
    }
    Documento::Elemento elementoTexto(double x, double base, QString t, int f, const QColor& color, Alinear a, double ancho = 0) const
    {
        double w = 0;
        QGlyphRun g = glifos(f, t, &w);
        if (g.isEmpty())
            w = avance(f, t);
        // Text wider than ancho is elided and measured again, so the alignment uses the cut width.
        if (ancho > 0 && w > ancho) {
            t = metricas_[size_t(f)].elidedText(t, Qt::ElideRight, ancho);
            g = glifos(f, t, &w);
            if (g.isEmpty())
                w = avance(f, t);
        }
        if (a == Alinear::Derecha)
            x -= w;
        else if (a == Alinear::Centro)
            x -= w / 2;
        // punto is the left end of the baseline, after the shift for alignment.
        return {Documento::Elemento::Tipo::Texto, {x, base}, {}, {}, std::move(t), std::move(g), f, 0, color};
    }
    void linea(double x1, double y1, double x2, double y2, double grosorPt, const QColor& color = Tinta)
    {
        pagina().push_back({Documento::Elemento::Tipo::Linea, {}, QLineF(x1, y1, x2, y2), {}, {}, {}, 0, pt(grosorPt), color});
    }
    void relleno(const QRectF& r, const QColor& color)
    {
        pagina().push_back({Documento::Elemento::Tipo::Relleno, {}, {}, r, {}, {}, 0, 0, color});
    }

    // The heading every page carries.
    void nuevaPagina()
    {
        doc_.paginas_.emplace_back();
        const suite::Regional& reg = suite::RegionalActual();
        double base = asc(Empresa);
        // The company name is cut at 68% of the width, leaving room for the date at the right.
        texto(0, base, Sustituir(d_.empresa, ctx_.formulas), Empresa, Tinta, Alinear::Izquierda, ancho_ * 0.68);
        // The year in full on a document that is signed and filed.
        QString fecha = reg.fechaCorta;
        // A short format without yyyy has yy widened: "dd/MM/yy" becomes "dd/MM/yyyy".
        if (!fecha.contains(QLatin1String("yyyy")))
            fecha.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        const QStringList derecha{QStringLiteral("Fecha: ") + ctx_.emision.date().toString(fecha),
                                  QStringLiteral("Hora: ") + ctx_.emision.time().toString(QStringLiteral("HH:mm"))};
        texto(ancho_, base, derecha[0], Cuerpo, Gris, Alinear::Derecha);
        base += alto(Empresa) - asc(Empresa) + mm(1);
        for (int i = 0; i < d_.lineas.size(); ++i) {
            base += asc(Cuerpo);
            texto(0, base, Sustituir(d_.lineas[i], ctx_.formulas), Cuerpo, Tinta, Alinear::Izquierda, ancho_ * 0.68);
            if (i == 0)
                texto(ancho_, base, derecha[1], Cuerpo, Gris, Alinear::Derecha);
            base += alto(Cuerpo) - asc(Cuerpo) + mm(0.6);
        }
        const QString titulo = Sustituir(d_.titulo, ctx_.formulas).trimmed();
        base += mm(5) + asc(Titulo);
        texto(ancho_ / 2, base, titulo, Titulo, Tinta, Alinear::Centro, ancho_);
        double y = base + alto(Titulo) - asc(Titulo) + mm(2.5);
        linea(0, y, ancho_, y, 1.2);
        linea(0, y + pt(2.2), ancho_, y + pt(2.2), 0.4);
        y_ = y + mm(6);
        // arriba_ marks the top of the content, so espacio never breaks an empty page.
        arriba_ = y_;
    }

    // Footers, once the number of pages is known.
    void pies()
    {
        const int n = int(doc_.paginas_.size());
        const double y = area_.height() - mm(7);
        for (int i = 0; i < n; ++i) {
            auto& p = doc_.paginas_[size_t(i)];
            // Appended to each page directly, because pagina() only reaches the last page.
            p.push_back({Documento::Elemento::Tipo::Linea, {}, QLineF(0, y, ancho_, y), {}, {}, {}, 0, pt(0.4), Gris});
            const double base = y + mm(1.5) + asc(Chica);
            if (!ctx_.pie.isEmpty())
                p.push_back(elementoTexto(0, base, ctx_.pie, Chica, Gris, Alinear::Izquierda));
            p.push_back(elementoTexto(ancho_, base, QStringLiteral("Página %1 de %2").arg(i + 1).arg(n), Chica, Gris, Alinear::Derecha));
        }
    }

    // A new page when h does not fit below; true when one was started.
    bool espacio(double h)
    {
        // No new page when the block fits, or when nothing has been written below the heading yet.
        // Without the second check, a block taller than a page would start one blank page after
        // another.
        if (y_ + h <= abajo() || y_ <= arriba_)
            return false;
        nuevaPagina();
        return true;
    }

    void banda(size_t g, bool continuacion)
    {
        const double h = alto(Banda) + mm(3);
        relleno(QRectF(0, y_, ancho_, h), FondoBanda);
        linea(0, y_, 0, y_ + h, 2.5, QColor(70, 90, 110));
        // The band text is filled in from the group's first row.
        QString t = Sustituir(d_.rotulo, ctx_.formulas, &datos_.principal, datos_.grupos[g].inicio);
        if (continuacion)
            t += QStringLiteral(" (continuación)");
        texto(mm(3), y_ + (h - alto(Banda)) / 2 + asc(Banda), t, Banda, Tinta, Alinear::Izquierda, ancho_ - mm(5));
        y_ += h + mm(2.5);
    }

    struct Celdas {
        std::vector<double> x;      // left edges, and the right edge last
        std::vector<Formato> formatos;
    };
    Celdas celdas(const QList<Columna>& columnas) const
    {
        Celdas c;
        const double suma = std::accumulate(columnas.begin(), columnas.end(), 0.0, [](double s, const Columna& x) { return s + x.ancho; });
        double x = 0;
        for (const Columna& col : columnas) {
            c.x.push_back(x);
            c.formatos.push_back(col.formato);
            // Widths are shares of the total: widths 2, 1 and 1 over 800 px give edges 0, 400, 600
            // and 800.
            x += ancho_ * col.ancho / suma;
        }
        c.x.push_back(ancho_);
        return c;
    }
    static bool numerico(Formato f) { return f == Formato::Moneda || f == Formato::Porcentaje; }
    // Numeric columns are right-aligned with a wider 7 mm inset.
    double margen(Formato f) const { return numerico(f) ? mm(7) : mm(1.8); }

    // One cell's text inside its column.
    void celda(const Celdas& c, size_t i, double base, const QString& t, int fuente, const QColor& color = Tinta)
    {
        const double pad = margen(c.formatos[i]);
        // The room left for text is the cell minus the inset and another 1.8 mm.
        const double ancho = c.x[i + 1] - c.x[i] - pad - mm(1.8);
        if (numerico(c.formatos[i]))
            texto(c.x[i + 1] - pad, base, t, fuente, color, Alinear::Derecha, ancho);
        else
            texto(c.x[i] + pad, base, t, fuente, color, Alinear::Izquierda, ancho);
    }

    void cabecera(const QList<Columna>& columnas, const Celdas& c)
    {
        const double h = alto(Cabecera) + mm(2.4);
        relleno(QRectF(0, y_, ancho_, h), FondoCabecera);
        linea(0, y_, ancho_, y_, 0.6);
        linea(0, y_ + h, ancho_, y_ + h, 0.6);
        const double base = y_ + (h - alto(Cabecera)) / 2 + asc(Cabecera);
        for (int i = 0; i < columnas.size(); ++i)
            celda(c, size_t(i), base, columnas[i].titulo, Cabecera);
        y_ += h;
    }

    // The rows of a table with its column titles; on a page break the group's band and the
    // titles come again. `antes` is painted before the titles on every page.
    void tabla(size_t g, const QList<Columna>& columnas, const Filas& filas, Rango rango,
               const std::function<void(bool continuacion)>& antes, bool compacta = false)
    {
        const Celdas c = celdas(columnas);
        std::vector<int> cols;
        for (const Columna& col : columnas)
            cols.push_back(filas.columna(col.campo));
        const double h = compacta ? filaDetalle() : fila();
        auto titulos = [&] {
            cabecera(columnas, c);
            if (compacta)
                y_ += mm(0.6);
        };
        antes(false);
        titulos();
        for (size_t f = rango.inicio; f < rango.fin; ++f) {
            // On a break, the band is marked as a continuation, antes runs with true, and the
            // column titles repeat.
            if (espacio(h)) {
                banda(g, true);
                antes(true);
                titulos();
            }
            const double base = y_ + (h - alto(Cuerpo)) / 2 + asc(Cuerpo);
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i] >= 0)
                    celda(c, i, base, TextoValor(filas.valor(f, cols[i]), c.formatos[i]), Cuerpo);
            y_ += h;
            // No rule follows the last row. Compact tables rule after every fifth row only
            // (offsets 4, 9, …).
            if (f + 1 < rango.fin && (!compacta || (f - rango.inicio) % 5 == 4))
                linea(0, y_, ancho_, y_, 0.3, Separador);
        }
    }

    void totales(size_t g, const Celdas& c)
    {
        if (d_.totales.isEmpty())
            return;
        const Rango r = datos_.grupos[g];
        const double h = fila() + mm(1);
        // All totals have to fit together; otherwise they move to a new page under the band and
        // the column titles.
        if (espacio(h * d_.totales.size() + mm(2))) {
            banda(g, true);
            cabecera(d_.columnas, c);
        }
        linea(0, y_, ancho_, y_, 0.9);
        for (const Total& t : d_.totales) {
            const int col = datos_.principal.columna(t.campo);
            size_t i = 0;
            // Finds the table column that holds the total's field, to place the sum under it.
            while (!(d_.columnas[int(i)].campo == t.campo))
                ++i;
            suite::Moneda suma;
            // Sums the field over the group's rows of the main data.
            for (size_t f = r.inicio; f < r.fin; ++f)
                suma += suite::ValorNumerico(suite::TextoVariant(datos_.principal.valor(f, col)));
            const double base = y_ + (h - alto(Negrita)) / 2 + asc(Negrita);
            texto(c.x[0] + margen(c.formatos[0]), base, t.rotulo, Negrita, Tinta);
            const QString valor = c.formatos[i] == Formato::Porcentaje ? FmtPorcentaje(suma)
                                                                      : FmtMoneda(suma.texto(suite::RegionalActual().decimal), -1);
            celda(c, i, base, valor, Negrita);
            if (!t.sufijo.isEmpty())
                texto(c.x[i + 1] - margen(c.formatos[i]) + mm(1), base, t.sufijo, Negrita, Tinta);
            // The accountant's double rule under the sum.
            const double x1 = c.x[i] + mm(2), x2 = c.x[i + 1];
            linea(x1, y_ + h, x2, y_ + h, 0.6);
            linea(x1, y_ + h + pt(2), x2, y_ + h + pt(2), 0.6);
            y_ += h + pt(2);
        }
    }

    void datosDelGrupo(size_t g)
    {
        if (d_.datos.isEmpty())
            return;
        double rotulo = 0;
        for (const Dato& x : d_.datos)
            rotulo = std::max(rotulo, avance(Negrita, x.rotulo + u':'));
        const double h = alto(Cuerpo) + mm(1.2);
        for (const Dato& x : d_.datos) {
            const int col = datos_.principal.columna(x.campo);
            const double base = y_ + asc(Cuerpo);
            texto(mm(3), base, x.rotulo + u':', Negrita, Gris);
            // The values come from the group's first row.
            texto(mm(3) + rotulo + mm(3), base, TextoValor(datos_.principal.valor(datos_.grupos[g].inicio, col), x.formato), Cuerpo,
                  Tinta, Alinear::Izquierda, ancho_ - rotulo - mm(8));
            y_ += h;
        }
        y_ += mm(2.5);
    }

    void grupo(size_t g)
    {
        const Rango r = datos_.grupos[g];
        // Estimates the band, the data lines, the column titles and up to three rows, so a band is
        // not left alone at the bottom of a page.
        const double minimo = alto(Banda) + mm(5.5) + d_.datos.size() * (alto(Cuerpo) + mm(1.2)) + mm(2.5) + alto(Cabecera)
            + mm(2.4) + fila() * double(std::min<size_t>(r.size(), 3));
        espacio(minimo);
        banda(g, false);
        datosDelGrupo(g);
        tabla(g, d_.columnas, datos_.principal, r, [](bool) {});
        totales(g, celdas(d_.columnas));

        for (size_t k = 0; k < datos_.detalles.size(); ++k) {
            const Detalle& det = d_.detalles[int(k)];
            // The rows of detail k that belong to group g.
            const Rango rd = datos_.rangos[k][g];
            y_ += mm(6);
            const double subtitulo = alto(Negrita) + mm(2);
            // The detail needs its subtitle, titles and two rows; otherwise a new page starts with
            // the band.
            if (espacio(subtitulo + alto(Cabecera) + mm(2.4) + fila() * 2))
                banda(g, true);
            auto titulo = [&](bool continuacion) {
                QString t = det.titulo;
                if (rd.size() > 0)
                    t += QStringLiteral(" (%1)").arg(cantidad(rd.size()));
                if (continuacion)
                    t += QStringLiteral(", continuación");
                texto(0, y_ + asc(Negrita), t, Negrita, Tinta);
                y_ += subtitulo;
            };
            if (rd.size() == 0) {
                titulo(false);
                // An empty detail shows its vacio text instead of a table.
                texto(mm(1.8), y_ + asc(Cursiva), det.vacio, Cursiva, Gris);
                y_ += alto(Cursiva);
                continue;
            }
            tabla(g, det.columnas, datos_.detalles[k], rd, titulo, true);
            linea(0, y_, ancho_, y_, 0.6);
        }
        y_ += mm(10);
    }

    void firmas()
    {
        if (d_.firmas.isEmpty())
            return;
        const double h = mm(32);
        // The block needs 32 mm; otherwise it moves to a new page.
        if (y_ + h > abajo())
            nuevaPagina();
        // The lines sit at least 18 mm below the content and are pushed down to 12 mm above the
        // bottom.
        const double y = std::max(y_ + mm(18), abajo() - mm(12));
        const double paso = ancho_ / d_.firmas.size();
        // Each signature gets an equal slot, with a line of at most 50 mm. Example: three
        // signatures over 180 mm give 60 mm slots and 50 mm lines.
        const double largo = std::min(mm(50), paso - mm(10));
        for (int i = 0; i < d_.firmas.size(); ++i) {
            const double centro = paso * (i + 0.5);
            linea(centro - largo / 2, y, centro + largo / 2, y, 0.6);
            texto(centro, y + mm(1.5) + asc(Cuerpo), d_.firmas[i], Cuerpo, Gris, Alinear::Centro);
        }
        y_ = y + mm(8);
    }

    const Definicion& d_;
    const DatosReporte& datos_;
    const Contexto& ctx_;
    const QPaintDevice& dev_;
    QRectF area_;
    double dpi_;
    double ancho_ = 0;
    double y_ = 0;
    double arriba_ = 0;
    std::vector<QFontMetricsF> metricas_;
    std::vector<QRawFont> crudas_;
    Documento doc_;
};

Documento Documento::Maquetar(const Definicion& d, const DatosReporte& datos, const Contexto& ctx, const QPaintDevice& dispositivo,
                              const QRectF& area)
{
    return Maquetador(d, datos, ctx, dispositivo, area).hacer();
}

void Documento::pintar(QPainter& p, int pagina) const
{
    // Start values that never match, so the first text sets both the pen and the font.
    int fuente = -1;
    QColor color;
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const Elemento& e : paginas_[size_t(pagina)]) {
        switch (e.tipo) {
        case Elemento::Tipo::Texto:
            if (e.color != color) {
                color = e.color;
                p.setPen(color);
            }
            if (!e.glifos.isEmpty()) {
                // A glyph run carries its own raw font, so the current font is left untouched.
                p.drawGlyphRun(e.punto, e.glifos);
                break;
            }
            if (e.fuente != fuente) {
                fuente = e.fuente;
                p.setFont(fuentes_[size_t(fuente)]);
            }
            p.drawText(e.punto, e.texto);
            break;
        case Elemento::Tipo::Linea: {
            QPen lapiz(e.color, e.grosor, Qt::SolidLine, Qt::FlatCap);
            p.setPen(lapiz);
            // The line changed the pen, so the color is reset and the next text sets its pen
            // again.
            color = QColor();
            p.drawLine(e.linea);
            break;
        }
        case Elemento::Tipo::Relleno:
            p.fillRect(e.rect, e.color);
            break;
        }
    }
}

void Documento::pintarTodo(QPainter& p, QPagedPaintDevice& dispositivo) const
{
    for (int i = 0; i < paginas(); ++i) {
        // A new page only between pages: the device already starts on the first.
        if (i > 0)
            dispositivo.newPage();
        pintar(p, i);
    }
}

QStringList Documento::textos(int pagina) const
{
    QStringList r;
    for (const Elemento& e : paginas_[size_t(pagina)])
        if (e.tipo == Elemento::Tipo::Texto)
            r << e.texto;
    return r;
}

} // namespace reporte
