#pragma once
// The fixture of the category bar and panel tests: a key window that is
// also the application delegate's (the panel drops onto it), the app's
// database file in the test's sandbox, bar items made by name, and a finger.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Finger.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UIApplication.h"
#include "UIKitTest.h"
#include "UIWindow.h"

class SortBarTest : public UIKitTest {
protected:
    using Items = std::vector<std::shared_ptr<ZUVBarItem>>;

    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        UIApplication::sharedApplication()->setDelegate(std::make_shared<WindowDelegate>(window));
    }
    void TearDown() override {
        // Whatever still animates or waits is let run out first.
        advance(5);
        UIApplication::sharedApplication()->setDelegate(nullptr);
        window = nullptr;
        UIKitTest::TearDown();
    }

    struct WindowDelegate : UIApplicationDelegate {
        explicit WindowDelegate(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}
        std::shared_ptr<UIWindow> window() const override { return window_; }
        std::shared_ptr<UIWindow> window_;
    };

    // "精选" (fixed) followed by one category per name, vtids from 11.
    static Items barItems(const std::vector<std::string>& names) {
        Items items{ZUVBarItem::itemJingXuan()};
        int64_t vtid = 11;
        for (const auto& name : names) {
            auto item = ZUVBarItem::itemVtid(vtid++, name);
            item->imgIconUrl = "http://127.0.0.1:1/icon/" + std::to_string(item->vtid) + ".png";
            items.push_back(item);
        }
        return items;
    }

    // The names of a list, space-separated.
    static std::string namesOf(const Items& items) {
        std::string text;
        for (const auto& item : items) text += (text.empty() ? "" : " ") + (item ? item->name : "(null)");
        return text;
    }

    // The app's database file, with commits that skip the disk waits.
    static void openDatabase() {
        auto queue = ZUVDatabaseManager::currentManager()->databaseQueue();
        ASSERT_TRUE(queue);
        queue->inDatabase([](SQLiteDatabase& db) { db.executeUpdate("PRAGMA synchronous = OFF"); });
    }

    // "name:sortindex" of the stored order.
    static std::string storedOrder() {
        std::string text;
        for (const auto& item : ZUVDbBarItem::allSortItemsFromDB())
            text += (text.empty() ? "" : " ") + item->name + ":" + std::to_string(item->sortindex);
        return text;
    }

    static std::string hexOf(const UIColorPtr& color) { return color ? UIColor_Extend::hexString(*color) : "(none)"; }
    static double angleOf(const CGAffineTransform& transform) { return std::atan2(transform.b, transform.a); }

    std::shared_ptr<UIWindow> window;
    Finger finger;
};
