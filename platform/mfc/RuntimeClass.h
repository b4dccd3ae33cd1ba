#pragma once
// What a splitter needs to make a view by its class: a name and a factory.
//
//   class CLeftView : public CFormView { DECLARE_DYNCREATE(CLeftView) ... };
//   IMPLEMENT_DYNCREATE(CLeftView, CFormView)
//   splitter.CreateView(0, 0, RUNTIME_CLASS(CLeftView), CSize(300, 0), nullptr);
class CWnd;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CWnd* (*m_pfnCreateObject)();
    CWnd* CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }
};

// Passed through to views as the framework does; nothing here reads it.
struct CCreateContext {};

#define DECLARE_DYNCREATE(theClass)                                                                                    \
public:                                                                                                                \
    static const CRuntimeClass class##theClass;                                                                        \
    static CWnd* CreateObject();

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                                                                       \
    CWnd* theClass::CreateObject() { return new theClass; }                                                            \
    const CRuntimeClass theClass::class##theClass = {#theClass, &theClass::CreateObject};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
