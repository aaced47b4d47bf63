/*
 * Numbers put tasks and moves them into and out of keyed archives. New tasks and tasks read back
 * share one process-wide counter: init takes the next number from it, and initWithCoder pushes it
 * up to the archived number, so later tasks do not reuse that one.
 */
#include "CloudStoragePutTask.h"

#include <atomic>

#include "NSCoder.h"

namespace {

std::atomic<int64_t>& lastTaskId() {
    static std::atomic<int64_t> last{0};
    return last;
}

// Numbers from here on stay above `taken`.
void reserveTaskId(int64_t taken) {
    // A failed exchange reloads `last`, so the loop ends as soon as another thread has moved the
    // counter far enough. With the counter at 3, reading back 10 makes the next new task 11;
    // reading back 2 changes nothing.
    int64_t last = lastTaskId().load();
    while (last < taken && !lastTaskId().compare_exchange_weak(last, taken)) {
    }
}

}  // namespace

bool CloudStoragePutTask::init() {
    if (!NSObject::init()) return false;
    // The first number is 1, which leaves 0 for a task without one.
    taskId_ = ++lastTaskId();
    return true;
}

void CloudStoragePutTask::encodeWithCoder(NSCoder& coder) const {
    coder.encodeString(sign, "sign");
    coder.encodeString(filePath, "filePath");
    coder.encodeString(fileName, "fileName");
    coder.encodeString(bucket, "bucket");
    coder.encodeString(directory, "directory");
    coder.encodeBool(insertOnly, "insertOnly");
    coder.encodeInt64(taskId_, "taskId");
}

// A key that yields no value leaves its field as it was; the coder's own failure state is checked
// once, at the end.
bool CloudStoragePutTask::initWithCoder(NSCoder& coder) {
    if (auto text = coder.decodeString("sign")) sign = std::move(*text);
    if (auto text = coder.decodeString("filePath")) filePath = std::move(*text);
    if (auto text = coder.decodeString("fileName")) fileName = std::move(*text);
    if (auto text = coder.decodeString("bucket")) bucket = std::move(*text);
    if (auto text = coder.decodeString("directory")) directory = std::move(*text);
    if (auto flag = coder.decodeBool("insertOnly")) insertOnly = *flag;
    if (auto number = coder.decodeInt64("taskId")) {
        // Refused before the counter is touched, since init gives out numbers from 1 upwards.
        if (*number <= 0) return false;
        taskId_ = *number;
        reserveTaskId(taskId_);
    }
    return !coder.failed();
}
