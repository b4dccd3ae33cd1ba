#pragma once
// The kit's built-in components (render factory, image decoder, translator, log
// manager), each made by its component name, with or without ".dll" behind it:
// "render-skia", "imgdecoder-gdip", "translator", "log4z". There are no component
// modules: an unknown name makes nothing.
#include <memory>
#include <string>

namespace SOUI {

class SComponent {
public:
    virtual ~SComponent() = default;

    static std::shared_ptr<SComponent> Create(const std::wstring& name);

    // Create, then the type the caller asks for; null when the name makes another kind.
    template <class T>
    static std::shared_ptr<T> CreateAs(const std::wstring& name)
    {
        return std::dynamic_pointer_cast<T>(Create(name));
    }
};

} // namespace SOUI
