#pragma once
// The console's process-wide objects use the platform's holder, which the
// platform's own process-wide tables (the picture cache) share.
#include "platform/base/ProcessInstance.h"
