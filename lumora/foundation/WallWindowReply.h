#pragma once
// What the control server reports about one window of a wall, whichever kind of
// wall it is; VsceneWindowReply and WsceneWindowReply add where their walls differ.
#include <cstdint>
#include <string>

struct WallWindowReply {
    std::string Wall;
    std::string Window;
    // -1 where the reply carries no rectangle.
    int32_t X = -1;
    int32_t Y = -1;
    int32_t Width = -1;
    int32_t Height = -1;
    std::string Source;
    // The word after the window in a move reply ("top").
    std::string Stacking;
};
