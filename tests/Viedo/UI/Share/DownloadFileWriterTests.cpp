// A download's file writer: the main thread hands bytes over and goes on;
// they reach the file in order, in blocks, and what is reported written is
// in the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "QuavelTest.h"
#include "Sandbox.h"
#include "UI/Share/WWWDownloadFileWriter.h"

namespace {

class DownloadFileWriterTest : public QuavelTest {
protected:
    static std::string path(const std::string& name = "writer.mp4") { return Sandbox::temporaryDirectory() + name; }
    static std::string contents() {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Each report: whether the block went whole, the writer's count, and
    // the file's size at that moment.
    struct Report {
        bool ok;
        int64_t written;
        std::uintmax_t inFile;
    };
    std::shared_ptr<WWWDownloadFileWriter> open(const std::string& file, bool startOver) {
        return WWWDownloadFileWriter::open(file, startOver, [this, file](WWWDownloadFileWriter& writer, bool ok) {
            std::error_code ignored;
            reports.push_back({ok, writer.bytesWritten(), std::filesystem::file_size(file, ignored)});
        });
    }
    std::vector<Report> reports;
};

TEST_F(DownloadFileWriterTest, BytesHandedOverWhileABlockIsWrittenGoTogetherAndCountOnceInTheFile) {
    std::ofstream(path(), std::ios::binary) << "held:";
    auto writer = open(path(), false);
    ASSERT_TRUE(writer);
    writer->append("one,");
    writer->append("two,");
    writer->append("three");
    // Handing over never waits for the disk.
    EXPECT_EQ(contents(), "held:");
    EXPECT_TRUE(writer->isWriting());

    runUntilIdle();
    EXPECT_EQ(contents(), "held:one,two,three");
    EXPECT_FALSE(writer->isWriting());
    // The first block alone, then what came while it was written.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].ok && reports[1].ok);
    EXPECT_EQ(reports[0].written, 4);
    EXPECT_EQ(reports[0].inFile, 9u);
    EXPECT_EQ(reports[1].written, 18 - 5);
    EXPECT_EQ(reports[1].inFile, 18u);

    // Starting over empties the file first.
    reports.clear();
    auto again = open(path(), true);
    again->append("new");
    runUntilIdle();
    EXPECT_EQ(contents(), "new");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].inFile, 3u);
}

TEST_F(DownloadFileWriterTest, AStoppedWriterLandsTheBlockBeingWrittenAndDropsTheRest) {
    auto writer = open(path("stopped.mp4"), true);
    ASSERT_TRUE(writer);
    writer->append("landing");
    writer->append("dropped");
    writer->stop();
    EXPECT_TRUE(writer->isWriting());
    runUntilIdle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].written, 7);
    EXPECT_EQ(reports[0].inFile, 7u);
    EXPECT_FALSE(writer->isWriting());

    // Let go while a block is being written, the writer reports nothing
    // and the block still reaches the file.
    writer->append("+late");
    writer.reset();
    runUntilIdle();
    EXPECT_EQ(reports.size(), 1u);
    std::error_code ignored;
    EXPECT_EQ(std::filesystem::file_size(path("stopped.mp4"), ignored), 12u);
}

TEST_F(DownloadFileWriterTest, ABlockThatCannotBeWrittenIsReportedAndNothingFollowsIt) {
    // The full device takes no byte.
    auto writer = open("/dev/full", false);
    ASSERT_TRUE(writer);
    writer->append("first");
    writer->append("second");
    runUntilIdle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].ok);
    EXPECT_EQ(writer->bytesWritten(), 0);
    EXPECT_FALSE(writer->isWriting());

    EXPECT_FALSE(WWWDownloadFileWriter::open(path("no/such/folder/file.mp4"), true, nullptr));
}

}  // namespace
