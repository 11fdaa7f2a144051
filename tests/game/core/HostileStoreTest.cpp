// Whatever a damaged or hand-edited store holds under a key the game reads, the game reads a sane
// value, and a warning names the key (flags keep their quiet rule: only a stored 1 is true).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/persistence/PreferenceReads.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/ExpandData.h"
#include "game/core/FloatExtensions.h"
#include "game/core/IntegerExtensions.h"
#include "game/core/ProductData.h"
#include "game/core/SaveDateTime.h"
#include "game/core/SavedKeys.h"
#include "game/core/SettingsKeys.h"
#include "support/EngineFixture.h"

namespace {

using game::DataManager;
using Store = std::function<void(engine::PreferenceStore&, const std::string& key)>;

// NaN makes every ordered comparison false, so a range check built on comparisons alone can let it
// through. That is why it gets its own rows beside the infinities.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Float, Int and Text return a function that writes the value later, under a key it is given then.
// A row can so put any kind of value under any key, including a kind the game never writes there.
// The value is captured by copy because the function outlives this call.
Store Float(float v) {
    return [v](engine::PreferenceStore& s, const std::string& k) { s.SetFloat(k, v); };
}
Store Int(int v) {
    return [v](engine::PreferenceStore& s, const std::string& k) { s.SetInt(k, v); };
}
Store Text(std::string v) {
    return [v](engine::PreferenceStore& s, const std::string& k) { s.SetString(k, v); };
}

// Brings numbers of any type to text, so one table can compare them all. The stream's default of
// six significant digits shapes the expected strings: 1000000000 becomes "1e+09", while 12.5 and
// 9999 stay as they are.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The record is built on the first call and then shared by all later reads. Its ID is the first
// part of the store key, which gives "Burger_SavedSellPriceMultiplier".
game::ProductData& Product() {
    static game::ProductData product = [] {
        game::ProductData p;
        p.ID = "Burger";
        return p;
    }();
    return product;
}
// Unlocked by default, unlike the expansion below. A value of the wrong kind must therefore read
// "on" here and "off" there, which shows that the fallback is the record's own default.
game::CustomerOrderData& Menu() {
    static game::CustomerOrderData menu = [] {
        game::CustomerOrderData m;
        m.ID = "Meal";
        m.SetIsUnlockedAsDefault(true);
        return m;
    }();
    return menu;
}
game::ExpandData& Expansion() {
    static game::ExpandData expansion = [] {
        game::ExpandData e;
        e.ID = "Patio";
        return e;
    }();
    return expansion;
}

// Pairs a store key with the game's own way of reading it, the result turned to text.
struct Read {
    std::string key;
    std::function<std::string()> read;
};

// The readers are functions and not values because these constants are set up before any test has
// an engine or a store to read from.
const Read kCurrency{"Currency", [] { return Number(DataManager::Currency()); }};
const Read kLevelExp{"LevelExp", [] { return Number(DataManager::CurrentLevelExp()); }};
const Read kEnergy{"EnergyCurrency", [] { return Number(DataManager::EnergyCurrency()); }};
const Read kLevelIndex{"CurrentLevelIndex", [] { return Number(DataManager::CurrentLevelIndex()); }};
const Read kSound{"Sound", [] { return std::string(DataManager::Sound() ? "on" : "off"); }};
const Read kVibration{"Vibration", [] { return std::string(DataManager::Vibration() ? "on" : "off"); }};
const Read kTutorial{"Tutorial", [] { return std::string(DataManager::IsTutorial() ? "on" : "off"); }};
const Read kCompleted{"IsTutorialCompleted",
                      [] { return std::string(DataManager::IsTutorialCompleted() ? "on" : "off"); }};
const Read kSensitivity{"MouseSensitivity", [] { return Number(game::SettingsKeys::MouseSensitivity()); }};
const Read kFieldOfView{"FieldOfView", [] { return Number(game::SettingsKeys::FieldOfView()); }};
const Read kVolume{"Volume", [] { return Number(game::SettingsKeys::Volume()); }};
const Read kFullscreen{"Fullscreen",
                       [] { return std::string(game::SettingsKeys::Fullscreen() ? "on" : "off"); }};
const Read kPriceFactor{"Burger_SavedSellPriceMultiplier",
                        [] { return Number(Product().SavedSellPriceMultiplier()); }};
const Read kMenuUnlocked{"Meal_IsUnlocked", [] { return std::string(Menu().IsUnlocked() ? "on" : "off"); }};
const Read kExpansionUnlocked{"Patio_IsUnlocked",
                              [] { return std::string(Expansion().IsUnlocked() ? "on" : "off"); }};
// The time itself is not compared, only whether the given fallback came back. The date is
// arbitrary but fixed, so a result equal to it means that the stored value was refused.
const Read kSavedTime{"LastSavedDateTime", [] {
                          const auto fallback = engine::WallClock::FromUtc(2030, 1, 1);
                          return game::SaveDateTime::Read("LastSavedDateTime", fallback) == fallback
                                     ? std::string("fallback")
                                     : std::string("read");
                      }};

// One row of the table: what is stored, what must be read back, and whether the log must name the
// key. The reader is held by pointer, which is fine as the constants above live as long as the
// program.
struct Case {
    const Read* read;
    const char* stored;  // for the trace
    Store store;
    std::string expected;
    bool warns;
};

class HostileStoreTest : public testing_support::EngineTest {};

TEST_F(HostileStoreTest, EveryKeyReadsASaneValueAndNamesItselfWhenItWasNot) {
    // 2u << 20 is 2097152 characters, and the text isn't valid JSON or a date either.
    const std::string overlong(2u << 20, '{');
    // A value of the wrong kind warns even where it can be used: the int 500 still reads as 500 of
    // currency. Text can't be converted, not even "12", so the key's default is read, 10000 for
    // currency. A float under an int key counts only when it is whole and fits: 7 is kept, while
    // 7.5, NaN and 1e20 give 0. Numbers of the right kind beyond the range go to its nearest end,
    // so level index 2147483647 becomes 9999 and volume -1 becomes 0.
    const Case cases[] = {
        // Money: non-finite is 0, never the starting money; beyond the range clamped; wrong kinds.
        {&kCurrency, "NaN", Float(kNaN), "0", true},
        {&kCurrency, "infinity", Float(kInf), "0", true},
        {&kCurrency, "-infinity", Float(-kInf), "0", true},
        {&kCurrency, "3e38", Float(3e38f), "1e+09", true},
        {&kCurrency, "-5", Float(-5), "0", true},
        {&kCurrency, "the int 500", Int(500), "500", true},
        {&kCurrency, "text", Text("lots"), "10000", true},
        {&kCurrency, "a sane 12.5", Float(12.5f), "12.5", false},
        {&kLevelExp, "NaN", Float(kNaN), "0", true},
        {&kLevelExp, "text", Text("x"), "0", true},
        {&kLevelExp, "the int 7", Int(7), "7", true},
        {&kEnergy, "-3", Int(-3), "0", true},
        {&kEnergy, "the float 7", Float(7), "7", true},
        {&kEnergy, "the float 7.5", Float(7.5f), "0", true},
        {&kEnergy, "the float NaN", Float(kNaN), "0", true},
        {&kEnergy, "huge float", Float(1e20f), "0", true},
        {&kEnergy, "text", Text("12"), "0", true},
        {&kLevelIndex, "2147483647", Int(2147483647), "9999", true},
        {&kLevelIndex, "-1", Int(-1), "0", true},
        {&kLevelIndex, "text", Text("3"), "0", true},
        // Flags: a stored 2 reads false without a word; other kinds are mismatches.
        {&kSound, "2", Int(2), "off", false},
        {&kSound, "the float 1", Float(1), "on", true},
        {&kSound, "text", Text("yes"), "on", true},
        {&kVibration, "-1", Int(-1), "off", false},
        {&kTutorial, "2", Int(2), "off", false},
        {&kCompleted, "text", Text("1"), "off", true},
        {&kFullscreen, "2", Int(2), "off", false},
        {&kMenuUnlocked, "the float NaN", Float(kNaN), "on", true},
        {&kExpansionUnlocked, "2", Int(2), "off", false},
        {&kExpansionUnlocked, "text", Text(overlong), "off", true},
        // Settings and record-side values.
        {&kSensitivity, "NaN", Float(kNaN), "20", true},
        {&kSensitivity, "1e30", Float(1e30f), "250", true},
        {&kFieldOfView, "text", Text("wide"), "65", true},
        {&kVolume, "-1", Float(-1), "0", true},
        {&kPriceFactor, "NaN", Float(kNaN), "0.01", true},
        {&kPriceFactor, "1e9", Float(1e9f), "100", true},
        {&kPriceFactor, "the int 2", Int(2), "2", true},
        {&kSavedTime, "an int", Int(5), "fallback", true},
        {&kSavedTime, "overlong text", Text(overlong), "fallback", true},
        {&kSavedTime, "garbage", Text("yesterday-ish"), "fallback", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read->key + " holding " + c.stored);
        // Each row starts from an empty store, since many rows share a key and an earlier value
        // would otherwise leak into later ones.
        engine::Prefs(E()).DeleteAll();
        // A warning is given once per key, so without this the second currency row would log
        // nothing and fail its check.
        engine::ResetPreferenceWarnings();  // as a new run would
        c.store(engine::Prefs(E()), c.read->key);
        // Started after the write, so the log holds only what the two reads below say.
        engine::LogCapture log;
        EXPECT_EQ(c.read->read(), c.expected);
        EXPECT_EQ(c.read->read(), c.expected) << "a second read differs";
        // The comparison works both ways: a missing warning fails, and so does a warning for a
        // value that should pass quietly.
        EXPECT_EQ(log.Contains("\"" + c.read->key + "\""), c.warns);
        EXPECT_LE(log.Lines().size(), 1u) << "one warning, not one per read";
    }
}

// The header shows whatever the store gave: with the ranges, never an absurd figure.
TEST_F(HostileStoreTest, TheHeaderFiguresStayReadable) {
    // The clamping happens on reading, before the figure is formatted: 3e38 comes back as
    // 1000000000 and prints as "1.0B".
    engine::Prefs(E()).SetFloat("Currency", 3e38f);
    // The header adds one to the index. The read gives 9999, so the sum is 10000 and prints as
    // "10.0K". Adding one to the raw 2147483647 would overflow the int.
    engine::Prefs(E()).SetInt("CurrentLevelIndex", 2147483647);
    // Unclamped, this would print as about 2.1 billion, so "1.0B" proves that the upper limit was
    // applied.
    engine::Prefs(E()).SetInt("EnergyCurrency", 2147483647);
    EXPECT_EQ(game::FloatExtensions::LargeFloatToString(DataManager::Currency()), "1.0B");
    EXPECT_EQ(game::IntegerExtensions::LargeIntToString(DataManager::CurrentLevelIndex() + 1), "10.0K");
    EXPECT_EQ(game::IntegerExtensions::LargeIntToString(DataManager::EnergyCurrency()), "1.0B");
}

// A refused write must leave the store as it was. The currency keeps the 50 set before, and the
// level experience, which had no value yet, gets no key at all. Each refusal logs one error, hence
// two.
TEST_F(HostileStoreTest, NonFiniteValuesAreNeverSaved) {
    DataManager::SetCurrency(50);
    engine::LogCapture log;
    DataManager::SetCurrency(kNaN);
    DataManager::SetCurrentLevelExp(-kInf);
    EXPECT_FLOAT_EQ(DataManager::Currency(), 50);
    EXPECT_FALSE(engine::Prefs(E()).HasKey("LevelExp"));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
}

}  // namespace
