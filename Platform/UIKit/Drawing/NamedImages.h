#pragma once
// The store behind UIImage::imageNamed: the search folders, an index of the
// image files under them, and the cache of images already found.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class UIImage;

// The scale an "@2x"/"@3x" suffix at the end of a file's base name gives.
std::optional<int> imageScaleSuffix(const std::string& base);

class NamedImages : public std::enable_shared_from_this<NamedImages> {
public:
    static std::shared_ptr<NamedImages> create();
    static std::shared_ptr<NamedImages> shared();

    std::shared_ptr<UIImage> imageNamed(const std::string& name, double screenScale);
    // Starts reading the named image on the global queue; imageNamed then
    // waits for that read (or, when it has not begun, does it itself)
    // instead of reading the file again.
    void prefetch(const std::string& name, double screenScale);
    // Calls `ready` with the named image: at once when it is read, on the
    // main queue once a prefetch still reading it is done (the caller goes
    // on meanwhile), else after reading it here.
    using Ready = std::function<void(const std::shared_ptr<UIImage>& image)>;
    void whenRead(const std::string& name, double screenScale, Ready ready);
    void setFolders(std::vector<std::string> folders);
    std::vector<std::string> folders() const;

private:
    struct Found {
        std::string path;
        double scale = 1;
    };

    // A read started by prefetch.
    struct Pending {
        enum class State { Queued, Reading, Done };
        std::mutex mutex;
        std::condition_variable done;
        State state = State::Queued;
        std::shared_ptr<UIImage> image;
        std::vector<Ready> waiting;  // called on the main queue once done
    };

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Pending>> pending_;
    std::vector<std::string> folders_;
    // File name -> path of the first file of that name under the folders.
    std::optional<std::map<std::string, std::string>> index_;
    std::map<std::string, std::shared_ptr<UIImage>> cache_;

    std::optional<Found> findLocked(const std::string& name, double screenScale);
    // A prefetch decodes the pixels on its worker; imageNamed leaves them
    // to the first draw.
    enum class Decode { Now, WhenDrawn };
    std::shared_ptr<UIImage> read(const std::string& name, double screenScale, Decode decode);
    // The result of a prefetch of `name`, reading it here if nobody has.
    std::shared_ptr<UIImage> collect(Pending& pending, const std::string& name, double screenScale, Decode decode);
    void buildIndexLocked();
};
