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
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Json.h"
#include "game/content/CharacterDressing.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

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
        phase += speed * engine::Time::DeltaTime() / std::max(radius, 0.1f);
        GetTransform().SetPosition(center +
                                   engine::Vec3{std::cos(phase) * radius, 0, std::sin(phase) * radius});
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
        game::DressCharacter(character, game::LookFromSeed(static_cast<unsigned>(i + 1)));
        auto& walker = character.AddComponent<BenchWalker>();
        walker.center = middle + engine::Vec3{float(i % 5) * 1.2f - 2.4f, 0, 4.0f + float(i / 5) * 1.4f};
        walker.radius = 0.6f + 0.1f * float(i % 3);
        walker.speed = 0.8f + 0.05f * float(i % 4);
        walker.phase = float(i);
        animator.SetFloat("MovementInput", 0.8f);
    }
}

}  // namespace

int RunRenderBench(const Options& options) {
    Options run = options;
    run.headless = false;
    run.frames.reset();
    run.seconds.reset();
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
    std::vector<double> frameMs, simulationMs, cullMs, submitMs, driverMs, passesMs, presentMs;
    engine::RenderStats last;
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto begin = Clock::now();
        game.Step();
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        last = renderer->LastFrameStats();
        frameMs.push_back(total);
        cullMs.push_back(last.cullMs);
        submitMs.push_back(last.submitMs);
        driverMs.push_back(last.driverMs);
        passesMs.push_back(last.passesMs);
        presentMs.push_back(last.presentMs);
        simulationMs.push_back(std::max(
            0.0, total - last.cullMs - last.submitMs - last.driverMs - last.passesMs - last.presentMs));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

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
    out["submit_ms_median"] = Median(submitMs);
    out["renderer_cpu_ms_median"] = Median(cullMs) + Median(submitMs);
    out["driver_ms_median"] = Median(driverMs);
    out["ui_passes_ms_median"] = Median(passesMs);
    out["present_ms_median"] = Median(presentMs);
    out["draw_calls"] = last.drawCalls;
    out["triangles"] = last.triangles;
    out["objects"] = last.totalObjects;
    out["visible_objects"] = last.visibleObjects;
    out["targets"] = {{"draw_calls_max", 150}, {"renderer_cpu_ms_max", 2.0}};
    out["within_targets"] = last.drawCalls < 150 && Median(cullMs) + Median(submitMs) <= 2.0;
    std::printf("%s\n", out.dump().c_str());
    game.Shutdown();
    if (!options.dataDir) std::filesystem::remove_all(*run.dataDir);
    return 0;
}

}  // namespace app
