/*
 * Maps the user's locale name to a Windows locale id by prefix, so suffixes such as ".UTF-8" do
 * not matter.
 */
#include "platform/base/Locale.h"

#include <cstdlib>
#include <string>

LCID GetUserDefaultLCID()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first non-empty variable decides alone: LC_ALL=en_US with LANG=zh_CN gives 1033.
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale.rfind("zh_CN", 0) == 0 || locale.rfind("zh_SG", 0) == 0)
        return 2052;
    if (locale.rfind("zh_TW", 0) == 0 || locale.rfind("zh_HK", 0) == 0)
        return 1028;
    // Must follow the regional tests, or zh_TW would end here as 2052.
    if (locale.rfind("zh", 0) == 0)
        return 2052;
    return 1033;
}
