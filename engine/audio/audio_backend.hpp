#pragma once
// Where clips sound: SDL_mixer on a machine with a sound card, or a silent back end that only
// records what was asked of it (headless runs, tests, machines without sound).
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/clip.hpp"
#include "engine/core/log.hpp"

namespace eng {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // "mixer" or "null".
    virtual std::string_view name() const = 0;

    // Starts clip (cached under name) at volume 0..1, repeating when loop is set. Returns a voice
    // id (> 0, never reused) or -1 when it cannot sound.
    virtual int play(const Clip& clip, const std::string& name, bool loop, float volume) = 0;
    // Stops a voice; unknown or finished voices are ignored.
    virtual void stop(int voice) = 0;
    virtual void stop_all() = 0;
    // True while the voice sounds: not stopped, and looping or not yet at the clip's end.
    virtual bool playing(int voice) const = 0;
    virtual void set_volume(int voice, float volume) = 0;

    // False when a looping clip's samples are not read when it starts (they may be empty then):
    // a back end that only keeps time, or one whose device is not open yet.
    virtual bool loops_need_samples() const { return true; }

    // Moves the back end's clock on by seconds. Real devices keep their own time and ignore it.
    virtual void advance(double seconds) { (void)seconds; }
};

// The mixer back end when audio opens, otherwise (with a warning in log) the null back end.
// want_sound = false gives the null back end straight away.
std::unique_ptr<AudioBackend> make_audio_backend(Log& log, bool want_sound = true);

// make_audio_backend on a thread of its own: opening a device takes its time (a failure waits
// on SDL's device thread), so nobody waits for it who need not.
class AudioOpening {
  public:
    AudioOpening();
    ~AudioOpening();  // waits for the thread
    AudioOpening(const AudioOpening&) = delete;
    AudioOpening& operator=(const AudioOpening&) = delete;

    bool ready() const;
    // Waits if need be; the back end, with what the opening logged written to log. Once.
    std::unique_ptr<AudioBackend> take(Log& log);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
