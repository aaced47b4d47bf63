// The upload strip's three looks (the follow tab's dynamics page shows it).
#include <gtest/gtest.h>

#include "../Account/AccountPageTestFixture.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UI/Upload/ZUVUploadView.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIProgressView.h"

namespace {

class UploadViewTest : public AccountPageTestFixture {};

// Packs the three colour parts, each taken as 0 to 255, into one 0xRRGGBB number: 57, 199 and 154
// give 0x39C79A.
uint32_t tint(const std::shared_ptr<UIProgressView>& line) {
    auto rgb = UIColor_Extend::rgb(*line->progressTintColor());
    return (static_cast<uint32_t>(rgb[0]) << 16) | (static_cast<uint32_t>(rgb[1]) << 8) | static_cast<uint32_t>(rgb[2]);
}

TEST_F(UploadViewTest, TheStripShowsUploadingSucceededAndFailedAndAnyOtherTypeAsUploading) {
    auto strip = ZUVUploadView::create(CGRectMake(0, 0, 375, 50));
    // No type has been set yet, so these checks cover the look a new strip starts with.
    EXPECT_EQ(strip->labelStatus()->text(), "正在上传中");
    EXPECT_EQ(strip->imageView()->image()->name(), "placeholder_viedo");
    EXPECT_TRUE(strip->buttonClose()->isHidden());
    EXPECT_TRUE(strip->buttonDelete()->isHidden());
    EXPECT_TRUE(strip->buttonRefresh()->isHidden());
    EXPECT_FLOAT_EQ(strip->progressView()->progress(), 0);
    EXPECT_FLOAT_EQ(strip->progressViewBg()->progress(), 1);
    EXPECT_EQ(tint(strip->progressView()), 0x39C79Au);

    // A value between empty and full, so that the 1 read below can come from nothing but the
    // change of type.
    strip->progressView()->setProgress(0.4f);
    strip->setType(ZUVUploadViewTypeFailed);
    EXPECT_EQ(strip->labelStatus()->text(), "上传失败");
    EXPECT_FALSE(strip->buttonDelete()->isHidden());
    EXPECT_FALSE(strip->buttonRefresh()->isHidden());
    EXPECT_TRUE(strip->buttonClose()->isHidden());
    EXPECT_FLOAT_EQ(strip->progressView()->progress(), 1) << "a full red line";
    EXPECT_EQ(tint(strip->progressView()), 0xE6453Cu);

    // 7 falls back to the uploading text and green line, but the progress is not reset, so the
    // full line left by the failure remains.
    strip->setType(7);
    EXPECT_EQ(strip->labelStatus()->text(), "正在上传中");
    EXPECT_EQ(tint(strip->progressView()), 0x39C79Au);
    EXPECT_FLOAT_EQ(strip->progressView()->progress(), 1) << "left as it was";

    // Success hides both progress lines and swaps the delete button for the close button.
    strip->setType(ZUVUploadViewTypeSucceeded);
    EXPECT_EQ(strip->labelStatus()->text(), "上传成功");
    EXPECT_FALSE(strip->buttonClose()->isHidden());
    EXPECT_TRUE(strip->buttonDelete()->isHidden());
    EXPECT_TRUE(strip->progressView()->isHidden());
    EXPECT_TRUE(strip->progressViewBg()->isHidden());

    // Frames are read after a forced layout. In a strip 50 high, the 30-point image is centred by
    // its 10-point margin, and the line starts at 50 - 2.5 = 47.5 to sit on the bottom edge.
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->imageView()->frame(), CGRectMake(10, 10, 30, 30));
    EXPECT_EQ(strip->buttonRefresh()->frame(), CGRectMake(375 - 85, 5, 40, 40));
    EXPECT_EQ(strip->progressView()->frame(), CGRectMake(0, 47.5, 375, 2.5));
}

}  // namespace
