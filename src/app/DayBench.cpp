/*
 * Measures what customers cost over whole game days, with a simulated player serving, stocking and
 * clearing tables. Measure runs the game in one of three modes, and RunDayBench calls it for the
 * day first, because that run's frame count and largest number of customers set the size of the
 * other two. The empty restaurant is then subtracted from both the day and the bare crowd, which
 * separates the cost of the customers' day from that of mere walking. Each run boots its own game,
 * on an emptied data folder unless the caller named one.
 */
#include "app/DayBench.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/behaviours/BehaviourManager.h"
#include "game/behaviours/RandomlyWalkAroundBehaviour.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/LevelController.h"
#include "game/core/NavmeshExtensions.h"
#include "game/core/ProductData.h"
#include "game/daytime/DayTimeManager.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/CashierLine.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/CustomersManager.h"
#include "game/restaurant/ServiceSpot.h"
#include "game/restaurant/ServiceTrash.h"
#include "game/restaurant/Table.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A brisk player: the front of the cashier line is served this often, the shelves are topped up and
// trash left on a table is carried away this long after it was left.
constexpr double kServeEverySeconds = 3.0;
// These intervals are in game seconds, so they do not depend on how fast the machine runs the
// frames.
constexpr double kStockEverySeconds = 2.0;
constexpr double kTrashLiesSeconds = 30.0;
// More customers than the first wave brings (each one who leaves is replaced), so that the tables
// fill up.
constexpr int kExtraCustomers = 8;
constexpr int kDays = 5;

// The result of one mode. ok stays false on an early return. The customer totals come from the
// manager's own counters, so they include the time before the measured frames.
struct Run {
    std::vector<double> frameMs;
    std::vector<double> crowdMs;
    int spawned = 0;
    int removed = 0;
    int stuck = 0;
    int mostCustomers = 0;
    int served = 0;
    int trashCarried = 0;
    long framesAllSeatsTaken = 0;
    int seats = 0;
    std::vector<int> stuckPerDay;
    bool ok = false;
};

// Every product of the unlocked menus on some shelf, a few of each, as the player keeps them.
void TopUpShelves(game::LevelController& level) {
    auto* catalogue = game::GlobalScriptableObjectsManager::Instance();
    if (!catalogue) return;
    for (const game::CustomerOrderData* menu : catalogue->CustomerOrderDatas) {
        if (!menu || !menu->IsUnlocked()) continue;
        for (const game::ProductData* product : menu->ProductDatas) {
            if (!product) continue;
            // At most two more of each product per call, so the shelves fill over several calls
            // rather than at once.
            for (int more = 0; more < 2; ++more) {
                // The product is created before a shelf is known, because a shelf is asked with
                // the actual object.
                engine::SceneObject* made = engine::Instantiate(product->Prefab);
                auto* object = made ? made->Get<game::ProductObject>() : nullptr;
                bool placed = false;
                for (const auto& ref : level.ProductsShelves())
                    if (game::ProductsShelf* shelf = ref.Get();
                        shelf && object && shelf->TryToAddAProduct(*object)) {
                        placed = true;
                        // Stops at the first shelf that takes the product; going on would offer
                        // the same object to a second one.
                        break;
                    }
                // With every shelf full, or an object that is no product, nothing owns what was
                // made. Left alone, such objects would pile up with every call and slow the
                // measured frames.
                if (!placed && made) engine::DestroyNow(made);
            }
        }
    }
}

// Trash that has lain on its table long enough is picked up and thrown away, freeing the seat.
int CarryTrashAway(game::LevelController& level,
                   std::vector<std::pair<engine::Ref<engine::SceneObject>, double>>& seen, double now) {
    int carried = 0;
    for (const auto& ref : level.Tables()) {
        game::Table* table = ref.Get();
        if (!table) continue;
        for (const auto& seat : table->AssignedCharacters()) {
            engine::SceneObject* holder = seat.Get();
            // A seat may hold a customer as well as trash; only a holder with the trash component
            // is meant.
            if (!holder || !holder->Get<game::ServiceTrash>()) continue;
            auto it =
                std::find_if(seen.begin(), seen.end(), [&](const auto& e) { return e.first.Is(holder); });
            // The waiting time starts at the first call that sees the trash, not when it was left,
            // so trash lies a little longer than the constant says.
            if (it == seen.end()) {
                seen.emplace_back(holder, now);
                continue;
            }
            // Trash first seen at 10 s stays at 38 s, after 28 s, and goes at 42 s, after 32 s.
            if (now - it->second < kTrashLiesSeconds) continue;
            // The table is told while the holder still exists; destroying it comes after.
            holder->Get<game::ServiceTrash>()->RemovedFromTable();
            engine::Destroy(holder);
            ++carried;
        }
    }
    // Entries whose object is gone are dropped, so the list does not grow over the days.
    std::erase_if(seen, [](const auto& e) { return !e.first; });
    return carried;
}

