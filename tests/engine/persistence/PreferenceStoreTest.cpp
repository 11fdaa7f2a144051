// The key/kind semantics every preference store shares, run against each store.
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/persistence/PreferenceStore.h"
#include "engine/persistence/TempFolder.h"

namespace {

using engine::PreferenceStore;

// None of the cases below stores one of these three defaults, so a getter that returns one has
// found no value of its kind.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;
const std::string kStringDefault = "default";

// One scenario: act runs on an empty store, then key "k" is read through every getter. A value is
// visible only through the getter of its own kind; the others give their default and convert
// nothing.
struct KindCase {
    const char* name;
    std::function<void(PreferenceStore&)> act;
    // What reading key "k" gives through each getter, with the defaults above.
    int expectInt;
    float expectFloat;
    std::string expectString;
    bool expectHas;
    // The full result of Keys(), in order, so rows other than "k" are checked as well.
    std::vector<std::string> expectKeys;
};

// Built on the first call and kept for the whole run. Tests carry an index into this list, so the
// reference and the order have to stay stable.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"Absent", [](PreferenceStore&) {}, kIntDefault, kFloatDefault, kStringDefault, false, {}},
        {"Int",
         [](PreferenceStore& s) { s.SetInt("k", 42); },
         42,
         kFloatDefault,
         kStringDefault,
         true,
         {"k"}},
        {"IntZeroIsNotAbsent",
         [](PreferenceStore& s) { s.SetInt("k", 0); },
         0,
         kFloatDefault,
         kStringDefault,
         true,
         {"k"}},
        {"IntMin",
         [](PreferenceStore& s) { s.SetInt("k", INT_MIN); },
         INT_MIN,
         kFloatDefault,
         kStringDefault,
         true,
         {"k"}},
        {"IntMax",
         [](PreferenceStore& s) { s.SetInt("k", INT_MAX); },
         INT_MAX,
         kFloatDefault,
         kStringDefault,
         true,
         {"k"}},
        {"Float",
         [](PreferenceStore& s) { s.SetFloat("k", 3.25f); },
         kIntDefault,
         3.25f,
         kStringDefault,
         true,
         {"k"}},
        // Not exact in binary: must come back as the same float, not a rounded double.
        {"FloatInexact",
         [](PreferenceStore& s) { s.SetFloat("k", -0.1f); },
         kIntDefault,
         -0.1f,
         kStringDefault,
         true,
         {"k"}},
        {"FloatHuge",
         [](PreferenceStore& s) { s.SetFloat("k", 3.0e38f); },
         kIntDefault,
         3.0e38f,
         kStringDefault,
         true,
         {"k"}},
        {"String",
         [](PreferenceStore& s) { s.SetString("k", "fries"); },
         kIntDefault,
         kFloatDefault,
         "fries",
         true,
         {"k"}},
        {"EmptyStringIsNotAbsent",
         [](PreferenceStore& s) { s.SetString("k", ""); },
         kIntDefault,
         kFloatDefault,
         "",
         true,
         {"k"}},
        {"StringWithNul",
         [](PreferenceStore& s) { s.SetString("k", std::string("a\0b", 3)); },
         kIntDefault,
         kFloatDefault,
         std::string("a\0b", 3),
         true,
         {"k"}},
        {"OverwriteSameKind",
         [](PreferenceStore& s) {
             // The second write replaces the first, and the key is still listed once.
             s.SetInt("k", 1);
             s.SetInt("k", 2);
         },
         2,
         kFloatDefault,
         kStringDefault,
         true,
         {"k"}},
        {"IntThenString",
         [](PreferenceStore& s) {
             // Changing the kind removes the old value: GetInt now gives -7, not 5.
             s.SetInt("k", 5);
             s.SetString("k", "five");
         },
         kIntDefault,
         kFloatDefault,
         "five",
         true,
         {"k"}},
        {"StringThenFloat",
         [](PreferenceStore& s) {
             // Text that looks like the number does not matter: after the second write the string
             // getter gives its default.
             s.SetString("k", "1.5");
             s.SetFloat("k", 1.5f);
         },
         kIntDefault,
         1.5f,
         kStringDefault,
         true,
         {"k"}},
        {"FloatThenInt",
         [](PreferenceStore& s) {
             // Both writes are numerically 2, so only the stored kind tells them apart. GetFloat
             // must give -7.5 here, not 2.0.
             s.SetFloat("k", 2.0f);
             s.SetInt("k", 2);
         },
         2,
         kFloatDefault,
         kStringDefault,
         true,
         {"k"}},
        {"DeleteKey",
         [](PreferenceStore& s) {
             // The second key shows that deleting removes only the key named.
             s.SetInt("k", 5);
             s.SetInt("other", 6);
             s.DeleteKey("k");
         },
         kIntDefault,
         kFloatDefault,
         kStringDefault,
         false,
         {"other"}},
        {"DeleteAbsentKey",
         [](PreferenceStore& s) { s.DeleteKey("k"); },
         kIntDefault,
         kFloatDefault,
         kStringDefault,
         false,
         {}},
        {"DeleteAll",
         [](PreferenceStore& s) {
             // One value of each kind, with keys that sort before and after "k", so a partial wipe
             // would show in Keys().
             s.SetInt("k", 5);
             s.SetFloat("a", 1.0f);
             s.SetString("z", "z");
             s.DeleteAll();
         },
         kIntDefault,
         kFloatDefault,
         kStringDefault,
         false,
         {}},
        {"SetAfterDeleteAll",
         [](PreferenceStore& s) {
             // The deleted string must not come back when the key is used again with another kind.
             s.SetString("k", "old");
             s.DeleteAll();
             s.SetInt("k", 9);
         },
         9,
         kFloatDefault,
         kStringDefault,
         true,
         {"k"}},
        {"SetAfterDeleteKey",
         [](PreferenceStore& s) {
             // Deleting forgets the kind too, so the key can return as a float.
             s.SetInt("k", 1);
             s.DeleteKey("k");
             s.SetFloat("k", 0.5f);
         },
         kIntDefault,
         0.5f,
         kStringDefault,
         true,
         {"k"}},
        {"KeysSortedByteWise",
         [](PreferenceStore& s) {
             // Written out of order on purpose. 'B' is 0x42 and comes before 'a' at 0x61; 0xc3
             // comes last only when bytes are compared as unsigned, as a signed comparison would
             // put it first.
             s.SetInt("b", 1);
             s.SetInt("k", 3);
             s.SetInt("B", 2);
             s.SetInt("\xc3\xa9", 4);  // UTF-8 sorts after ASCII
             s.SetInt("a", 0);
         },
         3,
         kFloatDefault,
         kStringDefault,
         true,
         {"B", "a", "b", "k", "\xc3\xa9"}},
    };
    return cases;
}

