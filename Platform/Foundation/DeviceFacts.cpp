/*
 * Answers questions about the device from one set of values behind a mutex, which the setters
 * replace. Two kinds of answer have their own source: the identifiers live in a JSON file in the
 * sandbox with a copy in memory, and the interface addresses come from getifaddrs through a
 * short-lived cache, unless a list was set by hand. Interface names are mapped on the caller's
 * copy, so the cached list keeps the system's names.
 */
#include "DeviceFacts.h"

#include "NSFileManager.h"
#include "Settings.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Clock.h"
#include "Json.h"
#include "JsonParsing.h"
#include "NSUUID.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {
constexpr const char* kVendorKey = "vendorIdentifier";
constexpr const char* kAdvertisingKey = "advertisingIdentifier";

std::string identifiersPath() { return Sandbox::libraryPath() + "/DeviceIdentifiers.json"; }

// A missing file, or JSON that is not an object, gives an empty object, so storedIdentifier() can
// look up and assign keys without checking the type.
Json readIdentifiers() {
    auto text = NSFileManager::stringContentsAtPath(identifiersPath());
    if (!text) return Json::object();
    Json stored = JsonParsing::parse(*text);
    return stored.is_object() ? stored : Json::object();
}

// Replaces the whole file, so the object passed in must hold every identifier that is to survive,
// not just the changed one.
void writeIdentifiers(const Json& identifiers) {
    NSFileManager::writeAtomically(identifiersPath(), identifiers.dump());
}

// getifaddrs gives one entry per address, so an interface with an IPv4 and an IPv6 address appears
// twice under the same name.
std::optional<DeviceFacts::InterfaceList> readSystemInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    DeviceFacts::InterfaceList interfaces;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // The system may list an interface that has no address, with a null pointer here.
        if (!entry->ifa_addr || !entry->ifa_name) continue;
        InterfaceAddress address;
        address.name = entry->ifa_name;
        if (entry->ifa_addr->sa_family == AF_INET) {
            address.family = InterfaceAddress::IPv4;
            std::memcpy(address.bytes.data(), &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            address.family = InterfaceAddress::IPv6;
            std::memcpy(address.bytes.data(), &reinterpret_cast<sockaddr_in6*>(entry->ifa_addr)->sin6_addr, 16);
        } else {
            // Other families, such as Linux's link-layer entries, have no place in
            // InterfaceAddress.
            continue;
        }
        interfaces.push_back(std::move(address));
    }
    // The names and bytes were copied above, so nothing in the result points into the freed list.
    freeifaddrs(list);
    return interfaces;
}
}  // namespace

std::optional<InterfaceAddress> InterfaceAddress::make(std::string name, const std::string& text) {
    InterfaceAddress address;
    address.name = std::move(name);
    if (inet_pton(AF_INET, text.c_str(), address.bytes.data()) == 1) {
        address.family = IPv4;
        return address;
    }
    if (inet_pton(AF_INET6, text.c_str(), address.bytes.data()) == 1) {
        address.family = IPv6;
        return address;
    }
    return std::nullopt;
}

std::string InterfaceAddress::text() const {
    // INET6_ADDRSTRLEN has room for the longest text of either family with its closing null.
    char buffer[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(family == IPv4 ? AF_INET : AF_INET6, bytes.data(), buffer, sizeof buffer)) return {};
    return buffer;
}

std::shared_ptr<DeviceFacts> DeviceFacts::shared() {
    return SingletonRegistry::shared<DeviceFacts>([] {
        auto facts = DeviceFacts::create();
        // Which system interfaces play "en0" and "pdp_ip0" is a setting of the machine.
        const Json configured = Settings::sharedSettings()->objectForKey(SettingsKey::interfaceNames);
        if (configured.is_object()) {
            InterfaceNames names;
            for (const auto& [role, system] : configured.items())
                if (system.is_string()) names[role] = system.get<std::string>();
            // The configured map replaces the default one as a whole. With {"en0": "wlan0"} alone,
            // "pdp_ip0" has no mapping any more and "wwan0" keeps its own name.
            facts->setInterfaceNames(std::move(names));
        }
        return facts;
    });
}

// The plain getters return a copy made under the mutex, so a later set does not change a value
// already handed out.
std::string DeviceFacts::systemName() const { return read(&Facts::systemName); }

std::string DeviceFacts::systemVersion() const { return read(&Facts::systemVersion); }

std::string DeviceFacts::model() const { return read(&Facts::model); }

DeviceFacts::Idiom DeviceFacts::idiom() const { return read(&Facts::idiom); }

CGRect DeviceFacts::screenBounds() const { return read(&Facts::screenBounds); }

double DeviceFacts::screenScale() const { return read(&Facts::screenScale); }

std::string DeviceFacts::machineIdentifier() const { return read(&Facts::machineIdentifier); }

std::string DeviceFacts::processName() const { return read(&Facts::processName); }

std::optional<std::string> DeviceFacts::wifiName() const { return read(&Facts::wifiName); }

std::string DeviceFacts::vendorIdentifier() { return storedIdentifier(kVendorKey, std::nullopt); }

std::string DeviceFacts::advertisingIdentifier() { return storedIdentifier(kAdvertisingKey, std::nullopt); }

