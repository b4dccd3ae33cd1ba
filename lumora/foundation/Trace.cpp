/*
 * Hands the text to the debugger output, adding no line end.
 */
#include "lumora/foundation/Trace.h"

#include "platform/base/DebugOutput.h"

void TraceText(const char* text)
{
    OutputDebugStringA(text);
}
