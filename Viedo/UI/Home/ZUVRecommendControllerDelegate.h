#pragma once
// What the recommend page tells its owner, the home tab, and asks of it.
// Every method is optional: the defaults do what a missing one would.
#include <memory>
#include <vector>

class ZUVHomeSort;

class ZUVRecommendControllerDelegate {
public:
    virtual ~ZUVRecommendControllerDelegate() = default;

    // A home page load succeeded: its categories ("videoTypesAll"), marked.
    virtual void recommendControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVHomeSort>>& sorts) {
        (void)sorts;
    }
    // The user asked for more of a category.
    virtual void recommendControllerClickMoreVideoType(const std::shared_ptr<ZUVHomeSort>& sort) { (void)sort; }
    virtual bool implementsRecommendControllerClickBeginSearch() const { return false; }
    virtual void recommendControllerClickBeginSearch() {}
    // Whether the owner's bar has the recommend page selected; without an
    // answer the page assumes it is.
    virtual bool implementsRecommendControllerBarSelected() const { return false; }
    virtual bool recommendControllerBarSelected() const { return true; }
};