std::optional<DeviceFacts::InterfaceList> DeviceFacts::interfaceAddresses() const {
    std::optional<InterfaceList> interfaces;
    InterfaceNames names;
    bool fake = false;
    {
        // This scope must end before currentSystemInterfaces() is called, since that locks the
        // same non-recursive mutex.
        std::lock_guard lock(mutex_);
        fake = facts_.fakeInterfaces;
        if (fake) interfaces = facts_.systemInterfaces;
        names = facts_.interfaceNames;
    }
    if (!fake) interfaces = currentSystemInterfaces();
    if (!interfaces) return std::nullopt;
    for (auto& address : *interfaces) {
        for (const auto& [phoneName, systemName] : names) {
            if (address.name == systemName) {
                address.name = phoneName;
                // Stops at the first match, so a name just changed to the phone's is not mapped a
                // second time. If two phone names share one system name, the first in the map's
                // sorted order wins.
                break;
            }
        }
    }
    return interfaces;
}

std::optional<DeviceFacts::InterfaceList> DeviceFacts::currentSystemInterfaces() const {
    const double now = Clock::monotonicTime();
    std::lock_guard lock(mutex_);
    // A list read at 100.0 still serves at 104.9 and is read again at 105.0. The time is taken
    // before the lock, so another thread may have stored a later one meanwhile; that case reads
    // again too. A failed read is kept as nullopt for the same five seconds.
    if (!systemInterfacesReadAt_ || now - *systemInterfacesReadAt_ >= kSystemInterfacesLifetime ||
        now < *systemInterfacesReadAt_) {
        systemInterfaces_ = readSystemInterfaces();
        systemInterfacesReadAt_ = now;
        ++systemInterfaceReads_;
    }
    return systemInterfaces_;
}

std::size_t DeviceFacts::systemInterfaceReads() const {
    std::lock_guard lock(mutex_);
    return systemInterfaceReads_;
}

DeviceFacts::InterfaceNames DeviceFacts::interfaceNames() const { return read(&Facts::interfaceNames); }

void DeviceFacts::setSystemName(std::string name) { write(&Facts::systemName, std::move(name)); }

void DeviceFacts::setSystemVersion(std::string version) { write(&Facts::systemVersion, std::move(version)); }

void DeviceFacts::setModel(std::string model) { write(&Facts::model, std::move(model)); }

void DeviceFacts::setIdiom(Idiom idiom) { write(&Facts::idiom, idiom); }

void DeviceFacts::setScreenBounds(CGRect bounds) { write(&Facts::screenBounds, bounds); }

void DeviceFacts::setScreenScale(double scale) { write(&Facts::screenScale, scale); }

void DeviceFacts::setMachineIdentifier(std::string identifier) { write(&Facts::machineIdentifier, std::move(identifier)); }

void DeviceFacts::setProcessName(std::string name) { write(&Facts::processName, std::move(name)); }

void DeviceFacts::setWifiName(std::optional<std::string> name) { write(&Facts::wifiName, std::move(name)); }

// Unlike the plain setters, this one goes through the file, so the value outlives the process.
void DeviceFacts::setVendorIdentifier(std::string identifier) { storedIdentifier(kVendorKey, std::move(identifier)); }

void DeviceFacts::setAdvertisingIdentifier(std::string identifier) {
    storedIdentifier(kAdvertisingKey, std::move(identifier));
}

void DeviceFacts::setInterfaceNames(InterfaceNames names) { write(&Facts::interfaceNames, std::move(names)); }

void DeviceFacts::setSystemInterfaces(std::optional<InterfaceList> interfaces) {
    std::lock_guard lock(mutex_);
    // The flag is separate from the list because nullopt is a meaningful list here: it makes
    // interfaceAddresses() report a failed read.
    facts_.fakeInterfaces = true;
    facts_.systemInterfaces = std::move(interfaces);
}

// The cache of the real list is left alone, so the next call may return a list read up to five
// seconds ago.
void DeviceFacts::useRealSystemInterfaces() {
    std::lock_guard lock(mutex_);
    facts_.fakeInterfaces = false;
    facts_.systemInterfaces.reset();
}

// Reads the identifier kept in the sandbox under `key`, making and keeping a
// new one when there is none; a replacement is kept instead.
std::string DeviceFacts::storedIdentifier(const std::string& key, std::optional<std::string> replacement) {
    // Held across the file's read and write, so two threads asking for the first time cannot make
    // two different identifiers, and setting one key cannot lose the other.
    std::lock_guard lock(mutex_);
    // Another sandbox is another installation.
    const std::string path = identifiersPath();
    if (path != identifiersPath_) {
        identifiersPath_ = path;
        knownIdentifiers_.clear();
    }
    if (!replacement) {
        if (auto known = knownIdentifiers_.find(key); known != knownIdentifiers_.end()) return known->second;
    }
    // The whole object is read even for a replacement, because the other identifier has to be
    // written back with it.
    Json identifiers = readIdentifiers();
    if (!replacement) {
        const auto it = identifiers.find(key);
        // An entry that is empty or not a string counts as missing and is replaced by a new UUID.
        if (it != identifiers.end() && it->is_string() && !it->get<std::string>().empty()) {
            knownIdentifiers_[key] = it->get<std::string>();
            return it->get<std::string>();
        }
        replacement = NSUUID::UUIDString();
    }
    identifiers[key] = *replacement;
    writeIdentifiers(identifiers);
    knownIdentifiers_[key] = *replacement;
    return *replacement;
}
