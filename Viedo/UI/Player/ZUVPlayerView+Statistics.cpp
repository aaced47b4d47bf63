// Where the play statistics and the play history hang on the player's
// events. The reports themselves (load time, effective and full plays,
// replays, failures, the end-panel ad, today's play seconds and the
// history) come with the statistics; until then these do nothing.
#include "UI/Player/ZUVPlayerView.h"

// The first tick of an item with a video id: the load-time event.
void ZUVPlayerView::sendLoadTimeEvent() {}

// Every tick: play seconds, the play history and the effective play.
void ZUVPlayerView::changePlayTime() {}

// The end of a run whose full-play report is not sent yet.
void ZUVPlayerView::sendInfoPlayEndNotification() {}

// Every end of the item: the history of videos not yet in it.
void ZUVPlayerView::saveHistoryAtEnd() {}

// Every play request: the replay events after an end.
void ZUVPlayerView::sendReplayEvents() {}

// The item failed to load.
void ZUVPlayerView::sendLoadFailedEvent() {}

// The end panel shows a video's ad.
void ZUVPlayerView::sendEndPanelAdEvent() {}
