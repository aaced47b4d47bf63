#pragma once
// What every test and every fuzz input starts from and ends with, in one
// place so the two stay alike. Free of GoogleTest: the fuzz programs use it.
#include <optional>

#include "NSLocale.h"
#include "NSRunLoop.h"
#include "NSTimeZone.h"
#include "SingletonRegistry.h"

namespace TestRun {

// 2016-06-15 12:00:00 in Beijing (04:00:00 UTC).
inline constexpr double kStartDate = 1465963200.0;

// A device in Beijing with Chinese settings, whatever the machine says.
inline void pinDeviceRegion() {
    NSTimeZone::setSystemTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
}

// Runs what was left scheduled (giving in-flight work 10 s of real time),
// then drops every singleton and what their destructors scheduled in turn.
inline void finish() {
    auto& loop = NSRunLoop::mainRunLoop();
    loop.runUntilIdle(10);
    loop.reset();
    SingletonRegistry::reset();
    loop.reset();
}

}  // namespace TestRun
