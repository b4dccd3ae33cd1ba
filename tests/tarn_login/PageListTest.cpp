// The page-list reader: which entries of a reply become tabs, and the local page
// that always joins them.
#include "tarn/PageList.h"
#include "tarn/TarnJson.h"

#include "lumora/foundation/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// Both arguments are pasted into the JSON unescaped, so `pages` has to be ready JSON text with its
// entries parted by commas; an empty string gives a zone with an empty page array.
std::string Reply(const std::string& zone, const std::string& pages)
{
    return "[{\"name\":\"" + zone + "\",\"page\":[" + pages + "]}]";
}

// One table covers both halves of the rule: what is picked from the reply, and what is added when
// no local page was picked. A usable seq counts from one and becomes an index from zero, so seq 2
// gives index 1 and the text "3b", read up to its first letter, gives 2.
TEST(ParseZonePages, KeepsTheZonesUsableEntriesAndAddsTheLocalPageWhenMissing)
{
    // The Chinese words go through the same conversion in the reply and in the expected names, so
    // both sides of the comparison hold the same bytes.
    const std::string web = WideToAnsi(L"web页面");
    const std::string local = WideToAnsi(L"本地页面");
    // Expected whenever the reply yields no usable page at all. It takes index 0, as no page
    // stands before it.
    const PageEntry placeholder{0, PageTypePlaceholder, "Lumora", ""};
    struct Case {
        const char* name;
        std::string reply;
        std::string zoneId;
        PageList expected;
    };
    // Where only web pages are found, the added local page takes index 1 and later pages move up
    // by one: seqs 1, 2 and 3 first mean 0, 1 and 2, and end as 0, 2 and 3. The added entry stands
    // last in the list all the same, since the list is not sorted by index. The two deep nestings
    // have to end in the placeholder like other unreadable replies, not in an exception or an
    // exhausted stack. A missing name does not match an empty zone id.
    const Case cases[] = {
        {"web seq 2 and local seq text 1, reply order, no fallback",
         Reply("Lobby", R"({"seq":2,"type":"Web Page","pagename":"Schedule","url":"http://h/s"},)"
                        R"({"seq":"1","type":"Local Page","pagename":"Console","url":""})"),
         "Lobby",
         {{1, PageTypeWeb, "Schedule", "http://h/s"}, {0, PageTypeLocal, "Console", ""}}},
        {"the zone id in another case matches nothing",
         Reply("Lobby", R"({"seq":1,"type":"Local Page","pagename":"C"})"), "lobby", {placeholder}},
        {"only web pages: the console comes second",
         Reply("Lobby", R"({"seq":1,"type":"Web Page","pagename":"A","url":"a"},)"
                        R"({"seq":2,"type":"Web Page","pagename":"B","url":"b"},)"
                        R"({"seq":3,"type":"Web Page","pagename":"C","url":"c"})"),
         "Lobby",
         {{0, PageTypeWeb, "A", "a"}, {2, PageTypeWeb, "B", "b"}, {3, PageTypeWeb, "C", "c"},
          {1, PageTypeLocal, "Lumora", ""}}},
        {"unusable seqs are skipped, digits before letters count",
         Reply("Z", R"({"seq":0,"type":"Local Page"},{"seq":-2,"type":"Local Page"},)"
                    R"({"seq":"x1","type":"Local Page"},{"type":"Local Page"},{"seq":null,"type":"Local Page"},)"
                    R"({"seq":"3b","type":"Local Page","pagename":"P"})"),
         "Z",
         {{2, PageTypeLocal, "P", ""}}},
        {"type words other than the four are skipped",
         Reply("Z", R"({"seq":1,"type":"web page"},{"seq":2,"type":"LOCAL PAGE"},{"seq":3,"type":""},)"
                    R"({"seq":4,"type":"Web"},{"seq":5,"type":"Local Page","pagename":"L"})"),
         "Z",
         {{4, PageTypeLocal, "L", ""}}},
        {"the Chinese type words",
         Reply("Z", "{\"seq\":1,\"type\":\"" + web + "\",\"pagename\":\"W\",\"url\":\"u\"},{\"seq\":2,\"type\":\"" +
                        local + "\",\"pagename\":\"" + WideToAnsi(L"控制台") + "\"}"),
         "Z",
         {{0, PageTypeWeb, "W", "u"}, {1, PageTypeLocal, WideToAnsi(L"控制台"), ""}}},
        {"a page member that is not an array", R"([{"name":"Z","page":{"seq":1,"type":"Local Page"}}])", "Z",
         {placeholder}},
        {"a top-level number", "42", "Z", {placeholder}},
        {"not JSON", "<html>", "Z", {placeholder}},
        {"an empty reply", "", "Z", {placeholder}},
        {"nesting beyond the reader's depth", std::string(1100, '[') + std::string(1100, ']'), "Z", {placeholder}},
        {"a deep nesting that never closes", std::string(100000, '['), "Z", {placeholder}},
        {"the zone as a member of an object, elements that are not objects skipped",
         R"({"a":7,"b":{"name":"Z","page":[{"seq":1,"type":"Local Page","pagename":"L"}]}})", "Z",
         {{0, PageTypeLocal, "L", ""}}},
        {"several elements of one zone all add pages",
         R"([{"name":"Z","page":[{"seq":1,"type":"Local Page","pagename":"L"}]},)"
         R"({"name":"Y","page":[{"seq":2,"type":"Web Page","pagename":"no"}]},)"
         R"({"name":"Z","page":[{"seq":2,"type":"Web Page","pagename":"W","url":"w"}]}])",
         "Z",
         {{0, PageTypeLocal, "L", ""}, {1, PageTypeWeb, "W", "w"}}},
        {"an element without a name", R"([{"page":[{"seq":1,"type":"Local Page"}]}])", "", {placeholder}},
        {"page entries that are not objects", Reply("Z", R"(1,"x",[],{"seq":1,"type":"Local Page"})"), "Z",
         {{0, PageTypeLocal, "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with a stale entry, so a match also proves that the old content is
        // replaced, not appended to.
        PageList list{{9, PageTypeWeb, "old", "old"}};
        // True is expected even for broken replies: text that cannot be read still leaves a usable
        // list with the placeholder in it.
        EXPECT_TRUE(ParseZonePages(list, c.reply, c.zoneId));
        EXPECT_EQ(list, c.expected);
    }
}

// Scalars come back as text, while null, arrays, objects and absent members all give the empty
// string. The value of `u` is the largest unsigned 64-bit number, which a signed read could not
// hold, and 0.1 shows its 17 significant digits.
TEST(TarnGetJsonString, ReadsEachKindOfMember)
{
    Json::Value object;
    Json::Reader().parse(R"({"s":"text","i":-12,"u":18446744073709551615,"r":0.1,"t":true,"f":false,)"
                         R"("n":null,"a":[1],"o":{"x":1},"e":""})",
                         object);
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"s", "text"}, {"i", "-12"}, {"u", "18446744073709551615"}, {"r", "0.10000000000000001"},
        {"t", "true"}, {"f", "false"}, {"n", ""}, {"a", ""}, {"o", ""}, {"e", ""}, {"missing", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tarn::GetJsonString(object, c.name), c.expected);
    }
    // JsonCpp refuses a lookup by name on a value that is neither an object nor null, so the
    // helper has to check the kind of the outer value before it looks for the member.
    EXPECT_EQ(tarn::GetJsonString(Json::Value("s"), "s"), "");
    EXPECT_EQ(tarn::GetJsonString(Json::Value(Json::arrayValue), "s"), "");
}

} // namespace
