// Furniture in the real game headless, driven as a player would: a delivered pack opened into a piece
// that follows the player, turns, is refused over a table and placed on free floor, found again after
// a restart, picked up and moved; tables kept out of the kitchen; a furniture pack the trash area
// leaves alone; the numbering of shelves in added shelf units; saved places that cannot be trusted,
// and pieces that lost theirs waiting apart; a new table's guests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RestaurantScenario.h"
#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/persistence/PreferenceStore.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Json.h"
#include "game/core/LevelController.h"
#include "game/core/TargetDetectionArea.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/FurniturePack.h"
#include "game/furniture/PlayerFurniturePlacementManager.h"
#include "game/products/ProductsShelf.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/Table.h"

namespace fs = std::filesystem;

namespace {

using engine::Json;

constexpr const char* kSaveKey = "Restaurant_FurnitureSave";

class FurnitureScenarioTest : public scenario::RestaurantScenario {
protected:
    FurnitureScenarioTest() : RestaurantScenario("furniture") {}

    // Starts (or restarts) the game on the same data, optionally on other assets.
    void Start(const fs::path& assets = {}) {
        Boot(7, assets);
        // A store whose tutorial is not done is wiped at the next start: these runs restart on it.
        Prefs().SetInt("IsTutorialCompleted", 1);
        Steps(10);
    }

