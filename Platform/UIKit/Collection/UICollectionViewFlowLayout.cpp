#include "UICollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "UICollectionView.h"
#include "UICollectionViewDelegateFlowLayout.h"

void UICollectionViewFlowLayout::setScrollDirection(UICollectionViewScrollDirection direction) {
    scrollDirection_ = direction;
    changed();
}

void UICollectionViewFlowLayout::setItemSize(CGSize size) {
    itemSize_ = size;
    changed();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(double spacing) {
    minimumLineSpacing_ = spacing;
    changed();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(double spacing) {
    minimumInteritemSpacing_ = spacing;
    changed();
}

void UICollectionViewFlowLayout::setSectionInset(UIEdgeInsets inset) {
    sectionInset_ = inset;
    changed();
}

void UICollectionViewFlowLayout::setHeaderReferenceSize(CGSize size) {
    headerReferenceSize_ = size;
    changed();
}

void UICollectionViewFlowLayout::setFooterReferenceSize(CGSize size) {
    footerReferenceSize_ = size;
    changed();
}

namespace {

// Lengths along the scroll direction and across it, so one walk serves both
// directions.
struct FlowAxes {
    bool vertical;
    double along(CGSize size) const { return vertical ? size.height : size.width; }
    double across(CGSize size) const { return vertical ? size.width : size.height; }
    CGRect rect(double alongStart, double acrossStart, double alongLength, double acrossLength) const {
        return vertical ? CGRectMake(acrossStart, alongStart, acrossLength, alongLength)
                        : CGRectMake(alongStart, acrossStart, alongLength, acrossLength);
    }
    double leading(UIEdgeInsets inset) const { return vertical ? inset.top : inset.left; }
    double trailing(UIEdgeInsets inset) const { return vertical ? inset.bottom : inset.right; }
    double acrossStart(UIEdgeInsets inset) const { return vertical ? inset.left : inset.top; }
    double acrossEnd(UIEdgeInsets inset) const { return vertical ? inset.right : inset.bottom; }
};

}  // namespace

void UICollectionViewFlowLayout::prepareLayout() {
    all_.clear();
    items_.clear();
    supplementary_.clear();
    contentSize_ = CGSizeZero;
    auto collection = collectionView();
    if (!collection) return;
    auto self = std::static_pointer_cast<UICollectionViewLayout>(shared_from_this());
    auto delegate = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(collection->delegate());
    CGSize bounds = collection->bounds().size;
    preparedSize_ = bounds;
    FlowAxes axes{scrollDirection_ == UICollectionViewScrollDirectionVertical};
    double width = axes.across(bounds);
    double cursor = 0;

    auto addSupplementary = [&](const char* kind, int64_t section, CGSize size) {
        if (axes.along(size) <= 0) return;
        auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(kind, {section, 0});
        attributes->frame = axes.rect(cursor, 0, axes.along(size), width);
        cursor += axes.along(size);
        all_.push_back(attributes);
        supplementary_[{kind, {section, 0}}] = attributes;
    };

    for (int64_t s = 0; s < collection->numberOfSections(); ++s) {
        auto pick = [&](auto answer, auto fallback) { return answer ? *answer : fallback; };
        UIEdgeInsets inset = pick(delegate ? delegate->insetForSectionAtIndex(collection, self, s) : std::nullopt, sectionInset_);
        double lineSpacing = pick(delegate ? delegate->minimumLineSpacingForSectionAtIndex(collection, self, s) : std::nullopt,
                                  minimumLineSpacing_);
        double itemSpacing = pick(delegate ? delegate->minimumInteritemSpacingForSectionAtIndex(collection, self, s)
                                           : std::nullopt,
                                  minimumInteritemSpacing_);
        addSupplementary(UICollectionElementKindSectionHeader, s,
                         pick(delegate ? delegate->referenceSizeForHeaderInSection(collection, self, s) : std::nullopt,
                              headerReferenceSize_));
        cursor += axes.leading(inset);
        double lineStart = axes.acrossStart(inset);
        double available = width - lineStart - axes.acrossEnd(inset);

        // Items gathered into lines, each placed once it is full.
        std::vector<std::pair<NSIndexPath, CGSize>> line;
        bool firstLine = true;
        auto placeLine = [&](bool lastLine) {
            if (line.empty()) return;
            double used = 0, thickness = 0;
            for (const auto& [path, size] : line) {
                used += axes.across(size);
                thickness = std::max(thickness, axes.along(size));
            }
            if (!firstLine) cursor += lineSpacing;
            firstLine = false;
            // The last line is spread as if copies of its last item filled
            // it, so a short one starts at the leading edge and keeps the
            // columns of the full lines above it.
            double slots = static_cast<double>(line.size());
            if (lastLine) {
                double copy = axes.across(line.back().second);
                double spare = available - used - (slots - 1) * itemSpacing;
                if (copy + itemSpacing > 0 && spare > 0) {
                    double copies = std::floor((spare + 1e-9) / (copy + itemSpacing));
                    slots += copies;
                    used += copies * copy;
                }
            }
            double gap = slots > 1 ? (available - used) / (slots - 1) : 0;
            double position = slots > 1 ? lineStart : lineStart + (available - used) / 2;
            for (const auto& [path, size] : line) {
                auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(path);
                attributes->frame = axes.rect(cursor + (thickness - axes.along(size)) / 2, position, axes.along(size),
                                              axes.across(size));
                position += axes.across(size) + gap;
                all_.push_back(attributes);
                items_[path] = attributes;
            }
            cursor += thickness;
            line.clear();
        };
        double lineUsed = 0;
        for (int64_t i = 0; i < collection->numberOfItemsInSection(s); ++i) {
            NSIndexPath path{s, i};
            CGSize size = pick(delegate ? delegate->sizeForItemAtIndexPath(collection, self, path) : std::nullopt, itemSize_);
            double needed = axes.across(size) + (line.empty() ? 0 : itemSpacing);
            if (!line.empty() && lineUsed + needed > available + 1e-9) {
                placeLine(false);
                lineUsed = 0;
                needed = axes.across(size);
            }
            line.push_back({path, size});
            lineUsed += needed;
        }
        placeLine(true);
        cursor += axes.trailing(inset);
        addSupplementary(UICollectionElementKindSectionFooter, s,
                         pick(delegate ? delegate->referenceSizeForFooterInSection(collection, self, s) : std::nullopt,
                              footerReferenceSize_));
    }
    contentSize_ = axes.vertical ? CGSizeMake(width, cursor) : CGSizeMake(cursor, width);
}

std::vector<UICollectionViewLayoutAttributesPtr> UICollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) {
    std::vector<UICollectionViewLayoutAttributesPtr> found;
    for (const auto& attributes : all_) {
        if (CGRectIntersectsRect(attributes->frame, rect)) found.push_back(attributes->copy());
    }
    return found;
}

UICollectionViewLayoutAttributesPtr UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) {
    auto it = items_.find(indexPath);
    return it == items_.end() ? nullptr : it->second->copy();
}

UICollectionViewLayoutAttributesPtr UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, NSIndexPath indexPath) {
    auto it = supplementary_.find({kind, indexPath});
    return it == supplementary_.end() ? nullptr : it->second->copy();
}

bool UICollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(CGRect newBounds) {
    FlowAxes axes{scrollDirection_ == UICollectionViewScrollDirectionVertical};
    return axes.across(newBounds.size) != axes.across(preparedSize_);
}
