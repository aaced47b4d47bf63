#pragma once
// What a row of the user's issues reports to its list through CellAction.
#include <cstdint>

enum ZUVSnatchCellAction : int64_t {
    ZUVSnatchCellActionReward = 0,    // join this issue again by tipping (running rows)
    ZUVSnatchCellActionCheckNum = 1,  // the number grid was opened or closed; the flag is flipped
    ZUVSnatchCellActionAllNums = 2,   // show all of the user's numbers
};
