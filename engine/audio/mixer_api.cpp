/*
 * Fills the table of SDL_mixer functions in one of two ways, chosen when building. A linked build
 * takes the addresses directly and cannot fail; otherwise the library is loaded by name and each
 * function looked up in it. The caller's table is written only once every lookup has succeeded.
 */
#include "engine/audio/mixer_api.hpp"

#include <SDL.h>

namespace eng {

#ifdef SALTARIN_MIXER_LINKED

// The browser build links SDL_mixer in; the library name means nothing there.
bool load_mixer_api(const char*, MixerApi& api, std::string&) {
    // Filled by position, so the order must match the members of MixerApi.
    api = MixerApi{&Mix_OpenAudio,     &Mix_QuerySpec, &Mix_CloseAudio, &Mix_AllocateChannels,
                   &Mix_QuickLoad_RAW, &Mix_FreeChunk, &Mix_GetChunk,   &Mix_PlayChannel,
                   &Mix_HaltChannel,   &Mix_Playing,   &Mix_Volume};
    return true;
}

#else

namespace {

// F is deduced from the table member, which gives the untyped address its proper signature.
template <typename F>
bool find(void* library, const char* library_name, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out) error = std::string(library_name) + " has no " + name;
    return out != nullptr;
}

}  // namespace

bool load_mixer_api(const char* library, MixerApi& api, std::string& error) {
    void* handle = SDL_LoadObject(library);
    if (!handle) {
        error = std::string("SDL_mixer not loaded: ") + SDL_GetError();  // names the library
        return false;
    }
    MixerApi out;
    // Stops at the first missing function, so error names that one.
    bool ok = find(handle, library, "Mix_OpenAudio", out.open_audio, error) &&
              find(handle, library, "Mix_QuerySpec", out.query_spec, error) &&
              find(handle, library, "Mix_CloseAudio", out.close_audio, error) &&
              find(handle, library, "Mix_AllocateChannels", out.allocate_channels, error) &&
              find(handle, library, "Mix_QuickLoad_RAW", out.quick_load_raw, error) &&
              find(handle, library, "Mix_FreeChunk", out.free_chunk, error) &&
              find(handle, library, "Mix_GetChunk", out.get_chunk, error) &&
              find(handle, library, "Mix_PlayChannel", out.play_channel, error) &&
              find(handle, library, "Mix_HaltChannel", out.halt_channel, error) &&
              find(handle, library, "Mix_Playing", out.playing, error) &&
              find(handle, library, "Mix_Volume", out.volume, error);
    if (!ok) {
        SDL_UnloadObject(handle);  // nothing of it ran
        return false;
    }
    // The handle is dropped without unloading, which keeps these addresses valid for the rest of
    // the run.
    api = out;
    return true;
}

#endif

}  // namespace eng
