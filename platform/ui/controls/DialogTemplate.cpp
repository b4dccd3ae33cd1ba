/*
 * Reads dialog templates from text and turns them into DialogTemplate objects. Load looks for the
 * file of an id in two places, takes a result kept from an earlier read if there is one, and
 * otherwise hands the whole text to Parse. Parse goes line by line through ParseLine, which picks
 * a reader by the first word and fills the same result; one bad line rejects the whole template.
 * The kept templates are shared by the process behind a lock. Rectangles stay in dialog units
 * until ToPixels is called.
 */
#include "platform/ui/controls/DialogTemplate.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/base/ProcessInstance.h"
#include "platform/ui/controls/Controls.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace {

// Templates are installation files read at every dialog's creation, and a strip
// makes a tile dialog per encoder: each file is read and parsed once, by path.
// Any thread.
class ParsedTemplates {
public:
    // Returns a copy made under the lock, so the caller's template stays valid when another thread
    // replaces the entry.
    std::optional<DialogTemplate> Find(const std::string& path) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_parsed.find(path);
        return found != m_parsed.end() ? std::optional<DialogTemplate>(found->second) : std::nullopt;
    }
    void Keep(const std::string& path, const DialogTemplate& parsed)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Two threads can both miss in Find and parse the same file; the later one simply replaces
        // the entry. Nothing removes entries, so a kept file is not read again while the process
        // runs.
        m_parsed.insert_or_assign(path, parsed);
    }

private:
    mutable std::mutex m_lock;
    std::unordered_map<std::string, DialogTemplate> m_parsed;
};

// constinit rules out run-time initialisation, so use from another static's constructor does not
// depend on initialisation order.
constinit ProcessInstance<ParsedTemplates> g_parsedTemplates;

