// Automation scripts: any text either parses into checked commands or names its first bad line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/automation/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParsedScript parsed = engine::ParseScript(text);
    // An error and commands exclude each other: a script with one bad line must not hand over the
    // commands before it. Lines count from 1.
    if (parsed.error) {
        FUZZ_CHECK(parsed.commands.empty());
        FUZZ_CHECK(parsed.error->line >= 1);
        FUZZ_CHECK(!parsed.error->message.empty());
        return 0;
    }
    for (const engine::ScriptCommand& c : parsed.commands) {
        FUZZ_CHECK(!c.verb.empty());
        FUZZ_CHECK(std::isfinite(c.number));
        // Every number in the list is held to the clock limit, whatever the verb, while c.number
        // has an upper limit only for "frames".
        for (double n : c.numbers)
            FUZZ_CHECK(std::isfinite(n) && std::abs(n) <= engine::kScriptMaxClockAdvance);
        if (c.verb == "frames") FUZZ_CHECK(c.number >= 0 && c.number <= engine::kScriptMaxFrames);
    }
    return 0;
}
