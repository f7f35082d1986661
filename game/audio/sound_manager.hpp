#pragma once
// Holds the level's effect sources and its six background tracks, remembers whether sound is on,
// and plays one track chosen at random when the level starts.
#include <cstdint>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"

namespace game {

class SoundManager : public eng::Component {
  public:
    using Source = eng::Ref<eng::AudioSource>;

    Source AudioSourceMuerteMalo;
    Source AudioSourceCogerMoneda;
    Source AudioSourceDanyo;
    Source AudioSourceDanyo_2;
    Source AudioSourceMusicaFondo_1;
    Source AudioSourceVictoria;
    Source AudioSourceVictoria_2;
    Source AudioSourceDerrota;
    Source AudioSourceSaltar;
    Source AudioSourceCogerEstrella;
    Source AudioSourceMusicaFondo_2;
    Source AudioSourceMusicaFondo_3;
    Source AudioSourceMusicaFondo_4;
    Source AudioSourceMusicaFondo_5;
    Source AudioSourceMusicaFondo_6;
    Source AudioSourceGanarVida;
    Source AudioSourceAbrirCofre;
    Source AudioSourceCofreCerrado;
    Source AudioSourceCogerLlave;
    Source AudioSourceMuelle;
    Source AudioSourceRebote;
    Source AudioSourceLadrilloRoto;
    static inline eng::Ref<SoundManager> sharedInstance;
    bool AudioActivo = false;
    std::int32_t azarNumMusFondo = 0;

    void awake() override;
    void start() override;

    void AudioOn();
    void AudioOff();
    void PararMusicaFondo();
    void ReanudarMusicaFondo();

    // The source of background track 1 to 6; none for any other number.
    eng::AudioSource* MusicaFondo(std::int32_t numero) const;

    // Plays an effect of the live sound manager, only while sound is on.
    static void Play(Source SoundManager::*source);

    static void describe(eng::ClassBuilder<SoundManager>& c);
};

void register_audio_components();

}  // namespace game
