/*
 * Turns the argument list into an Options value in one pass from left to right, where an option
 * that needs a value also consumes the next argument. The list must not hold the program name,
 * which would be refused as an unknown option. The first bad argument ends the pass with its
 * message. A repeated option overwrites the earlier value.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "engine/core/WallClock.h"

namespace app {
namespace {

// Succeeds when the whole text is one decimal number that fits T. from_chars stops at the first
// stray character, so "12x" leaves p short of the end. Empty text, a leading space or plus sign
// and overflow fail too, as does a minus sign when T is unsigned.
template <class T>
bool ParseInteger(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", so isfinite turns them away; a NaN would otherwise pass
// the caller's s < 0 test.
bool ParseDouble(const std::string& text, double& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

// Written by hand: a new option needs a line here as well as a branch in ParseOptions.
std::string Usage() {
    return "Usage: fryday [options]\n"
           "  --headless           no window and no audio device; fixed frame time, as fast as possible\n"
           "  --touch              touch control scheme (the mouse acts as one finger)\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --data-dir DIR       keep the preference store in DIR\n"
           "  --assets-dir DIR     read the game's assets from DIR\n"
           "  --seed N             seed of the game's random source\n"
           "  --clock ISO-8601     start the wall clock at this UTC time (YYYY-MM-DDTHH:MM:SSZ)\n"
           "  --script FILE        run an automation script\n"
           "  --dump-state FILE    write the game state as JSON when the run ends\n"
           "  --screenshot FILE    write a PNG of the window when the run ends\n"
           "  --bench NAME         run a built-in benchmark and print one JSON line\n"
           "  --agents N           number of characters for --bench crowd\n"
           "  --installer ID       the installer package the game reports (empty: a side install)\n"
           "  --help               show this help\n"
           "  --version            show the version\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // Returns a copy of result, so the options read before the bad argument are still in it.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value so that the loop does not read it again as an option. The next
        // argument is taken whatever it looks like: "--frames --headless" yields "--headless",
        // which then fails as a number.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return fail("--frames needs a number");
            if (!ParseInteger(v, n) || n < 0) return fail("--frames: not a non-negative whole number: " + v);
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return fail("--seconds needs a number");
            if (!ParseDouble(v, s) || s < 0) return fail("--seconds: not a non-negative number: " + v);
            o.seconds = s;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v)) return fail("--seed needs a number");
            if (!ParseInteger(v, s)) return fail("--seed: not a non-negative whole number: " + v);
            o.seed = s;
            // The default seed is also 1, so this flag tells an explicit "--seed 1" from no seed
            // at all.
            o.seedGiven = true;
        } else if (a == "--agents") {
            int n = 0;
            if (!value(v)) return fail("--agents needs a number");
            if (!ParseInteger(v, n) || n < 0 || n > 10000)
                return fail("--agents: not a number from 0 to 10000: " + v);
            o.agents = n;
        } else if (a == "--data-dir" || a == "--assets-dir" || a == "--script" || a == "--dump-state" ||
                   a == "--screenshot") {
            if (!value(v) || v.empty()) return fail(a + " needs a path");
            if (a == "--data-dir") o.dataDir = v;
            if (a == "--assets-dir") o.assetsDir = v;
            if (a == "--script") o.script = v;
            if (a == "--dump-state") o.dumpState = v;
            if (a == "--screenshot") o.screenshot = v;
        } else if (a == "--bench") {
            if (!value(v) || v.empty()) return fail("--bench needs a name");
            o.bench = v;
        } else if (a == "--installer") {
            // An empty id is accepted, unlike an empty path or bench name, because it stands for a
            // side install.
            if (!value(v)) return fail("--installer needs a package id");
            o.installer = v;
        } else if (a == "--clock") {
            if (!value(v)) return fail("--clock needs a time");
            std::string why;
            // The text is kept and GameApp::Boot parses it again, using the result without a test,
            // so a bad time has to be refused here.
            if (!engine::WallClock::ParseUtc(v, &why)) return fail("--clock: " + why + ": " + v);
            o.clock = v;
        } else {
            return fail("unknown option: " + a);
        }
    }
    return result;
}

}  // namespace app
