#pragma once
// The dialog of the desktop tests, made alike on both backends: the framework's
// form template with its edit filled in, rows in its list, and its Open file button
// skinned with pictures of resources/Skin. It counts the skinned button's clicks,
// and its Press button runs what a test puts in onPress.
#include "lumora/foundation/PngButton.h"
#include "platform/mfc/Afx.h"

#include <functional>
#include <memory>

class TestDialog : public CDialog {
public:
    static constexpr int kEdit = 1100;
    static constexpr int kButton = 1110;
    static constexpr int kList = 1106;
    static constexpr int kPress = 1104;
    static constexpr POINT kPlace{120, 90};

    TestDialog();
    // Made, filled and shown at kPlace; null when the template cannot be made.
    static std::unique_ptr<TestDialog> Open();

    void DoDataExchange(CDataExchange* exchange) override;
    void OnSkinnedClicked() { ++clicks; }
    void OnPressClicked()
    {
        if (onPress)
            onPress();
    }

    CPngButton button;
    int clicks = 0;
    std::function<void()> onPress;

protected:
    DECLARE_MESSAGE_MAP()
};
