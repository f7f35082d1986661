/*
 * Brings up the ads SDK when a scene starts and offers its inspection tool as an operation. Both
 * paths fetch the SDK from the runtime's services and end with a log line when the run has none.
 * Initialisation reports back through a callback, and only that callback raises the class-wide
 * flag that turns later start-ups into no-ops.
 */
#include "game/ads/ads_controller.hpp"

#include "engine/ads/ads_sdk.hpp"
#include "engine/core/runtime.hpp"
#include "game/ads/boton_video.hpp"
#include "game/ads/publicidad_video.hpp"

namespace game {

void AdsController::start() {
    if (_isInitialized) return;
    eng::Runtime& rt = runtime();
    eng::AdsSdk* sdk = rt.service<eng::AdsSdk>();
    if (!sdk) {
        rt.log().warning("no ads SDK in this run: it is not initialised");
        return;
    }
    sdk->set_ios_app_pause_on_background(true);
    sdk->set_raise_ad_events_on_main_thread(true);
    // Both settings go in before initialize, so they already hold when the first ad events arrive.
    rt.log().info("Initializing the mobile ads SDK.");
    // The SDK lives no longer than the runtime, so the callback may hold on to it.
    sdk->initialize([&rt](const eng::InitStatus* status) {
        // A null status means failure: returning here leaves the flag down.
        if (!status) {
            rt.log().error("Mobile ads SDK initialization failed.");
            return;
        }
        if (status->adapters)
            for (const auto& [adapter, state] : *status->adapters)
                rt.log().info("Adapter " + adapter + " is " + state);
        rt.log().info("Mobile ads SDK initialization complete.");
        // The flag is static, so the callback needs no controller and still works if the one that
        // started it is gone.
        _isInitialized = true;
    });
}

void AdsController::OpenAdInspector() {
    eng::Runtime& rt = runtime();
    eng::AdsSdk* sdk = rt.service<eng::AdsSdk>();
    if (!sdk) {
        rt.log().error("Ad inspector failed to open with error : no ads SDK in this run");
        return;
    }
    sdk->open_ad_inspector([&rt](const eng::AdError* error) {
        if (error)
            rt.log().error("Ad inspector failed to open with error : " + error->message);
        else
            rt.log().info("Ad inspector opened.");
    });
}

void AdsController::describe(eng::ClassBuilder<AdsController>& c) {
    c.op("OpenAdInspector", &AdsController::OpenAdInspector);
}

void register_ads_components() {
    eng::register_described<PublicidadVideo>("PublicidadVideo");
    eng::register_described<AdsController>("AdsController");
    eng::register_described<BotonVideo>("BotonVideo");
}

}  // namespace game
