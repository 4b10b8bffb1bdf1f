#include <gtest/gtest.h>

#include "settings/liner_options.h"

namespace vatro {
namespace {

TEST(DriveNumberOfLetter, MapsTheTableAndKeepsTheHeldNumberOtherwise) {
    struct Case {
        char letter;
        int held;
        int expected;
    };
    const Case cases[] = {
        // A: stands in for C:, the drives C: to H: have their own numbers.
        {'a', 7, 3}, {'c', 0, 3}, {'d', 0, 4}, {'e', 0, 5}, {'f', 0, 6}, {'g', 0, 7}, {'h', 0, 8},
        // B:, the drives after H: and no selection at all leave what is held.
        {'b', 6, 6}, {'i', 5, 5}, {'z', 0, 0}, {'\0', 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveNumberOfLetter(c.letter, c.held), c.expected) << "letter '" << c.letter << "' held " << c.held;
}

}  // namespace
}  // namespace vatro
