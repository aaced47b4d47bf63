#pragma once
// The result transforms, by the names the API table uses ("changeHomePageData").
// Each feature registers its own from a registration function of its own
// (registerHomeResultTransforms, say), and registerResultTransforms
// (App/ViedoRegistration.h) calls every one of them: the app at start-up,
// tests after the singletons are reset, since the table lives in the
// singleton registry and a test may put a transform of its own in it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class ZUVResult;

class ZUVResultTransforms {
public:
    using Transform = std::function<void(ZUVResult& result)>;

    static void registerTransform(const std::string& name, Transform transform);
    // Empty for a name nobody registered.
    static Transform transformNamed(const std::string& name);
    // Every registered name, sorted (the fuzz target runs each transform).
    static std::vector<std::string> registeredNames();

    static std::shared_ptr<ZUVResultTransforms> create() { return std::make_shared<ZUVResultTransforms>(); }

private:
    static std::shared_ptr<ZUVResultTransforms> shared();

    std::mutex mutex_;
    std::unordered_map<std::string, Transform> transforms_;
};
