#pragma once
// The unread counters of the notification feature and the times of the
// count poll, kept in the standard user defaults so they survive restarts.
// Main thread.

// The server time of the last count poll ("lastGetUnreadMsgCntTs").
void SaveLastUnreadPollTime(double serverTime);
double LastUnreadPollTime();

// The first server time this installation saw: stored once ("launch",
// "firstTsServe"), and the poll starts counting from it. Later calls
// change nothing.
void RecordFirstServerTime(double serverTime);
