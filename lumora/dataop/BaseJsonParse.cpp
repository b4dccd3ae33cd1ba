/*
 * Gives the pure virtual destructor the body that derived destructors call.
 */
#include "lumora/dataop/BaseJsonParse.h"

BaseJsonParse::~BaseJsonParse() = default;
