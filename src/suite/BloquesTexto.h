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
    // Into one byte a character only texts whose characters are all below U+0100.
    const Caracter* agregar(std::initializer_list<QStringView> textos)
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
        for (QStringView t : textos) {
            if constexpr (sizeof(Caracter) == sizeof(char16_t))
                libre_ = std::copy_n(t.utf16(), t.size(), libre_);
            else
                libre_ = estrechar(t.utf16(), t.size(), libre_);
        }
        quedan_ -= largo;
        return inicio;
    }

private:
    // Characters below U+0100 to one byte each, sixteen at a time where the processor can.
    static char* estrechar(const char16_t* desde, qsizetype n, char* hacia)
    {
        qsizetype k = 0;
#if defined(__SSE2__)
        for (; k + 16 <= n; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(desde + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(desde + k + 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(hacia + k), _mm_packus_epi16(a, b));
        }
#endif
        for (; k < n; ++k)
            hacia[k] = char(desde[k]);
        return hacia + n;
    }

    static constexpr qsizetype LargoBloque = 65536 / qsizetype(sizeof(Caracter)); // characters
    std::vector<std::unique_ptr<Caracter[]>> bloques_;
    Caracter* libre_ = nullptr; // the last block's first unused character
    qsizetype quedan_ = 0;      // and how many are left after it
};

using BloquesTexto = BloquesDe<char16_t>;
using BloquesLatin1 = BloquesDe<char>;

} // namespace suite
