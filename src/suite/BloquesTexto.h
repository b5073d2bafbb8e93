#pragma once
// Text copied into large blocks that never move: views into it stay valid while more is
// added, and many short texts cost no allocation each. Freed all at once.

#include <QStringView>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace suite {

class BloquesTexto {
public:
    BloquesTexto() = default;
    BloquesTexto(BloquesTexto&& otro) noexcept { *this = std::move(otro); }
    BloquesTexto& operator=(BloquesTexto&& otro) noexcept
    {
        bloques_ = std::exchange(otro.bloques_, {});
        libre_ = std::exchange(otro.libre_, nullptr);
        quedan_ = std::exchange(otro.quedan_, 0);
        return *this;
    }
    BloquesTexto(const BloquesTexto&) = delete;
    BloquesTexto& operator=(const BloquesTexto&) = delete;

    // Copies the texts one after another, in one block; returns where the first one begins.
    const char16_t* agregar(std::initializer_list<QStringView> textos)
    {
        qsizetype largo = 0;
        for (QStringView t : textos)
            largo += t.size();
        if (quedan_ < largo) {
            quedan_ = std::max(LargoBloque, largo);
            bloques_.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(quedan_)));
            libre_ = bloques_.back().get();
        }
        char16_t* inicio = libre_;
        for (QStringView t : textos)
            libre_ = std::copy_n(t.utf16(), t.size(), libre_);
        quedan_ -= largo;
        return inicio;
    }

private:
    static constexpr qsizetype LargoBloque = 32768; // characters
    std::vector<std::unique_ptr<char16_t[]>> bloques_;
    char16_t* libre_ = nullptr; // the last block's first unused character
    qsizetype quedan_ = 0;      // and how many are left after it
};

} // namespace suite
