/*
 * Plays rewarded videos without an ad server, on a clock that only begin_frame() moves. Loads wait
 * in loads_ until their time comes, and most events wait in events_, so callers hear back from
 * begin_frame() and not from inside their own call. One video at a time is held in showing_, which
 * keeps it alive after the game lets go of it. finish() ends it and calls the reward and closing
 * callbacks directly.
 */
#include "engine/ads/simulated_ads.hpp"

#include <cstdio>

#include "engine/ads/ad_screen.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"

namespace eng {

// Has to be owned by a shared_ptr, since show() hands shared_from_this() to the SDK. It keeps a
// plain reference to that SDK, which must outlive any use of show().
class SimulatedAds::Ad final : public RewardedAd, public std::enable_shared_from_this<Ad> {
  public:
    Ad(SimulatedAds& sdk, int id) : sdk_(sdk), id_(id) {}

    bool can_show() const override { return !shown_ && !destroyed_; }
    void show(std::function<void(const Reward&)> on_reward) override {
        sdk_.show(shared_from_this(), std::move(on_reward));
    }
    // Only bars a later show(). A video already on screen plays on and still sends its events.
    void destroy() override { destroyed_ = true; }
    std::optional<std::string> response_info() const override {
        char text[96];
        std::snprintf(text, sizeof text,
                      "{ResponseId: sim-%06d, Adapter: SimulatedAdapter, LatencyMillis: 0}", id_);
        return std::string(text);
    }

    bool shown_ = false;
    bool destroyed_ = false;

