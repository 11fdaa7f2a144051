// Members join and leave in any order and the list always holds exactly the joined ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EnabledList.h"

namespace {

struct Member {
    int id;
    engine::EnabledList<Member>::Membership listed;
};

TEST(EnabledListTest, LeavingFromAnyPlaceKeepsTheOthersListedAndCanJoinAgain) {
    using List = engine::EnabledList<Member>;
    Member a{1, {}}, b{2, {}}, c{3, {}};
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
    List::Leave(&c, c.listed);
    EXPECT_TRUE(List::All().empty());
}

}  // namespace
