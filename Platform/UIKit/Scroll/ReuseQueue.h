#pragma once
// Views waiting to be shown again, by reuse identifier, and the factories of
// the classes registered for identifiers. Lists (tables, collections) take
// from here before they make anything new, so scrolling a long list makes
// about one screen of cells.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// `Args` are what a factory needs beyond the identifier (a collection
// cell's first frame).
template <class View, class... Args>
class ReuseQueue {
public:
    using Factory = std::function<std::shared_ptr<View>(const std::string& identifier, Args... args)>;

    void registerFactory(const std::string& identifier, Factory factory) {
        if (factory) factories_[identifier] = std::move(factory);
        else factories_.erase(identifier);
    }
    bool isRegistered(const std::string& identifier) const { return factories_.count(identifier) != 0; }

    void enqueue(const std::string& identifier, const std::shared_ptr<View>& view) {
        if (!identifier.empty() && view) waiting_[identifier].push_back(view);
    }

    // A waiting view (made ready with prepareForReuse), else a new one from
    // the registered factory, else null.
    std::shared_ptr<View> dequeue(const std::string& identifier, Args... args) {
        auto& waiting = waiting_[identifier];
        if (!waiting.empty()) {
            auto view = waiting.back();
            waiting.pop_back();
            view->prepareForReuse();
            return view;
        }
        auto factory = factories_.find(identifier);
        if (factory == factories_.end()) return nullptr;
        ++made_;
        return factory->second(identifier, args...);
    }

    std::size_t waitingCount(const std::string& identifier) const {
        auto it = waiting_.find(identifier);
        return it == waiting_.end() ? 0 : it->second.size();
    }
    // How many views the factories made.
    std::size_t madeCount() const { return made_; }
    void clearWaiting() { waiting_.clear(); }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::shared_ptr<View>>> waiting_;
    std::size_t made_ = 0;
};
