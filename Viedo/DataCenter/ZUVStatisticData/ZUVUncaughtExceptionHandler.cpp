/*
 * Saves a crash to disk and to the user defaults while the process is dying, then sends what was
 * saved on a later run. UncaughtExceptionHandler lets saveCrash finish before it posts, so the
 * late reports have their data even when the immediate post fails. For ReportSavedCrashReason and
 * ReportSavedCrashLog, the presence of a file means a report is still owed, and a successful reply
 * deletes it. Each of the two has its own in-flight flag, shared with its callback, so repeated
 * calls don't send the same file twice at once.
 */
#include "DataCenter/ZUVStatisticData/ZUVUncaughtExceptionHandler.h"

#include <atomic>
#include <memory>

#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "Log.h"
#include "NSDateFormatter.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "SingletonRegistry.h"

namespace {

// Written to the log before and after the report, so its start and end stand out.
constexpr const char* kCrashMarker = "!!!!!!!!!!!!!!!!!!!crash!!!!!!!!!!!!!!!!!!!";
constexpr const char* kReasonEvent = "e3003";
constexpr const char* kReasonDimension = "s0001";
constexpr const char* kCrashLogDimension = "crashlog";

// Which of the two late reports are on their way; they may start on a
// background thread and end on the main queue.
struct CrashReportsInFlight {
    static std::shared_ptr<CrashReportsInFlight> create() { return std::make_shared<CrashReportsInFlight>(); }
    std::atomic<bool> reason{false};
    std::atomic<bool> log{false};
};

std::shared_ptr<CrashReportsInFlight> reportsInFlight() { return SingletonRegistry::shared<CrashReportsInFlight>(); }

// "iOS_version<app version>#<date>#" — the head of every crash text.
std::string crashTextHead(double secondsSince1970) {
    // The caller picks the moment: saveCrash passes the time of the crash, ReportSavedCrashReason
    // the time of sending.
    return "iOS_version" + ZUVStatisticData::getAppVersionCode() + "#" + CrashDateTimeString(secondsSince1970) + "#";
}

std::string buildReport(const std::string& name, const std::string& reason,
                        const std::vector<std::string>& callStackSymbols) {
    std::string report = "=============异常崩溃报告=============\nname:\n" + name + "\nreason:\n" + reason +
                         "\ncallStackSymbols:\n";
    for (std::size_t i = 0; i < callStackSymbols.size(); ++i) {
        // The newline goes between symbols only: "a" and "b" give "a\nb", with no line break at
        // the end.
        if (i > 0) report += "\n";
        report += callStackSymbols[i];
    }
    return report;
}

void writeCrashText(const std::string& fileName, const std::string& text) {
    // A failed write leaves what was there; nothing more can be done now.
    NSFileManager::writeAtomically(CrashDocumentPath(fileName), text);
}

// Writes both files, the time and the count; answers the crash text.
std::string saveCrash(const std::string& name, const std::string& reason,
                      const std::vector<std::string>& callStackSymbols, double localTime, double serverTime) {
    const std::string report = buildReport(name, reason, callStackSymbols);
    const std::string crashText = crashTextHead(localTime) + report;
    // Replaces the text of an earlier crash, so just the latest one is kept in full; the count
    // tells how many there were.
    writeCrashText(kCrashLogFileName, crashText);
    SaveCrashTime(serverTime);
    // A crash without a reason leaves an earlier reason file in place but is still counted below.
    if (!reason.empty()) writeCrashText(kCrashReasonFileName, reason);
    SetCrashCount(GetCrashCount() + 1);
    Log::write(LogLevel::Error, kCrashMarker);
    Log::write(LogLevel::Error, report);
    Log::write(LogLevel::Error, kCrashMarker);
    return crashText;
}

}  // namespace

// --- Installing

void InstallUncaughtExceptionHandler() { NSSetUncaughtExceptionHandler(UncaughtExceptionHandler); }

// --- The handler

