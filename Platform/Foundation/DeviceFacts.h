#pragma once
// What the app knows about the device and its own process: system version,
// idiom, screen, hardware identifier, identifiers, Wi-Fi name and the
// addresses of the network interfaces. The defaults describe a 4.7-inch phone
// (375 x 667 points at scale 2); tests set any fact, and every test starts
// from the defaults because the facts live in the singleton registry.
//
// Interface addresses come from the system, with the Linux interface names
// renamed to the phone's ("eth0" -> "en0", "wwan0" -> "pdp_ip0" by default)
// so that code written for the phone's names finds them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"

// One address of one network interface, in network byte order.
struct InterfaceAddress {
    enum Family { IPv4, IPv6 };

    std::string name;
    Family family = IPv4;
    std::array<uint8_t, 16> bytes{};  // IPv4 uses the first 4

    // From the address's text form ("10.0.0.2", "fe80::1"); nullopt when the
    // text is neither.
    static std::optional<InterfaceAddress> make(std::string name, const std::string& text);
    // The standard text form.
    std::string text() const;
    bool operator==(const InterfaceAddress&) const = default;
};

class DeviceFacts {
public:
    enum Idiom : int64_t { IdiomUnspecified = -1, IdiomPhone = 0, IdiomPad = 1 };

    // The phone's interface name -> this machine's interface name.
    using InterfaceNames = std::map<std::string, std::string>;
    using InterfaceList = std::vector<InterfaceAddress>;

    static std::shared_ptr<DeviceFacts> shared();
    static std::shared_ptr<DeviceFacts> create() { return std::make_shared<DeviceFacts>(); }

    std::string systemName() const;     // "iOS"
    std::string systemVersion() const;  // "10.3.1"
    std::string model() const;          // "iPhone"
    Idiom idiom() const;                // IdiomPhone
    CGRect screenBounds() const;        // 0, 0, 375, 667
    double screenScale() const;         // 2
    // The hardware identifier as the phone reports it ("iPhone9,1").
    std::string machineIdentifier() const;
    // The running process's name. It is fixed ("Viedo", the client's name)
    // rather than the executable's, so that folders named after the process
    // are the same whether the app or a test binary runs.
    std::string processName() const;
    // The SSID of the Wi-Fi network; none unless set (this machine does not
    // report one).
    std::optional<std::string> wifiName() const;

    // Upper-case UUID texts, made on first use and kept in the sandbox, so
    // they are stable for one installation. Each is read from the sandbox
    // once (every statistics record asks for them).
    std::string vendorIdentifier();
    std::string advertisingIdentifier();

    // The interfaces' addresses in the system's order, names mapped to the
    // phone's; nullopt when the system cannot list them. The system's list
    // is read again once it is `kSystemInterfacesLifetime` seconds old
    // (monotonic clock): every statistics record asks for it.
    std::optional<InterfaceList> interfaceAddresses() const;
    static constexpr double kSystemInterfacesLifetime = 5;
    // How many times the system's list was read (tests).
    std::size_t systemInterfaceReads() const;
    InterfaceNames interfaceNames() const;

    void setSystemName(std::string name);
    void setSystemVersion(std::string version);
    void setModel(std::string model);
    void setIdiom(Idiom idiom);
    void setScreenBounds(CGRect bounds);
    void setScreenScale(double scale);
    void setMachineIdentifier(std::string identifier);
    void setProcessName(std::string name);
    void setWifiName(std::optional<std::string> name);
    void setVendorIdentifier(std::string identifier);
    void setAdvertisingIdentifier(std::string identifier);
    // Default {"en0": "eth0", "pdp_ip0": "wwan0"}.
    void setInterfaceNames(InterfaceNames names);
    // Replaces what the system reports, with the system's own names (tests);
    // nullopt stands for a list that cannot be read.
    void setSystemInterfaces(std::optional<InterfaceList> interfaces);
    // Back to the real system list.
    void useRealSystemInterfaces();

private:
    struct Facts {
        std::string systemName = "iOS";
        std::string systemVersion = "10.3.1";
        std::string model = "iPhone";
        Idiom idiom = IdiomPhone;
        CGRect screenBounds = CGRectMake(0, 0, 375, 667);
        double screenScale = 2;
        std::string machineIdentifier = "iPhone9,1";
        std::string processName = "Viedo";
        std::optional<std::string> wifiName;
        InterfaceNames interfaceNames{{"en0", "eth0"}, {"pdp_ip0", "wwan0"}};
        bool fakeInterfaces = false;
        std::optional<InterfaceList> systemInterfaces;
    };

    template <class T>
    T read(T Facts::*field) const {
        std::lock_guard lock(mutex_);
        return facts_.*field;
    }
    template <class T>
    void write(T Facts::*field, T value) {
        std::lock_guard lock(mutex_);
        facts_.*field = std::move(value);
    }
    std::string storedIdentifier(const std::string& key, std::optional<std::string> replacement);
    std::optional<InterfaceList> currentSystemInterfaces() const;

    mutable std::mutex mutex_;
    Facts facts_;
    // The system's interface list as last read, and when.
    mutable std::optional<InterfaceList> systemInterfaces_;
    mutable std::optional<double> systemInterfacesReadAt_;
    mutable std::size_t systemInterfaceReads_ = 0;
    // The identifiers known to be in the file at `identifiersPath_`.
    std::string identifiersPath_;
    std::map<std::string, std::string> knownIdentifiers_;
};
