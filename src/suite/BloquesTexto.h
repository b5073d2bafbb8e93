#pragma once
// Text copied into large blocks that never move: views into it stay valid while more is
// added, and many short texts cost no allocation each. Freed all at once. The blocks hold
// UTF-16 (BloquesTexto) or, for texts whose every character is below U+0100, one byte a
// character (BloquesLatin1).

#include <QStringView>
#include <algorithm>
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

private:
    // Room for the texts in the last block (a new one when they do not fit), taken.
    Caracter* lugarPara(std::initializer_list<QStringView> textos)
    {
        qsizetype largo = 0;
        for (QStringView t : textos)
            largo += t.size();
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