// Looks at active tables only and also gives their number of seats through the parameter, which
// starts again from 0 on every call. A restaurant without such tables counts as not full, though
// no table in it is free.
bool AllSeatsTaken(game::LevelController& level, int& seats) {
    seats = 0;
    bool all = true;
    for (const auto& ref : level.Tables())
        if (const game::Table* table = ref.Get(); table && table->Owner().IsActive()) {
            seats += table->SeatCount();
            all = all && !table->IsAvailable();
        }
    return all && seats > 0;
}

// Sorts its own copy and picks index p * n rounded down, at most the last: for 10 values 0.5 gives
// the sixth smallest and 0.95 the largest. An empty list gives 0.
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

enum class Mode {
    Baseline,   // the restaurant with nobody in it
    BareCrowd,  // the same number of customers, only wandering: their agents, rigs and looks
    Day,        // the customers' day
};

game::LevelController* LevelOf(engine::Engine& engine) {
    return engine.FindFirst<game::LevelController>();
}

// Boots the game and times `frames` frames (in Day mode: five game days, each from its morning to
// the next with the night finished early, with the tutorial done and a player serving, stocking and
// clearing the tables).
Run Measure(const Options& options, Mode mode, long frames, int agents) {
    Run run;
    GameApp game(options);
    if (!game.Boot()) return run;
    engine::Engine& engine = game.Engine();
    // Set before the first step below, so the level comes up with the tutorial already done.
    if (mode == Mode::Day) game::DataManager::SetIsTutorialCompleted(true);
    // Waits for the furniture too, not just for the level, since the cashier line and the tables
    // are needed. The controller is looked up again each time because it may not exist yet.
    for (int i = 0; i < 1200 && !(LevelOf(engine) && LevelOf(engine)->IsFurnitureLoaded()); ++i) game.Step();
    game::LevelController* level = LevelOf(engine);
    game::GameManager* gm = game::GameManager::ExistingInstance();
    game::CustomersManager* manager = gm ? gm->customersManager.Get() : nullptr;
    game::DayTimeManager* day = engine.FindFirst<game::DayTimeManager>();
    engine::NavigationWorld* nav = engine::NavigationWorld::Current();
    // Everything used below is checked here once. An empty list of cashier lines must stop the
    // run, because front() is called on it next.
    if (!level || !manager || !day || !nav || level->CashierLines().empty()) {
        std::fprintf(stderr, "fryday: day bench: the restaurant did not come up\n");
        return run;
    }
    game::CashierLine& line = *level->CashierLines().front().Get();

    if (mode == Mode::BareCrowd) {
        engine::SceneObject* centre = engine.FindObject("Customer Wander Center");
        const engine::Vec3 middle = centre ? centre->GetTransform().Position() : engine::Vec3(0);
        for (int i = 0; i < agents; ++i) {
            engine::Vec3 at = middle;
            game::NavmeshExtensions::RandomPoint(middle, 6.0f, at);
            // The looks are dealt out in turn: with 3 prefabs, walker 4 gets index 4 % 3 = 1. The
            // mix is therefore the same in every run.
            const std::string& look =
                manager->customerPrefabs[static_cast<std::size_t>(i) % manager->customerPrefabs.size()];
            engine::SceneObject* walker = engine.Instantiate(look, nullptr, at);
            auto* customer = walker ? walker->Get<game::Customer>() : nullptr;
            if (!customer) return run;
            // Out of the customers' reach: no journey, no gathering, only the walk.
            customer->SetEnabled(false);
            game::BehaviourManager* behaviours = customer->GetBehaviourManager();
            if (auto* wander = behaviours->GetABehaviour<game::RandomlyWalkAroundBehaviour>(
                    "RandomlyWalkAroundBehaviour"))
                wander->SetMovementCenterPoint(centre);
            // Started by hand, since the disabled customer will not choose a behaviour itself.
            behaviours->StartABehaviour("RandomlyWalkAroundBehaviour");
        }
        // Gives the walkers time to find their paths before the timed frames begin.
        for (int i = 0; i < 180; ++i) game.Step();
    }
    if (mode == Mode::Day) {
        for (int i = 0; i < 60 * 20 && !manager->IsInitialCustomersSpawned(); ++i) game.Step();
        for (int i = 0; i < kExtraCustomers; ++i) {
            // The extra customers come 45 frames apart, so they do not all enter at the same
            // moment.
            manager->SpawnNewCustomer("InteractWithCashierLineBehaviour");
            for (int wait = 0; wait < 45; ++wait) game.Step();
        }
        // The first wave comes in and the line fills.
        for (int i = 0; i < 60 * 60; ++i) {
            game.Step();
            // Ends the warm-up early once the line is full and at least seven customers have come.
            // After 3600 frames the measuring starts anyway.
            if (static_cast<int>(line.CharactersAssignedToLine().size()) >= line.maxCharacterCountInLine &&
                manager->SpawnedCount() >= 7)
                break;
        }
    }

    const int startDay = day->DayNo;
    int daysDone = 0;
    int stuckAtDayStart = manager->StuckRemovedCount();
    // The first serving waits a full interval, but the shelves are stocked on the first measured
    // frame.
    double nextServe = engine.GetTime().gameTime + kServeEverySeconds;
    double nextStock = engine.GetTime().gameTime;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, double>> trash;
    game::ServiceSpot* spot = level->ServiceSpots().empty() ? nullptr : level->ServiceSpots().front().Get();
    // Five days (at most twelve minutes of frames each), or `frames` when given.
    const long limit = mode != Mode::Day || frames > 0 ? frames : 60L * 60 * 12 * kDays;
    // With a frame count given, the run ends after that many frames and need not finish a day.
    // Otherwise it ends at the fifth change of day, or at the limit of 60 * 60 * 12 * 5 = 216000
    // frames.
    const bool wholeDays = mode == Mode::Day && frames <= 0;
    int lastDay = startDay;
    for (long i = 0; i < limit && (!wholeDays || daysDone < kDays); ++i) {
        // The player's actions come before the clock is read, so their own time is not in the
        // frame time; what they set off in the step is.
        if (mode == Mode::Day) {
            const double now = engine.GetTime().gameTime;
            if (!day->IsInDayTime()) day->SkipTheNightTime();  // the finish-the-day button
            if (now >= nextStock) {
                // Counted from now rather than from the planned moment, so a late round moves the
                // next one back instead of causing two in a row.
                nextStock = now + kStockEverySeconds;
                TopUpShelves(*level);
                run.trashCarried += CarryTrashAway(*level, trash, now);
            }
            if (now >= nextServe && spot) {
                nextServe = now + kServeEverySeconds;
                // Null for an empty line and for a front character that is not a customer; either
                // way nobody is served this time, and the next try comes a full interval later.
                auto* front =
                    line.CharactersAssignedToLine().empty()
                        ? nullptr
                        : dynamic_cast<game::Customer*>(line.CharactersAssignedToLine().front().Get());
                // Served as the checkout does it: the order to the counter, the customer on.
                if (front && front->State() == game::CustomerState::AtCashier) {
                    auto* catalogue = game::GlobalScriptableObjectsManager::Instance();
                    game::CustomerOrderData* menu = nullptr;
                    // The loop does not stop at a match, so the last unlocked menu in the
                    // catalogue is the one ordered.
                    for (game::CustomerOrderData* m : catalogue->CustomerOrderDatas)
                        if (m && m->IsUnlocked()) menu = m;
                    if (menu) {
                        // The order is set on the customer and placed at the service spot before
                        // the customer is sent there.
                        front->OrderData = menu;
                        spot->AddNewOrder(*menu);
                        front->MoveToServicePoint();
                        ++run.served;
                    }
                }
            }
            // The day number changing marks a finished day. The stuck customers of that day are
            // the growth of the total since the last change: from 2 to 5 makes 3.
            if (day->DayNo != lastDay) {
                lastDay = day->DayNo;
                ++daysDone;
                run.stuckPerDay.push_back(manager->StuckRemovedCount() - stuckAtDayStart);
                stuckAtDayStart = manager->StuckRemovedCount();
            }
        }
        const auto before = Clock::now();
        game.Step();
        run.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        run.crowdMs.push_back(nav->LastCrowdMilliseconds());
        // The highest number of customers present after any measured step; the bare crowd is later
        // made this large.
        run.mostCustomers = std::max(run.mostCustomers, static_cast<int>(game::Customer::All().size()));
        if (mode == Mode::Day && AllSeatsTaken(*level, run.seats)) ++run.framesAllSeatsTaken;
    }
    // Totals since the game was booted, so customers from the warm-up are included and stuck can
    // be more than the sum of the daily figures.
    run.spawned = manager->SpawnedCount();
    run.removed = manager->LeavedCount();
    run.stuck = manager->StuckRemovedCount();
    // A run of whole days fails if the frame limit came first; a run with a given frame count has
    // no such condition.
    run.ok = !wholeDays || daysDone == kDays;
    if (!run.ok) std::fprintf(stderr, "fryday: day bench: the days did not end\n");
    return run;
}

}  // namespace

