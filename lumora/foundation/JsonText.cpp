#include "lumora/foundation/JsonText.h"

#include <exception>
#include <memory>

bool ParseJsonText(std::string_view text, Json::Value& root, std::string& error)
{
    error.clear();
    try {
        Json::CharReaderBuilder builder;
        builder["stackLimit"] = kJsonDepthLimit;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        return reader->parse(text.data(), text.data() + text.size(), &root, &error);
    } catch (const std::exception& thrown) {
        // jsoncpp throws instead of failing beyond its depth limit; a text too large
        // to hold throws too.
        error = thrown.what();
        return false;
    }
}

bool ParseJsonText(const char* text, Json::Value& root)
{
    if (text == nullptr)
        return false;
    std::string error;
    return ParseJsonText(std::string_view(text), root, error);
}
