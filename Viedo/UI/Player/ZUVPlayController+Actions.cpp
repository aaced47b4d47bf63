// The comment input's buttons on the play screen; they come with the
// comment input's own work.
#include "UI/Player/ZUVPlayController.h"

void ZUVPlayController::buttonSendDiscuss() {}
void ZUVPlayController::buttonTipIconClick(const NSObjectPtr&) {}
