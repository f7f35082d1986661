#pragma once
// A clip of silence that lasts `seconds`, for back ends that only keep time.
#include "engine/audio/clip.hpp"

namespace eng::test {

inline Clip clip_of(double seconds) {
    Clip clip;
    clip.sample_rate = 1000;
    clip.samples.assign(std::size_t(seconds * 1000), 0);
    return clip;
}

}  // namespace eng::test
