/*
 * Records what the host asks of the view and fetches pages without rendering them. A navigation
 * that MayNavigate allows goes through Start into a one-place job slot; the worker fetches it and
 * posts the result, and Procedure hands that to Arrived, which follows a redirect, offers a
 * download or shows the page. The mutex guards the job, the generation number and the stop flag;
 * the worker touches neither the picture nor the recorded lines. RegisterClass has to run before
 * the first view is made, since the constructor creates its window from that class.
 */
#include "platform/web/module/StandInView.h"

#include "platform/web/WebStandIn.h"

#include <cctype>
#include <cstring>
#include <memory>

#include <curl/curl.h>

namespace {

constexpr const wchar_t* kClassName = L"CorvaneWebStandIn";
constexpr UINT kFetchedMessage = WM_USER + 1;
constexpr long kConnectTimeoutMs = 2000;
constexpr long kTimeoutMs = 5000;
constexpr size_t kMaxBody = 4 * 1024 * 1024;

// Changes bytes one for one, so an offset found in the lowered copy holds in the original too;
// TitleOf relies on that. The cast is needed because tolower is undefined for the negative values
// that UTF-8 bytes have where char is signed.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A tab or window caption has no use for more; the cut falls between characters.
constexpr size_t kMaxTitleBytes = 1024;

// The text between the first "<title ...>" and the next "</title>", in any letter
// case, trimmed. One pass over the page: a page of any length costs no stack.
std::string TitleOf(const std::string& body)
{
    const std::string lower = Lower(body);
    const size_t open = lower.find("<title");
    if (open == std::string::npos)
        return {};
    const size_t start = lower.find('>', open);
    if (start == std::string::npos)
        return {};
    const size_t end = lower.find("</title>", start + 1);
    if (end == std::string::npos)
        return {};
    const size_t first = body.find_first_not_of(" \t\r\n", start + 1);
    // A blank title ends here as well: the first non-blank byte is then the "<" of the closing
    // tag, so first equals end.
    if (first >= end)
        return {};
    // In "<title> Hi </title>" start is 6, end 11 and first 8; the last non-blank is at 9, so last
    // is 10 and two bytes are taken.
    size_t last = body.find_last_not_of(" \t\r\n", end - 1) + 1;
    if (last - first > kMaxTitleBytes) {
        // body[last] is the first byte left out. If a two-byte character starts at first + 1023,
        // its second byte is at first + 1024, so last steps back once and 1023 bytes remain.
        last = first + kMaxTitleBytes;
        // Back to the start of the UTF-8 character the cut would split.
        while (last > first && (static_cast<unsigned char>(body[last]) & 0xC0) == 0x80)
            --last;
    }
    return body.substr(first, last - first);
}

} // namespace

// What the worker brings back; owned by the message that carries it.
struct StandInView::Fetched {
    // The view's generation when the job was taken; Arrived compares it to tell whether the result
    // is still wanted.
    uint64_t generation = 0;
    std::string url;
    // Tells only whether the transfer completed: a 404 answer with its page counts as ok, a
    // timeout does not.
    bool ok = false;
    long status = 0;
    std::string redirect;
    std::string location;
    std::string type;
    bool attachment = false;
    std::string body;
};

