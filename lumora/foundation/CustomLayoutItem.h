#pragma once
// One saved custom layout of a multiview device: a `CustomizeLayout` item of the
// settings file. Name and value stay in the file's UTF-8 bytes because the wall
// code splits them into control-server names, which are UTF-8.
#include <string>

struct CustomLayoutItem {
    std::string LayoutName;
    std::string Value;
    bool Lock = false;

    bool operator==(const CustomLayoutItem&) const = default;
};
