#include "game/content/LaptopContent.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/content/ScreensKit.h"
#include "game/core/FurnitureData.h"
#include "game/core/ProductData.h"
#include "game/core/SaveDateTime.h"
#include "game/laptop/LaptopOrderManager.h"
#include "game/laptop/LaptopOrderUIElement.h"
#include "game/laptop/LaptopOrderUIManager.h"
#include "game/ui/UiTheme.h"

namespace game {
namespace {

using engine::Color;
using engine::Json;
using engine::SceneObject;
using namespace engine::ui;
using Palette = UiTheme::Palette;
using Type = UiTheme::Type;

constexpr const char* kOrderElementTemplate = "Laptop Order UI Element";
constexpr const char* kPackageSpawnPoint = "Package Spawn Point";
constexpr float kOrderRowWidth = 330.0f;
constexpr float kOrderRowHeight = 62.0f;

// Short waits first, so the first orders arrive while the player is still learning; then longer ones.
const std::vector<float> kDefaultDurations{20.0f, 30.0f, 45.0f, 60.0f, 90.0f, 120.0f};

void BuildOrderElement(SceneObject& root) {
    LaptopOrderUIElement& element = root.AddComponent<LaptopOrderUIElement>();
    Image& pill = kit::Box(root, "Order Pill", Color::Hex(0x231E2B, 0.72f), -1);
    pill.raycastTarget = false;
    Text& icon = kit::Label(pill.Owner(), "Order Icon", "\U0001F4E6", Type::Body, Palette::OnDark,
                            TextAnchor::MiddleCenter);
    kit::Place(icon.Owner(), {0, 0.5f}, {12, 0}, {44, 44});
    Text& timer = kit::Label(pill.Owner(), "Timer Text", "00:00", Type::Body, Palette::OnDark,
                             TextAnchor::MiddleLeft, true);
    kit::Place(timer.Owner(), {0, 0.5f}, {62, 0}, {120, 48});
    timer.wrap = false;
    Button& hurry = kit::MakeButton(pill.Owner(), "Energy Button", "5", kit::ButtonStyle::Accent,
                                    kit::CallOn(element, &LaptopOrderUIElement::OnClickEnergyButton));
    kit::Place(hurry.Owner(), {1, 0.5f}, {-8, 0}, {130, 48});
    Text* label = kit::ButtonLabel(hurry.Owner());
    if (label) {
        label->text = "5";
        label->Owner().SetName("Energy Text");
    }
    Text& bolt = kit::Label(hurry.Owner(), "Energy Icon", "\u26A1", Type::Caption, Palette::Ink,
                            TextAnchor::MiddleLeft, true);
    kit::Place(bolt.Owner(), {0, 0.5f}, {10, 0}, {30, 40});
    element.timerText = &timer;
    element.energyButton = &hurry;
    element.energyText = label;
}

double SecondsLeft(engine::WallClock::TimePoint time) {
    return std::chrono::duration<double>(time - engine::WallClock::UtcNow()).count();
}

Json OrdersDump() {
    Json out = Json::array();
    LaptopOrderManager* manager = engine::FindFirst<LaptopOrderManager>(true);
    if (!manager) return out;
    LaptopOrderUIManager* ui = engine::FindFirst<LaptopOrderUIManager>(true);
    for (const LaptopOrder& order : manager->Orders()) {
        Json entry = Json::object();
        entry["id"] = order.ID;
        const auto underscore = order.ID.rfind('_');
        entry["number"] = underscore == std::string::npos ? -1 : std::atoi(order.ID.c_str() + underscore + 1);
        Json products = Json::array();
        for (const ProductData* product : order.ProductDatas)
            if (product) products.push_back(product->ID);
        Json furniture = Json::array();
        for (const FurnitureData* piece : order.FurnitureDatas)
            if (piece) furniture.push_back(piece->ID);
        entry["products"] = std::move(products);
        entry["furniture"] = std::move(furniture);
        entry["deliveryTime"] = engine::WallClock::ToIso8601(order.CompleteTime);
        const double left = SecondsLeft(order.CompleteTime);
        entry["secondsLeft"] = std::round(std::max(0.0, left) * 10.0) / 10.0;
        Json countdown = nullptr;
        if (ui)
            for (LaptopOrderUIElement* element : ui->Elements())
                if (element->OrderID() == order.ID && element->timerText)
                    countdown = element->timerText->text;
        entry["countdown"] = std::move(countdown);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

void RegisterLaptop(engine::Engine& engine) {
    engine.GetTemplates().Register(kOrderElementTemplate, [](SceneObject& root) {
        kit::Place(root, {0, 1}, {0, 0}, {kOrderRowWidth, kOrderRowHeight});
        BuildOrderElement(root);
    });
    if (engine::Automation* automation = engine.Service<engine::Automation>())
        automation->AddDumpSection("orders", OrdersDump);
}

void BuildLaptopShop(SceneObject& levelRoot, const Json& data) {
    SceneObject* point = nullptr;
    levelRoot.ForEachInHierarchy([&](SceneObject& o) {
        if (!point && o.Name() == kPackageSpawnPoint) point = &o;
    });
    if (!point)
        engine::Log::Warning("Level data: no \"Package Spawn Point\" marker; orders cannot be delivered");
    SceneObject& object = engine::Engine::Current().CreateObject("Laptop Order Manager", &levelRoot);
    LaptopOrderManager& manager = object.AddComponent<LaptopOrderManager>();
    manager.packageSpawnPoint = point;
    manager.orderDurationsByOrderNo = kDefaultDurations;
    if (data.is_object()) {
        const auto durations = data.find("orderDurationsByOrderNo");
        if (durations != data.end() && durations->is_array()) {
            std::vector<float> read;
            for (const Json& value : *durations) {
                if (value.is_number() && value.get<double>() >= 0.0)
                    read.push_back(value.get<float>());
                else
                    engine::Log::Warning("Level data: laptop.orderDurationsByOrderNo holds " + value.dump() +
                                         ", not a duration in seconds; skipped");
            }
            if (!read.empty()) manager.orderDurationsByOrderNo = std::move(read);
        }
        manager.levelExpGainPerOrder = engine::JsonGet<float>(data, "levelExpGainPerOrder", 5.0f);
        manager.verticalDropSpread =
            engine::JsonGet<float>(data, "verticalDropSpread", LaptopOrderManager::kDropSpread);
    }
}

void BuildOrderBoard(SceneObject& screen) {
    SceneObject& board = kit::Node(screen, "Laptop Orders");
    // Under the money and energy, at the right: where the player glances anyway.
    kit::Place(board, {1, 1}, {-24, -(20 + UiTheme::HeaderHeight + 24)},
               {kOrderRowWidth, 6 * (kOrderRowHeight + 10)});
    GridLayoutGroup& grid = board.AddComponent<GridLayoutGroup>();
    grid.cellSize = {kOrderRowWidth, kOrderRowHeight};
    grid.spacing = {0, 10};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 1;
    LaptopOrderUIManager& manager = board.AddComponent<LaptopOrderUIManager>();
    manager.uiElementPrefab = kOrderElementTemplate;
    manager.uiElementsParent = &board;
}

}  // namespace game
