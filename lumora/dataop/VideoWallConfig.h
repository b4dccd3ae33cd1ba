#pragma once
// One merged area of a scene: a block of cells that shows one picture.
#include <string>

struct VideoWallConfig {
    std::string name;
    int rowCount = 0;
    int colCount = 0;
    int posRow = 0;
    int posCol = 0;
};
