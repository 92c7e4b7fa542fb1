#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/chunk_list.h"

namespace bd {
namespace {

// An item stays where it was made, with what was put in it, however far the list grows past
// its chunks.
TEST(ChunkList, ItemsStayWhereTheyWereMadeAsTheListGrows) {
    ChunkList<std::vector<int>, 4> list;
    std::vector<const std::vector<int>*> made;
    for (int i = 0; i < 23; ++i) {
        list.emplace_back().assign(3, i);
        made.push_back(&list[made.size()]);
    }
    ASSERT_EQ(list.size(), 23u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(&list[i], made[i]) << "item " << i;
        EXPECT_EQ(list[i], std::vector<int>(3, static_cast<int>(i))) << "item " << i;
    }
}

}  // namespace
}  // namespace bd
