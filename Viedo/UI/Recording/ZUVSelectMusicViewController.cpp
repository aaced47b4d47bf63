/*
 * Loads the song list page by page, lets one song be chosen, downloads and previews it, and hands
 * it to the delegate on completion. Songs are shared objects: the same entry can sit in
 * musicList_, downloadedList_ and selectedMusic, so a flag set through one shows in the others and
 * in its row after a reload. Songs are matched by name across these lists. Downloads join
 * downloadedList_ at once, but the list is stored only when completeSelectedMusic runs.
 */
#include "UI/Recording/ZUVSelectMusicViewController.h"

#include <algorithm>
#include <cctype>

#include "AVAsset.h"
#include "AVMediaFormat.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/FileService/ZUVUserDataStores.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "Digest.h"
#include "HTTPClient.h"
#include "JsonValue.h"
#include "KeyValueCache.h"
#include "Log.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "UIFont.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UI/Recording/ZUVSelectMusicDownloadMusicCell.h"

namespace {

constexpr const char* kNonMusicCellID = "ZUVSelectMusicNonMusicCell";
constexpr const char* kMusicCellID = "ZUVSelectMusicDownloadMusicCell";
constexpr const char* kDefaultExtension = ".mp3";
// A longer extension is no sound file's.
constexpr std::size_t kMaximumExtensionLength = 8;
// A song's download waits no longer than this for its reply.
constexpr double kDownloadTimeout = 60;

// The extension comes from the server's file name and ends up in a path, so only short runs of
// letters and digits pass: "m4a" does, an empty one or "mp3?x" does not. The cast is needed
// because isalnum is undefined for negative char values.
bool isPlainExtension(const std::string& extension) {
    return !extension.empty() && extension.size() <= kMaximumExtensionLength &&
           std::all_of(extension.begin(), extension.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether the file holds a sound track the player and the merge can use.
bool isSoundFile(const std::string& path) {
    // A download can succeed and still bring something else, such as an error page, so the content
    // is checked and not the extension.
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    return asset && asset->firstTrackWithMediaType(AVMediaTypeAudio) != nullptr;
}

}  // namespace

ZUVSelectMusicViewController::~ZUVSelectMusicViewController() {
    // Covers a picker that goes away without completeSelectedMusic, so that the preview does not
    // play on.
    if (audioPlayer_) audioPlayer_->stop();
}

std::shared_ptr<ZUVSelectMusicViewController> ZUVSelectMusicViewController::self() {
    return std::static_pointer_cast<ZUVSelectMusicViewController>(shared_from_this());
}

bool ZUVSelectMusicViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names must match the strings setupUI passes for the button and the footer. Names not
    // in the table go to the base class.
    static const ActionTable<ZUVSelectMusicViewController> actions{
        {"completeSelectedMusic", &ZUVSelectMusicViewController::completeSelectedMusic},
        {"pullDown", &ZUVSelectMusicViewController::pullDown},
    };
    return actions.find(this, name, handler) || ZUVVideoBaseViewController::lookupAction(name, handler);
}

// Set-up ----------------------------------------------------------------------------

void ZUVSelectMusicViewController::viewDidLoad() {
    ZUVVideoBaseViewController::viewDidLoad();
    // The table comes first because initData starts a request whose reply reloads it.
    setupUI();
    initData();
}

void ZUVSelectMusicViewController::setupUI() {
    ZUVVideoBaseViewController::setupUI();
    // Only "完成" leaves the picker.
    if (backBtn()) backBtn()->setHidden(true);
    // Both the custom left items and the system back button have to go, as either one would offer
    // another way out.
    navigationItem()->setLeftBarButtonItems({});
    navigationItem()->setHidesBackButton(true);
    buildTitleView(kTitle);
    rightBtn_ = buildRightItem(std::string(kDoneTitle), nullptr, "completeSelectedMusic");

    auto table = UITableView::create(view()->bounds(), UITableViewStylePlain);
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(UIColor_Extend::colorWithHexString("242424"));
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setSeparatorInset(UIEdgeInsetsZero);
    table->showsVerticalScrollIndicator = false;
    table->setRowHeight(kRowHeight);
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self()));
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self()));
    table->registerClassForCellReuseIdentifier<ZUVSelectMusicNonMusicCell>(kNonMusicCellID);
    table->registerClassForCellReuseIdentifier<ZUVSelectMusicDownloadMusicCell>(kMusicCellID);
    UIScrollView_ZUVRefresh::configFooterRefreshTarget(*table, shared_from_this(), "pullDown");
    view()->addSubview(table);
    tableView_ = table;
}

