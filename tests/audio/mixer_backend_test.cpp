/*
 * Plays generated tones through the SDL mixer back end and follows the voice ids it returns, with
 * the audio driver chosen by an environment variable so that no sound card is needed. The driver
 * is set before a back end opens and, being declared first, is put back only after the back end
 * has been destroyed. Playback runs in real time here, so ends of clips are waited for with a
 * deadline. Refused openings and the fall-back to the null back end are checked through the error
 * text and the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer_backend.hpp"

namespace {

// The wave advances 0.06 radians per sample, about 105 samples to a cycle, and its amplitude of
// 8000 is roughly a quarter of the 16-bit range. The clip's default sample rate decides how many
// samples the duration needs.
eng::Clip tone(double seconds) {
    eng::Clip clip;
    clip.samples.resize(std::size_t(seconds * clip.sample_rate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = std::int16_t(8000 * std::sin(i * 0.06));
    return clip;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may stop
        // being valid once the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty saved value stands for a variable that was not set, so it is removed again.
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

  private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
};

// Polls every 5 ms until the voice ends. False means the deadline passed with the voice still
// playing, so a stuck voice fails the test instead of hanging it.
bool wait_until_silent(const eng::AudioBackend& audio, int voice, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (audio.playing(voice)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(MixerBackend, PlaysStopsAndLetsShortClipsEnd) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    eng::Log log;
    auto audio = eng::make_audio_backend(log);
    // The factory may also return the null back end, so the name is checked first, with the last
    // log entry as the reason. An empty log is handled apart because back() needs at least one
    // entry.
    ASSERT_EQ(audio->name(), "mixer") << (log.entries().empty() ? "" : log.entries().back().text);

    eng::Clip long_clip = tone(5.0);
    eng::Clip blip = tone(0.05);
    int music = audio->play(long_clip, "music", true, 0.5f);
    int effect = audio->play(blip, "blip", false, 1.0f);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, music);
    EXPECT_TRUE(audio->playing(music));
    audio->set_volume(music, 0.2f);

    // The blip lasts 50 ms; the 3 s limit leaves room for a slow machine. The looping voice must
    // outlast it.
    EXPECT_TRUE(wait_until_silent(*audio, effect, 3.0)) << "a one-shot ends by itself";
    EXPECT_TRUE(audio->playing(music));
    audio->stop(music);
    EXPECT_FALSE(audio->playing(music));
    audio->stop(music);  // twice is harmless
}

TEST(MixerBackend, ManySourcesSoundAtOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto audio = eng::MixerBackend::open(error);
    ASSERT_NE(audio, nullptr) << error;
    eng::Clip clip = tone(2.0);
    std::vector<int> voices;
    // All forty voices loop, so none can end before the checks however slowly they run.
    for (int i = 0; i < 40; ++i) voices.push_back(audio->play(clip, "hum", true, 0.1f));
    for (int v : voices) EXPECT_TRUE(audio->playing(v)) << v;
    EXPECT_GE(audio->channels(), 40);
    audio->stop_all();
    for (int v : voices) EXPECT_FALSE(audio->playing(v));
}

TEST(MixerBackend, ANewClipUnderAKnownNameIsConvertedAgain) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto audio = eng::MixerBackend::open(error);
    ASSERT_NE(audio, nullptr) << error;
    eng::Clip first = tone(0.02);
    int a = audio->play(first, "sound", false, 1.0f);
    eng::Clip second = tone(3.0);
    // Reusing the name with other samples must replace the stored sound, and the voice still using
    // the old one must be silent afterwards.
    int b = audio->play(second, "sound", false, 1.0f);
    ASSERT_GT(b, 0);
    EXPECT_FALSE(audio->playing(a));
    // 200 ms is ten times the first clip's length and far less than the second's, so a voice still
    // playing can only be using the new samples.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(audio->playing(b)) << "the 3 s clip plays, not the old 20 ms one";
    EXPECT_EQ(audio->play(eng::Clip{}, "empty", false, 1.0f), -1);
}

TEST(MixerBackend, WithoutADeviceTheFactoryFallsBackToSilence) {
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    eng::Log log;
    auto audio = eng::make_audio_backend(log);
    EXPECT_EQ(audio->name(), "null");
    EXPECT_TRUE(log.contains("no sound device", eng::LogLevel::Warning));
    int voice = audio->play(tone(0.1), "coin", false, 1.0f);
    EXPECT_TRUE(audio->playing(voice)) << "the game carries on against the null back end";
}

// A game installed without SDL_mixer, or with one too old, opens no device and says what is
// missing.
TEST(MixerBackend, AMissingLibraryOrFunctionIsRefusedAndNamed) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    struct Case {
        const char* library;
        const char* named;
    } cases[] = {
        {"libSDL2_mixer-none.so.0", "libSDL2_mixer-none.so.0"},
        {"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_OpenAudio"},  // loads, not a mixer
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(eng::MixerBackend::open(c.library, error), nullptr) << c.library;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    std::string error;
    // Opening normally after both refusals shows that a failed attempt does not block a later one.
    EXPECT_NE(eng::MixerBackend::open(error), nullptr)
        << "a refusal leaves nothing open: " << error;
}

TEST(MixerBackend, SoundCanBeTurnedOff) {
    eng::Log log;
    EXPECT_EQ(eng::make_audio_backend(log, false)->name(), "null");
    // Silence that was asked for logs nothing, unlike the fall-back, which warns.
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace
