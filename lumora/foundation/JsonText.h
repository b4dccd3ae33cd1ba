#pragma once
// The one reader of JSON text from outside (the control server's replies and lists,
// in Tarn and in the console): a text that is not JSON, nests too deep or cannot
// be held is a failed parse with its reason, never an exception on the reading
// thread.
#include <json/json.h>

#include <string>
#include <string_view>

// Deeper nesting is refused: the reader recurses once per level on whichever thread
// reads, and no reply of the control server nests more than a few levels.
constexpr int kJsonDepthLimit = 256;

// False, with the reason in `error`, for text that is not valid JSON (nesting too
// deep included).
bool ParseJsonText(std::string_view text, Json::Value& root, std::string& error);
// The same for a C text; false for a null one.
bool ParseJsonText(const char* text, Json::Value& root);
