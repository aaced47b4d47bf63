#include "FlattenedMovie.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "ExportJob.h"
#include "Sandbox.h"

namespace {

// Reads the movie once it is written; writes it on the first read.
class FlattenedSource : public MediaByteSource {
public:
    FlattenedSource(std::shared_ptr<FlattenedMovie> movie, EditTimeline timeline, std::uint64_t revision)
        : movie_(std::move(movie)), timeline_(std::move(timeline)), revision_(revision) {}

    std::int64_t readAt(std::int64_t offset, std::uint8_t* buffer, std::int64_t size) override {
        return file() ? file_->readAt(offset, buffer, size) : -1;
    }
    std::int64_t size() const override { return file() ? file_->size() : -1; }
    std::string name() const override { return "composition"; }
    std::shared_ptr<NSError> readError() const override { return error_; }

private:
    MediaByteSource* file() const {
        if (!file_ && !error_) {
            std::string path = movie_->path(timeline_, revision_, &error_);
            if (!path.empty()) file_ = MediaByteSource::openFile(path, &error_);
        }
        return file_.get();
    }

    std::shared_ptr<FlattenedMovie> movie_;
    EditTimeline timeline_;
    std::uint64_t revision_;
    // Made on the first read, from whichever const or non-const call comes first.
    mutable std::unique_ptr<MediaByteSource> file_;
    mutable std::shared_ptr<NSError> error_;
};

std::string newMoviePath() {
    static std::atomic<unsigned> counter{0};
    std::string folder = Sandbox::temporaryDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder + "composition-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".mov";
}

}  // namespace

FlattenedMovie::~FlattenedMovie() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

std::unique_ptr<MediaByteSource> FlattenedMovie::openSource(EditTimeline timeline, std::uint64_t revision) {
    return std::make_unique<FlattenedSource>(shared_from_this(), std::move(timeline), revision);
}

std::string FlattenedMovie::path(const EditTimeline& timeline, std::uint64_t revision, std::shared_ptr<NSError>* error) {
    std::lock_guard lock(mutex_);
    if (written_ && revision_ == revision) return path_;
    if (!path_.empty()) ::unlink(path_.c_str());  // open readers keep reading the old one
    written_ = false;
    path_.clear();
    ExportSettings settings;
    settings.path = newMoviePath();
    settings.container = "mov";
    // Pictures encoded here are read again by players and exports: kept
    // close to the source, quickly made.
    settings.videoQuality = 18;
    settings.videoPreset = "ultrafast";
    ExportJob job(timeline, settings);
    if (job.run(error) != ExportJob::Outcome::Completed) return "";
    written_ = true;
    revision_ = revision;
    path_ = settings.path;
    return path_;
}