namespace {

// Lends OnProgress the view's stop flag and the mutex that guards it; it has to live until
// curl_easy_perform returns.
struct Transfer {
    StandInView::Fetched* fetched;
    const bool* stop;
    std::mutex* mutex;
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* fetched = static_cast<StandInView::Fetched*>(user);
    const size_t bytes = size * count;
    // Taking fewer bytes than offered makes curl fail the transfer, so a page over 4 MiB is
    // dropped whole, not shown cut off.
    if (fetched->body.size() + bytes > kMaxBody)
        return 0;
    fetched->body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* fetched = static_cast<StandInView::Fetched*>(user);
    const std::string raw(data, size * count);
    const std::string line = Lower(raw);
    if (line.rfind("content-disposition:", 0) == 0 && line.find("attachment") != std::string::npos)
        fetched->attachment = true;
    if (line.rfind("location:", 0) == 0) {
        // 9 is the length of "location:". For "Location: /a" start is 10 and end 11, which gives
        // "/a"; for a header without a value end falls on the colon, before start, and the
        // location stays empty.
        const size_t start = raw.find_first_not_of(" \t", 9);
        const size_t end = raw.find_last_not_of(" \t\r\n");
        fetched->location = start == std::string::npos || end < start ? std::string() : raw.substr(start, end - start + 1);
    }
    return size * count;
}

// curl calls this during the transfer, and a nonzero answer aborts it, so the destructor's join
// need not wait for a slow server.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<Transfer*>(user);
    std::lock_guard<std::mutex> lock(*transfer->mutex);
    return *transfer->stop ? 1 : 0;
}

} // namespace

void StandInView::RegisterClass()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &StandInView::Procedure;
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

StandInView::StandInView()
{
    m_messages = CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtr(m_messages, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    Repaint(1, 1);
    // Started last, because the worker posts its results to the window made above.
    m_worker = std::thread([this] { Work(); });
}

StandInView::~StandInView()
{
    {
        // Set under the lock, so the worker cannot miss it between testing its wait condition and
        // falling asleep. After the join nothing more is posted, so the drain that follows finds
        // every result still queued.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
    DrainPosted();
    DestroyWindow(m_messages);
}

void StandInView::DrainPosted()
{
    MSG message{};
    while (PeekMessage(&message, m_messages, kFetchedMessage, kFetchedMessage, PM_REMOVE))
        delete reinterpret_cast<Fetched*>(message.lParam);
}

LRESULT StandInView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kFetchedMessage)
        return DefWindowProcW(window, message, wParam, lParam);
    // Takes over the result the worker released, so it is freed on every path out.
    std::unique_ptr<Fetched> fetched(reinterpret_cast<Fetched*>(lParam));
    if (auto* self = reinterpret_cast<StandInView*>(GetWindowLongPtr(window, GWLP_USERDATA)))
        self->Arrived(*fetched);
    return 0;
}

void StandInView::LoadUrl(const std::string& url)
{
    // Noted before the check, so a refused address is listed in Calls too.
    Note("load " + url);
    if (MayNavigate(url, true, "a load"))
        Start(url);
}

void StandInView::PageNavigate(const std::string& url, bool topFrame)
{
    // MayNavigate is asked about a frame's navigation as well, but only one of the top frame loads
    // anything.
    if (MayNavigate(url, topFrame, topFrame ? "a page navigation" : "a frame navigation") && topFrame)
        Start(url);
}

void StandInView::Start(const std::string& url)
{
    if (Lower(url).rfind("about:", 0) == 0) {
        Show(url, {});
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Outdates a fetch under way, and the new job replaces one not yet taken. If two loads
        // come during fetch 4, the number goes to 6, result 4 is dropped and only the second
        // address is fetched.
        ++m_generation;
        m_job = url;
    }
    m_wake.notify_all();
}

void StandInView::Work()
{
    for (;;) {
        Fetched fetched;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_job.has_value(); });
            if (m_stop)
                return;
            fetched.url = *m_job;
            fetched.generation = m_generation;
            m_job.reset();
        }
        Transfer transfer{&fetched, &m_stop, &m_mutex};
        CURL* curl = curl_easy_init();
        if (curl == nullptr)
            continue;
        curl_easy_setopt(curl, CURLOPT_URL, fetched.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Arrived must put each redirect target through MayNavigate, so curl may not follow any by
        // itself.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &fetched);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // curl calls the progress function only with this switched off; it is on by default.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        fetched.ok = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
        char* value = nullptr;
        // An absolute location is taken as sent (curl rewrites other schemes); curl
        // resolves a relative one.
        const size_t colon = fetched.location.find(':');
        if (colon != std::string::npos && fetched.location.find('/') > colon)
            fetched.redirect = fetched.location;
        else if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &value) == CURLE_OK && value != nullptr)
            fetched.redirect = value;
        value = nullptr;
        // The string belongs to the curl handle, so it is copied before the cleanup.
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &value) == CURLE_OK && value != nullptr)
            fetched.type = Lower(value);
        curl_easy_cleanup(curl);
        auto result = std::make_unique<Fetched>(std::move(fetched));
        // The message owns the result only once it is posted; if posting fails, the unique_ptr
        // frees it.
        if (PostMessage(m_messages, kFetchedMessage, 0, reinterpret_cast<LPARAM>(result.get())))
            result.release();
    }
}

