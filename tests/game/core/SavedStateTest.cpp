// Every global saved value, its default, its events, and the JSON save records.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/DataManager.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SaveRecords.h"
#include "support/EngineFixture.h"

namespace {

using game::DataManager;

// The events are static members of DataManager and live on after a test, while the listeners
// capture that test's local variables by reference. Each subscription's ID must go into the
// matching list, so that the destructor can remove it; a listener left behind would write to dead
// variables at the next event.
class DataManagerTest : public testing_support::EngineTest {
protected:
    ~DataManagerTest() override {
        for (auto id : _sound) DataManager::OnSoundStateChanged.Unsubscribe(id);
        for (auto id : _currency) DataManager::OnCurrencyUpdated.Unsubscribe(id);
        for (auto id : _energy) DataManager::OnEnergyCurrencyUpdated.Unsubscribe(id);
        for (auto id : _exp) DataManager::OnCurrentLevelExpUpdated.Unsubscribe(id);
    }
    std::vector<engine::ListenerId> _sound, _currency, _energy, _exp;
};

TEST_F(DataManagerTest, CleanStoreReadsTheDefaults) {
    EXPECT_FLOAT_EQ(DataManager::Currency(), 10000.0f);
    EXPECT_EQ(DataManager::EnergyCurrency(), 0);
    EXPECT_FLOAT_EQ(DataManager::CurrentLevelExp(), 0.0f);
    EXPECT_EQ(DataManager::CurrentLevelIndex(), 0);
    EXPECT_TRUE(DataManager::Sound());
    EXPECT_TRUE(DataManager::Music());
    EXPECT_TRUE(DataManager::Vibration());
    EXPECT_TRUE(DataManager::IsTutorial());
    EXPECT_FALSE(DataManager::IsTutorialCompleted());
    // The getters supply defaults without storing them. An untouched key therefore stays absent,
    // and a changed default would reach players who never set the value.
    EXPECT_TRUE(engine::Prefs(E()).Keys().empty()) << "reading writes nothing";
}

TEST_F(DataManagerTest, KeysAreTheFixedWords) {
    using Keys = DataManager::PlayerPrefKeys;
    DataManager::SetVibration(false);
    DataManager::SetIsTutorial(false);
    DataManager::SetIsTutorialCompleted(true);
    DataManager::SetCurrentLevelIndex(2);
    DataManager::SetCurrency(12.5f);
    DataManager::SetEnergyCurrency(7);
    DataManager::SetCurrentLevelExp(3.5f);
    DataManager::SetSound(false);
    // The setters run in another order than this list, so Keys() gives the names sorted. Changing
    // a name here would orphan values already saved under the old one.
    EXPECT_EQ(
        engine::Prefs(E()).Keys(),
        (std::vector<std::string>{"Currency", "CurrentLevelIndex", "EnergyCurrency", "IsTutorialCompleted",
                                  "LevelExp", "Sound", "Tutorial", "Vibration"}));
    // Music has no key of its own, which is why setting either one changes both.
    EXPECT_EQ(Keys::MusicKey, Keys::SoundKey);
    EXPECT_EQ(engine::Prefs(E()).GetInt("Vibration", -1), 0);
    EXPECT_EQ(engine::Prefs(E()).GetInt("IsTutorialCompleted", -1), 1);
    EXPECT_FLOAT_EQ(engine::Prefs(E()).GetFloat("LevelExp"), 3.5f);
}

TEST_F(DataManagerTest, MusicAndSoundAreOneSetting) {
    std::vector<bool> heard;
    _sound.push_back(DataManager::OnSoundStateChanged.Subscribe([&](bool on) { heard.push_back(on); }));
    DataManager::SetMusic(false);
    EXPECT_FALSE(DataManager::Sound());
    EXPECT_FALSE(DataManager::Music());
    DataManager::SetSound(true);
    EXPECT_TRUE(DataManager::Music());
    // SetMusic raises the sound event too, so a single listener hears the change made through each
    // setter: false from music, then true from sound.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(DataManagerTest, OnlyAStoredOneReadsAsTrue) {
    // A nonzero value is not enough: 2 and -1 both read as false, unlike a plain conversion from
    // int to bool.
    engine::Prefs(E()).SetInt("Vibration", 2);
    EXPECT_FALSE(DataManager::Vibration());
    engine::Prefs(E()).SetInt("Sound", -1);
    EXPECT_FALSE(DataManager::Sound());
}

TEST_F(DataManagerTest, EventsFollowEveryWriteAfterTheValueIsStored) {
    std::vector<float> money;
    std::vector<int> energy;
    std::vector<float> exp;
    _currency.push_back(DataManager::OnCurrencyUpdated.Subscribe([&](float v) {
        // Reading back inside the listener pins the order of store first, event second. Raised the
        // other way round, a listener that reads Currency() would get the previous amount.
        EXPECT_FLOAT_EQ(DataManager::Currency(), v) << "stored before the event";
        money.push_back(v);
    }));
    _energy.push_back(DataManager::OnEnergyCurrencyUpdated.Subscribe([&](int v) { energy.push_back(v); }));
    _exp.push_back(DataManager::OnCurrentLevelExpUpdated.Subscribe([&](float v) { exp.push_back(v); }));
    // Nothing is stored yet, so this reads the default 10000 and writes it back. The event still
    // fires, which gives 10000 and then 25 in the list below.
    DataManager::SetCurrency(DataManager::Currency());  // same value still raises
    DataManager::SetCurrency(25.0f);
    DataManager::SetEnergyCurrency(5);
    DataManager::SetCurrentLevelExp(1.5f);
    EXPECT_EQ(money, (std::vector<float>{10000.0f, 25.0f}));
    EXPECT_EQ(energy, (std::vector<int>{5}));
    EXPECT_EQ(exp, (std::vector<float>{1.5f}));
}

TEST_F(DataManagerTest, DeleteAllWipesTheStore) {
    DataManager::SetCurrency(1.0f);
    DataManager::DeleteAll();
    // Saving after the wipe must not bring keys back. Currency reads 10000 again because it is
    // missing, not because the default was written.
    DataManager::Save();
    EXPECT_FLOAT_EQ(DataManager::Currency(), 10000.0f);
    EXPECT_TRUE(engine::Prefs(E()).Keys().empty());
}

TEST(SaveRecordTextTest, RecordsAreCompactJsonWithMembersInDeclaredOrder) {
    // Repeated IDs are kept in order, because each entry stands for one item on the shelf and not
    // for a kind of product.
    EXPECT_EQ(game::ToSaveText(game::ShelfSave{{"ClassicBurger", "ClassicBurger", "Cola"}}),
              R"({"ProductIDs":["ClassicBurger","ClassicBurger","Cola"]})");
    // An empty list is written as [] and not left out, so the member is present in the text.
    EXPECT_EQ(game::ToSaveText(game::FurnitureSave{}), R"({"FurnitureIDs":[]})");
    EXPECT_EQ(game::ToSaveText(game::ServiceSpotSave{{"StarterMeal"}}),
              R"({"CustomerOrderIDs":["StarterMeal"]})");
    EXPECT_EQ(game::ToSaveText(game::ClockClass{8, 0}), R"({"Hour":8,"Minute":0})");
    // Whole floating-point values keep their decimal, as in 0.0 and -2.0, while the integer clock
    // fields above have none.
    EXPECT_EQ(game::ToSaveText(engine::Vec3{1.5f, 0.0f, -2.0f}), R"({"x":1.5,"y":0.0,"z":-2.0})");
}

TEST(SaveRecordTextTest, ReadersTakeWhatTheWritersWrite) {
    const auto shelf = game::ParseShelfSave(R"({"ProductIDs":["A","A","B"]})", "Shelf0_Save");
    ASSERT_TRUE(shelf);
    EXPECT_EQ(shelf->ProductIDs, (std::vector<std::string>{"A", "A", "B"}));
    const auto clock = game::ParseClockClass(R"({"Hour":21,"Minute":45})", "clock");
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->Hour, 21);
    EXPECT_EQ(clock->Minute, 45);
    // Whole numbers without a decimal are accepted for float members, so the reader takes more
    // forms than the writer produces.
    const auto position = game::ParseVector(R"({"x":1,"y":2,"z":3})", "position");
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, (engine::Vec3{1, 2, 3}));
}