int RunDayBench(const Options& options) {
    engine::Log::SetConsoleEnabled(false);
    Options run = options;
    run.headless = true;
    run.bench.reset();
    run.frames.reset();
    std::filesystem::path scratch;
    if (!run.dataDir) {
        scratch = std::filesystem::temp_directory_path() / ("fryday-daybench-" + std::to_string(::getpid()));
        run.dataDir = scratch;
    }
    // Empties the temporary folder before, between and after the runs, so that no game loads what
    // an earlier one saved. It does nothing when the caller named a data folder.
    auto fresh = [&] {
        if (!scratch.empty()) std::filesystem::remove_all(scratch);
    };
    fresh();
    // --frames N measures N frames of the day instead of all of it.
    const Run day = Measure(run, Mode::Day, options.frames.value_or(0), 0);
    fresh();
    if (!day.ok) return 1;
    // The other two runs get exactly as many frames as the day took, so the percentiles are drawn
    // from lists of equal length.
    const long frames = static_cast<long>(day.frameMs.size());
    const Run baseline = Measure(run, Mode::Baseline, frames, 0);
    fresh();
    const Run bare = Measure(run, Mode::BareCrowd, frames, day.mostCustomers);
    fresh();
    if (!baseline.ok || !bare.ok) return 1;

    const double median = Percentile(day.frameMs, 0.5), p95 = Percentile(day.frameMs, 0.95);
    const double baseMedian = Percentile(baseline.frameMs, 0.5), baseP95 = Percentile(baseline.frameMs, 0.95);
    // Held at 0 or above, as are the three differences below, because noise can make the empty
    // restaurant the slower run.
    const double customersMedian = std::max(0.0, median - baseMedian);
    const double customersP95 = std::max(0.0, p95 - baseP95);
    const double bareMedian = std::max(0.0, Percentile(bare.frameMs, 0.5) - baseMedian);
    const double bareP95 = std::max(0.0, Percentile(bare.frameMs, 0.95) - baseP95);
    const double crowdMedian = Percentile(day.crowdMs, 0.5);
    const double share = Sum(day.frameMs) > 0 ? Sum(day.crowdMs) / Sum(day.frameMs) : 0;
    // Written by hand as a JSON array: counts 0 and 2 give [0,2], and a run in which no day ended
    // gives [].
    std::string stuckPerDay = "[";
    for (std::size_t i = 0; i < day.stuckPerDay.size(); ++i)
        stuckPerDay += (i ? "," : "") + std::to_string(day.stuckPerDay[i]);
    stuckPerDay += "]";
    // The part of the measured frames in which no active table was available.
    const double allSeatsTaken =
        frames > 0 ? static_cast<double>(day.framesAllSeatsTaken) / static_cast<double>(frames) : 0;
    // "days" is the number of day changes seen, so it can be 0 when a frame count was given.
    // withinTwiceBareCrowd compares medians after the baseline is taken off: 0.3 ms for the
    // customers passes against 0.2 ms for the bare crowd, since the limit is then 0.4. The result
    // is only reported and does not affect the exit code.
    std::printf(
        "{\"bench\":\"day\",\"days\":%zu,\"frames\":%ld,\"medianFrameMs\":%.4f,\"p95FrameMs\":%.4f,"
        "\"baselineMedianFrameMs\":%.4f,\"baselineP95FrameMs\":%.4f,\"customersMedianMs\":%.4f,"
        "\"customersP95Ms\":%.4f,\"crowdShare\":%.4f,\"crowdUpdateMedianMs\":%.4f,"
        "\"bareCrowdAgents\":%d,\"bareCrowdMedianMs\":%.4f,\"bareCrowdP95Ms\":%.4f,"
        "\"customersSpawned\":%d,\"customersRemoved\":%d,\"stuckRemoved\":%d,\"stuckRemovedPerDay\":%s,"
        "\"served\":%d,\"trashCarried\":%d,\"seats\":%d,\"allSeatsTakenShare\":%.4f,"
        "\"targetCustomersMedianMs\":0.35,\"withinTwiceBareCrowd\":%s}\n",
        day.stuckPerDay.size(), frames, median, p95, baseMedian, baseP95, customersMedian, customersP95,
        share, crowdMedian, day.mostCustomers, bareMedian, bareP95, day.spawned, day.removed, day.stuck,
        stuckPerDay.c_str(), day.served, day.trashCarried, day.seats, allSeatsTaken,
        customersMedian <= 2 * bareMedian ? "true" : "false");
    return 0;
}

}  // namespace app
