// The level builder: any level file builds a level (perhaps an empty one) that the game can be torn
// down from, with every placed object's position finite and within the level's bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Json.h"
#include "game/content/GameBoot.h"
#include "game/content/LevelBuilder.h"

namespace {

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        fuzz::QuietLog();
        auto e = std::make_unique<engine::Engine>();
        game::GameOptions options;
        options.headless = true;
        game::RegisterGame(*e, options);
        return e;
    }();
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = TheEngine();
    const engine::JsonSource source("fuzz.json");
    const auto json = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!json) return 0;
    engine::SceneObject& root = engine.CreateObject("Fuzz Level");
    game::LevelBuilder::Build(root, *json);
    root.ForEachInHierarchy([](engine::SceneObject& o) {
        const engine::Vec3 p = o.GetTransform().Position();
        FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        FUZZ_CHECK(std::abs(p.x) <= 2000 && std::abs(p.y) <= 2000 && std::abs(p.z) <= 2000);
    });
    engine.DestroyNow(&root);
    engine.Frame(1.0f / 60.0f);
    return 0;
}
