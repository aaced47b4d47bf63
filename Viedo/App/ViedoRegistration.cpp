/*
 * Fills the tables that let other code find things without naming their types: classes by text
 * name, storyboard scenes, and the transforms for server results. It also tells the data centre
 * which function shows its error toasts. Both functions only forward to the registries and
 * features they list and keep no state of their own. Neither calls the other, so a start-up needs
 * both.
 */
#include "App/ViedoRegistration.h"

#include "App/AppDelegate.h"
#include "App/Ads/ZUVResult+Ads.h"
#include "ClassRegistry.h"
#include "CloudStorageRegistration.h"
#include "ColorLooks.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "UI/Account/ZUVLoginRegisterStoryboard.h"
#include "UI/Follow/ZUVFavorCollectionViewController.h"
#include "UI/Follow/ZUVResult+Follow.h"
#include "UI/Follow/ZUVUserVideoViewController.h"
#include "UI/Home/Model/ZUVResult+Home.h"
#include "UI/PersonalCenter/Model/ZUVResult+PersonalCenter.h"
#include "UI/Player/Model/ZUVResult+Player.h"
#include "UI/Reward/Model/ZUVResult+Reward.h"
#include "UI/Live/Model/ZUVResult+Live.h"
#include "UI/Search/Model/ZUVResult+Search.h"
#include "UI/SnatchTreasure/ZUVResult+SnatchTreasure.h"
#include "UI/Recording/ZUVMusicEntity.h"
#include "UI/Share/WWWDownloader.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"
#include "UI/Wallet/Model/ZUVResult+Wallet.h"

void registerViedoClasses() {
    // The text is what a lookup by name has to match. Renaming a class here breaks code and
    // archives that still hold the old text.
    ClassRegistry::registerClass<AppDelegate>("AppDelegate");
    ClassRegistry::registerClass<ZUVUploadFile>("ZUVUploadFile");
    ClassRegistry::registerClass<ZUVVideoDraftEntity>("ZUVVideoDraftEntity");
    // The music picker keeps its downloaded songs.
    ClassRegistry::registerClass<ZUVMusicEntity>("ZUVMusicEntity");
    // The download list stores its tasks.
    ClassRegistry::registerClass<WWWDownloader>("WWWDownloader");
    // Another user's centre builds its tab pages by name.
    ClassRegistry::registerClass<ZUVUserVideoViewController>("ZUVUserVideoViewController");
    ClassRegistry::registerClass<ZUVFavorCollectionViewController>("ZUVFavorCollectionViewController");
    // Drafts archive the cloud storage's put task.
    registerCloudStorageClasses();
    // The recording screens create their looks by name.
    ColorLooks::registerLooks();
    ZUVLoginRegisterStoryboard::registerStoryboard();
    // The data manager gets the function itself, so it can show a toast without depending on the
    // HUD.
    ZUVDataManager::setErrorToastPresenter(&ZUVProgressHUD::showErrorMessageWithStatus);
}

void registerResultTransforms() {
    // Each feature adds its registerXxxResultTransforms() call here.
    ZUVResult_Ads::registerAdResultTransforms();
    // A feature left out of this list adds nothing to the table, even when its code is part of the
    // app.
    ZUVResult_Follow::registerFollowResultTransforms();
    ZUVResult_Home::registerHomeResultTransforms();
    ZUVResult_Live::registerLiveResultTransforms();
    ZUVResult_PersonalCenter::registerPersonalCenterResultTransforms();
    ZUVResult_Player::registerPlayerResultTransforms();
    ZUVResult_Reward::registerRewardResultTransforms();
    ZUVResult_Search::registerSearchResultTransforms();
    ZUVResult_SnatchTreasure::registerSnatchTreasureResultTransforms();
    ZUVResult_Wallet::registerWalletResultTransforms();
}