std::string ZUVSelectMusicViewController::musicFolder() { return Sandbox::documentsPath() + "/" + kFolderName; }

std::vector<ZUVMusicEntityPtr> ZUVSelectMusicViewController::cachedMusicList() {
    auto cache = ZUVUserDataStores::storeWithName(kCacheName);
    if (!cache) return {};
    return ZUVMusicEntity::musicListFromValue(cache->objectForKey(kListKey));
}

// Readies the folder, the kept songs and the choice before the first page is requested. A song
// already chosen by the caller stays in selectedMusic until receivePage meets its name; null or a
// no-music choice is replaced by the new nonMusic_, because that is the object the first row
// shows.
void ZUVSelectMusicViewController::initData() {
    bool isFolder = false;
    const std::string folder = musicFolder();
    // A plain file under the folder's name counts as no folder. A failure is only logged, and
    // downloadMusic tries to create the folder again.
    if (!NSFileManager::fileExistsAtPath(folder, &isFolder) || !isFolder) {
        if (!NSFileManager::createDirectoryAtPath(folder, true)) Log::debug("创建保存视频文件夹失败");
    }
    musicList_.clear();
    // Read before the fetch, since receivePage looks up each incoming song in this list.
    downloadedList_ = cachedMusicList();
    nonMusic_ = ZUVMusicEntity::create();
    nonMusic_->name = ZUVMusicEntity::kNonMusicName;
    nonMusic_->downloaded = true;
    if (!selectedMusic || selectedMusic->isNonMusic()) {
        nonMusic_->musicSelected = true;
        selectedMusic = nonMusic_;
    }
    page_ = 0;
    fetchDataFrom(0, kPageSize);
}

// The list --------------------------------------------------------------------------

void ZUVSelectMusicViewController::pullDown() { fetchDataFrom(kPageSize * page_ + 1, kPageSize); }

void ZUVSelectMusicViewController::fetchDataFrom(int64_t from, int64_t count) {
    auto myself = ZUVPersonInfo::getMyself();
    Json parameters = {{"token", ""}, {"myuid", myself ? myself->uid : 0}, {"from", from}, {"cnt", count}};
    AddLoginToken(parameters);
    // The request holds the picker weakly: a reply that arrives after the picker is gone is
    // dropped and does not keep it alive.
    std::weak_ptr<ZUVSelectMusicViewController> weakSelf = self();
    ZUVBaseClient::create()->requestDataFromUrl(
        BuildApiUrl(kListPath), parameters,
        [weakSelf, from](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto picker = weakSelf.lock();
            if (!picker) return;
            if (!success || !result || !result->dataOriginal().is_array()) {
                // The same page is asked for again on the next pull.
                if (from != 0) {
                    if (auto table = picker->tableView()) UIScrollView_ZUVRefresh::stopRefreshFooter(*table);
                }
                return;
            }
            picker->receivePage(from, result->dataOriginal());
        });
}

void ZUVSelectMusicViewController::receivePage(int64_t from, const Json& songs) {
    // Counted for every reply that is a list, even an empty one; pullDown computes its next start
    // from it, and a failed request leaves it unchanged.
    ++page_;
    // Each song is matched against the kept ones and makes a row: a reply
    // far longer than the page asked for is cut first.
    for (const Json& song : ZUVReplyList::leading(songs, ZUVReplyList::kMostPerPage)) {
        const Json& name = JsonValue::member(song, "name");
        const Json& address = JsonValue::member(song, "url");
        // A song without a name could not be matched later, and one without an address could not
        // be downloaded, so such entries make no row.
        if (!name.is_string() || name.get<std::string>().empty() || !address.is_string()) continue;
        auto netUrl = ZUVMusicEntity::songURL(address.get<std::string>());
        if (!netUrl) continue;
        auto entry = ZUVMusicEntity::create();
        entry->name = name.get<std::string>();
        entry->netUrl = netUrl;
        for (const auto& downloaded : downloadedList_) {
            if (downloaded->name != entry->name) continue;
            // The kept object replaces the new one, so the row has its file and needs no second
            // download. Its flag is cleared because the archive may have saved it while it was the
            // chosen song, which would show a second tick.
            entry = downloaded;
            entry->musicSelected = false;
            break;
        }
        if (selectedMusic && entry->name == selectedMusic->name) {
            // The old flag is cleared first because both pointers may refer to the same object;
            // the other way round the chosen song would end up without its tick.
            selectedMusic->musicSelected = false;
            entry->musicSelected = true;
            entry->downloaded = true;
            selectedMusic = entry;
        }
        musicList_.push_back(entry);
    }
    if (auto table = tableView()) {
        if (from != 0) {
            // Compares what the server sent, not the rows added: with a page size of 20, a reply
            // of 20 songs of which 3 were skipped still leaves the footer ready for another pull.
            if (static_cast<int64_t>(songs.size()) == kPageSize) {
                UIScrollView_ZUVRefresh::stopRefreshFooter(*table);
            } else {
                UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*table);
            }
        }
    }
    reloadTable();
}

