#pragma once
// The private state of each window of one control class, made at WM_NCCREATE and
// dropped at WM_NCDESTROY. Controls run on the UI thread; the lock only keeps a
// stray reader on another thread safe.
#include "platform/ui/WinUser.h"
#include "platform/ui/controls/ControlSupport.h"

#include <memory>
#include <mutex>
#include <unordered_map>

// Whether a control class takes the messages every control shares (its font).
enum class CommonMessages { Handled, Ignored };

template <typename State>
class ControlStates {
public:
    explicit ControlStates(CommonMessages common = CommonMessages::Handled) : m_common(common) {}

    // The opening of every control's window procedure. Null when the message is
    // already answered (`*result` holds the answer): a common message, or one that
    // comes before WM_NCCREATE or after WM_NCDESTROY. At WM_NCDESTROY the state is
    // dropped here and still handed to the procedure for its own clean-up.
    std::shared_ptr<State> Open(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        if (m_common == CommonMessages::Handled &&
            ControlSupport::HandleCommon(window, message, wParam, lParam, result))
            return nullptr;
        std::shared_ptr<State> state = For(window, message);
        if (state == nullptr)
            *result = DefWindowProcW(window, message, wParam, lParam);
        else if (message == WM_NCDESTROY)
            Drop(window);
        return state;
    }
    State* Make(HWND window)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& slot = m_states[window];
        slot = std::make_shared<State>();
        return slot.get();
    }
    // The state a window procedure works on for this message. WM_NCCREATE makes it,
    // since it is the first message a window gets; null before that and after Drop.
    std::shared_ptr<State> For(HWND window, UINT message)
    {
        if (message == WM_NCCREATE)
            Make(window);
        return Get(window);
    }
    // Shared, so that a handler that destroys its own window keeps a live state.
    std::shared_ptr<State> Get(HWND window) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_states.find(window);
        return found != m_states.end() ? found->second : nullptr;
    }
    void Drop(HWND window)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.erase(window);
    }

private:
    const CommonMessages m_common;
    mutable std::mutex m_mutex;
    std::unordered_map<HWND, std::shared_ptr<State>> m_states;
};
