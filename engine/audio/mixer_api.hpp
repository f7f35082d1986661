#pragma once
// The SDL_mixer functions the mixer back end calls, as a table. The desktop game loads the
// library when it opens the sound device, so its sixteen codec libraries stay off start-up.
#include <string>

#include <SDL_mixer.h>

namespace eng {

// The library the desktop game loads for its sound.
inline constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

struct MixerApi {
    decltype(&Mix_OpenAudio) open_audio = nullptr;
    decltype(&Mix_QuerySpec) query_spec = nullptr;
    decltype(&Mix_CloseAudio) close_audio = nullptr;
    decltype(&Mix_AllocateChannels) allocate_channels = nullptr;
    decltype(&Mix_QuickLoad_RAW) quick_load_raw = nullptr;
    decltype(&Mix_FreeChunk) free_chunk = nullptr;
    decltype(&Mix_GetChunk) get_chunk = nullptr;
    decltype(&Mix_PlayChannel) play_channel = nullptr;
    decltype(&Mix_HaltChannel) halt_channel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
};

// Fills api from the named library; false with what is missing in error. A loaded library is
// never unloaded: the codecs it pulls in do not all survive being unloaded.
bool load_mixer_api(const char* library, MixerApi& api, std::string& error);

}  // namespace eng
