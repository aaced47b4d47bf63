#include "UI/Player/ZUVPlayerView.h"

#include "SingletonRegistry.h"

std::shared_ptr<ZUVPlayerView> ZUVPlayerView::create() { return createObject<ZUVPlayerView>(); }

std::shared_ptr<ZUVPlayerView> ZUVPlayerView::sharedPlayerView() { return SingletonRegistry::shared<ZUVPlayerView>(); }
