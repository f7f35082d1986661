#pragma once
// A synthesized sound: mono 16-bit samples at one sample rate.
#include <cstdint>
#include <vector>

namespace eng {

struct Clip {
    int sample_rate = 44100;
    std::vector<std::int16_t> samples;  // mono
    // Not synthesized yet (samples empty until then): a loop handed to a back end that does not
    // read it when it starts.
    bool pending = false;

    double seconds() const {
        return sample_rate > 0 ? double(samples.size()) / double(sample_rate) : 0.0;
    }
};

}  // namespace eng
