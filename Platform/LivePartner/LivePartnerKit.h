#pragma once
// The outside live partner's kit as the app sees it: one instance that
// signs the app's user in with the partner, opens a partner room over the
// app's navigation, and makes the coin exchange. The app is its host
// (LivePartnerHost), held weakly: the room's follow and gold-coin buttons
// ask the host, and without one they do nothing.
//
// The partner is not on this machine, so the kit is a stand-in: the room
// screen plays the room's "playurl" with the platform's player (an on-air
// room's address is a live stream), the sign is checked with the setting
// livePartnerSignKey, and an exchange answers after kExchangeSeconds on the
// run loop's clock with the answer a test scripted, success otherwise.
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "LivePartnerExchange.h"
#include "LivePartnerHost.h"
#include "LivePartnerUser.h"

class LivePartnerRoomController;
class UINavigationController;

class LivePartnerKit : public std::enable_shared_from_this<LivePartnerKit> {
public:
    static constexpr double kExchangeSeconds = 1;

    static std::shared_ptr<LivePartnerKit> shared();
    static std::shared_ptr<LivePartnerKit> create() { return std::make_shared<LivePartnerKit>(); }

    std::shared_ptr<LivePartnerHost> host() const { return host_.lock(); }
    void setHost(std::weak_ptr<LivePartnerHost> host) { host_ = std::move(host); }

    // Keeps the user when the sign is the partner's (answers true); anything
    // else leaves the kit signed out, so rooms open as a guest.
    bool signIn(const LivePartnerUser& user);
    void signOut() { user_.reset(); }
    bool isSignedIn() const { return user_.has_value(); }
    const std::optional<LivePartnerUser>& user() const { return user_; }

    // Pushes the room screen of `liveData` on `navigation` and answers it;
    // null (nothing pushed) without a navigation controller.
    std::shared_ptr<LivePartnerRoomController> openRoom(const Json& liveData,
                                                        const std::shared_ptr<UINavigationController>& navigation);

    // The partner's result dictionary (LivePartnerExchangeResult), or null
    // when the user cancelled.
    using ExchangeCompletion = std::function<void(const std::optional<Json>& result)>;
    void exchange(const LivePartnerExchangeItem& item, ExchangeCompletion completion);

    // Tests: how the next exchanges answer. A raw result is handed over as
    // it is (a partner's reply with missing fields).
    enum class ExchangeAnswer { Success, Failure, Cancel, Never };
    void setExchangeAnswer(ExchangeAnswer answer) { answer_ = answer; }
    void setExchangeRawResult(std::optional<Json> result) { rawResult_ = std::move(result); }

private:
    std::optional<Json> answerFor(const LivePartnerExchangeItem& item);

    std::weak_ptr<LivePartnerHost> host_;
    std::optional<LivePartnerUser> user_;
    ExchangeAnswer answer_ = ExchangeAnswer::Success;
    std::optional<Json> rawResult_;
    // Order ids are "dev-order-<run>-<n>": a run's own random mark keeps
    // them apart from every earlier run's, as a partner's ids are.
    std::string orderRun_;
    uint64_t nextOrder_ = 1;
};