// Picks the factory and whether the check runs on the store that wrote the values or on a new one
// that has to load them.
struct StoreKind {
    const char* name;
    bool sqlite;
    bool reopen;  // check after closing and opening the file again
};

// GoogleTest finds this by argument lookup and prints the name in failure messages in place of the
// raw bytes of the struct.
void PrintTo(const StoreKind& c, std::ostream* out) {
    *out << c.name;
}

// The memory store has no reopened variant: a second one would start empty.
const StoreKind kStoreKinds[] = {
    {"Memory", false, false},
    {"Sqlite", true, false},
    {"SqliteReopened", true, true},
};

// Pairs each store with each scenario: 3 stores and 21 scenarios make 63 tests. A scenario added
// to KindCases needs no other change.
class PreferenceKindsTest : public testing::TestWithParam<std::tuple<StoreKind, std::size_t>> {
protected:
    // Within one test every call opens the same file, because the folder belongs to the fixture.
    // Each test gets a new fixture, and so an empty folder.
    std::unique_ptr<PreferenceStore> Open() {
        return std::get<0>(GetParam()).sqlite ? engine::OpenSqlitePreferenceStore(_folder / "prefs.sqlite")
                                              : engine::CreateMemoryPreferenceStore();
    }
    fryday_test::TempFolder _folder;
};

