#pragma once
// Text copied into large blocks that never move: views into it stay valid while more is
// added, and many short texts cost no allocation each. Freed all at once. The blocks hold
// UTF-16 (BloquesTexto) or, for texts whose every character is below U+0100, one byte a
// character (BloquesLatin1), taken from UTF-16 or from UTF-8.

#include <QByteArrayView>
#include <QStringView>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace suite {

template <typename Caracter>
class BloquesDe {
public:
    BloquesDe() = default;
    BloquesDe(BloquesDe&& otro) noexcept { *this = std::move(otro); }
    BloquesDe& operator=(BloquesDe&& otro) noexcept
    {
        bloques_ = std::exchange(otro.bloques_, {});
        libre_ = std::exchange(otro.libre_, nullptr);
        quedan_ = std::exchange(otro.quedan_, 0);
        return *this;
    }
    BloquesDe(const BloquesDe&) = delete;
    BloquesDe& operator=(const BloquesDe&) = delete;

    // Copies the texts one after another, in one block; returns where the first one begins.
    const Caracter* agregar(std::initializer_list<QStringView> textos)
        requires(sizeof(Caracter) == sizeof(char16_t))
    {
        Caracter* inicio = lugarPara(textos);
        Caracter* p = inicio;
        for (QStringView t : textos)
            p = std::copy_n(t.utf16(), t.size(), p);
        return inicio;
    }

    // The same one byte a character, when every character is below U+0100; otherwise adds
    // nothing and returns null.
    const Caracter* agregarSiCabe(std::initializer_list<QStringView> textos)
        requires(sizeof(Caracter) == 1)
    {
        Caracter* inicio = lugarPara(textos);
        Caracter* p = inicio;
        for (QStringView t : textos) {
            if (!estrechar(t.utf16(), t.size(), p)) {
                quedan_ += libre_ - inicio;
                libre_ = inicio;
                return nullptr;
            }
            p += t.size();
        }
        return inicio;
    }

    // UTF-8 texts the same one byte a character, when every character is below U+0100; the
    // characters each takes are written to `largos`. Otherwise (a character above, or bytes
    // that are not UTF-8) adds nothing and returns null.
    const Caracter* agregarUtf8(std::initializer_list<QByteArrayView> textos, qsizetype* largos)
        requires(sizeof(Caracter) == 1)
    {
        qsizetype bytes = 0;
        for (QByteArrayView t : textos)
            bytes += t.size();
        // A character is at least one byte; the decoding writes whole words, up to seven
        // bytes past the last character.
        Caracter* inicio = lugarPara(bytes + 7);
        Caracter* p = inicio;
        bool caben = true;
        for (QByteArrayView t : textos) {
            Caracter* fin = decodificar(t.data(), t.size(), p);
            if (!fin) {
                caben = false;
                p = inicio;
                break;
            }
            *largos++ = fin - p;
            p = fin;
        }
        // What was not used goes back to the block.
        quedan_ += libre_ - p;
        libre_ = p;
        return caben ? inicio : nullptr;
    }

private:
    Caracter* lugarPara(std::initializer_list<QStringView> textos)
    {
        qsizetype largo = 0;
        for (QStringView t : textos)
            largo += t.size();
        return lugarPara(largo);
    }

    // UTF-8 to one byte a character: ASCII copied eight bytes at a time, and the two-byte
    // sequences of U+0080 to U+00FF. Returns the end of what was written; null when a
    // character does not fit or the bytes are not UTF-8. `hacia` has room for n + 7 bytes.
    static char* decodificar(const char* desde, qsizetype n, char* hacia)
    {
        const char* const fin = desde + n;
        for (;;) {
            const qsizetype quedan = fin - desde;
            if (quedan == 0)
                return hacia;
            if (std::endian::native == std::endian::little && n >= 8) {
                // A word of the text, or the one that ends it moved down to its last bytes
                // (the bytes moved in are zero, that is ASCII).
                std::uint64_t ocho;
                std::memcpy(&ocho, quedan >= 8 ? desde : fin - 8, 8);
                if (quedan < 8)
                    ocho >>= 8 * (8 - quedan);
                std::memcpy(hacia, &ocho, 8); // the ASCII before the first other byte stays
                const std::uint64_t altos = ocho & 0x8080808080808080ULL;
                const qsizetype ascii = altos ? qsizetype(std::countr_zero(altos) / 8) : std::min<qsizetype>(quedan, 8);
                desde += ascii;
                hacia += ascii;
                if (!altos)
                    continue;
            } else if (static_cast<unsigned char>(*desde) < 0x80) {
                *hacia++ = *desde++;
                continue;
            }
            // A byte of 0x80 or above: only C2 or C3 and a continuation byte fit in one byte.
            const auto b = static_cast<unsigned char>(desde[0]);
            if ((b != 0xC2 && b != 0xC3) || fin - desde < 2)
                return nullptr;
            const auto c = static_cast<unsigned char>(desde[1]);
            if ((c & 0xC0) != 0x80)
                return nullptr;
            *hacia++ = char(((b & 0x03) << 6) | (c & 0x3F));
            desde += 2;
        }
    }

    // Room for the texts in the last block (a new one when they do not fit), taken.
    Caracter* lugarPara(qsizetype largo)
    {
        if (quedan_ < largo) {
            quedan_ = std::max(LargoBloque, largo);
            bloques_.push_back(std::make_unique_for_overwrite<Caracter[]>(size_t(quedan_)));
            libre_ = bloques_.back().get();
        }
        Caracter* inicio = libre_;
        libre_ += largo;
        quedan_ -= largo;
        return inicio;
    }

    // Characters to one byte each, eight at a time where the processor can; false when one
    // of them is U+0100 or above (what was written is then of no use).
    static bool estrechar(const char16_t* desde, qsizetype n, char* hacia)
    {
        qsizetype k = 0;
        unsigned altos = 0;
#if defined(__SSE2__)
        __m128i todos = _mm_setzero_si128();
        for (; k + 8 <= n; k += 8) {
            const __m128i ocho = _mm_loadu_si128(reinterpret_cast<const __m128i*>(desde + k));
            todos = _mm_or_si128(todos, ocho);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(hacia + k), _mm_packus_epi16(ocho, ocho));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi16(todos, 8), _mm_setzero_si128())) != 0xFFFF)
            return false;
#endif
        for (; k < n; ++k) {
            altos |= desde[k];
            hacia[k] = char(desde[k]);
        }
        return altos < 0x100;
    }

    static constexpr qsizetype LargoBloque = 65536 / qsizetype(sizeof(Caracter)); // characters
    std::vector<std::unique_ptr<Caracter[]>> bloques_;
    Caracter* libre_ = nullptr; // the last block's first unused character
    qsizetype quedan_ = 0;      // and how many are left after it
};

using BloquesTexto = BloquesDe<char16_t>;
using BloquesLatin1 = BloquesDe<char>;

} // namespace suite
