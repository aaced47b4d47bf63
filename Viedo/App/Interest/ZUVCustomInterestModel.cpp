#include "App/Interest/ZUVCustomInterestModel.h"

#include "Log.h"

bool ZUVCustomInterestModel::showCustomInterest() {
    Log::debug("interest onboarding not built yet: not shown");
    return false;
}
