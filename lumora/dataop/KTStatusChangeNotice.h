#pragma once
// The payload of a status change notice, posted to the owner window, which deletes
// it: the notice's whole body as received, except that its (u32, u32) pairs at
// the end are already in host order.
#include <vector>

struct KTStatusChangeNotice {
    std::vector<char> Body;
};
