#include "UI/Account/ZUVLoginRegisterView.h"

#include "Log.h"

void ZUVLoginRegisterView::show() { Log::debug("{}", kShowLogLine); }
