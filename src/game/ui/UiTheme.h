#pragma once
#include "engine/math/Math.h"

namespace game {

// The game's look, defined once: every screen takes its colours, type sizes, corner radii and spacing
// from here. Sizes are in units of the 1920x1080 reference canvas, which scales with the window.
struct UiTheme {
    // A warm diner palette: ketchup and mustard on cream, dark ink for text.
    struct Palette {
        static constexpr engine::Color Brand = engine::Color::Hex(0xF0643C);      // buttons, titles
        static constexpr engine::Color BrandDark = engine::Color::Hex(0xC8462A);  // button shadows, borders
        static constexpr engine::Color Accent = engine::Color::Hex(0xFFC23D);  // mustard: stars, highlights
        static constexpr engine::Color AccentDark = engine::Color::Hex(0xE29B12);
        static constexpr engine::Color Money = engine::Color::Hex(0x39B36B);
        static constexpr engine::Color Energy = engine::Color::Hex(0x3C9BEA);
        static constexpr engine::Color Level = engine::Color::Hex(0x8C6CF0);
        static constexpr engine::Color LevelTrack = engine::Color(1, 1, 1, 0.16f);  // bars on header pills
        static constexpr engine::Color BarTrack = engine::Color(0, 0, 0, 0.22f);    // bars on colour
        static constexpr engine::Color Ink = engine::Color::Hex(0x2B2733);          // text on light surfaces
        static constexpr engine::Color InkSoft = engine::Color::Hex(0x6E6878);
        static constexpr engine::Color OnDark = engine::Color::Hex(0xFFFFFF);  // text on dark or brand
        static constexpr engine::Color Paper = engine::Color::Hex(0xFFF7EC);   // panels
        static constexpr engine::Color Card = engine::Color::Hex(0xFFFFFF);    // rows on panels
        static constexpr engine::Color Line = engine::Color::Hex(0xEDE2D2);    // separators, tracks
        static constexpr engine::Color Pill =
            engine::Color::Hex(0x231E2B, 0.80f);  // header pills over the 3D view
        static constexpr engine::Color Shadow = engine::Color::Hex(0x000000, 0.28f);
        static constexpr engine::Color Dim = engine::Color::Hex(0x15121C, 0.62f);  // behind modal panels
        static constexpr engine::Color Success = engine::Color::Hex(0x39B36B);
        static constexpr engine::Color Danger = engine::Color::Hex(0xE5484D);
        static constexpr engine::Color Neutral = engine::Color::Hex(0x8D8797);  // secondary buttons
        static constexpr engine::Color ToggleOff = engine::Color::Hex(0xCBC3B8);
        static constexpr engine::Color Disabled = engine::Color::Hex(0x9A949F);
    };

    // Type sizes, smallest to largest.
    struct Type {
        static constexpr float Caption = 24;
        static constexpr float Body = 30;
        static constexpr float Label = 34;
        static constexpr float Heading = 44;
        static constexpr float Title = 60;
        static constexpr float Display = 96;
    };

    struct Radius {
        static constexpr float Small = 12;
        static constexpr float Medium = 22;
        static constexpr float Large = 36;
    };

    struct Space {
        static constexpr float XS = 8;
        static constexpr float S = 16;
        static constexpr float M = 24;
        static constexpr float L = 40;
        static constexpr float XL = 64;
    };

    // Heights of touchable things: big enough for a thumb at 720p.
    static constexpr float ButtonHeight = 96;
    static constexpr float RowHeight = 92;
    static constexpr float HeaderHeight = 84;
    // The header's pills hang this far below the top edge, the day clock in the middle between them.
    static constexpr float HeaderTop = 20;
    static constexpr float DayClockWidth = 260;
};

}  // namespace game