void UncaughtExceptionHandler(const NSException& exception) {
    const std::vector<std::string> symbols = exception.callStackSymbols();
    // Without a call stack nothing is saved, counted or posted.
    if (symbols.empty()) return;
    // Two clocks are used: the device's own time goes into the text, the server time is stored
    // under its own key.
    const std::string crashText = saveCrash(exception.name(), exception.reason(), symbols, Clock::wallTime(),
                                            ZUVLoginToken::getServeTime());
    ZUVStatisticData::defaltStat()->trackCrashLog(Json{{kCrashLogDimension, crashText}}, crashText);
}

// --- The late reports

void ReportSavedCrashReason() {
    const std::string path = CrashDocumentPath(kCrashReasonFileName);
    if (!NSFileManager::fileExistsAtPath(path)) {
        // With no reason waiting there is nothing to attach a count to, so counting starts again
        // from 0.
        ResetCrashCount();
        return;
    }
    auto inFlight = reportsInFlight();
    // Reads and sets the flag in one step: of two threads arriving together, one gets false and
    // sends, the other gets true and leaves.
    if (inFlight->reason.exchange(true)) return;
    // A file that exists but can't be read is sent as the head with an empty reason.
    const std::string reason = NSFileManager::stringContentsAtPath(path).value_or("");
    const std::string dimension = crashTextHead(Clock::wallTime()) + reason;
    ZUVStatisticData::defaltStat()->trackEventExcuteResult(
        kReasonEvent, NSString_Extension::stringByInt(GetCrashCount()), Json{{kReasonDimension, dimension}},
        [inFlight, path](bool succeeded) {
            // Lowered on failure too, or no later reply could try again; the file and the count
            // then stay for that attempt.
            inFlight->reason = false;
            if (!succeeded) return;
            DeleteCrashFile(path);
            // The count covers the crashes since the last delivered reason, so it ends together
            // with the file.
            ResetCrashCount();
        });
}

void ReportSavedCrashLog() {
    const std::string path = CrashDocumentPath(kCrashLogFileName);
    // Unlike the reason report, a missing file changes nothing here.
    if (!NSFileManager::fileExistsAtPath(path)) return;
    auto inFlight = reportsInFlight();
    if (inFlight->log.exchange(true)) return;
    // Sent as stored: the head with the time of the crash is already in the text, so none is
    // added.
    const std::string crashText = NSFileManager::stringContentsAtPath(path).value_or("");
    ZUVStatisticData::defaltStat()->trackEventExcuteResult(
        std::nullopt, std::nullopt, Json{{kCrashLogDimension, crashText}}, [inFlight, path](bool succeeded) {
            inFlight->log = false;
            if (!succeeded) return;
            DeleteCrashFile(path);
            RemoveCrashTime();
        });
}

std::string SavedCrashTimeString() {
    return NSString_Extension::stirngByDouble(NSUserDefaults::standardUserDefaults()->doubleForKey(kCrashTimeKey));
}

// --- Helpers

std::string CrashDocumentPath(const std::string& fileName) {
    return ZUVFileService::getDocumentPathWithFileName(fileName);
}

std::string CrashDateTimeString(double secondsSince1970) {
    auto formatter = NSDateFormatter::create();
    // The calendar year: the week-based one dates the last days of
    // December a year late.
    formatter->setDateFormat("yyyy-MM-dd HH:mm:ss");
    return formatter->stringFromDate(NSDate::dateWithTimeIntervalSince1970(secondsSince1970));
}

int64_t GetCrashCount() { return NSUserDefaults::standardUserDefaults()->integerForKey(kCrashCountKey); }

// Synchronizes at once because saveCrash calls this in a dying process, which may not live until
// the defaults are next saved by themselves.
void SetCrashCount(int64_t count) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(count, kCrashCountKey);
    defaults->synchronize();
}

void ResetCrashCount() { SetCrashCount(0); }

void SaveCrashTime(double serverTime) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setDouble(serverTime, kCrashTimeKey);
    defaults->synchronize();
}

void RemoveCrashTime() { NSUserDefaults::standardUserDefaults()->removeObjectForKey(kCrashTimeKey); }

void DeleteCrashFile(const std::string& path) { NSFileManager::removeItemAtPath(path); }
