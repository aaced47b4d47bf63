#pragma once
// What a search bar asks and tells its delegate. Every method is optional;
// the defaults let editing begin and do nothing else.
#include <memory>
#include <string>

class UISearchBar;

class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;

    virtual bool searchBarShouldBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) {
        (void)searchBar;
        return true;
    }
    virtual void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
    virtual void searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
    // The person changed the text (typing, deleting, the clear button);
    // text set in code tells nothing.
    virtual void textDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& searchText) {
        (void)searchBar;
        (void)searchText;
    }
    // The keyboard's search (return) key.
    virtual void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
    // The bar's own cancel button; the bar here never shows one, so only
    // owners that call it themselves get here.
    virtual void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) { (void)searchBar; }
};
