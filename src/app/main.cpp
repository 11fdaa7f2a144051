/*
 * Turns the command line into one of several outcomes: an option error, help or version text, a
 * bench, or the game. Run tests them in that order, so a parse error wins over everything else and
 * help wins over a bench. The exit code is 2 for bad options, 0 for help and version, 70 for an
 * escaped exception, and otherwise whatever the bench or game returns.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Bench.h"
#include "app/GameApp.h"
#include "app/Options.h"

namespace {

int Run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "fryday: %s\n\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("Fry Day %s\n", FRYDAY_VERSION);
        return 0;
    }
    if (parsed.options.bench) return app::RunBench(*parsed.options.bench, parsed.options);
    app::GameApp game(parsed.options);
    return game.Run();
}

}  // namespace

int main(int argc, char** argv) {
    // The frame loop keeps its own faults in; whatever still gets out ends the run with a message, never
    // with a bare abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to stand before the
        // general one.
        std::fputs("fryday: out of memory; the run stops\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fryday: unexpected error, the run stops: %s\n", e.what());
    } catch (...) {
        std::fputs("fryday: unexpected error of an unknown kind; the run stops\n", stderr);
    }
    return 70;
}
