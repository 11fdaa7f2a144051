/*
 * Measures what wandering characters add to a frame. The game is run once without walkers and once
 * with them, each time through Measure, which boots it, waits for the level, places the walkers,
 * lets them settle and then times frames. RunCrowdBench subtracts the percentiles of the first run
 * from those of the second and prints them with the navigation's counters. The differences are
 * between two separate runs, not between paired frames. Missing the target does not change the
 * exit code; only a run that could not be completed does.
 */
#include "app/CrowdBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterRig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/CrowdQuality.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "game/behaviours/AnimatorHandler.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/Character.h"
#include "game/behaviours/CharacterHealthController.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/content/LevelBuilder.h"
#include "game/core/LevelController.h"
#include "game/core/NavmeshExtensions.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// What one call of Measure found. ok turns true only at its end, so an early return hands back a
// failed run. The walk and stall counts cover the measured frames alone.
struct Run {
    std::vector<double> frameMs;
    std::vector<double> crowdMs;
    double meshBuildMs = 0;
    engine::CrowdQuality quality;
    long walks = 0;
    long earlyWalkEnds = 0;
    std::size_t stalls = 0;
    int joined = 0;
    bool ok = false;
};

// Takes a copy because it sorts. The index p * n is rounded down and capped at the last value:
// with 4 values, 0.5 gives index 2, the third smallest, and 0.95 gives 3.8, so index 3. No values
// give 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

double Sum(const std::vector<double>& values) {
    double total = 0;
    for (double v : values) total += v;
    return total;
}

constexpr const char* kWandererTemplate = "Crowd Bench Wanderer";

// A character as customers are made: agent with the customers' area mask, capsule, health, an
// animated rig, and a behaviour manager that wanders.
void BuildWanderer(engine::SceneObject& root) {
    auto& character = root.AddComponent<game::Character>();
    character.id = "Wanderer";
    auto& agent = root.AddComponent<engine::NavAgent>();
    agent.speed = 2.2f;
    agent.acceleration = 8.0f;
    agent.stoppingDistance = 0.15f;
    agent.radius = 0.35f;
    agent.height = 1.8f;
    agent.areaMask = game::LevelBuilder::CustomerAreaMask();
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    root.AddComponent<game::CharacterHealthController>();

    engine::SceneObject& body = engine::CreateObject("Body", &root);
    // The animator is made first because both the handler and the rig are given its address.
    auto& animator = body.AddComponent<engine::Animator>();
    body.AddComponent<game::AnimatorHandler>().animator = &animator;
    engine::CharacterRig::BuildDefaultBones(body);
    body.AddComponent<engine::CharacterRig>().animator = &animator;

    engine::SceneObject& managerObject = engine::CreateObject("BehaviourManager", &root);
    managerObject.AddComponent<game::BehaviourManager>().character = &character;
    engine::CreateObject("RandomlyWalkAroundBehaviour", &managerObject)
        .AddComponent<game::RandomlyWalkAroundBehaviour>();
}

// Boots the game, puts `agents` wandering walkers into the dining room and times `frames` frames.
Run Measure(const Options& options, int agents, long frames) {
    Run run;
    GameApp game(options);
    if (!game.Boot()) return run;
    engine::Engine& engine = game.Engine();
    // Stepping stops as soon as the level controller exists, or after 1200 frames; the check below
    // tells the two apart.
    for (int i = 0; i < 1200 && !engine.FindFirst<game::LevelController>(); ++i) game.Step();
    engine::NavigationWorld* nav = engine::NavigationWorld::Current();
    if (!engine.FindFirst<game::LevelController>() || !nav || !nav->HasMesh()) {
        std::fprintf(stderr, "fryday: crowd bench: the level did not come up\n");
        return run;
    }
    run.meshBuildMs = nav->LastBuild().milliseconds;
    // The template must be known before the loop below asks for it by name.
    engine.GetTemplates().Register(kWandererTemplate, BuildWanderer);

    // As many places in the crowd as walkers asked for.
    nav->settings.maxAgents = std::max(nav->settings.maxAgents, agents + 64);
    engine::SceneObject* centre = engine.FindObject("Customer Wander Center");
    // Without the centre object the walkers gather round the origin, and their behaviour is given
    // a null centre.
    const engine::Vec3 middle = centre ? centre->GetTransform().Position() : engine::Vec3(0);
    std::vector<engine::NavAgent*> walkers;
    std::vector<game::RandomlyWalkAroundBehaviour*> wanderers;
    for (int i = 0; i < agents; ++i) {
        // Starts at the middle, which remains the walker's place if RandomPoint writes no other.
        engine::Vec3 at = middle;
        game::NavmeshExtensions::RandomPoint(middle, 6.0f, at);
        engine::SceneObject* walker = engine.Instantiate(kWandererTemplate, nullptr, at);
        // The run is given up with ok still false, since fewer walkers than asked for would make
        // the cost look too low.
        if (!walker) return run;
        walker->SetName("Walker " + std::to_string(i));
        game::BehaviourManager* manager = walker->Get<game::Character>()->GetBehaviourManager();
        if (auto* wander =
                manager->GetABehaviour<game::RandomlyWalkAroundBehaviour>("RandomlyWalkAroundBehaviour")) {
            wander->SetMovementCenterPoint(centre);
            wanderers.push_back(wander);
        }
        manager->StartABehaviour("RandomlyWalkAroundBehaviour");
        walkers.push_back(walker->Get<engine::NavAgent>());
    }
    // Settle: paths found, walks and pauses under way.
    for (int i = 0; i < 180; ++i) game.Step();

    // These counters also hold what happened while settling. Their values now are subtracted at
    // the end: 40 walks here and 100 at the end make 60 measured walks.
    long walksBefore = 0, earlyBefore = 0;
    for (const auto* w : wanderers) {
        walksBefore += w->Walks().ended;
        earlyBefore += w->Walks().slowed;
    }
    const std::size_t stallsBefore = nav->ProgressStallCount();

    run.frameMs.reserve(static_cast<std::size_t>(frames));
    std::vector<engine::CrowdQuality::Member> members;
    for (long i = 0; i < frames; ++i) {
        // Only the step lies between the two clock readings. Gathering the positions and judging
        // the crowd come after, so the benchmark's own work is not counted.
        const auto before = Clock::now();
        game.Step();
        run.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        run.crowdMs.push_back(nav->LastCrowdMilliseconds());
        // The same vector is refilled each frame to keep its memory. Walkers off the mesh are left
        // out, so they do not count as overlapping.
        members.clear();
        for (const engine::NavAgent* a : walkers)
            if (a->IsOnNavMesh()) members.push_back({a->GetTransform().Position(), a->radius});
        run.quality.AddFrame(members, engine.GetTime().deltaTime);
    }
    for (const auto* w : wanderers) {
        run.walks += w->Walks().ended;
        run.earlyWalkEnds += w->Walks().slowed;
    }
    run.walks -= walksBefore;
    run.earlyWalkEnds -= earlyBefore;
    run.stalls = nav->ProgressStallCount() - stallsBefore;
    // Counted once, after the last frame: the walkers then on the mesh, which can be fewer than
    // were placed.
    for (const engine::NavAgent* a : walkers) run.joined += a->IsOnNavMesh() ? 1 : 0;
    run.ok = true;
    return run;
}

}  // namespace

