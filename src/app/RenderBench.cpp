/*
 * Times the game drawing in a window with a crowd added, and prints timings, draw counts and
 * target checks as one JSON line. RunRenderBench boots a GameApp, steps it until the player
 * exists, spawns the walkers, warms up and then times 240 frames. MeasureInteraction follows in
 * the same game, crowd included, because it moves the player and changes the scene. Frames go
 * through Step and not Run, so the sleep of Run's frame rate cap is not in the figures.
 */
#include "app/RenderBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/GameApp.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Json.h"
#include "game/content/CharacterDressing.h"
#include "game/core/InteractableObject.h"
#include "game/player/Player.h"
#include "game/player/PlayerInterarctionManager.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values, not their average: 240 samples give index 120.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// For 240 samples and p = 0.95 the index is 228, which leaves 11 samples above it. The min keeps p
// = 1 from indexing one past the end.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// A crowd that walks in circles about the dining room, each with its own look and pace.
class BenchWalker : public engine::Component {
public:
    engine::Vec3 center{0};
    float radius = 2;
    float speed = 1;
    float phase = 0;
    void Update() override {
        // Distance walked over radius is the angle in radians, so speed is measured along the
        // circle: speed 0.8 on radius 0.6 turns about 1.33 radians a second. The max avoids
        // dividing by a zero radius.
        phase += speed * engine::Time::DeltaTime() / std::max(radius, 0.1f);
        GetTransform().SetPosition(center +
                                   engine::Vec3{std::cos(phase) * radius, 0, std::sin(phase) * radius});
        // At phase 0 the walker moves along +Z with a yaw of 0; the yaw then turns with the phase
        // to follow the circle.
        GetTransform().SetRotation(engine::math::Euler(0, -glm::degrees(phase), 0));
    }
};

void SpawnCrowd(engine::Engine& engine, int count) {
    // Around the middle of what is drawn, so the crowd stands in the restaurant whatever its layout.
    engine::Vec3 middle{0, 0, 0};
    if (engine::SceneObject* player = engine.FindObject("Player")) middle = player->GetTransform().Position();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& character = engine.CreateObject("Bench Character " + std::to_string(i));
        engine::CharacterRig::BuildDefaultBones(character);
        auto& animator = character.AddComponent<engine::Animator>();
        character.AddComponent<engine::CharacterRig>().animator = &animator;
        // The seed comes from the index alone, so the same count asks for the same looks in every
        // run.
        game::DressCharacter(character, game::LookFromSeed(static_cast<unsigned>(i + 1)));
        auto& walker = character.AddComponent<BenchWalker>();
        // Rows of five, with i / 5 an integer division: walker 7 is column 2 of row 1, so its
        // centre is 0 across and 5.4 forward of the middle.
        walker.center = middle + engine::Vec3{float(i % 5) * 1.2f - 2.4f, 0, 4.0f + float(i / 5) * 1.4f};
        walker.radius = 0.6f + 0.1f * float(i % 3);
        walker.speed = 0.8f + 0.05f * float(i % 4);
        walker.phase = float(i);
        // BenchWalker moves the transform directly, so the animator is told about the movement by
        // hand.
        animator.SetFloat("MovementInput", 0.8f);
    }
}

struct InteractionCost {
    double stepMs = 0;           // the aim's ray, targeting, panel and one outline switch
    double outlineRenderMs = 0;  // what drawing the target's outline adds to the renderer's own work
    double outlineDriverMs = 0;  // and to the driver's (a software rasteriser's here)
};

// Aimed at a stocked kitchen shelf in the full restaurant: the per-frame step of the aim timed on its
// own, and frames drawn with and without the outline.
InteractionCost MeasureInteraction(GameApp& game) {
    InteractionCost cost;
    engine::Engine& engine = game.Engine();
    // A line that does not parse is dropped without a word; the test of the target further down
    // catches a set-up that failed.
    auto run = [&](const std::string& line) {
        const auto parsed = engine::ParseScript(line);
        if (!parsed.error && !parsed.commands.empty()) game.Automation().RunNow(parsed.commands.front());
    };
    run("spawn ClassicBurger -9.2 0 6.6");
    run("teleport -10.0 0 6.6");
    for (int i = 0; i < 60; ++i) game.Step();
    run("aim Kitchen Shelf 2 Board 2");
    for (int i = 0; i < 5; ++i) game.Step();
    game::Player* player = engine.FindFirst<game::Player>();
    game::PlayerInterarctionManager* aim = player ? player->PlayerInterarctionManager.Get() : nullptr;
    game::InteractableObject* target = aim ? aim->TargetedInteractableObject() : nullptr;
    // Returning here leaves all three costs at 0, and those zeros go into the JSON.
    if (!aim || !target) {
        engine::Log::Warning("Render bench: nothing under the aim; the interaction cost is not measured");
        return cost;
    }
    // Update is called directly with no frame in between, so stepMs holds no drawing; one call is
    // too short to time well, hence the average over many.
    constexpr int kCalls = 2000;
    const auto begin = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
        aim->Update();
        target->HideOutline();  // the next call switches it on again, as when the aim moves on
    }
    cost.stepMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / kCalls;

    engine::Renderer* renderer = engine::Renderer::Current();
    // Frames with and without the outline interleaved, so that drift in the machine's speed falls on
    // both alike.
    std::vector<double> cpuWith, cpuWithout, driverWith, driverWithout;
    // An enabled aim would switch the outline back on during Step, and the frames meant to be
    // without it would have it too.
    aim->SetEnabled(false);
    for (int i = 0; i < 400; ++i) {
        const bool outlined = i % 2 == 0;
        if (outlined)
            target->ShowOutline();
        else
            target->HideOutline();
        game.Step();
        // Read right after Step, while the stats still belong to the frame just drawn with this
        // outline state.
        const engine::RenderStats s = renderer->LastFrameStats();
        (outlined ? cpuWith : cpuWithout).push_back(s.cullMs + s.submitMs);
        (outlined ? driverWith : driverWithout).push_back(s.driverMs);
    }
    aim->SetEnabled(true);
    // Noise can make the outlined median the smaller one, as with 1.30 against 1.32, and that
    // counts as no cost.
    cost.outlineRenderMs = std::max(0.0, Median(cpuWith) - Median(cpuWithout));
    cost.outlineDriverMs = std::max(0.0, Median(driverWith) - Median(driverWithout));
    return cost;
}

}  // namespace

