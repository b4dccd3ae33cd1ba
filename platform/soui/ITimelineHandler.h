#pragma once
// What a host's timeline calls on each tick while the handler is registered.
namespace SOUI {

class ITimelineHandler {
public:
    virtual ~ITimelineHandler() = default;
    virtual void OnNextFrame() = 0;
};

} // namespace SOUI
