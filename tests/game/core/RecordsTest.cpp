// The data records, their derived values and saved flags, and the catalogue manager.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/content/ContentTemplates.h"
#include "game/core/CustomerOrderData.h"
#include "game/core/DataManager.h"
#include "game/core/ExpandData.h"
#include "game/core/FurnitureData.h"
#include "game/core/GlobalScriptableObjectsManager.h"
#include "game/core/ProductData.h"
#include "game/core/RecordDatabase.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsPack.h"
#include "support/EngineFixture.h"

namespace {

using game::CustomerOrderData;
using game::ExpandData;
using game::FurnitureData;
using game::GlobalScriptableObjectsManager;
using game::ProductData;

class RecordsTest : public testing_support::EngineTest {};

TEST_F(RecordsTest, PaymentValueAddsTheSellPricesInListOrder) {
    ProductData first;
    first.SetBaseSellPrice(1.50f);
    ProductData second;
    second.SetBaseSellPrice(2.25f);
    second.SellPriceMultiplier = 2.0f;
    CustomerOrderData menu;
    menu.ProductDatas = {&first, &second};
    // The first product has no multiplier set and counts at 1.50; the second counts at 2.25 * 2 =
    // 4.50, so the total is 6.00. The multiplier is applied on reading, which is why the base
    // price below is still 2.25.
    EXPECT_FLOAT_EQ(menu.GetPaymentValue(), 6.00f);
    EXPECT_FLOAT_EQ(second.BaseSellPrice(), 2.25f);
    EXPECT_FLOAT_EQ(second.SellPrice(), 4.50f);
    EXPECT_FLOAT_EQ(CustomerOrderData{}.GetPaymentValue(), 0.0f);
}

// Two values are kept apart here: the live SellPriceMultiplier in the record and the stored one
// under the record's ID. With nothing stored, the getter answers with the live 1.3. After 0.8 is
// written, the getter answers 0.8 while the live field stays 1.3 until something copies it over.
TEST_F(RecordsTest, SavedPriceFactorDefaultsToTheCurrentOneAndWritingLeavesTheRecordAlone) {
    ProductData product;
    product.ID = "Test";
    product.SellPriceMultiplier = 1.3f;
    EXPECT_FLOAT_EQ(product.SavedSellPriceMultiplier(), 1.3f);
    product.SetSavedSellPriceMultiplier(0.8f);
    EXPECT_FLOAT_EQ(engine::Prefs(E()).GetFloat("Test_SavedSellPriceMultiplier"), 0.8f);
    EXPECT_FLOAT_EQ(product.SavedSellPriceMultiplier(), 0.8f);
    EXPECT_FLOAT_EQ(product.SellPriceMultiplier, 1.3f);
}

TEST_F(RecordsTest, MenuUnlockFollowsItsDefaultUntilAValueIsStoredAndEveryWriteNotifies) {
    CustomerOrderData menu;
    menu.ID = "Lunch";
    menu.SetIsUnlockedAsDefault(true);
    std::vector<bool> heard;
    menu.OnUnlockedStatusChanged.Subscribe([&](bool value) { heard.push_back(value); });
    EXPECT_TRUE(menu.IsUnlocked());
    menu.SetIsUnlocked(false);
    EXPECT_FALSE(menu.IsUnlocked());
    // The fallback of -1 tells a stored 0 from a missing key, which a fallback of 0 would hide.
    EXPECT_EQ(engine::Prefs(E()).GetInt("Lunch_IsUnlocked", -1), 0);
    // Writing the value already held still notifies, so listeners hear false twice. Code that
    // listens must tolerate repeated values.
    menu.SetIsUnlocked(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    // Writing to the store directly goes round the setter. The getter sees the 2 at once, so it
    // reads the store on each call rather than a cached flag.
    engine::Prefs(E()).SetInt("Lunch_IsUnlocked", 2);
    EXPECT_FALSE(menu.IsUnlocked()) << "only 1 reads as unlocked";
}

TEST_F(RecordsTest, ExpansionIsLockedUntilOneIsStored) {
    ExpandData expand;
    expand.ID = "Patio";
    EXPECT_FALSE(expand.IsUnlocked());
    int heard = 0;
    // Only true adds to the count, so the 1 expected below means exactly one unlock was announced.
    expand.OnUnlockedStatusChanged.Subscribe([&](bool value) { heard += value ? 1 : 0; });
    expand.SetIsUnlocked(true);
    EXPECT_TRUE(expand.IsUnlocked());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(engine::Prefs(E()).GetInt("Patio_IsUnlocked"), 1);
}

TEST_F(RecordsTest, LevelAndExpansionLocks) {
    CustomerOrderData menu;
    menu.RequirementLevel = 3;
    // Levels count from zero internally. A requirement of 3 locks levels 0, 1 and 2 and opens at
    // 3, while the player is shown 3 + 1 = 4.
    for (int level = 0; level <= 2; ++level) EXPECT_TRUE(menu.IsLevelLocked(level)) << level;
    EXPECT_FALSE(menu.IsLevelLocked(3));
    EXPECT_EQ(menu.DisplayedRequirementLevel(), 4);

    ExpandData patio;
    patio.ID = "Patio";
    patio.UnlockDisplayName = "Sunny Patio";
    FurnitureData table;
    // The table holds a pointer to the expansion record and asks it for its state each time, so
    // unlocking the patio below releases the table without touching the table itself. The patio
    // must outlive such use.
    table.RequirementExpandData = &patio;
    EXPECT_TRUE(table.IsRequirementLocked());
    EXPECT_EQ(table.RequirementLockLabel(), "Unlock Sunny Patio");
    patio.SetIsUnlocked(true);
    EXPECT_FALSE(table.IsRequirementLocked());
    // With no expansion assigned there is nothing to wait for, so the record counts as open.
    EXPECT_FALSE(FurnitureData{}.IsRequirementLocked());
}

TEST_F(RecordsTest, ProductIsAvailableWhileOneOfItsMenusIsUnlocked) {
    CustomerOrderData a;
    a.ID = "A";
    CustomerOrderData b;
    b.ID = "B";
    ProductData product;
    // An empty menu list makes the product unavailable; having no requirement does not mean being
    // free to use. This is the opposite of the furniture rule, where no requirement means
    // unlocked.
    EXPECT_FALSE(product.IsAvailable());
    product.AnyRequirementOrderDatas = {&a, &b};
    EXPECT_FALSE(product.IsAvailable());
    // Menu A stays locked, so one unlocked menu out of two is enough.
    b.SetIsUnlocked(true);
    EXPECT_TRUE(product.IsAvailable());
}

TEST_F(RecordsTest, AuthoringActionAppendsTheMenuToEachProductWithoutChecking) {
    ProductData burger;
    CustomerOrderData menu;
    // The same product is listed twice, and one reference is appended for each list position, so
    // the burger ends with two entries for one menu. A duplicate check would leave one.
    menu.ProductDatas = {&burger, &burger};
    menu.Editor_AssignThisAsUnlockReferenceToProductDatas();
    EXPECT_EQ(burger.AnyRequirementOrderDatas.size(), 2u);
}

TEST_F(RecordsTest, PackPriceCountsTheProductsOfThePackTemplate) {
    // The template holds seven ProductObject components, six active and one on a switched-off
    // child. Only the active ones are priced: 6 * 2.00 = 12.00, where counting the hidden one
    // would give 14.00.
    E().GetTemplates().Register("Six Pack", [](engine::SceneObject& root) {
        root.AddComponent<game::ProductsPack>();
        for (int i = 0; i < 6; ++i)
            engine::CreateObject("Product", &root).AddComponent<game::ProductObject>();
        auto& hidden = engine::CreateObject("Hidden", &root);
        hidden.AddComponent<game::ProductObject>();
        hidden.SetActive(false);  // switched-off products are not in the pack
    });
    ProductData product;
    product.BuyPrice = 2.0f;
    product.PackPrefab = "Six Pack";
    EXPECT_FLOAT_EQ(product.PackPrice(), 12.0f);
    // Furniture has no pack contents to multiply by, so its pack price is the buy price itself.
    FurnitureData table;
    table.BuyPrice = 150.0f;
    EXPECT_FLOAT_EQ(table.PackPrice(), 150.0f);
}

TEST_F(RecordsTest, MissingPackTemplateGivesZeroAndAnError) {
    ProductData product;
    product.ID = "Ghost";
    product.BuyPrice = 2.0f;
    product.PackPrefab = "No Such Pack";
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(product.PackPrice(), 0.0f);
    // At least one error is required rather than an exact number, so the lookup and the price code
    // may both report the missing template.
    EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 1);
}

class CatalogueTest : public testing_support::EngineTest {
protected:
    // Records can be read as soon as AddComponent returns, without running a frame. A test that
    // needs stored preferences to affect loading therefore has to write them before calling this.
    GlobalScriptableObjectsManager& Catalogue() {
        return E().CreateObject("Catalogue").AddComponent<GlobalScriptableObjectsManager>();
    }
};

TEST_F(CatalogueTest, LoadsTheFourFoldersInFileNameOrder) {
    GlobalScriptableObjectsManager& catalogue = Catalogue();
    EXPECT_EQ(GlobalScriptableObjectsManager::Instance(), &catalogue);
    // This stops the test if nothing was loaded, since calling front() on an empty list is
    // undefined.
    ASSERT_FALSE(catalogue.ProductDatas.empty());
    EXPECT_EQ(catalogue.ProductDatas.front()->ID, "ClassicBurger");
    EXPECT_EQ(catalogue.CustomerOrderDatas.front()->ID, "StarterMeal");
    EXPECT_EQ(catalogue.FurnitureDatas.front()->ID, "TableForTwo");
    EXPECT_EQ(catalogue.ExpandDatas.front()->ID, "SunnyPatio");
}

TEST_F(CatalogueTest, StoredPriceFactorReplacesTheAuthoredOne) {
    // Stored before the catalogue exists, so that loading picks it up. Cola has no stored factor
    // and keeps 1.0, which shows that the override is made per record.
    engine::Prefs(E()).SetFloat("ClassicBurger_SavedSellPriceMultiplier", 1.2f);
    GlobalScriptableObjectsManager& catalogue = Catalogue();
    ProductData* burger = catalogue.FindProductData("ClassicBurger");
    ASSERT_NE(burger, nullptr);
    EXPECT_FLOAT_EQ(burger->SellPriceMultiplier, 1.2f);
    EXPECT_FLOAT_EQ(catalogue.FindProductData("Cola")->SellPriceMultiplier, 1.0f);
}

TEST_F(CatalogueTest, LookUpIsExactAndSharesTheRecords) {
    GlobalScriptableObjectsManager& catalogue = Catalogue();
    EXPECT_EQ(catalogue.FindProductData("classicburger"), nullptr);
    EXPECT_EQ(catalogue.FindCustomerOrderData("Nope"), nullptr);
    CustomerOrderData* menu = catalogue.FindCustomerOrderData("StarterMeal");
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->ProductDatas.empty());
    // Comparing pointers proves that the menu refers to the catalogue's own record and not to a
    // copy with the same ID.
    EXPECT_EQ(menu->ProductDatas.front(), catalogue.FindProductData("ClassicBurger"));
    // A change made through one holder is seen through the other.
    menu->ProductDatas.front()->SellPriceMultiplier = 3.0f;
    EXPECT_FLOAT_EQ(catalogue.FindProductData("ClassicBurger")->SellPriceMultiplier, 3.0f);
}

