#pragma once
// Writes a clip as a 16-bit mono WAV file, for listening to sounds outside the game.
#include <filesystem>

#include "engine/audio/clip.hpp"

namespace eng {

bool write_wav(const Clip& clip, const std::filesystem::path& file);

}  // namespace eng
