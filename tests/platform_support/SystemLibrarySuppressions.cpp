// ThreadSanitizer cannot see the locking inside the uninstrumented system
// libraries (fontconfig, pango's font-loading thread, glib, cairo, pixman, and
// glibc's time-zone state behind localtime_r and mktime), so memory they hand
// between threads shows up as races. Only those libraries are suppressed, never
// our code.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangocairo-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libharfbuzz.so\n"
           "race:libfreetype.so\n"
           "race:tzset_internal\n";
}
