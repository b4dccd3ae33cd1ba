#pragma once
// Reads a member of a page-list reply as narrow text. Vantry's reader of the same
// name reads differently, and programs that link both must not mix them up.
#include <json/json.h>

#include <string>

namespace tarn {

// The member as text: "" when `value` is not an object or the member is missing,
// null, an array or an object; strings as they are, integers in decimal, reals
// with "%.17g", booleans as "true" or "false".
std::string GetJsonString(const Json::Value& value, const char* name);

} // namespace tarn