// A save text that cannot be parsed is a warning and reads as empty; it never throws.
TEST(SaveRecordTextTest, BrokenTextIsAWarningAndReadsAsEmpty) {
    // Pairs a save text with the number of warnings that reading it should give.
    struct Case {
        const char* text;
        int warnings;
    };
    const Case cases[] = {
        {"", 0},                        // nothing saved: quiet
        {"{\"ProductIDs\":[\"A\"", 1},  // cut short
        {"[1,2,3]", 1},                 // not an object
        {"\xFF\xFE", 1},                // not text at all
        {"{\"ProductIDs\":\"A\"}", 1},  // not a list: read as an empty list
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the counts apart; one shared capture would add up the
        // warnings of earlier cases.
        engine::LogCapture log;
        const auto shelf = game::ParseShelfSave(c.text, "Shelf0_Save");
        // Broken text may give either no record or a record with an empty list, and both pass. The
        // null test comes first so that a missing record is not dereferenced.
        EXPECT_TRUE(!shelf || shelf->ProductIDs.empty()) << c.text;
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), c.warnings) << c.text;
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << c.text;
    }
    engine::LogCapture log;
    // Bad elements are dropped one by one instead of spoiling the list. The 7 and the null each
    // cost a warning, giving two, and A and B keep their order.
    const auto mixed = game::ParseShelfSave(R"({"ProductIDs":["A",7,"B",null]})", "Shelf0_Save");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->ProductIDs, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);
    EXPECT_FALSE(game::ParseClockClass(R"({"Hour":"eight","Minute":0})", "clock"));
    // The clock reader checks range as well as type: 25 is a valid number but not an hour. Clocks
    // and vectors are refused whole when a member is bad or missing, rather than filled in with
    // zero.
    EXPECT_FALSE(game::ParseClockClass(R"({"Hour":25,"Minute":0})", "clock"));
    EXPECT_FALSE(game::ParseVector(R"({"x":1,"y":2})", "position"));
}

