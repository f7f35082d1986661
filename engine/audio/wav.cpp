/*
 * Writes a 44-byte header and then the samples, byte by byte, lowest byte first, whatever the
 * machine's own order.
 */
#include "engine/audio/wav.hpp"

#include <cstdint>
#include <fstream>
#include <string>

namespace eng {

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool write_wav(const Clip& clip, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto data_bytes = std::uint32_t(clip.samples.size() * 2);
    out << "RIFF";
    // Size of what follows this field: 44 header bytes less the first 8, plus the samples.
    put(out, 36 + data_bytes, 4);
    out << "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, std::uint32_t(clip.sample_rate), 4);
    put(out, std::uint32_t(clip.sample_rate * 2), 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out << "data";
    put(out, data_bytes, 4);
    for (std::int16_t s : clip.samples) put(out, std::uint16_t(s), 2);
    // A failed write leaves the stream failed, so this one test covers them all.
    return bool(out);
}

}  // namespace eng
