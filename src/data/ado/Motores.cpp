#include "data/ado/Motor.h"

#include "data/ado/odbc/Sesion.h"
#include "data/ado/postgresql/Sesion.h"
#include "data/ado/sqlite/Sesion.h"

#include "suite/Moneda.h"

#include <QDateTime>
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ado {

QString TextoParametro(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<suite::Moneda>())
        return v.value<suite::Moneda>().formatear(suite::Moneda::Decimales, u'.');
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default: return v.toString();
    }
}

namespace {

// Whether every byte is below 0x80. Short texts are read in two overlapping words.
bool esAscii(const char* texto, qsizetype largo)
{
    if (largo >= 8) {
        std::uint64_t alto = 0, palabra;
        qsizetype k = 0;
        for (; k + 8 <= largo; k += 8) {
            std::memcpy(&palabra, texto + k, 8);
            alto |= palabra;
        }
        std::memcpy(&palabra, texto + largo - 8, 8);
        return ((alto | palabra) & 0x8080808080808080ULL) == 0;
    }
    unsigned char alto = 0;
    for (qsizetype k = 0; k < largo; ++k)
        alto |= static_cast<unsigned char>(texto[k]);
    return (alto & 0x80) == 0;
}

// The C library's copies use the wide vector registers where the processor has them and may
// leave their upper halves in use; plain SSE code after them then pays a change of state on
// every value (on a processor with AVX-512 that doubled the time of loading a table's
// accounts). VZEROUPPER clears them; it exists from AVX on.
void limpiarRegistrosAnchos()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        []() __attribute__((target("avx"))) { __builtin_ia32_vzeroupper(); }();
#endif
}

// Widens ASCII bytes to UTF-16 code units, eight at a time where the processor can; the last
// eight overlap the ones before them.
void ensancharAscii(const char* texto, qsizetype largo, char16_t* destino)
{
#if defined(__SSE2__)
    if (largo >= 8) {
        limpiarRegistrosAnchos();
        const __m128i cero = _mm_setzero_si128();
        auto ocho = [&](qsizetype k) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texto + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + k), _mm_unpacklo_epi8(bytes, cero));
        };
        for (qsizetype k = 0; k + 8 <= largo; k += 8)
            ocho(k);
        ocho(largo - 8);
        return;
    }
#endif
    for (qsizetype k = 0; k < largo; ++k)
        destino[k] = char16_t(static_cast<unsigned char>(texto[k]));
}

} // namespace

bool LeerTextoAscii(const char* texto, qsizetype largo, QVariant& destino)
{
    if (destino.typeId() != QMetaType::QString || !destino.isDetached())
        return false;
    // A QString is held inside the variant itself: written in place once neither is shared.
    auto* s = static_cast<QString*>(const_cast<void*>(destino.constData()));
    if (!s->isDetached() || !esAscii(texto, largo))
        return false;
    if (s->size() != largo)
        s->resize(largo);
    ensancharAscii(texto, largo, reinterpret_cast<char16_t*>(s->data()));
    return true;
}

std::unique_ptr<Motor> CrearMotor(const QString& nombre)
{
    const QString n = nombre.trimmed().toLower();
    if (n == QLatin1String("sqlite"))
        return std::make_unique<sqlite::MotorSqlite>();
    if (n == QLatin1String("postgresql"))
        return std::make_unique<postgresql::MotorPostgres>();
    if (n == QLatin1String("odbc") || n == QLatin1String("sqlserver"))
        return std::make_unique<odbc::MotorOdbc>();
    return nullptr;
}

} // namespace ado
