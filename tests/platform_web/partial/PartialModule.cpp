// A module with every name but one (hidden by partial.map); nothing in it runs.
#include "platform/web/Wke.h"

namespace {
template <typename Result>
Result Empty()
{
    return Result();
}
} // namespace

extern "C" {
#define CORVANE_WKE_STUB(name, result, arguments)                                                                   \
    result name arguments { return Empty<result>(); }
CORVANE_WKE_FUNCTIONS(CORVANE_WKE_STUB)
#undef CORVANE_WKE_STUB
}
