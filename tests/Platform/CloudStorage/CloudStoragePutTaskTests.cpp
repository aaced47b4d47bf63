/*
 * Checks the numbering and archiving of put tasks. Numbers must differ within a run, and reading
 * an archived task back must also move the numbering past that task's number, so that stored and
 * new tasks never share one. The second test edits a number in the archive text to imitate a task
 * from an earlier run.
 */
#include <gtest/gtest.h>

#include <set>

#include "CloudStoragePutTask.h"
#include "CloudStorageRegistration.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "QuavelTest.h"

namespace {

class CloudStoragePutTaskTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // Registered before any archive is read, so that the unarchiver can turn a stored class
        // name back into a task.
        registerCloudStorageClasses();
    }
};

TEST_F(CloudStoragePutTaskTest, EveryTaskHasANumberOfItsOwn) {
    std::set<int64_t> numbers;
    // Each task is gone before the next is made, so a number may not be reused after its task
    // dies. A repeated number would leave the set with fewer than five.
    for (int i = 0; i < 5; ++i) numbers.insert(CloudStoragePutTask::create()->taskId());
    EXPECT_EQ(numbers.size(), 5u);
    EXPECT_GT(*numbers.begin(), 0);
}

TEST_F(CloudStoragePutTaskTest, AnArchivedTaskReadsBackWholeAndLaterTasksAreNumberedPastIt) {
    auto task = CloudStoragePutTask::create();
    task->sign = "expiry=1;size=2;signature=ab";
    task->filePath = "/tmp/a b/video.mp4";
    task->fileName = "0123.mp4";
    task->bucket = "videos";
    task->directory = "u100001";
    task->insertOnly = true;
    auto text = NSKeyedArchiver::archivedTextWithRootObject(task);
    ASSERT_TRUE(text);

    auto back = NSKeyedUnarchiver::unarchiveObjectWithText(*text).objectAs<CloudStoragePutTask>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sign, task->sign);
    EXPECT_EQ(back->filePath, task->filePath);
    EXPECT_EQ(back->fileName, task->fileName);
    EXPECT_EQ(back->bucket, task->bucket);
    EXPECT_EQ(back->directory, task->directory);
    EXPECT_TRUE(back->insertOnly);
    EXPECT_EQ(back->taskId(), task->taskId());

    // A task stored by an earlier run may carry a number this run has not
    // reached yet; new tasks never take it.
    std::string stored = *text;
    // The search text has no space after the colon, so it depends on the archive being written as
    // compact JSON; the ASSERT below stops the test if that changes.
    const std::string number = "\"taskId\":" + std::to_string(task->taskId());
    ASSERT_NE(stored.find(number), std::string::npos) << stored;
    stored.replace(stored.find(number), number.size(), "\"taskId\":" + std::to_string(task->taskId() + 1000));
    auto future = NSKeyedUnarchiver::unarchiveObjectWithText(stored).objectAs<CloudStoragePutTask>();
    ASSERT_TRUE(future);
    EXPECT_EQ(future->taskId(), task->taskId() + 1000);
    // If this run's task is number 6, the edited one reads back as 1006, and the next new task
    // must be above 1006 and not 7.
    EXPECT_GT(CloudStoragePutTask::create()->taskId(), future->taskId());
}

}  // namespace
