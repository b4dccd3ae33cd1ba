#pragma once
// The root of the kit's objects that layouts make by XML tag: windows and skins.
// Each class answers the class test for its own tag and then for its bases' tags.
#include "platform/base/WinTypes.h"
#include "platform/soui/SXmlNode.h"

#include <cwchar>
#include <string>

// Declares a class's XML tag and its place in the class test. Use inside the class
// body, first thing: SOUI_CLASS_NAME(SMyButton, SImageButton, L"mybutton")
#define SOUI_CLASS_NAME(theClass, baseClass, tag)                                      \
public:                                                                                \
    static const wchar_t* GetClassName() { return tag; }                               \
    const wchar_t* GetObjectClass() const override { return tag; }                     \
    bool IsClass(const wchar_t* name) const override                                   \
    {                                                                                  \
        return std::wcscmp(name, tag) == 0 || baseClass::IsClass(name);                \
    }                                                                                  \
                                                                                       \
private:

namespace SOUI {

class SObject {
public:
    virtual ~SObject() = default;

    static const wchar_t* GetClassName() { return L"object"; }
    virtual const wchar_t* GetObjectClass() const { return GetClassName(); }
    virtual bool IsClass(const wchar_t* name) const { return std::wcscmp(name, GetClassName()) == 0; }

    // What events carry as their sender's id and name.
    virtual int GetID() const { return 0; }
    virtual std::wstring GetName() const { return L""; }

    // Sets one attribute: S_OK when taken while loading a layout, S_FALSE when taken
    // at run time (the object then redraws or lays out again), E_FAIL when the name
    // is unknown or the value does not read. A loading layout ignores E_FAIL.
    virtual HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading);
    // Every attribute of the element, with loading set.
    virtual BOOL InitFromXml(SXmlNode node);

protected:
    // The step after an attribute was taken: windows redraw on S_FALSE.
    virtual HRESULT AfterAttribute(const std::wstring& name, const std::wstring& value, BOOL loading,
                                   HRESULT result)
    {
        return result;
    }
    static HRESULT Taken(BOOL loading) { return loading ? S_OK : S_FALSE; }
};

} // namespace SOUI
