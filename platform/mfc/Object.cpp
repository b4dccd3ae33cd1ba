/*
 * Answers at run time what class an object is, by following links between static class records,
 * and finds such records by name in one registry. Register and FromName share its mutex.
 */
#include "platform/mfc/Object.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// Filled while libraries load; read from any thread.
struct Registry {
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*> classes;
};

Registry& Classes()
{
    // Built on first use, so a Register call made during static initialisation finds it ready
    // whatever the order of source files.
    static Registry registry;
    return registry;
}

} // namespace

// The null base link ends the walk in IsDerivedFrom.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), CRuntimeClass::kNotSerial,
                                             nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Compares record addresses, not names, and starts with the class itself, so a class counts as
    // derived from itself.
    for (const CRuntimeClass* current = this; current != nullptr; current = current->m_pBaseClass) {
        if (current == base)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (className == nullptr)
        return nullptr;
    Registry& registry = Classes();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const auto found = registry.classes.find(className);
    return found != registry.classes.end() ? found->second : nullptr;
}

bool CRuntimeClass::Register(const CRuntimeClass* runtimeClass)
{
    if (runtimeClass == nullptr || runtimeClass->m_lpszClassName == nullptr)
        return false;
    Registry& registry = Classes();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The first record under a name stays; a duplicate returns false. Only the pointer is stored,
    // so the record must outlive its use.
    return registry.classes.emplace(runtimeClass->m_lpszClassName, runtimeClass).second;
}