TEST_F(CatalogueTest, SecondManagerGoesAwayAndTheFirstKeepsServing) {
    GlobalScriptableObjectsManager& first = Catalogue();
    auto& secondObject = E().CreateObject("Second Catalogue");
    // A checked handle is used because the plain reference dangles once the object is destroyed.
    // The duplicate is gone after one frame, while the first manager stays the instance
    // throughout.
    engine::Ref<engine::SceneObject> second(&secondObject);
    secondObject.AddComponent<GlobalScriptableObjectsManager>();
    EXPECT_EQ(GlobalScriptableObjectsManager::Instance(), &first);
    Frames(1);
    EXPECT_FALSE(second.IsValid());
}

TEST_F(CatalogueTest, ADestroyedManagerCountsAsAbsent) {
    auto& firstObject = E().CreateObject("Old Catalogue");
    firstObject.AddComponent<GlobalScriptableObjectsManager>();
    E().DestroyNow(&firstObject);
    // Instance() must answer null here rather than keep the old address, or callers would use a
    // dead object and the replacement would be taken for a duplicate.
    EXPECT_EQ(GlobalScriptableObjectsManager::Instance(), nullptr);
    GlobalScriptableObjectsManager& replacement = Catalogue();
    EXPECT_EQ(GlobalScriptableObjectsManager::Instance(), &replacement);
}

