#pragma once
// The mobile ads SDK as the game uses it: start-up, rewarded videos and their events. A real SDK
// sits behind this as well as the simulated one the desktop build uses; callers never know which.
//
//     eng::AdsSdk* sdk = runtime.service<eng::AdsSdk>();
//     sdk->set_raise_ad_events_on_main_thread(true);
//     sdk->initialize([](const eng::InitStatus* status) { ... });
//     sdk->load_rewarded("unit-id", eng::AdRequest{}, [](std::shared_ptr<eng::RewardedAd> ad,
//                                                         const eng::AdError* error) { ... });
//
// Every callback runs on the engine's main thread between frames.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct AdError {
    int code = 0;
    std::string message;
};

// The per-adapter start-up states, in the SDK's order: adapter name -> state as the SDK names it.
using AdapterStatusMap = std::vector<std::pair<std::string, std::string>>;

struct InitStatus {
    // None when the SDK gives no adapter map.
    std::optional<AdapterStatusMap> adapters;
};

// What the ad paid for being shown.
struct AdValue {
    std::int64_t value = 0;  // micros of the currency
    std::string currency_code;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// Targeting and extras of a load; the game always sends an empty one.
struct AdRequest {};

// One loaded rewarded video. The SDK keeps it alive while it is on screen, so its closing events
// still arrive after the holder has dropped or destroyed it.
class RewardedAd {
  public:
    virtual ~RewardedAd() = default;

    virtual bool can_show() const = 0;
    // Shows it full screen; `on_reward` runs if the player earns the reward.
    virtual void show(std::function<void(const Reward&)> on_reward) = 0;
    virtual void destroy() = 0;
    // The SDK's description of the ad server's answer; none when there is none.
    virtual std::optional<std::string> response_info() const = 0;

    // Events; set the ones wanted.
    std::function<void(const AdValue&)> on_paid;
    std::function<void()> on_impression_recorded;
    std::function<void()> on_clicked;
    std::function<void()> on_full_screen_opened;
    std::function<void()> on_full_screen_closed;
    std::function<void(const AdError&)> on_full_screen_failed_to_open;
};

class AdsSdk {
  public:
    virtual ~AdsSdk() = default;

    // `done` gets the status, or nullptr when start-up failed.
    virtual void initialize(std::function<void(const InitStatus*)> done) = 0;
    // Deliver every ad event on the engine's main thread.
    virtual void set_raise_ad_events_on_main_thread(bool on) = 0;
    // Pause the game while a full-screen ad is up (the iOS option).
    virtual void set_ios_app_pause_on_background(bool on) = 0;
    // `done` gets an ad or an error (or, from a broken SDK, neither). Several loads may be in
    // flight; each completes on its own.
    using LoadDone = std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>;
    virtual void load_rewarded(const std::string& ad_unit_id, const AdRequest& request,
                               LoadDone done) = 0;
    // The SDK's own ad inspection tool; `done` gets nullptr when it opened, else the error.
    virtual void open_ad_inspector(std::function<void(const AdError*)> done) = 0;
};

}  // namespace eng