    // The id the next added piece takes: the level's own pieces come first.
    std::string NextId() { return "Furniture" + std::to_string(Level()->furniture.size()); }
    // The dump's entry of a piece, or null.
    Json Piece(const std::string& id) {
        for (const Json& piece : Dump("furniture"))
            if (piece["id"] == id) return piece;
        return nullptr;
    }
    engine::Vec3 At(const Json& piece) {
        return {piece["position"][0].get<float>(), piece["position"][1].get<float>(),
                piece["position"][2].get<float>()};
    }
    // A pack at the player's feet, picked up and opened; the piece comes out half a second later.
    void OpenAPack(const std::string& furnitureId, const std::string& packName) {
        Must("teleport -7.4 0 1.6", 2);
        Must("spawn " + furnitureId + " -7.4 0 0.4", 60);
        Must("aim " + packName);
        ASSERT_EQ(Dump("interaction")["target"], packName);
        Must("key press E");
        ASSERT_TRUE(Dump("held").is_object());
        Must("key press Q", 1);
    }
    // At the desk: serves whoever reaches the front, then leaves the desk; the customer's name.
    std::string ServeAtTheDesk() {
        UseTheDesk();
        served.clear();
        ServeOne();
        LeaveTheDesk();
        return served.empty() ? std::string() : served.begin()->first;
    }
};

TEST_F(FurnitureScenarioTest, APackOpensIntoAPieceThatTurnsIsRefusedOverATableAndStaysWherePlaced) {
    Start();
    for (const Json& piece : Dump("furniture")) EXPECT_FALSE(piece["added"].get<bool>());
    const std::string id = NextId();
    const std::size_t tables = Level()->Tables().size();
    const std::string name = "Table For Two " + id;
    OpenAPack("TableForTwo", "Table For Two Pack");
    Must("key press Q", 10);  // a second press opens nothing more
    EXPECT_TRUE(Piece(id).is_null()) << "the piece is still in its opening pack";
    Steps(25);

    const Json placing = Piece(id);
    ASSERT_TRUE(placing.is_object());
    EXPECT_EQ(placing["record"], "TableForTwo");
    EXPECT_EQ(placing["state"], "being placed");
    EXPECT_TRUE(Dump("held").is_null()) << "the pack left the hands";
    EXPECT_TRUE(game->Engine().FindAll<game::FurniturePack>().empty()) << "and is gone";
    EXPECT_EQ(Prefs().GetString(kSaveKey), R"({"FurnitureIDs":["TableForTwo"]})")
        << "listed before it is placed";
    EXPECT_FALSE(Prefs().HasKey(id + "_SavedPosition"));
    EXPECT_EQ(Dump("interaction")["target"], nullptr) << "nothing is aimed at while placing";

    // In front of the level's second table: its spot overlaps that table, and the press is refused.
    Must("teleport -10.2 0 -0.4");
    Must("aim Table For Two Furniture1");
    EXPECT_FALSE(Piece(id)["valid"].get<bool>());
    Must("key press F");
    EXPECT_EQ(Piece(id)["state"], "being placed");
    EXPECT_FALSE(Prefs().HasKey(id + "_SavedPosition"));

    Must("key press R");
    EXPECT_FLOAT_EQ(Piece(id)["rotation"].get<float>(), 90.0f);
    // Free floor between the tables of the dining room's middle row.
    Must("teleport -7.4 0 1.0");
    Must("aim Table Place 5", 8);
    EXPECT_TRUE(Piece(id)["valid"].get<bool>()) << Dump("furniture").dump();
    Must("key press F");
    const Json placed = Piece(id);
    EXPECT_EQ(placed["state"], "placed");
    const engine::Vec3 spot = At(placed);
    EXPECT_NEAR(spot.y, 0.0f, 0.01f) << "on the floor";
    EXPECT_FLOAT_EQ(Prefs().GetFloat(id + "_SavedRotationValue", -1.0f), 90.0f);
    EXPECT_TRUE(Prefs().HasKey(id + "_SavedPosition"));
    EXPECT_EQ(Level()->Tables().size(), tables + 1) << "the new table joined the list";
    // Placed, it blocks again: the aim finds it.
    Must("aim " + name);
    EXPECT_EQ(Dump("interaction")["target"], "Table For Two");

    Start();
    const Json again = Piece(id);
    ASSERT_TRUE(again.is_object()) << "re-created from the save";
    EXPECT_EQ(again["state"], "placed");
    EXPECT_NEAR(glm::distance(At(again), spot), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(again["rotation"].get<float>(), 90.0f);
    EXPECT_EQ(Level()->Tables().size(), tables + 1);

    // Picked up again and put down elsewhere: still one piece in the save, at its new place.
    Must("teleport -7.4 0 1.0");
    Must("aim " + name);
    Must("key press E");
    EXPECT_EQ(Piece(id)["state"], "being placed");
    Must("teleport 6.8 0 1.6");
    Must("aim Table Place 9", 8);
    Must("key press F");
    const Json moved = Piece(id);
    EXPECT_EQ(moved["state"], "placed") << Dump("furniture").dump();
    EXPECT_GT(glm::distance(At(moved), spot), 5.0f);
    EXPECT_EQ(Prefs().GetString(kSaveKey), R"({"FurnitureIDs":["TableForTwo"]})");
    Start();
    EXPECT_NEAR(glm::distance(At(Piece(id)), At(moved)), 0.0f, 0.01f);
}

TEST_F(FurnitureScenarioTest, AnOpenedPieceNeverPlacedWaitsAtTheDeliveryPointAfterARestart) {
    Start();
    const std::string id = NextId();
    OpenAPack("ShelfUnit", "Shelf Unit Pack");
    Steps(40);
    ASSERT_EQ(Piece(id)["state"], "being placed");
    Start();
    const Json piece = Piece(id);
    ASSERT_TRUE(piece.is_object());
    EXPECT_EQ(piece["state"], "placed");
    EXPECT_NEAR(glm::distance(At(piece), engine::Vec3(8.5f, 0.0f, 6.2f)), 0.0f, 0.01f);
}

// Saved places a piece must not go to: each is logged and the piece is put somewhere sound.
TEST_F(FurnitureScenarioTest, UntrustworthySavedPlacesAreLoggedAndThePiecesStandSomewhereSound) {
    struct Case {
        const char* what;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"unreadable", "{not json"},
        {"not a position", R"({"x":1,"y":"up","z":2})"},
        {"far away", R"({"x":1e30,"y":0,"z":0})"},
        {"under the floor", R"({"x":0,"y":-3,"z":-2})"},
        {"outside the building", R"({"x":0,"y":0,"z":-12})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(_dir / "data");
        Start();
        const std::string id = NextId();
        Prefs().SetString(kSaveKey, R"({"FurnitureIDs":["FamilyTable"]})");
        Prefs().SetString("Furniture0_SavedPosition", c.text);  // the level's own first table
        Prefs().SetString(id + "_SavedPosition", c.text);       // the added family table
        std::vector<engine::LogLine> lines;
        const engine::Log::SinkId sink =
            engine::Log::AddSink([&lines](const engine::LogLine& line) { lines.push_back(line); });
        Start();
        engine::Log::RemoveSink(sink);
        const Json own = Piece("Furniture0");
        EXPECT_NEAR(glm::distance(At(own), engine::Vec3(-10.2f, 0.0f, -6.0f)), 0.0f, 0.01f)
            << "the level's own piece keeps its authored place";
        const Json added = Piece(id);
        ASSERT_TRUE(added.is_object());
        EXPECT_NEAR(glm::distance(At(added), engine::Vec3(8.5f, 0.0f, 6.2f)), 0.0f, 0.01f)
            << "the added piece waits at the delivery point";
        bool named = false;
        for (const auto& line : lines)
            named = named || (line.level == engine::LogLevel::Warning &&
                              line.message.find(id + "_SavedPosition") != std::string::npos);
        EXPECT_TRUE(named) << "a warning names the key";
    }
}

// Two added pieces whose saved places are both bad would wait at the delivery point inside one another:
// the second stands beside the first, free, on the kitchen floor.
TEST_F(FurnitureScenarioTest, TwoPiecesThatLostTheirPlacesWaitApartNearTheDeliveryPoint) {
    Start();
    const std::string first = NextId(), second = "Furniture" + std::to_string(Level()->furniture.size() + 1);
    Prefs().SetString(kSaveKey, R"({"FurnitureIDs":["FamilyTable","FamilyTable"]})");
    Prefs().SetString(first + "_SavedPosition", "{not json");
    Prefs().SetString(second + "_SavedPosition", R"({"x":0,"y":0,"z":-12})");
    Start();
    const engine::Vec3 delivery{8.5f, 0.0f, 6.2f};
    ASSERT_TRUE(Piece(first).is_object() && Piece(second).is_object()) << Dump("furniture").dump();
    EXPECT_NEAR(glm::distance(At(Piece(first)), delivery), 0.0f, 0.01f) << "the first waits on the point";

    const game::TargetDetectionArea *a = nullptr, *b = nullptr;
    for (const auto& ref : Level()->furniture) {
        if (!ref) continue;
        if (ref->Id() == first) a = ref->PlacementDetectionArea();
        if (ref->Id() == second) b = ref->PlacementDetectionArea();
    }
    ASSERT_TRUE(a && b && !a->detections.empty() && !b->detections.empty());
    const engine::Vec3 gap = glm::abs(a->CenterOf(a->detections[0]) - b->CenterOf(b->detections[0])) -
                             a->WorldHalfExtentsOf(a->detections[0]) -
                             b->WorldHalfExtentsOf(b->detections[0]);
    EXPECT_TRUE(gap.x > 0.0f || gap.z > 0.0f) << "their places overlap: " << Dump("furniture").dump();
    const engine::Vec3 at = At(Piece(second));
    EXPECT_NEAR(at.y, 0.0f, 0.01f) << "on the floor";
    EXPECT_TRUE(at.x > -12.0f && at.x < 12.0f && at.z > 3.0f && at.z < 12.0f)
        << "in the kitchen, by the point";
    EXPECT_TRUE(Piece(second)["valid"].get<bool>());
    EXPECT_LT(glm::distance(at, delivery), 6.0f);

    // Waiting there, out of the customers' reach, they seat nobody.
    auto available = [&](const std::string& id) {
        for (const Json& table : Dump("tables"))
            if (table["name"].get<std::string>().find(id) != std::string::npos) return table["available"];
        return Json();
    };
    EXPECT_EQ(available(first), false) << Dump("tables").dump();
    EXPECT_EQ(available(second), false);

    // The player takes the second one from where it waits and puts it down in the dining room.
    Must("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z + 1.8f));
    Must("aim Family Table " + second, 6);
    ASSERT_EQ(Dump("interaction")["target"], "Family Table") << Dump("interaction").dump();
    Must("key press E");
    EXPECT_EQ(Piece(second)["state"], "being placed");
    Must("teleport 6.8 0 2.3");
    Must("aim Table Place 9", 8);
    Must("key press F");
    EXPECT_EQ(Piece(second)["state"], "placed") << Dump("furniture").dump();
    EXPECT_EQ(available(second), true) << "placed, it takes guests";
    EXPECT_EQ(available(first), false);
}

// Customers never walk the kitchen: a piece they sit at is refused there, while a shelf unit, which
// only the staff uses, goes in.
TEST_F(FurnitureScenarioTest, APieceThatSeatsGuestsIsRefusedInTheKitchenWhereAShelfUnitGoes) {
    struct Case {
        const char* record;
        const char* pack;
        bool seatsGuests;
        const char* acrossTheDoor;  // why it is refused across the kitchen door
    };
    const std::vector<Case> cases = {
        {"TableForTwo", "Table For Two Pack", true, "staff area"},
        {"FamilyTable", "Family Table Pack", true, "occupied"},  // as wide as the door: it meets the frame
        {"ShelfUnit", "Shelf Unit Pack", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        fs::remove_all(_dir / "data");
        Start();
        const std::size_t tables = Level()->Tables().size();
        const std::string id = NextId();
        OpenAPack(c.record, c.pack);
        Steps(40);
        ASSERT_EQ(Piece(id)["state"], "being placed");
        // On the kitchen floor, in front of the delivery point.
        Must("teleport 6.0 0 8.4");
        Must("aim Delivery Point", 8);
        const engine::Vec3 spot = At(Piece(id));
        ASSERT_TRUE(spot.z > 3.5f) << "over the kitchen floor: " << Dump("furniture").dump();
        Must("key press F");
        if (c.seatsGuests) {
            EXPECT_FALSE(Piece(id)["valid"].get<bool>());
            EXPECT_EQ(Piece(id)["refusal"], "staff area") << Dump("furniture").dump();
            EXPECT_EQ(Piece(id)["state"], "being placed") << "the press is refused";
            EXPECT_FALSE(Prefs().HasKey(id + "_SavedPosition"));
            EXPECT_EQ(game->Engine().FindFirst<game::PlayerFurniturePlacementManager>()->IsLastCheckFree(),
                      false)
                << "shown red";
            // Standing in the dining room, but across the kitchen door: a guest would sit down from the
            // kitchen side.
            Must("teleport 8.8 0 0.7");
            Must("aim Kitchen Door Header", 8);
            const engine::Vec3 door = At(Piece(id));
            ASSERT_TRUE(door.z < 3.0f && door.z > 2.0f) << Dump("furniture").dump();
            EXPECT_EQ(Piece(id)["refusal"], c.acrossTheDoor) << Dump("furniture").dump();
            Must("key press F");
            EXPECT_EQ(Piece(id)["state"], "being placed");
            // In the dining room it goes down, and its guests have a table more.
            Must("teleport 6.8 0 2.3");
            Must("aim Table Place 9", 8);
            EXPECT_EQ(Piece(id)["refusal"], nullptr) << Dump("furniture").dump();
            Must("key press F");
            EXPECT_EQ(Piece(id)["state"], "placed") << Dump("furniture").dump();
            EXPECT_EQ(Level()->Tables().size(), tables + 1);
        } else {
            EXPECT_EQ(Piece(id)["state"], "placed") << Dump("furniture").dump();
            EXPECT_TRUE(Prefs().HasKey(id + "_SavedPosition"));
        }
    }
}

// The trash area takes product packs and table trash; a furniture pack, thrown in or carried in and
// dropped, stays, and the player picks it up there and opens it.
TEST_F(FurnitureScenarioTest, AFurniturePackInTheTrashAreaStaysAndStillOpens) {
    Start();
    const std::string id = NextId();
    const std::string pack = "Table For Two Pack";
    // Whether the pack touches the level's trash area box, where the area takes what it disposes of.
    auto lyingInTheArea = [&] {
        const engine::SceneObject* object = game->Engine().FindObject(pack);
        if (!object) return false;
        for (const engine::Collider* c : engine::PhysicsWorld::Current()->OverlapBox(
                 {11.2f, 1.0f, 1.9f}, {0.8f, 1.0f, 0.9f}, engine::Quat(1, 0, 0, 0), engine::AllLayers,
                 engine::QueryTriggerInteraction::Ignore))
            if (c && &c->Owner() == object) return true;
        return false;
    };
    // From outside the area, in front of it.
    auto pickUp = [&] {
        const engine::Vec3 at = game->Engine().FindObject(pack)->GetTransform().Position();
        Must("teleport " + std::to_string(at.x) + " 0 " + std::to_string(at.z - 1.4f), 3);
        EXPECT_FALSE(Dump("trash")["playerInside"]);
        Must("aim " + pack);
        Must("key press E");
        ASSERT_TRUE(Dump("held").is_object()) << Dump("interaction").dump();
        ASSERT_EQ(Dump("held")["kind"], "furniture pack");
    };

    // Thrown at the bin from outside the area.
    Must("teleport 9.0 0 1.6", 2);
    Must("spawn TableForTwo 9.0 0 0.4", 60);
    Must("aim " + pack);
    Must("key press E");
    ASSERT_TRUE(Dump("held").is_object());
    ThrowAtTheBin("teleport 9.6 0 1.9");
    Steps(180);
    ASSERT_NE(game->Engine().FindObject(pack), nullptr) << "the thrown pack is still there";
    EXPECT_TRUE(lyingInTheArea()) << "it landed in the area, at x "
                                  << game->Engine().FindObject(pack)->GetTransform().Position().x << " z "
                                  << game->Engine().FindObject(pack)->GetTransform().Position().z;
    EXPECT_EQ(Dump("trash")["disposed"], 0);

    // Carried in and dropped by the bin.
    pickUp();
    DropInTheTrash();
    Steps(180);
    ASSERT_NE(game->Engine().FindObject(pack), nullptr) << "the dropped pack is still there";
    EXPECT_TRUE(lyingInTheArea()) << "and lies in the area";
    EXPECT_EQ(Dump("trash")["disposed"], 0);
    EXPECT_EQ(game->Engine().FindAll<game::FurniturePack>().size(), 1u);

    // Taken out again and opened: the table the player bought is there.
    pickUp();
    Must("key press Q", 40);
    EXPECT_EQ(Piece(id)["state"], "being placed") << Dump("furniture").dump();
    EXPECT_EQ(Piece(id)["record"], "TableForTwo");
}

// Shelves in added shelf units are numbered after the level's own, in the order of the save, and
// load their products.
TEST_F(FurnitureScenarioTest, ShelvesOfSavedShelfUnitsAreNumberedAfterTheLevelsOwnInSaveOrder) {
    // A level with one kitchen shelf unit of three boards: Shelf0 to Shelf2 are its own.
    const fs::path assets =
        PurposeBuiltLevel([](Json& level) { level["shelves"] = Json::array({level["shelves"][0]}); });
    Start(assets);
    const std::size_t own = Level()->furniture.size();
    const std::size_t tables = Level()->Tables().size();
    const std::string first = "Furniture" + std::to_string(own),
                      second = "Furniture" + std::to_string(own + 2);
    Prefs().SetString(kSaveKey, R"({"FurnitureIDs":["ShelfUnit","TableForTwo","ShelfUnit"]})");
    Prefs().SetString(first + "_SavedPosition", R"({"x":-7.4,"y":0,"z":-1})");
    Prefs().SetString(second + "_SavedPosition", R"({"x":6.8,"y":0,"z":0})");
    Prefs().SetString("Shelf3_Save", R"({"ProductIDs":["Cola","Cola"]})");
    Prefs().SetString("Shelf8_Save", R"({"ProductIDs":["ClassicBurger"]})");
    Start(assets);

    std::vector<std::string> ids;
    for (const auto& ref : Level()->ProductsShelves()) ids.push_back(ref->Id());
    ASSERT_EQ(ids.size(), 9u);
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], "Shelf" + std::to_string(i));
    auto unitOf = [](const game::ProductsShelf& shelf) {
        const game::Furniture* piece = shelf.Owner().FindInParents<game::Furniture>();
        return piece ? piece->Id() : std::string("level");
    };
    const auto& shelves = Level()->ProductsShelves();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(unitOf(*shelves[i]), "level");
    for (int i = 3; i < 6; ++i) EXPECT_EQ(unitOf(*shelves[i]), first) << i;
    for (int i = 6; i < 9; ++i) EXPECT_EQ(unitOf(*shelves[i]), second) << i;
    EXPECT_EQ(shelves[3]->ProductIDs(), (std::vector<std::string>{"Cola", "Cola"}));
    EXPECT_EQ(shelves[8]->ProductIDs(), (std::vector<std::string>{"ClassicBurger"}));
    EXPECT_EQ(Level()->Tables().size(), tables + 1);
}

// A table placed after loading asks for its guests, and they can walk up to each of its seats.
TEST_F(FurnitureScenarioTest, ANewTableBringsCustomersWhoCanReachEverySeat) {
    Start();
    Prefs().SetInt("IsTutorialCompleted", 1);
    Start();
    Steps(600);
    const std::size_t before = game::Customer::All().size();
    const std::string id = NextId();
    OpenAPack("FamilyTable", "Family Table Pack");
    Steps(40);
    Must("teleport 6.8 0 2.3");
    Must("aim Table Place 9", 8);
    Must("key press F");
    ASSERT_EQ(Piece(id)["state"], "placed") << Dump("furniture").dump();
    Steps(600);
    EXPECT_GT(game::Customer::All().size(), before) << "the first wave grows by the new table's guests";

    game::Table* table = Level()->Tables().back().Get();
    ASSERT_NE(table, nullptr);
    engine::NavigationWorld* navigation = engine::NavigationWorld::Current();
    ASSERT_NE(navigation, nullptr);
    const engine::Vec3 entrance =
        game->Engine().FindObject("Customer Spawn Point")->GetTransform().Position();
    for (const auto& point : table->interactPoints) {
        std::vector<engine::Vec3> corners;
        const engine::Vec3 seat = point->GetTransform().Position();
        ASSERT_TRUE(navigation->CalculatePath(entrance, seat, corners)) << point->Name();
        ASSERT_FALSE(corners.empty());
        EXPECT_LT(glm::distance(corners.back(), seat), 0.2f) << point->Name() << " is reachable";
    }
    // Nobody walks through it: the middle of the table is off the mesh.
    engine::NavMeshHit hit;
    EXPECT_FALSE(navigation->SamplePosition(table->GetTransform().Position(), hit, 0.2f));
}

// In a dining room without tables of its own, the table the player puts down is where a served
// customer eats.
TEST_F(FurnitureScenarioTest, AServedCustomerSitsAtTheTableThePlayerPlaced) {
    const fs::path assets = PurposeBuiltLevel([](Json& level) { level["furniture"] = Json::array(); });
    Start(assets);
    ASSERT_TRUE(Level()->Tables().empty());
    Must("pref set IsTutorialCompleted 1");
    OpenAPack("TableForTwo", "Table For Two Pack");
    Steps(40);
    Must("teleport -7.4 0 1.0");
    Must("aim Table Place 5", 8);
    Must("key press F");
    ASSERT_EQ(Piece("Furniture0")["state"], "placed") << Dump("furniture").dump();
    ASSERT_EQ(Level()->Tables().size(), 1u);
    game::Table* table = Level()->Tables().front().Get();

    const std::string guest = ServeAtTheDesk();
    ASSERT_FALSE(guest.empty());
    Stock("ClassicBurger", "Classic Burger Pack", "Kitchen Shelf 2 Board 2");
    Stock("CrispyFries", "Crispy Fries Pack", "Kitchen Shelf 2 Board 1");
    const bool seated = RunUntil(
        [&] {
            for (const auto& seat : table->AssignedCharacters())
                if (seat && seat->Name() == guest)
                    if (const game::Customer* c = seat->Get<game::Customer>())
                        return c->State() == game::CustomerState::AtTable && c->GetService() != nullptr;
            return false;
        },
        120.0);
    ASSERT_TRUE(seated) << Dump("customers").dump() << Dump("tables").dump();
    // It ate there and left its tray in its seat at the new table.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& seat : table->AssignedCharacters())
                if (seat && !seat->Get<game::Customer>()) return true;
            return false;
        },
        60.0))
        << Dump("customers").dump();
}

}  // namespace
