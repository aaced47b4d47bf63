// quavel_devserver: the local API server the app runs against.
//
//   quavel_devserver [--port N] [--fixtures DIR] [--web DIR] [--media DIR] [--state FILE]
//                    [--settings-out FILE] [--draw-delay SECONDS]
//
// --draw-delay: how long a sold-out lottery issue counts down to its draw
// (180 seconds by default).
//
// Listens on 127.0.0.1 (port 0, the default, picks a free one) and prints
// "listening on 127.0.0.1:PORT" as the first line on stdout. With
// --settings-out, first writes a settings file for the app whose addresses
// point at that port (start the app with QUAVEL_SETTINGS=FILE). The
// catalogue's sample clips are made on first use and cached in the media
// folder (by default devserver-media in the build folder). With --state,
// what the app does (accounts, tokens, comments, likes, purchases) is kept
// in FILE and read back at the next start; without it, it lasts for the run.
// The signing constant, the development accounts and the other settings
// come from the usual settings file (QUAVEL_SETTINGS, the sandbox's, else
// config/development.json).
//
// Published videos: --cos-upload on tells the app to upload through the
// cloud storage ("cosUpload" in the launch configuration; off, the default,
// through the direct multipart upload). Uploads are kept in the folder
// --uploads DIR (by default devserver-uploads in the build folder); the
// storage's puts are signed with the settings' developmentStorageKey.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "BuildPaths.h"
#include "AppSettingsFile.h"
#include "DevServer.h"
#include "Lottery.h"
#include "FixtureStore.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSBundle.h"
#include "NSFileManager.h"
#include "PropertyList.h"
#include "Settings.h"
#include "StoreCatalogue.h"
#include "StoreSettings.h"
#include "UpgradeOffer.h"

namespace {

struct CommandLine {
    int port = 0;
    bool cosUpload = false;
    std::string uploadsFolder = BuildPaths::binaryDir() + "/devserver-uploads";
    std::string fixturesFolder = BuildPaths::sourceDir() + "/tools/devserver/fixtures";
    std::string webFolder = BuildPaths::sourceDir() + "/tools/devserver/web";
    std::string mediaFolder = BuildPaths::binaryDir() + "/devserver-media";
    // Drawn by the build (cmake/SamplePictures.cmake).
    std::string picturesFolder = BuildPaths::binaryDir() + "/sample-pictures";
    std::string settingsOut;
    std::string stateFile;
    int64_t drawDelay = Lottery::kCountdownSeconds;
};

void printUsage() {
    std::fprintf(stderr,
                 "usage: quavel_devserver [--port N] [--cos-upload on|off] [--uploads DIR] "
                 "[--fixtures DIR] [--web DIR] [--media DIR] [--state FILE] [--settings-out FILE] "
                 "[--draw-delay SECONDS]\n");
}

std::optional<CommandLine> parseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) return std::nullopt;
        std::string value = argv[++i];
        if (option == "--cos-upload") {
            if (value != "on" && value != "off") return std::nullopt;
            line.cosUpload = value == "on";
        } else if (option == "--uploads") {
            line.uploadsFolder = value;
        } else if (option == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) return std::nullopt;
            line.port = static_cast<int>(port);
        } else if (option == "--fixtures") {
            line.fixturesFolder = value;
        } else if (option == "--web") {
            line.webFolder = value;
        } else if (option == "--media") {
            line.mediaFolder = value;
        } else if (option == "--state") {
            line.stateFile = value;
        } else if (option == "--draw-delay") {
            char* end = nullptr;
            long long seconds = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || seconds < 1 || seconds > 86400) return std::nullopt;
            line.drawDelay = seconds;
        } else if (option == "--settings-out") {
            line.settingsOut = value;
        } else {
            return std::nullopt;
        }
    }
    return line;
}

// The settings the server itself runs with, as the file holds them.
Json loadedSettings() {
    std::string path = Settings::sharedSettings()->sourcePath();
    auto text = path.empty() ? std::nullopt : NSFileManager::stringContentsAtPath(path);
    Json settings = text ? Json::parse(*text, nullptr, false) : Json();
    return settings.is_object() ? settings : Json::object();
}

}  // namespace

int main(int argc, char** argv) {
    auto line = parseCommandLine(argc, argv);
    if (!line) {
        printUsage();
        return 2;
    }
    std::string salt = Settings::sharedSettings()->secret(SettingsKey::requestSignSalt);
    if (salt.empty()) return 1;  // the settings already said why
    std::string tablePath = NSBundle::mainBundle()->pathForResource("RequestConfig", "plist");
    auto table = PropertyList::readFile(tablePath);
    if (!table || !table->is_object()) {
        Log::error("cannot read the API table RequestConfig.plist ({})", tablePath);
        return 1;
    }

    auto settings = Settings::sharedSettings();
    const Json partnerUid =
        JsonValue::member(settings->objectForKey(SettingsKey::socialDevelopmentAccount), "uid");
    AccountSignIns::Credentials accounts{settings->stringForKey(SettingsKey::developmentPhone),
                                         settings->stringForKey(SettingsKey::developmentPassword),
                                         partnerUid.is_string() ? partnerUid.get<std::string>() : std::string(),
                                         settings->stringForKey(SettingsKey::developmentSmsCode),
                                         settings->stringForKey(SettingsKey::developmentWeMediaPhone)};
    // Without a storage key the cloud route is refused (logged once here).
    PublishingOptions publishing{line->uploadsFolder, settings->secret(SettingsKey::developmentStorageKey),
                                 line->cosUpload};
    // The daily number of uploads the sign-in replies tell the app.
    const Json signedIn = FixtureStore(line->fixturesFolder, "").reply("LoginByPhone");
    const Json& dailyLimit = JsonValue::member(JsonValue::member(signedIn, "data"), "MaxVideoUploadNumPerDay");
    if (dailyLimit.is_number_integer()) publishing.dailyLimit = dailyLimit.get<int64_t>();
    // The store's products and receipt key are the store stand-in's own.
    StoreOptions store{StoreCatalogue::load(), settings->secret(SettingsKey::storeReceiptKey),
                       settings->objectForKey(StoreOrders::kVerifyAnswerSettingsKey)};
    store.dailyUploads = publishing.dailyLimit;
    const Json& downloads = JsonValue::member(JsonValue::member(signedIn, "data"), "maxDownCount");
    if (downloads.is_number_integer()) store.maxDownCount = downloads.get<int64_t>();
    DevServer server({*table, salt, line->fixturesFolder, line->webFolder, accounts, line->mediaFolder,
                      settings->objectForKey(UpgradeOffer::kSettingsKey), line->stateFile,
                      line->picturesFolder, publishing, store,
                      MediaFaults::fromSettings(settings->objectForKey(MediaFaults::kSettingsKey)), line->drawDelay});
    if (!server.start(line->port)) {
        Log::error("cannot listen on 127.0.0.1:{}", line->port);
        return 1;
    }
    // The settings file exists before the port is announced, so a script
    // that reads the line can start the app at once.
    if (!line->settingsOut.empty() &&
        !AppSettingsFile::write(line->settingsOut, AppSettingsFile::pointedAt(loadedSettings(), server.webSiteBase()))) {
        Log::error("cannot write the settings file {}", line->settingsOut);
        return 1;
    }
    std::cout << "listening on 127.0.0.1:" << server.port() << std::endl;
    server.wait();
    return 0;
}