void ZUVSelectMusicViewController::reloadTable() {
    if (auto table = tableView()) table->reloadData();
}

int64_t ZUVSelectMusicViewController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) { return 2; }

int64_t ZUVSelectMusicViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    return section == 0 ? 1 : static_cast<int64_t>(musicList_.size());
}

UITableViewCellPtr ZUVSelectMusicViewController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                       NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        auto cell = std::static_pointer_cast<ZUVSelectMusicNonMusicCell>(
            tableView->dequeueReusableCellWithIdentifierForIndexPath(kNonMusicCellID, indexPath));
        cell->indexPath = indexPath;
        cell->setMusic(nonMusic_);
        if (auto line = cell->line()) line->setHidden(true);
        return cell;
    }
    auto cell = std::static_pointer_cast<ZUVSelectMusicDownloadMusicCell>(
        tableView->dequeueReusableCellWithIdentifierForIndexPath(kMusicCellID, indexPath));
    cell->indexPath = indexPath;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end of the list is shown empty instead of reading outside the vector.
    cell->setMusic(row < musicList_.size() ? musicList_[row] : nullptr);
    // Set both ways because rows are reused. Adding 1 to the row avoids size() - 1, which would
    // wrap around on an empty list.
    if (auto line = cell->line()) line->setHidden(row + 1 == musicList_.size());
    return cell;
}

double ZUVSelectMusicViewController::heightForHeaderInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    return section == 0 ? 0 : kHeaderHeight;
}

UIViewPtr ZUVSelectMusicViewController::viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView,
                                                               int64_t section) {
    if (section == 0) return nullptr;
    auto header = UIView::create(CGRectMake(0, 0, tableView->bounds().size.width, kHeaderHeight));
    header->setBackgroundColor(UIColor_Extend::colorWithHexString("333333"));
    auto label = UILabel::create(CGRectMake(13, 2, 200, 20));
    label->setText(kHeaderText);
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(UIColor_Extend::colorWithHexString("999999"));
    header->addSubview(label);
    return header;
}

// Choosing --------------------------------------------------------------------------

void ZUVSelectMusicViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    // Comes before the branches, so the old preview is silent even while the new song still has to
    // be downloaded.
    stopPreview();
    // Cleared before the new choice is flagged, so a second tap on the same row still ends with
    // its flag set.
    if (selectedMusic) selectedMusic->musicSelected = false;
    auto done = rightBtn();
    if (indexPath.section == 0) {
        nonMusic_->musicSelected = true;
        selectedMusic = nonMusic_;
        if (done) done->setEnabled(true);
        reloadTable();
        return;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= musicList_.size()) return;
    auto entry = musicList_[row];
    for (const auto& downloaded : downloadedList_) {
        if (downloaded->name != entry->name) continue;
        // A song of the same name may have been downloaded since this page arrived; taking that
        // entry into the row uses its file and avoids another download.
        musicList_[row] = downloaded;
        entry = downloaded;
        break;
    }
    entry->musicSelected = true;
    selectedMusic = entry;
    if (entry->downloaded) {
        if (done) done->setEnabled(true);
        playMusic(entry);
    } else {
        // The done button stays off until downloadFinished finds this song still chosen, so an
        // unfinished song is not handed over.
        if (done) done->setEnabled(false);
        downloadMusic(entry);
    }
    reloadTable();
}

std::string ZUVSelectMusicViewController::savePath(const NSURL& netUrl, const URLResponse& response) {
    // The leading slash makes the bare name a path that a file URL can be built from. "song.m4a"
    // yields ".m4a", while "song" has no extension and falls back to ".mp3".
    std::string extension = NSURL::fileURLWithPath("/" + response.suggestedFilename()).pathExtension();
    extension = isPlainExtension(extension) ? "." + extension : kDefaultExtension;
    // The hash gives the same address the same file name each time, and no character of the
    // address itself gets into the path.
    return musicFolder() + "/" + Digest::sha1Hex(netUrl.absoluteString()) + extension;
}

