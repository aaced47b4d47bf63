/*
 * Compares the shared device facts' idiom with the pad idiom.
 */
#include "Common/Helpers/ZUVCommonDefine.h"

#include "DeviceFacts.h"

bool ZUVCommonDefine::isPad() { return DeviceFacts::shared()->idiom() == DeviceFacts::IdiomPad; }
