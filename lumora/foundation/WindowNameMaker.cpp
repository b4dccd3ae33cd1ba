#include "lumora/foundation/WindowNameMaker.h"

#include "lumora/foundation/TextHelpers.h"

#include <cassert>

std::string MakeWindowName(const std::string& prefix, const std::function<bool(const std::string&)>& taken)
{
    // A wall holds a handful of windows against 10^8 names; a long run of taken
    // names means the predicate answers true for everything.
    constexpr int kMaxDraws = 10000;
    std::string name = prefix + MakeRandomDigits();
    for (int draw = 1; taken && taken(name); ++draw) {
        assert(draw < kMaxDraws && "MakeWindowName: the predicate takes every name");
        if (draw >= kMaxDraws)
            break;
        name = prefix + MakeRandomDigits();
    }
    return name;
}
