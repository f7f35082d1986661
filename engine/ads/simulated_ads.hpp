#pragma once
// The ads SDK simulated on the desktop: loads take a moment and can fail, a "video" is a
// full-screen card with a countdown and a close button that pays when the countdown runs out.
// Time is the frame's unscaled time, so a video plays while the game's time stands still; events
// are delivered at the start of a frame, on the main thread.
//
//     eng::SimulatedAds ads(runtime, settings);
//     runtime.add_system(&ads);
//     runtime.provide<eng::AdsSdk>(&ads);
//     runtime.provide<eng::SimulatedAds>(&ads);  // the close button finds it here
//
// The card is a copy of the template `settings.screen_template` (a SimulatedAdScreen on a canvas
// drawn above everything), placed the first time a video shows and kept across scene loads.
// Without that template a video still runs its length, only unseen.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ads_sdk.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/system.hpp"

namespace eng {

class Runtime;
class Object;
class SimulatedAdScreen;

struct SimulatedAdsSettings {
    int fail_loads = 0;         // the first N loads fail with an error; negative: every load
    bool no_fill = false;       // loads answer with neither an ad nor an error
    bool fail_open = false;     // shown ads fail to open
    int fail_init = 0;          // the first N start-ups fail
    float load_seconds = 0.5f;  // how long a load takes
    float video_seconds = 5.0f;
    float close_after = -1.0f;  // the player closes the video after this long; negative: never
    std::optional<AdapterStatusMap> adapters = AdapterStatusMap{{"SimulatedAdapter", "Ready"}};
    std::string screen_template = "simulated_ad";
};

class SimulatedAds final : public AdsSdk, public System {
  public:
    SimulatedAds(Runtime& runtime, SimulatedAdsSettings settings = {});
    ~SimulatedAds() override;

    SimulatedAdsSettings& settings() { return settings_; }

    // AdsSdk.
    void initialize(std::function<void(const InitStatus*)> done) override;
    // Events come on the main thread here whatever is asked; the option is kept for the record.
    void set_raise_ad_events_on_main_thread(bool on) override { main_thread_events_ = on; }
    bool raises_events_on_main_thread() const { return main_thread_events_; }
    // While set, the game's time scale is 0 as long as a video shows.
    void set_ios_app_pause_on_background(bool on) override { pause_while_showing_ = on; }
    bool pauses_while_showing() const { return pause_while_showing_; }
    void load_rewarded(const std::string& ad_unit_id, const AdRequest& request,
                       LoadDone done) override;
    void open_ad_inspector(std::function<void(const AdError*)> done) override;

    // The video on screen, if any.
    bool showing() const { return showing_ != nullptr; }
    // Seconds of the video left; 0 when none shows.
    float remaining() const;
    // The player's close button: ends the video now, without the reward unless it was earned.
    void close();
    // The player touched the video.
    void click();
    // How many loads were asked for (tests count the retries by it).
    int loads_requested() const { return loads_requested_; }

    void begin_frame(float real_dt) override;

  private:
    class Ad;
    struct PendingLoad {
        double due;
        std::function<void()> complete;
    };
    void show(std::shared_ptr<Ad> ad, std::function<void(const Reward&)> on_reward);
    void finish(bool earned);
    void post(std::function<void()> event);
    void update_screen();
    SimulatedAdScreen* screen();
    bool next_load_fails();

    Runtime& runtime_;
    SimulatedAdsSettings settings_;
    double clock_ = 0.0;
    std::vector<std::function<void()>> events_;
    std::vector<PendingLoad> loads_;
    std::shared_ptr<Ad> showing_;
    std::function<void(const Reward&)> on_reward_;
    double shown_at_ = 0.0;
    bool close_asked_ = false;
    float saved_time_scale_ = 1.0f;
    Ref<SimulatedAdScreen> screen_;
    bool screen_missing_ = false;
    bool main_thread_events_ = false;
    bool pause_while_showing_ = false;
    int loads_requested_ = 0;
    int inits_ = 0;
    int next_id_ = 0;
};

}  // namespace eng
