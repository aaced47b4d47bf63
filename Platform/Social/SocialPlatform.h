#pragma once
// The social platform's app-side library: which partner apps the device
// has, for the features that hand work over to them (the WeChat pay
// channel). There are no partner apps on this machine, so the stand-in
// answers what the host or a test set, and keeps the questions it was asked
// in order. Thread-safe.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SocialPlatform {
public:
    static std::shared_ptr<SocialPlatform> shared();
    static std::shared_ptr<SocialPlatform> create() { return std::make_shared<SocialPlatform>(); }

    bool isWXAppInstalled();
    void setWXAppInstalled(bool installed);

    // The questions asked so far ("isWXAppInstalled"), oldest first.
    std::vector<std::string> queries() const;

private:
    mutable std::mutex mutex_;
    bool wxAppInstalled_ = false;
    std::vector<std::string> queries_;
};
