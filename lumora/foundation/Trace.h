#pragma once
// The system's trace lines (its debug traces and the texts it printed for a console
// that nobody reads on its desktop), word for word through the debugger output:
// silent unless CORVANE_TRACE asks for them on standard error. The application log
// is apart and unchanged.
void TraceText(const char* text);