  private:
    SimulatedAds& sdk_;
    int id_;
};

SimulatedAds::SimulatedAds(Runtime& runtime, SimulatedAdsSettings settings)
    : runtime_(runtime), settings_(std::move(settings)) {}

SimulatedAds::~SimulatedAds() = default;

void SimulatedAds::post(std::function<void()> event) {
    events_.push_back(std::move(event));
}

void SimulatedAds::initialize(std::function<void(const InitStatus*)> done) {
    // The first fail_init calls fail: with 2, the first and second do and the third succeeds.
    bool fails = inits_++ < settings_.fail_init;
    std::optional<AdapterStatusMap> adapters = settings_.adapters;
    post([done = std::move(done), fails, adapters] {
        if (fails) {
            done(nullptr);
            return;
        }
        // Lives on the stack, so the pointer is valid only during the callback.
        InitStatus status{adapters};
        done(&status);
    });
}

// Expects the current load to be counted already. With fail_loads at 2, loads 1 and 2 fail and the
// third goes through; 0 fails none and a negative value fails all.
bool SimulatedAds::next_load_fails() {
    return settings_.fail_loads < 0 || loads_requested_ <= settings_.fail_loads;
}

void SimulatedAds::load_rewarded(const std::string&, const AdRequest&, LoadDone done) {
    ++loads_requested_;
    // The outcome is fixed when the load is requested, not when it completes. A failure takes
    // precedence over no_fill.
    bool fails = next_load_fails();
    bool empty = settings_.no_fill;
    int id = ++next_id_;
    loads_.push_back(
        {clock_ + settings_.load_seconds, [this, done = std::move(done), fails, empty, id] {
             if (fails) {
                 AdError error{2,
                               "Network error: the simulated ad server did not "
                               "answer."};
                 done(nullptr, &error);
             } else if (empty) {
                 done(nullptr, nullptr);
             } else {
                 done(std::make_shared<Ad>(*this, id), nullptr);
             }
         }});
}

void SimulatedAds::open_ad_inspector(std::function<void(const AdError*)> done) {
    post([done = std::move(done)] {
        AdError error{0, "The simulated ads service has no ad inspector."};
        done(&error);
    });
}

// A refused show posts its error and leaves a video already on screen untouched. An accepted one
// takes over the shared state, fills the card and posts the opening events.
void SimulatedAds::show(std::shared_ptr<Ad> ad, std::function<void(const Reward&)> on_reward) {
    if (settings_.fail_open || showing_ || !ad->can_show()) {
        const char* why = settings_.fail_open ? "The simulated ad failed to open."
                          : showing_          ? "Another ad is on screen."
                                              : "The ad has already been shown or destroyed.";
        AdError error{settings_.fail_open ? 0 : 1, why};
        post([ad, error] {
            if (ad->on_full_screen_failed_to_open) ad->on_full_screen_failed_to_open(error);
        });
        return;
    }
    ad->shown_ = true;
    showing_ = ad;
    on_reward_ = std::move(on_reward);
    shown_at_ = clock_;
    close_asked_ = false;
    if (pause_while_showing_) {
        // Kept so that finish() can put back whatever scale the game had, which need not be 1.
        saved_time_scale_ = runtime_.time_scale();
        runtime_.set_time_scale(0.0f);
    }
    // begin() restores the card's message before update_screen() makes it visible.
    if (SimulatedAdScreen* s = screen()) s->begin();
    update_screen();
    post([ad] {
        if (ad->on_full_screen_opened) ad->on_full_screen_opened();
        if (ad->on_impression_recorded) ad->on_impression_recorded();
        if (ad->on_paid) ad->on_paid(AdValue{12500, "USD"});
    });
}

float SimulatedAds::remaining() const {
    if (!showing_) return 0.0f;
    double left = settings_.video_seconds - (clock_ - shown_at_);
    return left > 0.0 ? float(left) : 0.0f;
}

// Only leaves a request; begin_frame() ends the video, so no closing callback runs inside the
// button press.
void SimulatedAds::close() {
    if (showing_) close_asked_ = true;
}

void SimulatedAds::click() {
    if (!showing_) return;
    std::shared_ptr<Ad> ad = showing_;
    post([ad] {
        if (ad->on_clicked) ad->on_clicked();
    });
}

void SimulatedAds::finish(bool earned) {
    // The shared state is emptied before any callback runs, so a callback may show the next ad
    // without being told that one is still on screen. The reward comes before the closing event.
    std::shared_ptr<Ad> ad = std::move(showing_);
    std::function<void(const Reward&)> on_reward = std::move(on_reward_);
    showing_.reset();
    on_reward_ = nullptr;
    // The time scale goes back before the game hears of the end, so a reward that stops time
    // keeps it stopped.
    if (pause_while_showing_) runtime_.set_time_scale(saved_time_scale_);
    update_screen();
    if (earned && on_reward) on_reward(Reward{"coins", 10.0});
    if (ad->on_full_screen_closed) ad->on_full_screen_closed();
}

// Makes the card on first need and returns it from then on. Null means that videos run without
// one, so callers must check.
SimulatedAdScreen* SimulatedAds::screen() {
    if (SimulatedAdScreen* s = screen_.get()) return s;
    if (screen_missing_ || settings_.screen_template.empty()) return nullptr;
    std::string error;
    TemplateRef tmpl = runtime_.loader().template_named(settings_.screen_template, error);
    Object* root = tmpl ? runtime_.instantiate(tmpl, {}) : nullptr;
    SimulatedAdScreen* s = root ? root->get<SimulatedAdScreen>() : nullptr;
    if (!s) {
        // Once: a missing card is worth one line, not one per video.
        screen_missing_ = true;
        runtime_.log().warning(
            "simulated ads: no video screen (" +
            (error.empty() ? settings_.screen_template + " holds no SimulatedAdScreen" : error) +
            "); videos play unseen");
        // The template was instantiated but has no usable card, so its objects are removed again.
        if (root) runtime_.destroy(root);
        return nullptr;
    }
    runtime_.keep_across_loads(root);
    screen_ = ref_of(s);
    return s;
}

void SimulatedAds::update_screen() {
    // With no video showing, only an existing card is looked up; hiding must not create one.
    SimulatedAdScreen* s = showing_ ? screen() : screen_.get();
    if (!s) return;
    s->object().set_shown(showing_ != nullptr);
    if (showing_) s->show_remaining(remaining());
}

void SimulatedAds::begin_frame(float real_dt) {
    clock_ += real_dt;
    if (showing_) {
        double watched = clock_ - shown_at_;
        bool player_closes = settings_.close_after >= 0.0f && watched >= settings_.close_after;
        // The full length is tested before a request to close: in a 5 second video, a close
        // pending when 5.01 seconds are reached still earns the reward.
        if (watched >= settings_.video_seconds)
            finish(true);
        else if (close_asked_ || player_closes)
            finish(false);
        else
            update_screen();
    }
    // Due loads are moved out before any completes, because a callback may request another load,
    // and adding to loads_ during the walk would invalidate the iterator. Such a new load is
    // looked at next frame, even with no delay.
    std::vector<PendingLoad> due;
    for (auto it = loads_.begin(); it != loads_.end();)
        if (it->due <= clock_ + 1e-9) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    for (auto& load : due) load.complete();
    // Events raised by these callbacks wait for the next frame.
    std::vector<std::function<void()>> events;
    // Events posted earlier in this frame, by load or closing callbacks, are still delivered here.
    events.swap(events_);
    for (auto& e : events) e();
}

}  // namespace eng
