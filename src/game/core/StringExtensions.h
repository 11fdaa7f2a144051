#pragma once
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace game {

struct StringExtensions {
    // The yellow of the log console: FFEB04.
    static constexpr engine::Color kLogYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f};

    // "<color=#RRGGBB>log</color>": each channel times 255, cut to a byte.
    static std::string LogColor(std::string_view log, const engine::Color& color);
    // "1st", "2nd", "3rd", "4th", "11th", "112th", "121st"...
    static std::string GetOrdinalSuffix(int num);
    // Accents off: canonical decomposition, then every non-spacing mark dropped (not recomposed);
    // the dotless "ı" becomes "i". Text that is not UTF-8 is kept byte for byte where it is broken.
    static std::string RemoveDiacritics(std::string_view text);
};

}  // namespace game