int RunRenderBench(const Options& options) {
    Options run = options;
    run.headless = false;
    // Once a limit is reached Step runs no more frames, and the loops below ignore its result, so
    // both limits are dropped.
    run.frames.reset();
    run.seconds.reset();
    // A folder named by process id keeps the bench away from the user's own preferences and from
    // other bench runs.
    if (!run.dataDir) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("fryday-render-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        run.dataDir = dir;
    }
    GameApp game(run);
    if (!game.Boot()) {
        std::fprintf(
            stderr,
            "fryday: the render bench needs a window (SDL_VIDEODRIVER=offscreen draws without one)\n");
        return 1;
    }
    engine::Engine& engine = game.Engine();
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!renderer) {
        std::fprintf(stderr, "fryday: no renderer\n");
        return 1;
    }
    // Until the game scene plays (boot scene, loading bar).
    for (int i = 0; i < 1200 && !engine.FindObject("Player"); ++i) game.Step();
    const int characters = options.agents.value_or(20);
    SpawnCrowd(engine, characters);
    for (int i = 0; i < 30; ++i) game.Step();  // warm-up: uploads, first frames

    const int frames = 240;
    std::vector<double> frameMs, simulationMs, cullMs, shadowMs, submitMs, driverMs, passesMs, presentMs;
    engine::RenderStats last;
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto begin = Clock::now();
        game.Step();
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        last = renderer->LastFrameStats();
        frameMs.push_back(total);
        cullMs.push_back(last.cullMs);
        shadowMs.push_back(last.shadowMs);
        submitMs.push_back(last.submitMs);
        driverMs.push_back(last.driverMs);
        passesMs.push_back(last.passesMs);
        presentMs.push_back(last.presentMs);
        // Simulation is not timed itself but is what remains: a 10 ms frame with 6 ms in the
        // renderer's own figures counts as 4 ms.
        simulationMs.push_back(std::max(0.0, total - last.cullMs - last.shadowMs - last.submitMs -
                                                 last.driverMs - last.passesMs - last.presentMs));
    }
    // Taken before MeasureInteraction, whose extra frames would otherwise lower the fps.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const InteractionCost interaction = MeasureInteraction(game);

    engine::Json out;
    out["bench"] = "render";
    out["characters"] = characters;
    out["width"] = renderer->Width();
    out["height"] = renderer->Height();
    out["frames"] = frames;
    out["fps"] = frames / seconds;
    out["frame_ms_median"] = Median(frameMs);
    out["frame_ms_p95"] = Percentile(frameMs, 0.95);
    out["simulation_ms_median"] = Median(simulationMs);
    out["cull_ms_median"] = Median(cullMs);
    out["shadow_ms_median"] = Median(shadowMs);
    out["submit_ms_median"] = Median(submitMs);
    // A sum of three medians, which can differ from the median of the per-frame sums.
    const double rendererCpu = Median(cullMs) + Median(shadowMs) + Median(submitMs);
    out["renderer_cpu_ms_median"] = rendererCpu;
    out["driver_ms_median"] = Median(driverMs);
    out["ui_passes_ms_median"] = Median(passesMs);
    out["present_ms_median"] = Median(presentMs);
    // These counts describe the last timed frame, unlike the medians above.
    out["draw_calls"] = last.drawCalls;
    out["shadow_draw_calls"] = last.shadowDrawCalls;
    out["triangles"] = last.triangles;
    out["objects"] = last.totalObjects;
    out["visible_objects"] = last.visibleObjects;
    out["interaction_ms"] = interaction.stepMs;
    out["outline_render_ms"] = interaction.outlineRenderMs;
    out["outline_driver_ms"] = interaction.outlineDriverMs;
    // The limits 0.05, 150 and 2.0 appear both in these tests and in the printed targets, so
    // change them together.
    out["interaction_outline_within_target"] = interaction.stepMs + interaction.outlineRenderMs <= 0.05;
    out["targets"] = {
        {"draw_calls_max", 150}, {"renderer_cpu_ms_max", 2.0}, {"interaction_outline_ms_max", 0.05}};
    out["within_targets"] = last.drawCalls <= 150 && rendererCpu <= 2.0;
    std::printf("%s\n", out.dump().c_str());
    game.Shutdown();
    // Tests the caller's options because run.dataDir is set by now in either case. It comes after
    // Shutdown, which still flushes preferences.
    if (!options.dataDir) std::filesystem::remove_all(*run.dataDir);
    return 0;
}

}  // namespace app
