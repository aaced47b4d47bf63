/*
 * Pins down what DeviceFacts answers about the device: its defaults, values set by a test, the two
 * identifiers and the list of network interfaces. The tests reach the object through shared(), and
 * SingletonRegistry::reset() makes the next shared() start afresh. Facts that were set in memory
 * then go back to their defaults, while the identifiers come back from a file in the sandbox. The
 * interface list is either faked through setSystemInterfaces() or read from the system, and its
 * names are mapped when it is asked for.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "DeviceFacts.h"
#include "QuavelTest.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

using DeviceFactsTest = QuavelTest;

// A text that does not parse fails the calling test without stopping it; the caller then gets a
// default InterfaceAddress to carry on with.
InterfaceAddress address(const std::string& name, const std::string& text) {
    auto made = InterfaceAddress::make(name, text);
    EXPECT_TRUE(made) << text;
    return made.value_or(InterfaceAddress{});
}

// "8-4-4-4-12" upper-case hexadecimal digits, version 4.
bool isUpperCaseUUID(const std::string& text) {
    // The length is checked first, so that index 14 exists. It is the first digit of the third
    // group: 8 digits, a dash, 4 digits and a dash take up 0 to 13.
    if (text.size() != 36 || text[14] != '4') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // A dash in any other place fails too, being neither a digit nor A to F, and so do
        // lower-case letters.
        if (dash ? text[i] != '-' : !(std::isdigit(text[i]) || (text[i] >= 'A' && text[i] <= 'F'))) return false;
    }
    return true;
}

// The addresses of the two interfaces the client considers, as "name text".
std::vector<std::string> phoneInterfaces(const DeviceFacts::InterfaceList& list) {
    // Entries keep the order of the list, and a name may come up twice, as en0 does with an IPv4
    // and an IPv6 address.
    std::vector<std::string> picked;
    for (const auto& entry : list)
        if (entry.name == "en0" || entry.name == "pdp_ip0") picked.push_back(entry.name + " " + entry.text());
    return picked;
}

TEST_F(DeviceFactsTest, DefaultsDescribeAPhoneAndEveryFactCanBeSetUntilTheNextTest) {
    auto facts = DeviceFacts::shared();
    EXPECT_EQ(facts->systemName(), "iOS");
    EXPECT_EQ(facts->systemVersion(), "10.3.1");
    EXPECT_EQ(facts->model(), "iPhone");
    EXPECT_EQ(facts->idiom(), DeviceFacts::IdiomPhone);
    EXPECT_EQ(facts->screenBounds(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(facts->screenScale(), 2);
    EXPECT_EQ(facts->machineIdentifier(), "iPhone9,1");
    EXPECT_EQ(facts->processName(), "Viedo");
    EXPECT_FALSE(facts->wifiName());

    facts->setSystemVersion("9.3.5");
    facts->setIdiom(DeviceFacts::IdiomPad);
    facts->setScreenBounds(CGRectMake(0, 0, 768, 1024));
    facts->setScreenScale(1);
    facts->setMachineIdentifier("iPad4,1");
    facts->setWifiName("office-5G");
    // Asked through shared() rather than facts, to show that a value set on one reaches whoever
    // asks next.
    EXPECT_EQ(DeviceFacts::shared()->systemVersion(), "9.3.5");
    EXPECT_EQ(DeviceFacts::shared()->idiom(), DeviceFacts::IdiomPad);
    EXPECT_EQ(DeviceFacts::shared()->screenBounds().size, CGSizeMake(768, 1024));
    EXPECT_EQ(DeviceFacts::shared()->machineIdentifier(), "iPad4,1");
    EXPECT_EQ(DeviceFacts::shared()->wifiName(), "office-5G");

    SingletonRegistry::reset();  // what the fixture does between tests
    // Asked through shared() anew, because facts was taken before the reset.
    EXPECT_EQ(DeviceFacts::shared()->systemVersion(), "10.3.1");
    EXPECT_EQ(DeviceFacts::shared()->idiom(), DeviceFacts::IdiomPhone);
    EXPECT_FALSE(DeviceFacts::shared()->wifiName());
}

TEST_F(DeviceFactsTest, IdentifiersAreUpperCaseUUIDsKeptPerSandbox) {
    const std::string vendor = DeviceFacts::shared()->vendorIdentifier();
    const std::string advertising = DeviceFacts::shared()->advertisingIdentifier();
    EXPECT_TRUE(isUpperCaseUUID(vendor)) << vendor;
    EXPECT_TRUE(isUpperCaseUUID(advertising)) << advertising;
    EXPECT_NE(vendor, advertising);

    SingletonRegistry::reset();  // a relaunch in the same installation
    EXPECT_EQ(DeviceFacts::shared()->vendorIdentifier(), vendor);
    EXPECT_EQ(DeviceFacts::shared()->advertisingIdentifier(), advertising);

    // The setter also writes the file: the new value outlives the reset, and the vendor identifier
    // kept with it stays as it was.
    DeviceFacts::shared()->setAdvertisingIdentifier("00000000-0000-0000-0000-000000000000");
    SingletonRegistry::reset();
    EXPECT_EQ(DeviceFacts::shared()->advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(DeviceFacts::shared()->vendorIdentifier(), vendor);

    // Kept so that the first home can be put back once the temporary one has been removed.
    const std::string first = Sandbox::home();
    Sandbox::makeTemporaryHome();  // another installation
    // Identifiers are held in memory once read, so without this reset the new home would not be
    // looked at.
    SingletonRegistry::reset();
    EXPECT_NE(DeviceFacts::shared()->vendorIdentifier(), vendor);
    std::filesystem::remove_all(Sandbox::home());
    Sandbox::setHome(first);
}

TEST_F(DeviceFactsTest, SystemInterfaceNamesAreMappedToThePhonesNames) {
    auto facts = DeviceFacts::shared();
    // Both eth0 entries come out as en0 and wwan0 as pdp_ip0; lo, docker0 and wlan0 are not
    // picked, so three of the six remain below.
    facts->setSystemInterfaces(DeviceFacts::InterfaceList{
        address("lo", "127.0.0.1"),
        address("eth0", "192.168.1.20"),
        address("docker0", "172.17.0.1"),
        address("eth0", "fe80::1c2d:3eff:fe4f:5a6b"),
        address("wwan0", "10.64.3.2"),
        address("wlan0", "192.168.8.7"),
    });
    auto list = facts->interfaceAddresses();
    // ASSERT, because the lines below dereference the list and index into it.
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 6u);  // every interface stays, in the system's order
    EXPECT_EQ((*list)[0].name, "lo");
    EXPECT_EQ((*list)[3].family, InterfaceAddress::IPv6);
    EXPECT_EQ(phoneInterfaces(*list),
              (std::vector<std::string>{"en0 192.168.1.20", "en0 fe80::1c2d:3eff:fe4f:5a6b", "pdp_ip0 10.64.3.2"}));

    // The given names replace the default mapping as a whole: en0 now stands for wlan0, and wwan0
    // no longer shows up as pdp_ip0.
    facts->setInterfaceNames({{"en0", "wlan0"}});
    EXPECT_EQ(phoneInterfaces(*facts->interfaceAddresses()), (std::vector<std::string>{"en0 192.168.8.7"}));

    // Fakes a system that gives no list at all. The answer is then empty; it does not fall back to
    // the real interfaces.
    facts->setSystemInterfaces(std::nullopt);
    EXPECT_FALSE(facts->interfaceAddresses());

    EXPECT_FALSE(InterfaceAddress::make("eth0", "not an address"));
}

TEST_F(DeviceFactsTest, RealInterfacesIncludeTheLoopback) {
    // No list is faked here, so this reads the machine the test runs on. Just the loopback address
    // is expected, as the others differ between machines.
    auto list = DeviceFacts::shared()->interfaceAddresses();
    ASSERT_TRUE(list);
    EXPECT_TRUE(std::any_of(list->begin(), list->end(),
                            [](const InterfaceAddress& entry) { return entry.text() == "127.0.0.1"; }));
}

TEST_F(DeviceFactsTest, TheSystemInterfaceListIsReadAgainOnceItIsFiveSecondsOld) {
    auto facts = DeviceFacts::shared();
    facts->setInterfaceNames({{"en0", "lo"}});
    ASSERT_TRUE(facts->interfaceAddresses());
    EXPECT_EQ(facts->systemInterfaceReads(), 1u);
    // With a lifetime of 5 seconds the list is 4.5 seconds old here and is kept. The half second
    // added further down makes it exactly 5, which already counts as old.
    advance(DeviceFacts::kSystemInterfacesLifetime - 0.5);
    auto kept = facts->interfaceAddresses();
    ASSERT_TRUE(kept);
    EXPECT_EQ(facts->systemInterfaceReads(), 1u);
    // Names are mapped on every answer, so a new mapping shows at once.
    EXPECT_TRUE(std::any_of(kept->begin(), kept->end(), [](const InterfaceAddress& entry) {
        return entry.name == "en0" && entry.text() == "127.0.0.1";
    }));
    advance(0.5);
    EXPECT_TRUE(facts->interfaceAddresses());
    EXPECT_EQ(facts->systemInterfaceReads(), 2u);

    // A faked list is answered as it stands, without reading the system.
    facts->setSystemInterfaces(DeviceFacts::InterfaceList{address("eth0", "192.168.1.20")});
    // Nothing is picked, because the mapping set above gives en0 to lo and the faked list holds no
    // lo.
    EXPECT_EQ(phoneInterfaces(*facts->interfaceAddresses()), std::vector<std::string>{});
    EXPECT_EQ(facts->systemInterfaceReads(), 2u);
}

TEST_F(DeviceFactsTest, IdentifiersAreReadFromTheSandboxOnce) {
    const std::string advertising = DeviceFacts::shared()->advertisingIdentifier();
    const std::string vendor = DeviceFacts::shared()->vendorIdentifier();
    // Both identifiers have been read by now, so equal answers after the file is gone must come
    // from memory.
    std::filesystem::remove(Sandbox::libraryPath() + "/DeviceIdentifiers.json");
    EXPECT_EQ(DeviceFacts::shared()->advertisingIdentifier(), advertising);
    EXPECT_EQ(DeviceFacts::shared()->vendorIdentifier(), vendor);
    // A replacement is what later questions get, and what the file keeps.
    DeviceFacts::shared()->setAdvertisingIdentifier("00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(DeviceFacts::shared()->advertisingIdentifier(), "00000000-0000-0000-0000-000000000001");
    // The setter wrote the file anew although it had been removed; after this reset the
    // replacement has to come from there.
    SingletonRegistry::reset();
    EXPECT_EQ(DeviceFacts::shared()->advertisingIdentifier(), "00000000-0000-0000-0000-000000000001");
}

}  // namespace
