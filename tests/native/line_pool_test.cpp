// The line pool alone: what it keeps of a finished call's lines and list, and what it lets go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_pool.h"

namespace qv::test {
namespace {

TEST(LinePoolPart, KeepsModestBuffersAndListsEmpty) {
    LinePool pool;
    std::vector<std::string> lines;
    lines.reserve(10);
    lines.push_back(std::string(100, 'a'));
    lines.push_back("ab");                       // fits in the string itself: nothing to keep
    lines.push_back(std::string(5000, 'b'));     // a long dump's line is let go
    pool.give_back(std::move(lines));
    const std::string kept = pool.take_buffer();
    EXPECT_TRUE(kept.empty());
    EXPECT_GE(kept.capacity(), 100u);
    EXPECT_LT(kept.capacity(), 5000u);
    EXPECT_EQ(pool.take_buffer().capacity(), std::string().capacity()) << "only one buffer was kept";
    const std::vector<std::string> list = pool.take_list();
    EXPECT_TRUE(list.empty());
    EXPECT_GE(list.capacity(), 10u);
    EXPECT_EQ(pool.take_list().capacity(), 0u) << "a list is handed out once";
}

TEST(LinePoolPart, AtMostEightBuffersAndNoLargeList) {
    LinePool pool;
    std::vector<std::string> lines(1000, std::string(50, 'x'));
    pool.give_back(std::move(lines));
    int buffers = 0;
    while (pool.take_buffer().capacity() >= 50) ++buffers;
    EXPECT_EQ(buffers, 8);
    EXPECT_EQ(pool.take_list().capacity(), 0u) << "a list of 1000 lines is let go";
}

}  // namespace
}  // namespace qv::test
