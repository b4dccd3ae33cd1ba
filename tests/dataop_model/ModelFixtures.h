#pragma once
// Fixture files of the sample zone and small helpers shared by the model tests.
#include "lumora/dataop/Gather.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline std::string ReadModelFixture(const std::string& name)
{
    std::ifstream in(std::string(CORVANE_TEST_DATA) + "/model/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::pair<std::string, int>> GatherItems(const CGather& gather)
{
    return {gather.Items.begin(), gather.Items.end()};
}