TEST_P(PreferenceKindsTest, ReadsBackWhatWasWritten) {
    const StoreKind& kind = std::get<0>(GetParam());
    const KindCase& c = KindCases()[std::get<1>(GetParam())];

    std::unique_ptr<PreferenceStore> store = Open();
    c.act(*store);
    if (kind.reopen) {
        // Closed first, because the assignment below evaluates Open() before it releases the old
        // store, and two connections would overlap.
        store.reset();
        store = Open();
    }

    // All getters run for every scenario, so reading with the wrong kind is covered along with the
    // right one. The float comparison is exact on purpose: a rounded -0.1f is a failure.
    EXPECT_EQ(store->GetInt("k", kIntDefault), c.expectInt);
    EXPECT_EQ(store->GetFloat("k", kFloatDefault), c.expectFloat);
    EXPECT_EQ(store->GetString("k", kStringDefault), c.expectString);
    EXPECT_EQ(store->HasKey("k"), c.expectHas);
    EXPECT_EQ(store->Keys(), c.expectKeys);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceKindsTest,
                         testing::Combine(testing::ValuesIn(kStoreKinds),
                                          testing::Range<std::size_t>(0, KindCases().size())),
                         [](const testing::TestParamInfo<PreferenceKindsTest::ParamType>& info) {
                             // Gives names such as "SqliteReopened_FloatHuge". GoogleTest accepts
                             // only letters, digits and underscores here and needs each name to be
                             // unique, which binds the names in both tables.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    KindCases()[std::get<1>(info.param)].name;
                         });

// For tests that need steps of their own and do not fit the scenario table; each still runs
// against all three stores.
class PreferenceStoreTest : public testing::TestWithParam<StoreKind> {
protected:
    std::unique_ptr<PreferenceStore> Open() {
        return GetParam().sqlite ? engine::OpenSqlitePreferenceStore(_folder / "prefs.sqlite")
                                 : engine::CreateMemoryPreferenceStore();
    }
    // Takes the store over and hands back the one to go on with: the same one, or a new one on the
    // same file after the old one has closed. The pointer passed in is empty afterwards.
    std::unique_ptr<PreferenceStore> MaybeReopen(std::unique_ptr<PreferenceStore> store) {
        if (!GetParam().reopen) return store;
        store.reset();
        return Open();
    }
    fryday_test::TempFolder _folder;
};

TEST_P(PreferenceStoreTest, DefaultArgumentsAreZeroAndEmpty) {
    auto store = Open();
    store->SetString("text", "x");
    store = MaybeReopen(std::move(store));
    // "text" exists but holds a string, so these two read the wrong kind, while "missing" below is
    // a key that was never written.
    EXPECT_EQ(store->GetInt("text"), 0);
    EXPECT_EQ(store->GetFloat("text"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
}

TEST_P(PreferenceStoreTest, NonFiniteFloatsKeepTheirValue) {
    auto store = Open();
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    store->SetFloat("-inf", -std::numeric_limits<float>::infinity());
    store = MaybeReopen(std::move(store));
    // NaN is unequal to itself, so isnan has to do the check. The default of 1 makes a lost value
    // visible; SQLite itself stores a NaN number as NULL, which puts this one at risk across a
    // reopen.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    // The NaN still counts as a float: reading it as an int gives the default.
    EXPECT_EQ(store->GetInt("nan", 3), 3);
}

TEST_P(PreferenceStoreTest, ManyKeysOfMixedKinds) {
    auto store = Open();
    for (int i = 0; i < 300; ++i) {
        const std::string key = "key" + std::to_string(i);
        // Kinds alternate with i % 3, and the strings grow with i, up to 299 characters for
        // "key299".
        if (i % 3 == 0) store->SetInt(key, i);
        if (i % 3 == 1) store->SetFloat(key, static_cast<float>(i) + 0.5f);
        if (i % 3 == 2) store->SetString(key, std::string(static_cast<std::size_t>(i), 'x'));
    }
    // Removes 43 of the 300 keys, of all three kinds: 0 is an int, 7 a float, 14 a string.
    for (int i = 0; i < 300; i += 7) store->DeleteKey("key" + std::to_string(i));
    store = MaybeReopen(std::move(store));
    for (int i = 0; i < 300; ++i) {
        const std::string key = "key" + std::to_string(i);
        SCOPED_TRACE(key);
        // Has to come before the tests on i % 3: key 21 was written as an int but has been
        // deleted.
        if (i % 7 == 0) {
            EXPECT_FALSE(store->HasKey(key));
        } else if (i % 3 == 0) {
            // No stored int is negative, so -1 can only mean the value is missing.
            EXPECT_EQ(store->GetInt(key, -1), i);
        } else if (i % 3 == 1) {
            EXPECT_EQ(store->GetFloat(key, -1.0f), static_cast<float>(i) + 0.5f);
        } else {
            EXPECT_EQ(store->GetString(key), std::string(static_cast<std::size_t>(i), 'x'));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreTest, testing::ValuesIn(kStoreKinds),
                         [](const testing::TestParamInfo<StoreKind>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
