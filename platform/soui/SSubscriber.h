#pragma once
// A handler of kit events. Made from a member function and its object (or a plain
// function) it has an identity, so the same subscription is never added twice;
// made from any other callable it has none and is always added.
#include "platform/soui/EventArgs.h"

#include <cstring>
#include <functional>
#include <vector>

namespace SOUI {

class SSubscriber {
public:
    using Handler = std::function<bool(EventArgs*)>;

    template <class T, class R>
    SSubscriber(R (T::*method)(EventArgs*), T* object)
        : m_handler([method, object](EventArgs* evt) { return static_cast<bool>((object->*method)(evt)); })
    {
        Identify(object, method);
    }
    template <class R>
    explicit SSubscriber(R (*function)(EventArgs*))
        : m_handler([function](EventArgs* evt) { return static_cast<bool>(function(evt)); })
    {
        Identify(nullptr, function);
    }
    explicit SSubscriber(Handler handler) : m_handler(std::move(handler)) {}

    bool operator()(EventArgs* evt) const { return m_handler ? m_handler(evt) : false; }
    bool SameAs(const SSubscriber& other) const { return !m_identity.empty() && m_identity == other.m_identity; }

private:
    template <class Target>
    void Identify(const void* object, const Target& target)
    {
        m_identity.resize(sizeof object + sizeof target);
        std::memcpy(m_identity.data(), &object, sizeof object);
        std::memcpy(m_identity.data() + sizeof object, &target, sizeof target);
    }

    Handler m_handler;
    std::vector<unsigned char> m_identity;
};

} // namespace SOUI
