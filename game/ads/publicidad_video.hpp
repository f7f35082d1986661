#pragma once
// The rewarded-video service: keeps one video loaded, shows it when a screen asks, and pays the
// reward kind the screen chose when the player earns it. Failed loads are retried after 8, 30 or
// 60 seconds of scaled time, so a retry waits while the game's time stands still.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/ads_sdk.hpp"
#include "engine/core/component.hpp"

namespace game {

class PublicidadVideo : public eng::Component {
  public:
    std::string _adUnitId;
    std::shared_ptr<eng::RewardedAd> _rewardedAd;
    std::int32_t recargadoPorError = 0;
    std::int32_t tipoRecompensa = 0;
    static inline eng::Ref<PublicidadVideo> sharedInstance;

    void awake() override;
    void start() override;

    void LoadAd();
    void ShowAd();
    void DestroyAd();
    void CargarDespuesError();
    void LogResponseInfo();

    void VerVideoRevivirDerrota();
    void VerVideoMonedasDesdePause();
    void VerVideo1LlaveDesdePause();
    void VerVideoPremioFinalVictoria();
    void VerVideoMonedasDesdeTienda();
    void VerVideo1LlaveDesdeTienda();
    void VerVideoMonedasDesdeNivelMapa();
    void VerVideo1LlaveDesdeNivelMapa();
    void VerVideoX2DesdeAbrirCofre();

    // Seconds before the retry that follows the n-th failed load.
    static float RetryDelay(std::int32_t failures);

    static void describe(eng::ClassBuilder<PublicidadVideo>& c);

  private:
    eng::AdsSdk* sdk() const;
    void Loaded(std::shared_ptr<eng::RewardedAd> ad, const eng::AdError* error);
    void Subscribe(eng::RewardedAd& ad);
    void Rewarded(const eng::Reward& reward);
    void PedirTipo(std::int32_t tipo);
    // Every video button of the scene learns whether a video can show now.
    void AvisarBotones();
};

// Calls the reward operation of `tipo` on the live instance of its class; nothing for a kind
// without one. A warning when the class has no live instance or lacks the operation.
void PagarRecompensa(eng::Runtime& runtime, std::int32_t tipo);

}  // namespace game
