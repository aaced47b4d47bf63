#pragma once
// A row of the publish form's category chooser: the entry's icon (a web
// picture, or a bundle image by plain name), its name, and a mark while it
// is the chosen row.
#include <memory>
#include <string>

#include "UI/Publish/ZUVCategoryEntity.h"
#include "UI/Publish/ZUVPublishViewCategoryCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVPublishViewSelectCategoryCell : public ZUVPublishViewCategoryCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVPublishViewSelectCategoryCell";
    static constexpr double kHeight = 60;

    const std::shared_ptr<ZUVCategoryEntity>& categoryEntity() const { return categoryEntity_; }
    void setCategoryEntity(const std::shared_ptr<ZUVCategoryEntity>& entity);

    std::shared_ptr<UIImageView> icon() const { return icon_.lock(); }
    std::shared_ptr<UILabel> title() const { return title_.lock(); }
    std::shared_ptr<UIImageView> selectedImageView() const { return selectedImageView_.lock(); }

    void layoutSubviews() override;

    // Whether an icon text may name a bundle image: a plain name, never a
    // path (a server could otherwise point the loader at any file).
    static bool isPlainImageName(const std::string& name);

protected:
    void buildUI() override;

private:
    std::shared_ptr<ZUVCategoryEntity> categoryEntity_;
    std::weak_ptr<UIImageView> icon_;
    std::weak_ptr<UILabel> title_;
    std::weak_ptr<UIImageView> selectedImageView_;
};