void ZUVSelectMusicViewController::downloadMusic(const ZUVMusicEntityPtr& music) {
    if (!music || !music->netUrl) return;
    const NSURL netUrl = *music->netUrl;
    // The address is captured by value because this runs after downloadMusic has returned; it uses
    // no member of the picker, which may be gone by then.
    auto destination = [netUrl](const URLResponse& response) {
        const std::string path = savePath(netUrl, response);
        NSFileManager::createDirectoryAtPath(musicFolder(), true);
        // The name repeats for the same address, so an earlier file is removed to leave the path
        // free for the new one.
        if (NSFileManager::fileExistsAtPath(path)) NSFileManager::removeItemAtPath(path);
        return path;
    };
    std::weak_ptr<ZUVSelectMusicViewController> weakSelf = self();
    // Holds the song strongly and the picker weakly. If the picker closes first, the song still
    // gets its file and flag, but it is neither added to the list nor played.
    auto completion = [weakSelf, music](const std::optional<URLResponse>&, const std::string& filePath,
                                        const std::shared_ptr<NSError>& error) {
        if (error || filePath.empty()) {
            Log::warning("song not downloaded: {}", error ? error->localizedDescription() : std::string("no file"));
            return;
        }
        // Tested before the song is marked, so a file without sound never makes it count as
        // downloaded.
        if (!isSoundFile(filePath)) {
            Log::warning("the downloaded song holds no sound; not kept");
            NSFileManager::removeItemAtPath(filePath);
            return;
        }
        music->fileUrl = NSURL::fileURLWithPath(filePath);
        music->downloaded = true;
        if (auto picker = weakSelf.lock()) picker->downloadFinished(music, filePath);
    };
    URLRequest request(netUrl, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kDownloadTimeout);
    HTTPClient::create()->downloadTaskWithRequest(request, nullptr, destination, std::move(completion))->resume();
}

void ZUVSelectMusicViewController::downloadFinished(const ZUVMusicEntityPtr& music, const std::string&) {
    // Compares pointers, not names, so the same object is not added twice.
    if (std::find(downloadedList_.begin(), downloadedList_.end(), music) == downloadedList_.end())
        downloadedList_.push_back(music);
    reloadTable();
    // Another row may have been chosen during the download. The song is then kept for later, but
    // the preview and the done button belong to the newer choice.
    if (selectedMusic != music) return;
    playMusic(music);
    if (auto done = rightBtn()) done->setEnabled(true);
}

void ZUVSelectMusicViewController::stopPreview() {
    if (audioPlayer_) audioPlayer_->stop();
}

void ZUVSelectMusicViewController::playMusic(const ZUVMusicEntityPtr& music) {
    stopPreview();
    // Dropped before the checks below, so a song without a usable file leaves no old player
    // behind.
    audioPlayer_ = nullptr;
    if (!music) return;
    auto file = music->appFileUrl();
    if (!file) return;
    std::shared_ptr<NSError> error;
    auto player = AVAudioPlayer::create(*file, &error);
    if (!player) return;
    // Twice, then it stops.
    player->numberOfLoops = 1;
    player->prepareToPlay();
    player->play();
    // Kept in a member because playback ends when the last reference to the player goes.
    audioPlayer_ = player;
}

void ZUVSelectMusicViewController::completeSelectedMusic() {
    // A second guard besides the disabled button: the delegate gets only songs marked as
    // downloaded.
    if (!selectedMusic || !selectedMusic->downloaded) return;
    if (auto cache = ZUVUserDataStores::storeWithName(kCacheName)) {
        Value::List list;
        // Stores the whole list, with songs kept from earlier visits and those downloaded in this
        // one, in place of the old value. A failed write is logged and does not hold up the
        // choice.
        for (const auto& song : downloadedList_) list.emplace_back(song);
        if (!cache->setObject(Value(std::move(list)), kListKey)) Log::error("the music list could not be stored");
    }
    // Silenced before the delegate is told, so the preview cannot overlap music the listener
    // starts.
    stopPreview();
    // The listener says whether it takes this call, as with an optional delegate method. It is
    // told before the pop, while the picker is still on the navigation stack.
    if (auto listener = delegate.lock(); listener && listener->implementsSelectMusicViewControllerDidSelectedMusic())
        listener->SelectMusicViewControllerDidSelectedMusic(self(), selectedMusic);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
