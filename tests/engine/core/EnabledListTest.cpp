// Members join and leave in any order and the list always holds exactly the joined ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EnabledList.h"

namespace {

// The membership is named while Member is still incomplete, so EnabledList must not need the size
// or fields of its element type just to provide it.
struct Member {
    int id;
    engine::EnabledList<Member>::Membership listed;
};

TEST(EnabledListTest, LeavingFromAnyPlaceKeepsTheOthersListedAndCanJoinAgain) {
    using List = engine::EnabledList<Member>;
    Member a{1, {}}, b{2, {}}, c{3, {}};
    // Sorted before comparing, because this list promises which members it holds but not their
    // order.
    auto ids = [] {
        std::vector<int> out;
        for (const Member* m : List::All()) out.push_back(m->id);
        std::sort(out.begin(), out.end());
        return out;
    };
    for (Member* m : {&a, &b, &c}) List::Join(m, m->listed);
    List::Join(&a, a.listed);  // twice is once
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    List::Leave(&c, c.listed);  // the last
    List::Leave(&c, c.listed);  // twice is harmless
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    List::Leave(&a, a.listed);  // the first
    EXPECT_EQ(ids(), (std::vector<int>{2}));
    List::Join(&c, c.listed);
    List::Join(&a, a.listed);
    List::Leave(&b, b.listed);
    EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
    List::Leave(&a, a.listed);
    // The list is static and holds pointers to these locals, so each must leave before the test
    // returns.
    List::Leave(&c, c.listed);
    EXPECT_TRUE(List::All().empty());
}

struct Ordered {
    int id;
    engine::EnabledList<Ordered, engine::ListOrder::Enabled>::Membership listed;
};

TEST(EnabledListTest, AnOrderedListKeepsTheOrderOfJoiningAcrossLeaves) {
    using List = engine::EnabledList<Ordered, engine::ListOrder::Enabled>;
    Ordered a{1, {}}, b{2, {}}, c{3, {}}, d{4, {}};
    // Left unsorted, unlike above: here the order itself is under test.
    auto ids = [] {
        std::vector<int> out;
        for (const Ordered* m : List::All()) out.push_back(m->id);
        return out;
    };
    for (Ordered* m : {&a, &b, &c, &d}) List::Join(m, m->listed);
    List::Leave(&b, b.listed);
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 4}));
    // Joining again puts b at the end instead of its old place: 1, 3, 4 becomes 1, 3, 4, 2, and
    // without a it is 3, 4, 2.
    List::Join(&b, b.listed);
    List::Leave(&a, a.listed);
    List::Leave(&a, a.listed);
    EXPECT_EQ(ids(), (std::vector<int>{3, 4, 2}));
    List::Leave(&d, d.listed);  // the indices of those after a leaver moved: leaving still finds them
    List::Leave(&b, b.listed);
    EXPECT_EQ(ids(), (std::vector<int>{3}));
    List::Leave(&c, c.listed);
    EXPECT_TRUE(List::All().empty());
}

}  // namespace