// The reader fills a record passed in by the caller, so a field absent from the JSON keeps what
// the record already held. For a new record that is its built-in default: UnlockPrice becomes 250
// while CookingDuration stays 2.5.
TEST(RecordReaderTest, ReadsAuthoredFieldsAndKeepsDefaultsForMissingOnes) {
    CustomerOrderData menu;
    game::RecordDatabase::ReadOrder(engine::Json::parse(R"({"ID":"M","UnlockPrice":250})"), menu);
    EXPECT_EQ(menu.ID, "M");
    EXPECT_FLOAT_EQ(menu.UnlockPrice, 250.0f);
    EXPECT_FLOAT_EQ(menu.CookingDuration, 2.5f);
    EXPECT_FLOAT_EQ(menu.EatingDuration, 5.0f);
    EXPECT_FLOAT_EQ(menu.LevelExpGain, 10.0f);
    EXPECT_EQ(menu.UnlockDisplayName, "Menu");
    EXPECT_FALSE(menu.IsUnlockedAsDefault());

    ExpandData expand;
    // An empty object changes nothing, so all three values checked below are the defaults of the
    // type.
    game::RecordDatabase::ReadExpand(engine::Json::object(), expand);
    EXPECT_EQ(expand.UnlockDisplayName, "Expand Level 1");
    EXPECT_EQ(expand.UnlockDescription, "Unlock new areas.");
    EXPECT_FLOAT_EQ(expand.UnlockPrice, 100.0f);

    ProductData product;
    game::RecordDatabase::ReadProduct(engine::Json::parse(R"({"ID":"P","Type":"Drinks","sellPrice":2})"),
                                      product);
    EXPECT_EQ(product.Type, game::ProductTypes::Drinks);
    EXPECT_FLOAT_EQ(product.BaseSellPrice(), 2.0f);
    // Type may be given as a name or as a number. Reading into the same record again shows the
    // number 1 replacing Drinks with Fries.
    game::RecordDatabase::ReadProduct(engine::Json::parse(R"({"Type":1})"), product);
    EXPECT_EQ(product.Type, game::ProductTypes::Fries);
}

}  // namespace
