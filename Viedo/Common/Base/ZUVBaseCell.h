#pragma once
// The base of the app's table cells: the class-named reuse identifier, the
// cell from a table (dequeued, else made), a default row height, and one
// block through which a cell reports taps to its list.
//
// Class-level operations answer for the class named in the call:
//   auto cell = ZUVBaseCell::cellFromTableView<ZUVFansCell>(tableView);
//   ZUVBaseCell::cellBaseIdentifier<ZUVFansCell>();   // "_cellID_ZUVFansCell"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVCellIdentifier.h"
#include "UITableView.h"
#include "UITableViewCell.h"

class ZUVBaseCell : public UITableViewCell {
public:
    // The action code (each cell class defines its own small codes) and the
    // cell. Set by the list that made the cell; it captures the list weakly.
    using CellActionBlock = std::function<void(int64_t action, const std::shared_ptr<ZUVBaseCell>& cell)>;

    static std::shared_ptr<ZUVBaseCell> create(const std::string& reuseIdentifier = cellBaseIdentifier());

    template <class Cell = ZUVBaseCell>
    static std::string cellBaseIdentifier() {
        return ZUVCellIdentifier<Cell>();
    }

    // A waiting cell of the class's identifier (plain dequeue), else a new
    // one of the default style with that identifier.
    template <class Cell>
    static std::shared_ptr<Cell> cellFromTableView(const std::shared_ptr<UITableView>& tableView) {
        std::string identifier = cellBaseIdentifier<Cell>();
        if (tableView) {
            if (auto cell = std::dynamic_pointer_cast<Cell>(tableView->dequeueReusableCellWithIdentifier(identifier))) {
                return cell;
            }
        }
        return createObject<Cell>([&](Cell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, identifier); });
    }

    // Subclasses declare their own row height under the same name.
    static double heightForCell() { return 44; }

    CellActionBlock CellAction;

protected:
    // For subclasses' tap handlers: reports `action` when a block is set.
    void sendCellAction(int64_t action);
};
