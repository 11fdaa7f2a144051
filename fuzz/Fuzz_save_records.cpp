// The save-record parsers: the first byte picks a record, the rest is its saved text. Every text
// gives a record or nothing; lists stay bounded; positions and clocks stay finite and in range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SaveRecords.h"

namespace {

engine::Engine& TheEngine() {
    // The engine is made once, after the log is silenced, and kept for later inputs.
    static std::unique_ptr<engine::Engine> engine = [] {
        fuzz::QuietLog();
        return std::make_unique<engine::Engine>();
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TheEngine();
    // An empty input has no byte to pick a record with; a single byte is enough and tests the
    // empty text.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    constexpr std::size_t kMaxList = 10'000;
    // Seven choices: bytes 0 to 5 have their own case and 6 goes to the default, so byte 13 (13 %
    // 7 = 6) tests the date parser.
    switch (data[0] % 7) {
        case 0:
            // A text that is refused gives an empty result and counts as a pass; only a record
            // that was accepted is checked.
            if (auto save = game::ParseFurnitureSave(text, "fuzz"))
                FUZZ_CHECK(save->FurnitureIDs.size() <= kMaxList);
            break;
        case 1:
            if (auto save = game::ParseShelfSave(text, "fuzz"))
                FUZZ_CHECK(save->ProductIDs.size() <= kMaxList);
            break;
        case 2:
            if (auto save = game::ParseServiceSpotSave(text, "fuzz"))
                FUZZ_CHECK(save->CustomerOrderIDs.size() <= kMaxList);
            break;
        case 3:
            // An accepted order list is also written back to text, so the writer meets whatever
            // the parser lets through. The written text is not compared with the input.
            if (auto save = game::ParseOrdersSave(text, "fuzz")) {
                FUZZ_CHECK(save->Orders.size() <= kMaxList);
                (void)game::ToSaveText(*save);
            }
            break;
        case 4:
            if (auto clock = game::ParseClockClass(text, "fuzz"))
                FUZZ_CHECK(clock->Hour >= 0 && clock->Hour <= 23 && clock->Minute >= 0 &&
                           clock->Minute <= 59);
            break;
        case 5:
            if (auto v = game::ParseVector(text, "fuzz"))
                FUZZ_CHECK(std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
            break;
        default:
            // A date that parses must also survive being formatted.
            if (auto t = game::SaveDateTime::Parse(text)) (void)game::SaveDateTime::ToText(*t);
            break;
    }
    return 0;
}