void StandInView::Arrived(const Fetched& fetched)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A later Start or LoadHtml has taken over, so this result may not show, redirect or
        // download anything.
        if (fetched.generation != m_generation)
            return;
    }
    if (!fetched.ok)
        return;
    if (fetched.status >= 300 && fetched.status < 400) {
        if (!fetched.redirect.empty() && MayNavigate(fetched.redirect, true, "a redirect"))
            Start(fetched.redirect);
        return;
    }
    // The type is in lower case already. A missing one counts as a page, while "application/pdf"
    // goes to MayDownload.
    const bool page = fetched.type.empty() || fetched.type.rfind("text/", 0) == 0;
    if (fetched.attachment || !page) {
        MayDownload(fetched.url);
        return;
    }
    Show(fetched.url, fetched.body);
}

void StandInView::Show(const std::string& url, const std::string& body)
{
    ReportUrl(url);
    ReportTitle(TitleOf(body));
    ReportPaint(m_picture.Dc(), 0, 0, m_picture.Width(), m_picture.Height());
}

void StandInView::LoadHtml(const std::string& html)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Outdates a fetch under way and withdraws a job not yet taken, so neither can replace
        // this page later. The lock ends before Show, so a load begun during its reports can take
        // the mutex.
        ++m_generation;
        m_job.reset();
    }
    Show("about:blank", html);
}

void StandInView::Resize(int width, int height)
{
    Note("resize " + std::to_string(width) + " " + std::to_string(height));
    Repaint(width, height);
}

void StandInView::Repaint(int width, int height)
{
    if (m_picture.Fill(width, height, 0xFF000000u | kWebStandInColour))
        ReportPaint(m_picture.Dc(), 0, 0, m_picture.Width(), m_picture.Height());
}

void StandInView::Record(const std::string& line) { m_fired += line + "\n"; }

void StandInView::Note(const std::string& line) { m_calls += line + "\n"; }

void StandInView::Place(const RECT* rect)
{
    if (rect == nullptr) {
        Note("place none");
        return;
    }
    Note("place " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " + std::to_string(rect->right) +
         " " + std::to_string(rect->bottom));
}

void StandInView::SetDebugConfig(const std::string& name, const std::string& value)
{
    Note("debug " + name + " " + value);
}

const std::string& StandInView::Calls()
{
    // The caller reads a copy that later notes leave alone; it changes only at the next call of
    // Calls.
    m_callsCopy = m_calls;
    return m_callsCopy;
}

bool StandInView::FireMouse(unsigned message, int x, int y, unsigned flags)
{
    Record("mouse " + std::to_string(message) + " " + std::to_string(x) + " " + std::to_string(y));
    return true;
}

bool StandInView::FireWheel(int x, int y, int delta, unsigned flags)
{
    Record("wheel " + std::to_string(delta));
    return true;
}

bool StandInView::FireKey(unsigned message, unsigned key, unsigned flags)
{
    const char* kind = message == WM_KEYDOWN ? "keydown" : message == WM_KEYUP ? "keyup" : "char";
    Record(std::string(kind) + " " + std::to_string(key));
    return true;
}

const std::string& StandInView::Fired()
{
    m_firedCopy = m_fired;
    return m_firedCopy;
}
