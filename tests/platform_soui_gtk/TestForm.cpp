/*
 * Writes a small resource folder under /tmp, starts one kit application on it and opens the test
 * form from it. Open calls MakeApplication, whose first call writes the layouts, the init
 * document, the button picture and their index before the file provider is added; later calls
 * return at once. The folder and the application are function statics. The folder is completed
 * first and so is destroyed last, which keeps the files in place while the application shuts down.
 */
#include "platform_soui_gtk/TestForm.h"

#include "platform/base/CodePage.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SEdit.h"

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Width and height must agree with kPlace in the header, 560 - 200 = 360 and 390 - 150 = 240,
// because the desktop test grabs that rectangle and compares it with the rendering. The second
// radio starts where the first ends: '[0' is 100 and '[90' is 190. cursel='1' opens the second
// page, whose text is then part of the picture.
const char* const kLayout =
    "<SOUI width='360' height='240' title='Kit form'><root colorBkgnd='#1E2228'>"
    "<text pos='10,10,-10,34' text='Zone sign-in 场所登录' colorText='#DCDCDC'/>"
    "<edit name='zone' pos='10,40,200,68'/>"
    "<imgbtn name='login' pos='210,40,-10,68' text='Log in'/>"
    "<imgbtn pos='210,76,-10,104' skin='skin.btn' text='OK'/>"
    "<progress pos='10,80,200,92' value='60'/>"
    "<radio pos='10,104,100,126' text='cn' checked='1'/><radio pos='[0,104,[90,126' text='en'/>"
    "<tabctrl pos='10,134,-10,-10' tabWidth='90' tabHeight='28' cursel='1'>"
    "<page title='address'/><page title='password'><text pos='10,10,-10,-10' text='新密码 new password'/></page>"
    "<page title='version'/></tabctrl>"
    "</root></SOUI>";

// A message box without a title of its own, as the console's are.
const char* const kBoxLayout =
    "<SOUI width='320' height='160' trCtx='messagebox'><root colorBkgnd='#0F2039'>"
    "<text name='msgtext' pos='10,10,-10,90' colorText='#FFFFFF' align='center'/>"
    "<tabctrl name='btnSwitch' pos='0,100,-0,-0' tabHeight='0' cursel='0'>"
    "<page title='one'><imgbtn name='button1st' pos='110,10,210,50'/></page>"
    "<page title='two'><imgbtn name='button1st' pos='50,10,150,50'/><imgbtn name='button2nd' pos='170,10,270,50'/></page>"
    "</tabctrl></root></SOUI>";

// The form's resources, for the life of the process (the kit reads them on use).
struct FormFolder {
    // Stays empty when no folder could be made, and the destructor then removes nothing.
    std::filesystem::path path;
    FormFolder()
    {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/corvane-soui-form-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            path = made;
    }
    ~FormFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

// The folder is made on the first call and removed when the process ends normally.
const std::filesystem::path& Folder()
{
    static const FormFolder folder;
    return folder.path;
}

void Write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next step reads it.
    std::ofstream(path, std::ios::binary) << text;
}

void DrawButtonSkin(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 20);
    cairo_t* cr = cairo_create(surface);
    const double faces[2][3] = {{0.1, 0.4, 0.8}, {0.2, 0.5, 0.9}};
    // Each state is a 20 x 20 cell: a light grey square with a 14 x 14 face on it, which leaves a
    // 3-pixel rim. This must fit states='2' and margin='3' of skin.btn. The face of state 1 starts
    // at 23.
    for (int state = 0; state < 2; ++state) {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_rectangle(cr, state * 20, 0, 20, 20);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, faces[state][0], faces[state][1], faces[state][2]);
        cairo_rectangle(cr, state * 20 + 3, 3, 14, 14);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

void MakeApplication()
{
    // Guards the whole set-up, so opening a second form in one process neither rewrites the files
    // nor adds the provider again.
    static bool made = false;
    if (made)
        return;
    made = true;
    const std::filesystem::path folder = Folder();
    Write(folder / "uires/xml/form.xml", kLayout);
    // kBoxOk in the header is the centre of this layout's single OK button. The tabs start at 100
    // with no header, so the button covers 110,110 - 210,150 and its centre is 160,130. Whoever
    // moves the button must change the constant too.
    Write(folder / "uires/xml/box.xml", kBoxLayout);
    Write(folder / "uires/xml/init.xml",
          "<uidef><font face='Microsoft YaHei UI Light' size='14'/>"
          "<skin><imgframe name='skin.btn' src='IMGX:BTN' states='2' margin='3'/></skin></uidef>");
    DrawButtonSkin(folder / "uires/img/btn.png");
    // The paths are relative to the uires folder, which is the one the provider is given below.
    Write(folder / "uires/uires.idx",
          "<resource><LAYOUT><file name='FORM' path='xml/form.xml'/><file name='BOX' path='xml/box.xml'/></LAYOUT>"
          "<UIDEF><file name='XML_INIT' path='xml/init.xml'/></UIDEF>"
          "<IMGX><file name='BTN' path='img/btn.png'/></IMGX></resource>");
    auto render = SOUI::SComponent::CreateAs<SOUI::SRenderFactory>(L"render-skia");
    // The decoder is set before the factory goes to the application, so it is there when the
    // button picture is loaded.
    render->SetImgDecoderFactory(SOUI::SComponent::CreateAs<SOUI::SImgDecoderFactory>(L"imgdecoder-gdip"));
    // Lives as long as the process, as the program's own does.
    static SOUI::SApplication app(render, nullptr, L"SOUIHOST");
    auto provider = std::make_shared<SOUI::SResProviderFiles>();
    provider->Init(Utf8BytesToWide((folder / "uires").string()));
    app.AddResProvider(provider, L"UIDEF:XML_INIT");
}

} // namespace

// The caller owns the form, while the application behind it stays for the life of the process.
// Null means that the window could not be created.
std::unique_ptr<SOUI::SHostWnd> TestForm::Open()
{
    MakeApplication();
    auto form = std::make_unique<SOUI::SHostWnd>(L"LAYOUT:FORM");
    // Only the corner is passed; the size comes from the layout.
    if (form->Create(nullptr, WS_POPUP | WS_CLIPCHILDREN, 0, kPlace.left, kPlace.top) == nullptr)
        return nullptr;
    form->FindChildByName2<SOUI::SEdit>(L"zone")->SetWindowText(L"lobby 大厅");
    // Shows the form without activating it. A test that needs the keyboard must bring the form to
    // the foreground itself.
    form->ShowWindow(SW_SHOWNOACTIVATE);
    return form;
}
