#pragma once
// The crash reporter. When the app dies of an uncaught exception, the
// handler writes the crash text to "CrashLog.txt" and the reason to
// "CrashReason.txt" in the documents folder, counts the crash
// ("crashCount") and notes its server time ("crashTs"), logs the report and
// posts it once, synchronously (at most 2 s), before the process ends.
// After the next configuration reply the saved reason goes out as "e3003"
// and the saved crash text through the late crash report; each file is
// deleted only once the server took it. A report still on its way is not
// sent a second time by another reply. Only uncaught exceptions are
// handled; no signal handlers are installed.
#include <cstdint>
#include <string>
#include <vector>

#include "NSException.h"

inline constexpr const char* kCrashLogFileName = "CrashLog.txt";
inline constexpr const char* kCrashReasonFileName = "CrashReason.txt";
inline constexpr const char* kCrashCountKey = "crashCount";
inline constexpr const char* kCrashTimeKey = "crashTs";

// Hooks the handler into the process. Called once at launch.
void InstallUncaughtExceptionHandler();

void UncaughtExceptionHandler(const NSException& exception);

// After each successful configuration reply, in this order.
void ReportSavedCrashReason();
void ReportSavedCrashLog();

// "crashTs" as "%lf" text; "0.000000" when none is saved.
std::string SavedCrashTimeString();

// Small helpers of the crash files.
std::string CrashDocumentPath(const std::string& fileName);
// Local date and time "yyyy-MM-dd HH:mm:ss" of a moment (seconds since 1970).
std::string CrashDateTimeString(double secondsSince1970);
int64_t GetCrashCount();
void SetCrashCount(int64_t count);
void ResetCrashCount();
void SaveCrashTime(double serverTime);
void RemoveCrashTime();
void DeleteCrashFile(const std::string& path);
