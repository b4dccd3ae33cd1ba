#pragma once
// The exception object of a structured exception: its code with copies of the
// signal's details and the processor state. Nothing throws it on Linux (see
// SeTranslator); it keeps the shape that handlers of it would see.
#include "lumora/foundation/CrashHandler.h"

#include <cstdint>
#include <cstring>

class CSE_Exception {
public:
    CSE_Exception(uint32_t code, const ExceptionPointers& pointers) : m_code(code)
    {
        if (pointers.ExceptionRecord != nullptr)
            std::memcpy(&m_record, pointers.ExceptionRecord, sizeof(m_record));
        if (pointers.ContextRecord != nullptr)
            std::memcpy(&m_context, pointers.ContextRecord, sizeof(m_context));
    }

    uint32_t GetCode() const { return m_code; }
    const siginfo_t& GetRecord() const { return m_record; }
    const ucontext_t& GetContext() const { return m_context; }

private:
    uint32_t m_code = 0;
    siginfo_t m_record{};
    ucontext_t m_context{};
};
