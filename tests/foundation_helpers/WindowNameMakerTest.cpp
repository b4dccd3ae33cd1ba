/*
 * Checks that window names are a given prefix plus eight random digits, and that the caller's
 * callback decides whether a name is taken. The maker keeps drawing until the callback says no.
 */
#include "lumora/foundation/WindowNameMaker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(WindowNameMaker, NamesArePrefixAndEightDigitsAndAllDifferWithinOneSecond)
{
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) {
        // The callback looks in the set of names so far, so even a chance repeat is drawn again.
        const std::string name = MakeWindowName("winscreen", [&](const std::string& n) { return names.count(n) > 0; });
        // 9 letters and 8 digits.
        ASSERT_EQ(name.size(), 17u);
        EXPECT_EQ(name.rfind("winscreen", 0), 0u);
        EXPECT_EQ(name.find_first_not_of("0123456789", 9), std::string::npos);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 100u);
}

TEST(WindowNameMaker, ATakenNameIsDrawnAgain)
{
    std::set<std::string> refused;
    int asked = 0;
    const std::string name = MakeWindowName("winfullscreen", [&](const std::string& n) {
        // The first three names drawn count as taken.
        if (++asked <= 3) {
            refused.insert(n);
            return true;
        }
        return false;
    });
    // Three refusals and the one accepted draw.
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(refused.count(name), 0u);
    EXPECT_EQ(name.rfind("winfullscreen", 0), 0u);
}
