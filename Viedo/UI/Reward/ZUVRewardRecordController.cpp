/*
 * Turns reply data into reward records and maps table rows to cells, heights and jumps. Whether a
 * record holds a video decides all three, and the lookup in recordModelAt gives them the same
 * record for a row.
 */
#include "UI/Reward/ZUVRewardRecordController.h"

#include "App/Router/ZUVJumpTool.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UINavigationController.h"
#include "UI/Reward/ZUVRewardUserRecordCell.h"
#include "UI/Reward/ZUVRewardVideoRecordCell.h"

// Data that is not a list gives an empty page, and elements that are not reward records are
// dropped, which keeps them from becoming blank rows.
Value::List ZUVRewardRecordController::recordsOf(const Value& data) const {
    Value::List records;
    if (!data.isList()) return records;
    for (const Value& element : data.list())
        if (element.objectAs<ZUVRewardRecordModel>()) records.push_back(element);
    return records;
}

std::shared_ptr<ZUVRewardRecordModel> ZUVRewardRecordController::recordModelAt(int64_t row) const {
    return std::dynamic_pointer_cast<ZUVRewardRecordModel>(recordAt(row));
}

UITableViewCellPtr ZUVRewardRecordController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                    NSIndexPath indexPath) {
    auto record = recordModelAt(indexPath.row);
    std::shared_ptr<ZUVRewardRecordBaseCell> cell;
    if (record && record->video) {
        cell = ZUVBaseCell::cellFromTableView<ZUVRewardVideoRecordCell>(table);
    } else {
        // A missing record also gets the user cell. heightForRowAtIndexPath makes the same choice;
        // change both together or a row gets the other cell's height.
        cell = ZUVBaseCell::cellFromTableView<ZUVRewardUserRecordCell>(table);
    }
    cell->setRecordModel(record);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVRewardRecordController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto record = recordModelAt(indexPath.row);
    return record && record->video ? ZUVRewardVideoRecordCell::heightForCell() : ZUVRewardUserRecordCell::heightForCell();
}

void ZUVRewardRecordController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto record = recordModelAt(indexPath.row);
    if (!record) return;
    auto navigation = navigationController();
    if (record->video) {
        ZUVJumpTool::shareInstance()->jumpToVideoDetailVideoInfo(navigation, record->video);
    } else {
        // The record itself is handed over as the person to open, with an empty Value as the last
        // argument.
        ZUVJumpTool::shareInstance()->jumpToUserCenter(navigation, record, Value());
    }
}
