// Programs that run WebKit: JavaScriptCore releases its own shared pointers
// through the libstdc++ shared-pointer routines our instrumented libraries export,
// and UndefinedBehaviorSanitizer cannot read the type of JavaScriptCore's
// objects there (it is built without the type information), so it reports every
// such release. Only the vptr check of those routines is left out.
extern "C" const char* __ubsan_default_options()
{
    return "suppressions=" CORVANE_WEBKIT_UBSAN_SUPPRESSIONS;
}
