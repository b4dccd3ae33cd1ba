#pragma once
// Run-time classes of the framework: a class's name, size, schema, base and
// creation function, so that an object can be asked what it is (IsKindOf) and a
// class made by its description (a splitter's views, an object read back).
//
//   class CLeftView : public CFormView { DECLARE_DYNCREATE(CLeftView) ... };
//   IMPLEMENT_DYNCREATE(CLeftView, CFormView)
//   splitter.CreateView(0, 0, RUNTIME_CLASS(CLeftView), CSize(300, 0), nullptr);
//
// A serial class (DECLARE_SERIAL / IMPLEMENT_SERIAL) is also registered by name
// when the library that holds it is loaded.
#include "platform/base/WinTypes.h"

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    // kNotSerial for a class that is not serial.
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    static constexpr UINT kNotSerial = 0xFFFF;

    // A new, empty object of the class; null for a class that cannot be made.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
    // A registered class by name; null when none is.
    static const CRuntimeClass* FromName(const char* className);
    // Registers a class by its name. When two libraries hold the same class, the
    // first registration stays; false for the later one.
    static bool Register(const CRuntimeClass* runtimeClass);
};

// Registers a serial class while its library's static objects are made.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* runtimeClass) { CRuntimeClass::Register(runtimeClass); }
};

// Passed through to views as the framework does; nothing here reads it.
struct CCreateContext {};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

#define DECLARE_DYNAMIC(theClass)                                                                                      \
public:                                                                                                                \
    static const CRuntimeClass class##theClass;                                                                        \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(theClass)                                                                                    \
    DECLARE_DYNAMIC(theClass)                                                                                          \
    static CObject* CreateObject();

#define DECLARE_SERIAL(theClass) DECLARE_DYNCREATE(theClass)

#define CORVANE_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, schema, create)                                            \
    const CRuntimeClass theClass::class##theClass = {#theClass, static_cast<int>(sizeof(theClass)), schema, create,    \
                                                     RUNTIME_CLASS(baseClass)};                                        \
    const CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }

#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                                         \
    CORVANE_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, CRuntimeClass::kNotSerial, nullptr)

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                                                       \
    CObject* theClass::CreateObject() { return new theClass; }                                                         \
    CORVANE_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, CRuntimeClass::kNotSerial, &theClass::CreateObject)

#define IMPLEMENT_SERIAL(theClass, baseClass, schema)                                                                  \
    CObject* theClass::CreateObject() { return new theClass; }                                                         \
    CORVANE_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, schema, &theClass::CreateObject)                               \
    static const AFX_CLASSINIT corvaneClassInit##theClass(RUNTIME_CLASS(theClass));