// The words a template may use. One that is missing here makes its line, and so the whole
// template, fail. Names with value 0, such as SS_LEFT, are accepted but change no bits. The button
// kinds are numbers rather than separate bits: BS_DEFPUSHBUTTON (1) joined with BS_CHECKBOX (2)
// gives 3, which is BS_AUTOCHECKBOX.
const std::unordered_map<std::string, DWORD>& StyleNames()
{
    static const std::unordered_map<std::string, DWORD> names = {
        {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD}, {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER}, {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_SYSMENU", WS_SYSMENU},
        {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_TABSTOP", WS_TABSTOP}, {"WS_GROUP", WS_GROUP},
        {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT}, {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
        {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW}, {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
        {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_CENTER", DS_CENTER},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_GROUPBOX", BS_GROUPBOX}, {"BS_OWNERDRAW", BS_OWNERDRAW},
        {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_OWNERDRAW", SS_OWNERDRAW},
        {"SS_NOTIFY", SS_NOTIFY}, {"SS_CENTERIMAGE", SS_CENTERIMAGE},
        {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
        {"ES_PASSWORD", ES_PASSWORD}, {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"ES_READONLY", ES_READONLY}, {"ES_WANTRETURN", ES_WANTRETURN}, {"ES_NUMBER", ES_NUMBER},
        {"SBS_HORZ", SBS_HORZ}, {"SBS_VERT", SBS_VERT},
        {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
        {"LVS_REPORT", LVS_REPORT}, {"LVS_SINGLESEL", LVS_SINGLESEL}, {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
        {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
        {"TVS_HASBUTTONS", TVS_HASBUTTONS}, {"TVS_HASLINES", TVS_HASLINES}, {"TVS_LINESATROOT", TVS_LINESATROOT},
        {"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS},
    };
    return names;
}

bool StyleValue(const std::string& token, DWORD* out)
{
    if (token.rfind("0x", 0) == 0 || token.rfind("0X", 0) == 0) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(token.c_str() + 2, &end, 16);
        // Refuses a bare "0x" and anything left after the digits, such as "0x10G".
        if (end == token.c_str() + 2 || *end != 0)
            return false;
        *out = static_cast<DWORD>(value);
        return true;
    }
    const auto found = StyleNames().find(token);
    if (found == StyleNames().end())
        return false;
    *out = found->second;
    return true;
}

// Reads one token: a word, or a quoted text where "" stands for one quote.
bool NextToken(std::istringstream& in, std::string* out, bool* quoted)
{
    in >> std::ws;
    if (in.peek() == std::char_traits<char>::eof())
        return false;
    out->clear();
    *quoted = in.peek() == '"';
    // A bare word runs to the next white space, so a quote inside it is an ordinary character.
    if (!*quoted) {
        in >> *out;
        return true;
    }
    in.get();
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '"') {
            // A quote followed by another quote is text, and the second is skipped; a single one
            // ends the token. So "Say ""OK""" gives Say "OK".
            if (in.peek() != '"')
                return true;
            in.get();
        }
        out->push_back(static_cast<char>(c));
    }
    // The line ended before the closing quote.
    return false;
}

// May leave some values written when it fails, so callers read into locals and store them only on
// success.
bool ReadInts(std::istringstream& in, long* values, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!(in >> values[i]))
            return false;
    }
    return true;
}

// Styles named after the fixed fields; "-NAME" removes a style that is on by default.
bool ReadStyles(std::istringstream& in, DWORD* style, DWORD* exStyle)
{
    std::string token;
    bool quoted = false;
    // Styles apply from left to right on top of what the target already holds, so a later word
    // overrides an earlier one.
    while (NextToken(in, &token, &quoted)) {
        const bool remove = !token.empty() && token[0] == '-';
        const std::string name = remove ? token.substr(1) : token;
        DWORD value = 0;
        if (quoted || !StyleValue(name, &value))
            return false;
        // The name's prefix chooses the target. A hex number has none and goes to the ordinary
        // style, so extended styles have to be given by name.
        DWORD* target = name.rfind("WS_EX_", 0) == 0 ? exStyle : style;
        if (remove)
            *target &= ~value;
        else
            *target |= value;
    }
    return true;
}

// Reads one line that is neither blank nor a comment. A repeated size, caption or font replaces
// the earlier one, style lines add up, and controls are appended in file order. An unknown keyword
// fails.
bool ParseLine(const std::string& line, DialogTemplate* out)
{
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    std::string text;
    bool quoted = false;
    if (keyword == "dialog") {
        long id = 0;
        // The comma expression stores the id only once it was read, and yields true even for id 0.
        return ReadInts(in, &id, 1) && ((out->id = static_cast<int>(id)), true);
    }
    if (keyword == "size") {
        long size[2] = {0, 0};
        if (!ReadInts(in, size, 2) || size[0] < 0 || size[1] < 0)
            return false;
        out->units = SIZE{static_cast<LONG>(size[0]), static_cast<LONG>(size[1])};
        return true;
    }
    if (keyword == "style")
        return ReadStyles(in, &out->style, &out->exStyle);
    if (keyword == "caption") {
        if (!NextToken(in, &text, &quoted) || !quoted)
            return false;
        out->caption = Utf8BytesToWide(text);
        return true;
    }
    if (keyword == "font") {
        long points = 0;
        if (!ReadInts(in, &points, 1) || points <= 0 || !NextToken(in, &text, &quoted) || !quoted)
            return false;
        out->pointSize = static_cast<int>(points);
        out->face = Utf8BytesToWide(text);
        return true;
    }
    if (keyword == "control") {
        DialogTemplate::Control control;
        long id = 0;
        std::string className;
        // The class may be bare or quoted, because reading the text overwrites the flag. The text
        // must be quoted, even when empty.
        if (!ReadInts(in, &id, 1) || !NextToken(in, &className, &quoted) || !NextToken(in, &text, &quoted) ||
            !quoted)
            return false;
        long rect[4] = {0, 0, 0, 0};
        if (!ReadInts(in, rect, 4) || rect[2] < 0 || rect[3] < 0)
            return false;
        control.id = static_cast<int>(id);
        control.className = Utf8BytesToWide(className);
        control.text = Utf8BytesToWide(text);
        // The file gives x, y, width and height, while RECT holds edges: 10 100 50 14 becomes 10,
        // 100, 60, 114. x and y may be negative.
        control.units = RECT{static_cast<LONG>(rect[0]), static_cast<LONG>(rect[1]),
                             static_cast<LONG>(rect[0] + rect[2]), static_cast<LONG>(rect[1] + rect[3])};
        // Set before the listed styles are read, so that -WS_VISIBLE can clear its bit: 0x50000000
        // becomes 0x40000000.
        control.style = WS_CHILD | WS_VISIBLE;
        if (!ReadStyles(in, &control.style, &control.exStyle))
            return false;
        out->controls.push_back(std::move(control));
        return true;
    }
    return false;
}

// Rounds to nearest, halves away from zero: 7 * 6 / 4 is 10.5 and gives (42 + 2) / 4 = 11, and -7
// gives -11. Division truncates towards zero, so negative products are negated first. The
// denominator must be positive.
int MulDivRounded(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

} // namespace

std::optional<DialogTemplate> DialogTemplate::Parse(const std::string& text, std::string* error)
{
    DialogTemplate result;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool sawDialog = false;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in the error matches a text editor's.
        ++number;
        // Load opens files in binary mode, so CRLF endings arrive with their '\r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        if (!ParseLine(line.substr(first), &result)) {
            if (error != nullptr)
                *error = "line " + std::to_string(number) + ": " + line;
            return std::nullopt;
        }
        // The dialog line may stand anywhere. Six characters are enough to compare, as ParseLine
        // has already refused longer words that begin the same way.
        sawDialog = sawDialog || line.compare(first, 6, "dialog") == 0;
    }
    if (!sawDialog) {
        if (error != nullptr)
            *error = "no dialog line";
        return std::nullopt;
    }
    return result;
}

// The first path that is kept or opens decides. If that file is unreadable or holds another id,
// the search ends without trying the next path. Failures are not kept, so each later call reads
// the file and reports again.
std::optional<DialogTemplate> DialogTemplate::Load(int id)
{
    ParsedTemplates& kept = *g_parsedTemplates.Get([] { return new ParsedTemplates; });
    const std::string name = "/dialogs/" + std::to_string(id) + ".dlg";
    // A template beside the program overrides the installed one.
    for (const std::string& path :
         {WideToUtf8Bytes(GetModuleFileFolder()) + "/resources" + name, std::string(CORVANE_RESOURCE_DIR) + name}) {
        if (std::optional<DialogTemplate> found = kept.Find(path))
            return found;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            continue;
        std::ostringstream content;
        content << file.rdbuf();
        std::string error;
        auto parsed = Parse(content.str(), &error);
        if (!parsed) {
            std::fprintf(stderr, "corvane: dialog template %d unreadable, %s\n", id, error.c_str());
            return std::nullopt;
        }
        // Catches a file copied under a new number whose dialog line was not changed.
        if (parsed->id != id) {
            std::fprintf(stderr, "corvane: dialog template file %d holds dialog %d\n", id, parsed->id);
            return std::nullopt;
        }
        kept.Keep(path, *parsed);
        return parsed;
    }
    std::fprintf(stderr, "corvane: dialog template %d not found\n", id);
    return std::nullopt;
}

// Converts edges, not sizes, so controls that share an edge in units share it in pixels. A width
// can therefore differ by a pixel with position: 0 to 1 becomes 0 to 2, but 1 to 2 becomes 2 to 3.
RECT DialogTemplate::ToPixels(const RECT& units)
{
    return RECT{MulDivRounded(units.left, 6, 4), MulDivRounded(units.top, 13, 8), MulDivRounded(units.right, 6, 4),
                MulDivRounded(units.bottom, 13, 8)};
}