// An order is saved as record IDs and comes back as pointers to catalogue records, so a catalogue
// has to exist before the test body parses anything. Catalogue() can dereference the instance
// because the constructor has created it.
class OrdersSaveTest : public testing_support::EngineTest {
protected:
    OrdersSaveTest() { E().CreateObject("Catalogue").AddComponent<game::GlobalScriptableObjectsManager>(); }
    game::GlobalScriptableObjectsManager& Catalogue() {
        return *game::GlobalScriptableObjectsManager::Instance();
    }
};

TEST_F(OrdersSaveTest, OrdersTravelByRecordIdAndComeBackAsTheSameRecords) {
    game::OrdersSave save;
    game::LaptopOrder order;
    std::vector<game::ProductData*> products = {Catalogue().FindProductData("Cola"),
                                                Catalogue().FindProductData("Cola")};
    std::vector<game::FurnitureData*> furniture = {Catalogue().FindFurnitureData("ShelfUnit")};
    order.Initialize("Order_0", engine::WallClock::FromUtc(2026, 1, 1, 12, 5, 0), products, furniture);
    // Emptying the source list before writing would lose both Colas if the order only referred to
    // it.
    products.clear();  // the order keeps its own copies
    save.Orders.push_back(order);
    // The save text carries the time as CompleteTimeString, while the order was given a time
    // point. The string is brought up to date here, before the text is made.
    game::RefreshCompleteTimeStrings(save);

    const std::string text = game::ToSaveText(save);
    EXPECT_EQ(text, R"({"Orders":[{"ID":"Order_0","CompleteTimeString":"01/01/2026 12:05:00",)"
                    R"("ProductDatas":["Cola","Cola"],"FurnitureDatas":["ShelfUnit"]}]})");

    const auto back = game::ParseOrdersSave(text, "OrdersSave");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Orders.size(), 1u);
    const game::LaptopOrder& loaded = back->Orders[0];
    EXPECT_EQ(loaded.ID, "Order_0");
    EXPECT_EQ(loaded.CompleteTime, engine::WallClock::FromUtc(2026, 1, 1, 12, 5, 0));
    ASSERT_EQ(loaded.ProductDatas.size(), 2u);
    // The same address as the catalogue's record is expected, so a loaded order shares later
    // changes to that record instead of holding a copy.
    EXPECT_EQ(loaded.ProductDatas[0], Catalogue().FindProductData("Cola"));
    ASSERT_EQ(loaded.FurnitureDatas.size(), 1u);
    EXPECT_EQ(loaded.FurnitureDatas[0], Catalogue().FindFurnitureData("ShelfUnit"));
}

TEST_F(OrdersSaveTest, UnknownRecordsAreSkippedAndAnUnreadableTimeIsDueNow) {
    engine::LogCapture log;
    const auto save = game::ParseOrdersSave(
        R"({"Orders":[{"ID":"Order_3","CompleteTimeString":"tomorrow","ProductDatas":["Cola","Gone"],"FurnitureDatas":[]}]})",
        "OrdersSave");
    ASSERT_TRUE(save);
    ASSERT_EQ(save->Orders.size(), 1u);
    // Two products are named but "Gone" matches no record, so only Cola remains and the order
    // itself survives.
    EXPECT_EQ(save->Orders[0].ProductDatas.size(), 1u);
    // Exact equality requires the clock to give the same reading here as during parsing. A bad
    // time makes the order complete at once rather than discarding what was bought.
    EXPECT_EQ(save->Orders[0].CompleteTime, engine::WallClock::UtcNow());
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1) << "the time; the unknown ID is skipped quietly";
}

}  // namespace
