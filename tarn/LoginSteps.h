#pragma once
// The body of one log-in worker: the user check, the pause, the zone's page list,
// each step reported with the job's progress set before it.
#include "tarn/LoginJob.h"

#include <functional>

enum LoginStep {
    LoginStepBegin = 0,
    LoginStepUserAuthBegin = 1,
    LoginStepUserAuthSuccess = 2,
    LoginStepUserAuthFailed = 3,
    LoginStepGetInfo = 4,
    LoginStepGetInfoSuccess = 5,
    LoginStepGetInfoFailed = 6,
    LoginStepEnd = 255,
};

// `report` gets each step code on the worker's thread; it must only post.
void RunLoginSteps(LoginJob& job, const std::function<void(int step)>& report);