int RunCrowdBench(const Options& options) {
    engine::Log::SetConsoleEnabled(false);
    Options run = options;
    run.headless = true;
    run.bench.reset();
    // Read before the field is cleared; the games themselves get no frame limit in their options.
    const long frames = run.frames.value_or(600);
    run.frames.reset();
    std::filesystem::path scratch;
    if (!run.dataDir) {
        scratch =
            std::filesystem::temp_directory_path() / ("fryday-crowdbench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        run.dataDir = scratch;
    }
    // A negative count becomes 0, and none given means 20.
    const int agents = std::max(0, options.agents.value_or(20));

    // The same game without walkers first: what remains is what the walkers cost.
    const Run baseline = Measure(run, 0, frames);
    // With no walkers the first run is used for both, so the differences come out as 0. The data
    // folder is shared by both games and is removed only when neither needs it.
    const Run crowd = agents > 0 ? Measure(run, agents, frames) : baseline;
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
    if (!baseline.ok || !crowd.ok) return 1;

    const double median = Percentile(crowd.frameMs, 0.5), p95 = Percentile(crowd.frameMs, 0.95);
    const double baseMedian = Percentile(baseline.frameMs, 0.5), baseP95 = Percentile(baseline.frameMs, 0.95);
    // The crowd update's part of the total frame time, over all measured frames; 0 when no time
    // was measured.
    const double share = Sum(crowd.frameMs) > 0 ? Sum(crowd.crowdMs) / Sum(crowd.frameMs) : 0;
    // The allowed cost in milliseconds: 0.3 up to 20 walkers, 3.0 up to 200, and in proportion
    // beyond, so 400 walkers get 6.0.
    const double target = agents <= 20 ? 0.3 : agents <= 200 ? 3.0 : 3.0 * agents / 200.0;
    // The walkers' cost is held at 0 or above, because timing noise can make the run with walkers
    // the faster one: medians of 1.2 and 1.5 give 0, not -0.3.
    std::printf(
        "{\"bench\":\"crowd\",\"agents\":%d,\"frames\":%ld,\"medianFrameMs\":%.4f,\"p95FrameMs\":%.4f,"
        "\"baselineMedianFrameMs\":%.4f,\"baselineP95FrameMs\":%.4f,\"agentsMedianMs\":%.4f,\"agentsP95Ms\":%"
        ".4f,"
        "\"crowdMedianMs\":%.4f,\"crowdShare\":%.4f,\"meshBuildMs\":%.2f,\"targetAgentsMs\":%.2f,"
        "\"targetMeshBuildMs\":100,\"agentsOnMesh\":%d,\"overlappingPairsPerFrame\":%.2f,"
        "\"deepOverlaps\":%ld,\"deepOverlapShare\":%.5f,\"minimumDistance\":%.3f,"
        "\"longestCloseSeconds\":%.2f,\"walks\":%ld,\"earlyWalkEnds\":%ld,\"earlyWalkEndShare\":%.3f,"
        "\"watchdogFirings\":%zu}\n",
        agents, frames, median, p95, baseMedian, baseP95, std::max(0.0, median - baseMedian),
        std::max(0.0, p95 - baseP95), Percentile(crowd.crowdMs, 0.5), share, crowd.meshBuildMs, target,
        crowd.joined, crowd.quality.OverlappingPairsPerFrame(), crowd.quality.DeepOverlaps(),
        crowd.quality.DeepOverlapShare(), crowd.quality.Frames() ? crowd.quality.MinimumDistance() : 0.0f,
        crowd.quality.LongestCloseSeconds(), crowd.walks, crowd.earlyWalkEnds,
        crowd.walks ? double(crowd.earlyWalkEnds) / double(crowd.walks) : 0.0, crowd.stalls);
    return 0;
}

}  // namespace app
