// Feeds arbitrary bytes to the kit as a layout: the document is read, a control
// tree is built from it with every stock tag, laid out and asked for its texts,
// and destroyed. Nothing may crash or hang, whatever the layout holds.
#include "platform/soui/SApplication.h"
#include "platform/soui/SWindow.h"
#include "platform/soui/SXmlDoc.h"

#include <cstdint>
#include <string>

namespace {

SOUI::SApplication& App()
{
    static SOUI::SApplication* app = [] {
        auto render = SOUI::SComponent::CreateAs<SOUI::SRenderFactory>(L"render-skia");
        render->SetImgDecoderFactory(SOUI::SComponent::CreateAs<SOUI::SImgDecoderFactory>(L"imgdecoder-gdip"));
        auto* made = new SOUI::SApplication(render, nullptr);
        auto quiet = std::make_shared<SOUI::SLogManager>();
        quiet->SetLogFile(L"/dev/null");
        quiet->Start();
        made->SetLogManager(quiet);
        return made;
    }();
    return *app;
}

void Walk(SOUI::SWindow* window, int depth)
{
    window->GetWindowText();
    window->GetDesiredSize();
    for (int i = 0; i < window->GetChildrenCount() && depth < 64; ++i)
        Walk(window->GetChild(i), depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    App();
    SOUI::SXmlDoc document;
    if (!document.load_buffer(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    SOUI::SWindow root;
    root.InitFromXml(document.root());
    root.Move(RECT{0, 0, 800, 600});
    Walk(&root, 0);
    root.DestroyAllChildren();
    return 0;
}
