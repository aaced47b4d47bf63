#pragma once
// The music picker: "无背景音乐" over the server's songs, 20 a page. A tap
// on a song downloads it into "Documents/music" the first time and plays
// it twice; "完成" keeps the downloaded songs in the "musicCache" list (a
// store of the user's own data, ZUVUserDataStores), hands the choice to the
// delegate and pops. It can only be left through "完成". Main thread.
#include <memory>
#include <string>
#include <vector>

#include "AVAudioPlayer.h"
#include "URLResponse.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"
#include "UI/Recording/ZUVMusicEntity.h"
#include "UI/Recording/ZUVSelectMusicViewControllerDelegate.h"
#include "UI/Viedo/ZUVVideoBaseViewController.h"

class ZUVSelectMusicViewController : public ZUVVideoBaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
public:
    static constexpr const char* kTitle = "选择背景音乐";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kHeaderText = "背景音乐";
    static constexpr const char* kCacheName = "musicCache";
    static constexpr const char* kListKey = "musicList";
    static constexpr const char* kFolderName = "music";
    static constexpr const char* kListPath = "/GetSongsList";
    static constexpr int64_t kPageSize = 20;
    static constexpr double kRowHeight = 60;
    static constexpr double kHeaderHeight = 25;

    static std::shared_ptr<ZUVSelectMusicViewController> create() {
        return createObject<ZUVSelectMusicViewController>();
    }
    ~ZUVSelectMusicViewController() override;

    void viewDidLoad() override;
    void setupUI() override;

    std::weak_ptr<ZUVSelectMusicViewControllerDelegate> delegate;
    // The caller's current choice, set before the picker loads.
    ZUVMusicEntityPtr selectedMusic;

    const ZUVMusicEntityPtr& nonMusic() const { return nonMusic_; }
    const std::vector<ZUVMusicEntityPtr>& musicList() const { return musicList_; }
    const std::vector<ZUVMusicEntityPtr>& downloadedList() const { return downloadedList_; }
    // Pages received so far.
    int64_t page() const { return page_; }
    const AVAudioPlayerPtr& audioPlayer() const { return audioPlayer_; }
    std::shared_ptr<UIButton> rightBtn() const { return rightBtn_.lock(); }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }

    // Asks for `count` songs from `from`.
    void fetchDataFrom(int64_t from, int64_t count);
    // The footer's load-more: the page after the last one received.
    void pullDown();
    void downloadMusic(const ZUVMusicEntityPtr& music);
    void playMusic(const ZUVMusicEntityPtr& music);
    void completeSelectedMusic();

    // "Documents/music".
    static std::string musicFolder();
    // The song's file in the music folder: a digest of its address and the
    // suggested name's extension when that is plain letters and digits.
    static std::string savePath(const NSURL& netUrl, const URLResponse& response);
    // The list "完成" keeps; a damaged entry reads as an empty list.
    static std::vector<ZUVMusicEntityPtr> cachedMusicList();

    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    bool implementsHeightForHeaderInSection() const override { return true; }
    double heightForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UIViewPtr viewForHeaderInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVSelectMusicViewController> self();
    void initData();
    void receivePage(int64_t from, const Json& songs);
    void downloadFinished(const ZUVMusicEntityPtr& music, const std::string& filePath);
    void stopPreview();
    void reloadTable();

    ZUVMusicEntityPtr nonMusic_;
    std::vector<ZUVMusicEntityPtr> musicList_;
    std::vector<ZUVMusicEntityPtr> downloadedList_;
    int64_t page_ = 0;
    AVAudioPlayerPtr audioPlayer_;
    std::weak_ptr<UIButton> rightBtn_;
    std::weak_ptr<UITableView> tableView_;
};
