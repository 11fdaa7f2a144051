// The authored catalogue is complete enough to play with, and every template it names exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/content/ContentTemplates.h"
#include "game/core/GameSettingsData.h"
#include "game/core/NotificationsData.h"
#include "game/core/RecordDatabase.h"
#include "game/furniture/Furniture.h"
#include "game/furniture/FurniturePack.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsPack.h"
#include "game/restaurant/Tray.h"
#include "support/EngineFixture.h"

namespace {

using game::RecordDatabase;

class ContentTest : public testing_support::EngineTest {
protected:
    ContentTest() {
        game::RegisterContentTemplates(E());
        // The capture has to exist before the records are read, or messages logged by that read
        // would be missed. The sum of warnings and errors is kept for the test that checks it,
        // while the other tests run on without regard to it.
        engine::LogCapture log;
        Records().ProductDatas();
        _loadWarnings = log.CountLevel(engine::LogLevel::Warning) + log.CountLevel(engine::LogLevel::Error);
    }
    RecordDatabase& Records() { return RecordDatabase::Of(E()); }
    int _loadWarnings = 0;
};

TEST_F(ContentTest, RecordsLoadWithoutAComplaint) {
    EXPECT_EQ(_loadWarnings, 0);
}

TEST_F(ContentTest, ProductsCoverTheThreeKindsWithPricesAndPacks) {
    const auto& products = Records().ProductDatas();
    EXPECT_GE(products.size(), 12u);
    int perType[3] = {0, 0, 0};
    for (const game::ProductData* product : products) {
        SCOPED_TRACE(product->ID);
        // The kind serves as an index, so its values must stay 0, 1 and 2, and perType has to grow
        // along with any new kind.
        ++perType[static_cast<int>(product->Type)];
        EXPECT_GT(product->BuyPrice, 0.0f);
        EXPECT_GT(product->BaseSellPrice(), product->BuyPrice) << "selling must pay";
        EXPECT_FALSE(product->DisplayName.empty());
        // ASSERT ends the test at a missing template, because the lines below dereference what is
        // found under these names.
        ASSERT_TRUE(E().GetTemplates().Has(product->Prefab));
        ASSERT_TRUE(E().GetTemplates().Has(product->PackPrefab));
        engine::SceneObject* pack = E().InspectTemplate(product->PackPrefab);
        ASSERT_NE(pack, nullptr);
        auto* productsPack = pack->Get<game::ProductsPack>();
        ASSERT_NE(productsPack, nullptr);
        EXPECT_GE(productsPack->ProductCount(), 4);
        EXPECT_LE(productsPack->ProductCount(), 12);
        // A pack costs as much as its items together: with a buy price of 2 and 6 products inside,
        // 12 is expected.
        EXPECT_FLOAT_EQ(product->PackPrice(),
                        product->BuyPrice * static_cast<float>(productsPack->ProductCount()));
        // The comparison is of pointers, so each product in the pack must refer to the very record
        // being checked and not to an equal copy. The single model below has to meet the same
        // rule.
        for (auto* inside : pack->FindAllInChildren<game::ProductObject>(true))
            EXPECT_EQ(inside->data, product);
        auto* model = E().InspectTemplate(product->Prefab);
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->Get<game::ProductObject>(), nullptr);
        EXPECT_EQ(model->Get<game::ProductObject>()->data, product);
    }
    // Three of each kind make only 9, so the total of 12 demanded above needs more than this
    // minimum in at least one kind.
    for (int count : perType) EXPECT_GE(count, 3) << "several burgers, sides and drinks";
}

// Each menu is compared with the one before it, so the order of the records matters: moving an
// entry can break the test even when its own values are fine.
TEST_F(ContentTest, MenusRiseInLevelAndPriceAndTheFirstIsOpenFromTheStart) {
    const auto& menus = Records().CustomerOrderDatas();
    ASSERT_GE(menus.size(), 6u);
    EXPECT_TRUE(menus.front()->IsUnlockedAsDefault());
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const game::CustomerOrderData* menu = menus[i];
        SCOPED_TRACE(menu->ID);
        EXPECT_GE(menu->ProductDatas.size(), 2u);
        EXPECT_LE(menu->ProductDatas.size(), 4u);
        EXPECT_TRUE(E().GetTemplates().Has(menu->ServicePrefab));
        // Cooking and eating are most of a visit of about a minute; queues and walking are the rest.
        EXPECT_GE(menu->CookingDuration + menu->EatingDuration, 15.0f);
        EXPECT_LE(menu->CookingDuration + menu->EatingDuration, 40.0f);
        EXPECT_GT(menu->GetPaymentValue(), 0.0f);
        // The first menu has no predecessor, so the comparisons with i - 1 begin at index 1.
        if (i == 0) continue;
        EXPECT_FALSE(menu->IsUnlockedAsDefault());
        // The tutorial unlocks the second menu while the player is still at the first level.
        if (i == 1) {
            EXPECT_EQ(menu->RequirementLevel, 0);
        } else {
            // Levels must rise strictly. Index 1 sits at level 0, so index 2 needs a level above 0
            // and index 3 a higher one still; two menus at the same level fail.
            EXPECT_GT(menu->RequirementLevel, menus[i - 1]->RequirementLevel);
        }
        // This also holds for index 1: the second menu needs no level, but it must cost more than
        // the first.
        EXPECT_GT(menu->UnlockPrice, menus[i - 1]->UnlockPrice);
    }
}

