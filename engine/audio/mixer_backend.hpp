#pragma once
// Clips through SDL_mixer: each clip becomes a Mix_Chunk in the device's format once, and every
// play takes a free channel (more are allocated when they run out). The desktop game loads
// SDL_mixer when it opens the device.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"

struct Mix_Chunk;

namespace eng {

struct MixerApi;  // the SDL_mixer functions, linked or loaded

class MixerBackend final : public AudioBackend {
  public:
    // Opens the audio device; nullptr with the reason in error when there is none.
    static std::unique_ptr<MixerBackend> open(std::string& error);
    // The same through the SDL_mixer library of that name.
    static std::unique_ptr<MixerBackend> open(const char* library, std::string& error);
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    std::string_view name() const override { return "mixer"; }
    int play(const Clip& clip, const std::string& name, bool loop, float volume) override;
    void stop(int voice) override;
    void stop_all() override;
    bool playing(int voice) const override;
    void set_volume(int voice, float volume) override;

    int channels() const { return int(channel_voice_.size()); }

  private:
    struct Chunk {
        const void* source = nullptr;  // the clip's samples it was made from
        std::size_t source_size = 0;
        std::vector<unsigned char> bytes;  // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    MixerBackend(std::unique_ptr<MixerApi> api, int rate, unsigned short format, int channels);
    Mix_Chunk* chunk_for(const Clip& clip, const std::string& name);
    bool make_chunk(const Clip& clip, Chunk& out) const;
    void free_chunk(Chunk& chunk);
    int free_channel();
    int channel_of(int voice) const;

    std::unique_ptr<MixerApi> mix_;  // never null
    int rate_;
    unsigned short format_;
    int speakers_;
    std::map<std::string, Chunk> chunks_;
    std::vector<int> channel_voice_;  // voice id on each channel, 0 for none
    int next_voice_ = 1;
};

}  // namespace eng
