#pragma once
// The fixture of the feed-ad tests: the analytics fixture with its records
// answered, the fixed text measurer, the client's transforms, and helpers
// that make videos and ads and name what a mixed list holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "TextLayoutEngine.h"
#include "UIFont.h"
#include "Value.h"

class FeedAdTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        TextLayoutEngine::setCurrent(TextLayoutEngine::fixed());
        UIFont::setSystemFontFamily("Noto Sans CJK SC");
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    }

    static Value video(int64_t vid) {
        auto record = ZUVViedoInfo::create();
        record->vid = vid;
        return Value(record);
    }

    static std::shared_ptr<ZUVAdInfo> ad(uint64_t adid, uint64_t area, int64_t y) {
        auto record = ZUVAdInfo::create();
        record->adid = adid;
        record->area = area;
        record->y = y;
        return record;
    }

    // "v<vid>" for a video, "ad<adid>" for an ad, "?" for anything else.
    static std::vector<std::string> names(const Value::List& list) {
        std::vector<std::string> named;
        for (const Value& entry : list) {
            if (auto record = entry.objectAs<ZUVViedoInfo>()) named.push_back("v" + std::to_string(record->vid));
            else if (auto record = entry.objectAs<ZUVAdInfo>()) named.push_back("ad" + std::to_string(record->adid));
            else named.push_back("?");
        }
        return named;
    }

    using Names = std::vector<std::string>;
};
