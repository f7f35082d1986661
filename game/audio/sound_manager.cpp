/*
 * Controls the level's music and gates its sound effects with one stored on/off setting. Waking
 * reads the setting; starting draws a track number and plays that track if sound is on. Switching
 * sound off or on saves the setting, updates the flag and stops or plays the same drawn track.
 * Effects go through a static call that finds the live manager itself, so callers need only name
 * the source they want.
 */
#include "game/audio/sound_manager.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/single_instance.hpp"

namespace game {

void SoundManager::awake() {
    eng::claim_single_instance(sharedInstance, this);
    // With nothing stored yet the default of 1 applies, so sound begins switched on; any non-zero
    // value counts as on.
    AudioActivo = runtime().store().get_int("AudioActivo", 1) != 0;
}

void SoundManager::start() {
    SoundManager* live = sharedInstance.get();
    // The switch is read from the live shared instance, which may differ from this one. With sound
    // off no number is drawn and the field keeps its value.
    if (!live || !live->AudioActivo) return;
    // The number is kept in a field so that stopping and resuming later reach this same track.
    azarNumMusFondo = runtime().random().range(1, 7);
    if (eng::AudioSource* track = MusicaFondo(azarNumMusFondo)) track->play();
}

// Saves the choice so the next awake finds it, then stops the drawn track. Effects already
// sounding are not stopped; the flag only keeps new ones from starting.
void SoundManager::AudioOff() {
    runtime().store().set_int("AudioActivo", 0);
    AudioActivo = false;
    PararMusicaFondo();
}

void SoundManager::AudioOn() {
    runtime().store().set_int("AudioActivo", 1);
    AudioActivo = true;
    ReanudarMusicaFondo();
}

void SoundManager::PararMusicaFondo() {
    if (eng::AudioSource* track = MusicaFondo(azarNumMusFondo)) track->stop();
}

void SoundManager::ReanudarMusicaFondo() {
    if (eng::AudioSource* track = MusicaFondo(azarNumMusFondo)) track->play();
}

// Maps a number to its source. The initial 0 falls to the default, and a source that is not set
// gives null too, which is why every caller tests the result before using it.
eng::AudioSource* SoundManager::MusicaFondo(std::int32_t numero) const {
    switch (numero) {
        case 1:
            return AudioSourceMusicaFondo_1.get();
        case 2:
            return AudioSourceMusicaFondo_2.get();
        case 3:
            return AudioSourceMusicaFondo_3.get();
        case 4:
            return AudioSourceMusicaFondo_4.get();
        case 5:
            return AudioSourceMusicaFondo_5.get();
        case 6:
            return AudioSourceMusicaFondo_6.get();
        default:
            return nullptr;
    }
}

// Takes a pointer to a member, for instance &SoundManager::AudioSourceSaltar, and applies it to
// the live instance. No live manager, sound off or an unset source all end quietly without
// playing.
void SoundManager::Play(Source SoundManager::*source) {
    SoundManager* live = sharedInstance.get();
    if (!live || !live->AudioActivo) return;
    if (eng::AudioSource* s = (live->*source).get()) s->play();
}

void SoundManager::describe(eng::ClassBuilder<SoundManager>& c) {
    c.field("AudioSourceMuerteMalo", &SoundManager::AudioSourceMuerteMalo)
        .field("AudioSourceCogerMoneda", &SoundManager::AudioSourceCogerMoneda)
        .field("AudioSourceDanyo", &SoundManager::AudioSourceDanyo)
        .field("AudioSourceDanyo_2", &SoundManager::AudioSourceDanyo_2)
        .field("AudioSourceMusicaFondo_1", &SoundManager::AudioSourceMusicaFondo_1)
        .field("AudioSourceVictoria", &SoundManager::AudioSourceVictoria)
        .field("AudioSourceVictoria_2", &SoundManager::AudioSourceVictoria_2)
        .field("AudioSourceDerrota", &SoundManager::AudioSourceDerrota)
        .field("AudioSourceSaltar", &SoundManager::AudioSourceSaltar)
        .field("AudioSourceCogerEstrella", &SoundManager::AudioSourceCogerEstrella)
        .field("AudioSourceMusicaFondo_2", &SoundManager::AudioSourceMusicaFondo_2)
        .field("AudioSourceMusicaFondo_3", &SoundManager::AudioSourceMusicaFondo_3)
        .field("AudioSourceMusicaFondo_4", &SoundManager::AudioSourceMusicaFondo_4)
        .field("AudioSourceMusicaFondo_5", &SoundManager::AudioSourceMusicaFondo_5)
        .field("AudioSourceMusicaFondo_6", &SoundManager::AudioSourceMusicaFondo_6)
        .field("AudioSourceGanarVida", &SoundManager::AudioSourceGanarVida)
        .field("AudioSourceAbrirCofre", &SoundManager::AudioSourceAbrirCofre)
        .field("AudioSourceCofreCerrado", &SoundManager::AudioSourceCofreCerrado)
        .field("AudioSourceCogerLlave", &SoundManager::AudioSourceCogerLlave)
        .field("AudioSourceMuelle", &SoundManager::AudioSourceMuelle)
        .field("AudioSourceRebote", &SoundManager::AudioSourceRebote)
        .field("AudioSourceLadrilloRoto", &SoundManager::AudioSourceLadrilloRoto)
        .field("AudioActivo", &SoundManager::AudioActivo)
        .field("azarNumMusFondo", &SoundManager::azarNumMusFondo)
        .op("AudioOn", &SoundManager::AudioOn)
        .op("AudioOff", &SoundManager::AudioOff)
        .op("PararMusicaFondo", &SoundManager::PararMusicaFondo)
        .op("ReanudarMusicaFondo", &SoundManager::ReanudarMusicaFondo);
}

void register_audio_components() {
    eng::register_described<SoundManager>("SoundManager");
}

}  // namespace game
