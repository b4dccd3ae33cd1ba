/*
 * Gives each layout control name a number and hands both lists to the kit application. The numbers
 * follow from the position in the table, so a name inserted in the middle shifts the ids of those
 * after it.
 */
#include "tarn/TarnNamedIds.h"

#include "platform/soui/SApplication.h"

#include <vector>

// The size is part of the type, here and in the header, so a new name needs both raised; with
// fewer names than the size, null pointers would fill the end.
const std::array<const wchar_t*, 60> kTarnNamedIdNames = {
    L"btnSwitch",
    L"btn_close",
    L"btn_login",
    L"btn_logout",
    L"btn_min",
    L"btn_ok",
    L"btn_quit",
    L"btn_return",
    L"btn_set",
    L"btn_submit_addr",
    L"btn_submit_pwd",
    L"button1st",
    L"button2nd",
    L"button3rd",
    L"cbx_lang",
    L"change_lang_tips",
    L"edit_admin_pwd",
    L"edit_confirm_new_pwd",
    L"edit_device_ip",
    L"edit_new_pwd",
    L"edit_old_pwd",
    L"edit_zone_id",
    L"edit_zone_pwd",
    L"header",
    L"img_logo",
    L"img_title_logo",
    L"img_version_logo",
    L"lumora_handle",
    L"msgtext",
    L"msgtitle",
    L"prog_pre",
    L"tab_main",
    L"tab_setting",
    L"tab_switch",
    L"txt_confirm_pwd",
    L"txt_device_ip",
    L"txt_lang",
    L"txt_new_pwd",
    L"txt_old_pwd",
    L"txt_password",
    L"txt_product",
    L"txt_tip",
    L"txt_title",
    L"txt_version",
    L"txt_zone_id",
    L"txt_zone_pwd",
    L"win_admin_pwd",
    L"win_confirm_pwd",
    L"win_device_ip",
    L"win_info",
    L"win_main",
    L"win_new_pwd",
    L"win_old_pwd",
    L"win_zone_id",
    L"win_zone_id_box",
    L"win_zone_pwd",
    L"win_zone_pwd_box",
    L"wke_handle",
    L"zone_id",
    L"zone_pwd",
};

void RegisterTarnNamedIds(SOUI::SApplication& app)
{
    constexpr int kStart = 65535;
    std::vector<const wchar_t*> names{L"_name_start"};
    std::vector<int> ids{kStart};
    for (const wchar_t* name : kTarnNamedIdNames) {
        names.push_back(name);
        // The marker already sits in ids, so its size is 1 for the first name: btnSwitch gets
        // 65536 and zone_pwd, the sixtieth, 65595.
        ids.push_back(kStart + static_cast<int>(ids.size()));
    }
    app.InitXmlNamedID(names.data(), ids.data(), static_cast<int>(names.size()));
}