// The relation is built from the menus' side and compared with the list the product itself keeps,
// so a link present in only one direction fails.
TEST_F(ContentTest, EveryProductIsOfferedExactlyByTheMenusThatServeIt) {
    for (const game::ProductData* product : Records().ProductDatas()) {
        std::set<const game::CustomerOrderData*> serving;
        for (const game::CustomerOrderData* menu : Records().CustomerOrderDatas())
            if (std::count(menu->ProductDatas.begin(), menu->ProductDatas.end(), product))
                serving.insert(menu);
        // Sets ignore order and repeats, so only membership is compared and the product may list
        // its menus in any order.
        const std::set<const game::CustomerOrderData*> listed(product->AnyRequirementOrderDatas.begin(),
                                                              product->AnyRequirementOrderDatas.end());
        EXPECT_FALSE(serving.empty()) << product->ID << " is in no menu";
        EXPECT_EQ(listed, serving) << product->ID;
    }
}

TEST_F(ContentTest, FurnitureHasTablesAShelfAndExpansionLocks) {
    const auto& furniture = Records().FurnitureDatas();
    ASSERT_GE(furniture.size(), 4u);
    // A set, because several pieces may have the same number of seats and only the sizes on offer
    // matter at the end.
    std::set<int> seats;
    int shelves = 0;
    int expansionLocked = 0;
    for (const game::FurnitureData* kind : furniture) {
        SCOPED_TRACE(kind->ID);
        EXPECT_GT(kind->BuyPrice, 0.0f);
        // A record that points to an expansion counts as locked by it; a null pointer adds
        // nothing.
        if (kind->RequirementExpandData) ++expansionLocked;
        ASSERT_TRUE(E().GetTemplates().Has(kind->Prefab));
        engine::SceneObject* pack = E().InspectTemplate(kind->PackPrefab);
        ASSERT_NE(pack, nullptr);
        ASSERT_NE(pack->Get<game::FurniturePack>(), nullptr);
        // The piece is looked up inside the pack's template and must point back to the record that
        // named the pack, otherwise opening the pack would yield a different kind.
        auto* piece = pack->FindInChildren<game::Furniture>(true);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->data, kind);
        // Seats and shelves come from the template list, joined to the record by ID. A record
        // without a matching entry adds to neither count.
        for (const auto& info : game::FurnitureTemplates())
            if (kind->ID == info.furnitureId) {
                if (info.seats > 0) seats.insert(info.seats);
                if (info.shelves > 0) ++shelves;
            }
    }
    EXPECT_TRUE(seats.count(2)) << "a table for two";
    EXPECT_TRUE(seats.count(4)) << "a table for four";
    EXPECT_GE(shelves, 1);
    EXPECT_GE(expansionLocked, 1);
}

TEST_F(ContentTest, ExpansionsFormAChainAndShareNoKeyWithTheMenus) {
    const auto& expands = Records().ExpandDatas();
    ASSERT_GE(expands.size(), 3u);
    EXPECT_EQ(expands.front()->RequirementExpandData, nullptr);
    // Each expansion must require the one directly before it, so list order and unlock order are
    // the same: 1 needs 0, 2 needs 1. An expansion that skips a step or branches off fails.
    for (std::size_t i = 1; i < expands.size(); ++i)
        EXPECT_EQ(expands[i]->RequirementExpandData, expands[i - 1]);
    // insert reports false for a key that is already there. Menus and expansions go into one set,
    // so a repeat within either list or between the two fails.
    std::set<std::string> unlockKeys;
    for (const auto* menu : Records().CustomerOrderDatas()) EXPECT_TRUE(unlockKeys.insert(menu->ID).second);
    for (const auto* expand : expands) EXPECT_TRUE(unlockKeys.insert(expand->ID).second) << expand->ID;
}

TEST_F(ContentTest, SettingsAndNotificationsAssets) {
    const game::GameSettingsData& settings = game::GameSettingsData::Instance();
    // The game manager's first-frame test also starts from this value being true, so changing the
    // asset affects more than this check.
    EXPECT_TRUE(settings.skipReadyState);
    EXPECT_TRUE(settings.ignoreUITouches);
    EXPECT_FLOAT_EQ(settings.turnSensitivity, 0.1f);
    const auto& notifications = game::NotificationsData::Instance().notifications;
    ASSERT_EQ(notifications.size(), 3u);
    for (const auto& n : notifications) {
        EXPECT_FALSE(n.title.empty());
        EXPECT_FALSE(n.description.empty());
        EXPECT_GT(n.deliveryTimeInMinutes, 0);
    }
}

TEST_F(ContentTest, TrayHasAPointPerProductKind) {
    engine::SceneObject* tray = E().InspectTemplate(game::kTrayTemplate);
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(tray->Get<game::Service>(), nullptr);
    // One point for each of the three kinds that perType counts in the product test.
    EXPECT_EQ(tray->Get<game::Service>()->productPoints.size(), 3u);
}

TEST_F(ContentTest, DeliveredFurnitureIsFoldedAwayInItsPack) {
    // This makes a real copy, where the other tests only inspect templates, so the state checked
    // is the one a pack has right after it is created.
    engine::SceneObject* pack = E().Instantiate("Table For Two Pack");
    ASSERT_NE(pack, nullptr);
    auto* furniturePack = pack->Get<game::FurniturePack>();
    ASSERT_NE(furniturePack->GetFurniture(), nullptr);
    // IsActiveSelf looks at the furniture's own switch, so the check does not depend on whether
    // the pack around it is active.
    EXPECT_FALSE(furniturePack->GetFurniture()->Owner().IsActiveSelf());
    EXPECT_FALSE(furniturePack->IsOpened());
}

}  // namespace
