/*
 * Runs a rewarded ad through its whole cycle: load, show, pay, load again. Starting the component
 * asks for the first ad; a successful load stores it, hooks up its events and refreshes the video
 * buttons, while a failed one schedules another try. A request sets the reward kind and then shows
 * the ad, and the reward callback pays that kind through a table of operations found by class and
 * name. SDK callbacks hold a reference that is checked on each call, so one arriving after the
 * component is gone does nothing.
 */
#include "game/ads/publicidad_video.hpp"

#include "engine/core/number_text.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/single_instance.hpp"
#include "game/ads/ads_settings.hpp"
#include "game/ads/boton_video.hpp"

namespace game {

namespace {

// One row of the reward table. Class and operation are plain text matched at run time, so renaming
// either in its own class must be repeated here.
struct RewardOperation {
    std::int32_t tipo;
    const char* clase;
    const char* operacion;
};

// Reward kind -> the operation that pays it, on the live instance of its class.
constexpr RewardOperation kRecompensas[] = {
    {1, "ControladorJuego", "VideoVistoRevivirDesdeDerrota"},
    {2, "ControladorJuego", "VideoVistoMonedasDesdePause"},
    {3, "ControladorJuego", "VideoVisto1LlaveDesdePause"},
    {4, "ControladorJuego", "VideoVistoPremioFinalVictoria"},
    {5, "ControladorJuego", "VideoVistoMonedasDesdeTienda"},
    {6, "ControladorJuego", "VideoVisto1LlaveDesdeTienda"},
    {7, "ControladorMapaNiveles", "VideoVistoMonedasDesdeNivelMapa"},
    {8, "ControladorMapaNiveles", "VideoVisto1LlaveDesdeNivelMapa"},
    {9, "ControladorJuego", "VideoVistoX2CofreVictoria"},
};

// The classes are reached by name: some live in parts of the game built apart from this one.
eng::Component* first_live(const eng::Runtime& rt, const std::string& clase) {
    eng::Component* found = nullptr;
    // The walk cannot be cut short from inside, so once a match is found the remaining objects are
    // skipped by the first test.
    rt.for_each_object([&](eng::Object& o) {
        if (found || o.destroying()) return;
        if (eng::Component* c = o.get_by_class(clase); c && c->alive()) found = c;
    });
    return found;
}

}  // namespace

// Finds the row by kind and calls its operation. Kind 7, for example, looks for a live
// ControladorMapaNiveles and calls VideoVistoMonedasDesdeNivelMapa on it. A kind outside 1 to 9,
// such as the initial 0, matches no row and ends without a log line.
void PagarRecompensa(eng::Runtime& rt, std::int32_t tipo) {
    for (const RewardOperation& r : kRecompensas) {
        if (r.tipo != tipo) continue;
        eng::Component* live = first_live(rt, r.clase);
        // The operation is looked up only on a live instance; the argument check that follows
        // matters because the call passes an empty argument.
        const eng::OpInfo* op = live ? live->class_info().op(r.operacion) : nullptr;
        if (!live)
            rt.log().warning(std::string("no live ") + r.clase + ": reward " + r.operacion +
                             " not paid");
        else if (!op || op->arg != eng::ArgKind::None)
            rt.log().warning(std::string(r.clase) + " has no operation " + r.operacion +
                             ": reward not paid");
        else
            op->call(*live, eng::OpArg{});
        return;
    }
}

eng::AdsSdk* PublicidadVideo::sdk() const {
    return runtime().service<eng::AdsSdk>();
}

void PublicidadVideo::awake() {
    eng::claim_single_instance(sharedInstance, this);
    // The unit id is settled in three steps: a non-empty one from the settings service wins, then
    // the value the field already holds, then the built-in default. This happens in awake so that
    // start can load with it.
    if (const AdsSettings* s = runtime().service<AdsSettings>(); s && !s->ad_unit_id.empty())
        _adUnitId = s->ad_unit_id;
    if (_adUnitId.empty()) _adUnitId = AdsSettings::kDefaultAdUnitId;
}

void PublicidadVideo::start() {
    LoadAd();
}

// Lets go of the current ad before asking for the next, so the buttons grey out until the new one
// arrives. Without an SDK it stops after a warning and schedules no retry.
void PublicidadVideo::LoadAd() {
    if (_rewardedAd) DestroyAd();
    runtime().log().info("Loading rewarded ad.");
    eng::AdsSdk* ads = sdk();
    if (!ads) {
        runtime().log().warning("no ads SDK in this run: no rewarded ad can load");
        return;
    }
    // The answer may come after this component has been destroyed, hence a reference to check
    // instead of a bare pointer.
    eng::Ref<PublicidadVideo> self = eng::ref_of(this);
    ads->load_rewarded(_adUnitId, eng::AdRequest{},
                       [self](std::shared_ptr<eng::RewardedAd> ad, const eng::AdError* error) {
                           if (PublicidadVideo* p = self.get()) p->Loaded(std::move(ad), error);
                       });
}

// Receives the outcome of a load. An error and a missing ad without an error are both failures and
// take the same retry path; only a real ad reaches the fields and the buttons.
void PublicidadVideo::Loaded(std::shared_ptr<eng::RewardedAd> ad, const eng::AdError* error) {
    eng::Log& log = runtime().log();
    if (error) {
        log.error("Rewarded ad failed to load an ad with error : " + error->message);
        CargarDespuesError();
        return;
    }
    if (!ad) {
        log.error("Unexpected error: Rewarded load event fired with null ad and null error.");
        CargarDespuesError();
        return;
    }
    log.info("Rewarded ad loaded with response : " + ad->response_info().value_or(""));
    // An ad held until now is replaced, not destroyed.
    _rewardedAd = std::move(ad);
    // Handlers belong to the ad object, so each newly loaded ad needs its own set.
    Subscribe(*_rewardedAd);
    AvisarBotones();
}

// Fills in the ad's event handlers. Most only log; closing the ad and failing to open it also
// start the next load, since either way this showing is over.
void PublicidadVideo::Subscribe(eng::RewardedAd& ad) {
    eng::Ref<PublicidadVideo> self = eng::ref_of(this);
    // Logging goes through the component to reach its runtime, so the text is dropped once the
    // component no longer exists.
    auto log = [self](eng::LogLevel level, std::string text) {
        if (PublicidadVideo* p = self.get()) p->runtime().log().write(level, text);
    };
    ad.on_paid = [log](const eng::AdValue& v) {
        log(eng::LogLevel::Info,
            "Rewarded ad paid " + std::to_string(v.value) + " " + v.currency_code + ".");
    };
    ad.on_impression_recorded = [log] {
        log(eng::LogLevel::Info, "Rewarded ad recorded an impression.");
    };
    ad.on_clicked = [log] { log(eng::LogLevel::Info, "Rewarded ad was clicked."); };
    ad.on_full_screen_opened = [log] {
        log(eng::LogLevel::Info, "Rewarded ad full screen content opened.");
    };
    ad.on_full_screen_closed = [self, log] {
        log(eng::LogLevel::Info, "Rewarded ad full screen content closed.");
        if (PublicidadVideo* p = self.get()) p->LoadAd();
    };
    ad.on_full_screen_failed_to_open = [self, log](const eng::AdError& e) {
        log(eng::LogLevel::Error,
            "Rewarded ad failed to open full screen content with error : " + e.message);
        if (PublicidadVideo* p = self.get()) p->LoadAd();
    };
}

void PublicidadVideo::DestroyAd() {
    if (!_rewardedAd) return;
    runtime().log().info("Destroying rewarded ad.");
    // The SDK object is destroyed while the pointer is still held; the pointer is cleared before
    // the buttons are told, because they check it to decide their state.
    _rewardedAd->destroy();
    _rewardedAd.reset();
    AvisarBotones();
}

// The wait grows in steps: failures 1 to 9 give 8 seconds, 10 to 30 give 30, and from 31 on 60.
float PublicidadVideo::RetryDelay(std::int32_t failures) {
    if (failures <= 9) return 8.0f;
    if (failures <= 30) return 30.0f;
    return 60.0f;
}

void PublicidadVideo::CargarDespuesError() {
    // Counted before the delay is chosen, so the first failure asks for RetryDelay(1), which is 8
    // seconds.
    recargadoPorError += 1;
    invoke("LoadAd", RetryDelay(recargadoPorError));
}

// Shows the held ad if it can be shown; otherwise logs an error and keeps no pending request, so
// the caller has to ask again.
void PublicidadVideo::ShowAd() {
    if (!_rewardedAd || !_rewardedAd->can_show()) {
        runtime().log().error("Rewarded ad is not ready yet.");
        return;
    }
    runtime().log().info("Showing rewarded ad.");
    eng::Ref<PublicidadVideo> self = eng::ref_of(this);
    _rewardedAd->show([self](const eng::Reward& reward) {
        if (PublicidadVideo* p = self.get()) p->Rewarded(reward);
    });
    // Showing can change what can_show answers, so the buttons are asked to check again.
    AvisarBotones();
}

// Pays first and loads afterwards. The amount and type sent by the SDK are only logged; what the
// player gets depends on the stored kind alone.
void PublicidadVideo::Rewarded(const eng::Reward& reward) {
    runtime().log().info("Rewarded ad granted a reward: " + eng::format_double(reward.amount) +
                         " " + reward.type);
    // The kind at the moment of the reward counts, whatever was asked when the video began.
    PagarRecompensa(runtime(), tipoRecompensa);
    LoadAd();
}

void PublicidadVideo::AvisarBotones() {
    // Buttons read the shared instance, so news from any other instance would not concern them.
    if (sharedInstance.get() != this) return;
    for (BotonVideo* boton : runtime().find_components<BotonVideo>()) boton->Actualizar();
}

void PublicidadVideo::LogResponseInfo() {
    if (!_rewardedAd) return;
    runtime().log().info(_rewardedAd->response_info().value_or(""));
}

// Common path of the operations below, whose numbers must match the rows of the reward table. The
// kind stays set even when no ad is ready.
void PublicidadVideo::PedirTipo(std::int32_t tipo) {
    tipoRecompensa = tipo;
    ShowAd();
}

void PublicidadVideo::VerVideoRevivirDerrota() {
    PedirTipo(1);
}
void PublicidadVideo::VerVideoMonedasDesdePause() {
    PedirTipo(2);
}
void PublicidadVideo::VerVideo1LlaveDesdePause() {
    PedirTipo(3);
}
void PublicidadVideo::VerVideoPremioFinalVictoria() {
    PedirTipo(4);
}
void PublicidadVideo::VerVideoMonedasDesdeTienda() {
    PedirTipo(5);
}
void PublicidadVideo::VerVideo1LlaveDesdeTienda() {
    PedirTipo(6);
}
void PublicidadVideo::VerVideoMonedasDesdeNivelMapa() {
    PedirTipo(7);
}
void PublicidadVideo::VerVideo1LlaveDesdeNivelMapa() {
    PedirTipo(8);
}
void PublicidadVideo::VerVideoX2DesdeAbrirCofre() {
    PedirTipo(9);
}

void PublicidadVideo::describe(eng::ClassBuilder<PublicidadVideo>& c) {
    using P = PublicidadVideo;
    // Operations are published by name, so these strings must stay equal to whatever refers to
    // them by text.
    c.field("_adUnitId", &P::_adUnitId)
        .field("recargadoPorError", &P::recargadoPorError)
        .field("tipoRecompensa", &P::tipoRecompensa)
        .op("LoadAd", &P::LoadAd)
        .op("ShowAd", &P::ShowAd)
        .op("DestroyAd", &P::DestroyAd)
        .op("CargarDespuesError", &P::CargarDespuesError)
        .op("LogResponseInfo", &P::LogResponseInfo)
        .op("VerVideoRevivirDerrota", &P::VerVideoRevivirDerrota)
        .op("VerVideoMonedasDesdePause", &P::VerVideoMonedasDesdePause)
        .op("VerVideo1LlaveDesdePause", &P::VerVideo1LlaveDesdePause)
        .op("VerVideoPremioFinalVictoria", &P::VerVideoPremioFinalVictoria)
        .op("VerVideoMonedasDesdeTienda", &P::VerVideoMonedasDesdeTienda)
        .op("VerVideo1LlaveDesdeTienda", &P::VerVideo1LlaveDesdeTienda)
        .op("VerVideoMonedasDesdeNivelMapa", &P::VerVideoMonedasDesdeNivelMapa)
        .op("VerVideo1LlaveDesdeNivelMapa", &P::VerVideo1LlaveDesdeNivelMapa)
        .op("VerVideoX2DesdeAbrirCofre", &P::VerVideoX2DesdeAbrirCofre);
}

}  // namespace game
