/*
 * Builds the base cell through createObject, with initWithFrame deciding whether creation
 * succeeds.
 */
#include "Common/Base/ZUVBaseCollectionCell.h"

std::shared_ptr<ZUVBaseCollectionCell> ZUVBaseCollectionCell::create(CGRect frame) {
    return createObject<ZUVBaseCollectionCell>([&](ZUVBaseCollectionCell& cell) { return cell.initWithFrame(frame); });
}
