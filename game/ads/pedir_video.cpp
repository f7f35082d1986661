/*
 * Passes a reward kind to the live rewarded-video service of the given runtime.
 */
#include "game/ads/pedir_video.hpp"

#include <string>

#include "engine/core/runtime.hpp"
#include "game/ads/publicidad_video.hpp"

namespace game {

void PedirVideo(eng::Runtime& rt, std::int32_t tipo) {
    PublicidadVideo* servicio = PublicidadVideo::sharedInstance.get();
    if (!servicio || &servicio->runtime() != &rt) {
        rt.log().warning("no rewarded-video service: video kind " + std::to_string(tipo) +
                         " not asked for");
        return;
    }
    // The kind goes in before the show, because the reward callback reads it from the service.
    servicio->tipoRecompensa = tipo;
    servicio->ShowAd();
}

}  // namespace game
