#pragma once
// A records tab of a person's snatch page that pages by the rows it holds:
// "page" 1 for the first page (the pull), else the number of rows held (20
// after one full page, not 2), "limit" 20, the person's "uid" and the login
// token. The first page replaces the rows and brings the load-more footer;
// a later one is appended, and one of fewer than 20 rows ends the list
// until the next pull. A pull or a page that brings nothing keeps the rows.
// A failed or refused request says `failedMessage()`, ends the refresh that
// asked and keeps the rows. `emptyText()` shows while no row is held.
//
// A subclass names its key and texts, picks the records out of a reply's
// list, and answers its rows' cells, heights and taps from `dataArray`.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVLoadNothingView.h"
#include "UI/SnatchTreasure/QnSubViewController.h"
#include "Value.h"

class QnPagedRecordsController : public QnSubViewController {
public:
    static constexpr int64_t kPageSize = 20;

    void viewDidLoad() override;
    void refreshHeader() override;
    void refreshFooter() override;
    void requestUserWinPrizeDataIsFirst(bool first);
    void handleRequestResult(const Value::List& records, bool isFirst);
    // Reloads the rows and shows the empty view exactly when none is held.
    void reloadDatas();

    // The person whose records are listed; set before the view loads.
    int64_t uid = 0;
    // Made on first use; the table's background.
    const std::shared_ptr<ZUVLoadNothingView>& loadNothingView();
    int64_t rowCount() const { return dataArray ? static_cast<int64_t>(dataArray->size()) : 0; }
    // The record of a row; null outside the rows held.
    NSObjectPtr recordAt(int64_t row) const;

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;

protected:
    virtual std::string apiKey() const = 0;
    virtual std::string emptyText() const = 0;
    virtual std::string failedMessage() const { return "获取数据失败"; }
    // The records of a reply's list this tab shows.
    virtual Value::List recordsOf(const Value& data) const = 0;

private:
    std::shared_ptr<ZUVLoadNothingView> loadNothingView_;
};
