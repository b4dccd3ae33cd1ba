/*
 * Turns one member of a JSON object into narrow text, choosing the conversion by the type the
 * member was stored with.
 */
#include "tarn/TarnJson.h"

#include <cstdio>

namespace tarn {

std::string GetJsonString(const Json::Value& value, const char* name)
{
    if (!value.isObject())
        return {};
    const Json::Value* member = value.find(name, name + std::char_traits<char>::length(name));
    if (member == nullptr)
        return {};
    switch (member->type()) {
    case Json::stringValue:
        return member->asString();
    case Json::intValue:
        return std::to_string(member->asLargestInt());
    case Json::uintValue:
        return std::to_string(member->asLargestUInt());
    case Json::realValue: {
        char text[64];
        // Seventeen significant digits are enough to read the same double back, at the price of
        // longer text: 0.1 becomes 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", member->asDouble());
        return text;
    }
    case Json::booleanValue:
        return member->asBool() ? "true" : "false";
    default:
        return {};
    }
}

} // namespace tarn
