/*
 * Checks that a RecentQueries holding three keeps only the newest three of five entries, newest
 * first.
 */
#include "core/recent_queries.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentQueries, KeepsTheNewestFirstUpToItsCapacity) {
    dba::RecentQueries recent(3);
    for (int i = 1; i <= 5; ++i)
        recent.add({{}, "adam", true, 0, "query " + std::to_string(i)});
    auto list = recent.list();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].summary, "query 5");
    EXPECT_EQ(list[2].summary, "query 3");
}

}  // namespace
