/*
 * Keeps a button's interactable state equal to whether a rewarded video can be shown.
 */
#include "game/ads/boton_video.hpp"

#include "engine/ui/button.hpp"
#include "game/ads/publicidad_video.hpp"

namespace game {

bool BotonVideo::VideoListo(const eng::Runtime& runtime) {
    PublicidadVideo* servicio = PublicidadVideo::sharedInstance.get();
    // The shared instance is static, so a service belonging to another runtime in the same process
    // must not count.
    return servicio && &servicio->runtime() == &runtime && servicio->_rewardedAd &&
           servicio->_rewardedAd->can_show();
}

void BotonVideo::start() {
    Actualizar();
}

void BotonVideo::Actualizar() {
    if (eng::Button* boton = object().get<eng::Button>())
        boton->set_interactable(VideoListo(runtime()));
}

void BotonVideo::describe(eng::ClassBuilder<BotonVideo>&) {}

}  // namespace game
