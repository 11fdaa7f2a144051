// A shelf's list, its saves and the kitchen's removals, on a shelf built as the kitchen's boards are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/persistence/PreferenceStore.h"
#include "game/content/ShelfTemplates.h"
#include "game/core/ProductData.h"
#include "game/products/ProductObject.h"
#include "game/products/ProductsShelf.h"
#include "support/EngineFixture.h"

namespace {

// Drives a real shelf through adding, loading and removing products, and checks the saved text as
// well as the lists the shelf hands out. The constructor fills the data of two products and builds
// one shelf; the tests make product objects from that data. The shelf keeps its content under a
// key derived from the name given to Initialize, and saving starts only once Initialize has run.
class ProductsShelfTest : public testing_support::EngineTest {
protected:
    ProductsShelfTest() {
        burger.ID = "Burger";
        burger.Type = game::ProductTypes::Burgers;
        cola.ID = "Cola";
        cola.Type = game::ProductTypes::Drinks;
        engine::SceneObject& board = E().CreateObject("Board");
        shelf = &game::MakeProductsShelf(board, {0.5f, 0.2f}, 0.3f, "Test Shelf");
    }
    game::ProductObject& Product(game::ProductData& data) {
        engine::SceneObject& object = E().CreateObject(data.ID);
        auto& product = object.AddComponent<game::ProductObject>();
        product.data = &data;
        product.offsetOnShelf = {0.1f, 0, 0.1f};
        return product;
    }
    std::string Saved() { return engine::Prefs(E()).GetString("ShelfT_Save", "<none>"); }

    game::ProductData burger, cola;
    game::ProductsShelf* shelf = nullptr;
};

TEST_F(ProductsShelfTest, EveryChangeAfterLoadingIsSavedInShelfOrder) {
    EXPECT_TRUE(shelf->TryToAddAProduct(Product(burger)));
    EXPECT_EQ(Saved(), "<none>") << "nothing is saved before the shelf has loaded";
    shelf->Initialize("ShelfT");
    EXPECT_EQ(Saved(), "<none>") << "loading an empty save writes nothing";
    // The burger added before loading is still on the shelf, so this second one makes the save
    // list two burgers ahead of the cola.
    EXPECT_TRUE(shelf->TryToAddAProduct(Product(burger)));
    EXPECT_TRUE(shelf->TryToAddAProduct(Product(cola)));
    EXPECT_EQ(Saved(), R"({"ProductIDs":["Burger","Burger","Cola"]})");

    EXPECT_TRUE(shelf->IsHaveTargetProduct(cola));
    shelf->RemoveAProduct(game::ProductTypes::Drinks, true);
    EXPECT_FALSE(shelf->IsHaveTargetProduct(cola));
    EXPECT_EQ(Saved(), R"({"ProductIDs":["Burger","Burger"]})");
    // The last burger goes first; the shelf's two lists stay paired.
    game::ProductObject* first = shelf->Products().front().Get();
    shelf->RemoveAProduct(game::ProductTypes::Burgers, false);
    // Calling front() on an empty vector is undefined, so the test has to stop here if both
    // burgers went.
    ASSERT_EQ(shelf->Products().size(), 1u);
    EXPECT_EQ(shelf->Products().front().Get(), first);
    EXPECT_EQ(shelf->ProductPositions().size(), 1u);
    EXPECT_EQ(Saved(), R"({"ProductIDs":["Burger"]})");
}

TEST_F(ProductsShelfTest, AProductFliesInAndLandsAtItsPlaceFacingTheFront) {
    shelf->Initialize("ShelfT");
    game::ProductObject& product = Product(burger);
    product.GetTransform().SetPosition({0, 1.5f, -1});
    ASSERT_TRUE(shelf->TryToAddAProduct(product));
    EXPECT_EQ(product.Owner().Parent(), &shelf->Owner());
    Frames(3);
    EXPECT_GT(glm::distance(product.GetTransform().LocalPosition(), shelf->ProductPositions()[0]), 0.05f)
        << "still on its way";
    RunFor(0.25);
    EXPECT_LT(glm::distance(product.GetTransform().LocalPosition(), shelf->ProductPositions()[0]), 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product with the identity (w
    // first) may be 1 or -1 and its absolute value is compared.
    EXPECT_NEAR(std::abs(glm::dot(product.GetTransform().LocalRotation(), engine::Quat(1, 0, 0, 0))), 1.0f,
                1e-4f);
}

}  // namespace
