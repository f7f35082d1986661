#pragma once
// How every screen asks for a rewarded video: the kind goes to the live rewarded-video service,
// which pays it later through the matching reward operation, or not at all.
#include <cstdint>

namespace eng {
class Runtime;
}

namespace game {

// Sets the reward kind on the live service and asks it to show its video; without a service
// only a warning is logged.
void PedirVideo(eng::Runtime& runtime, std::int32_t tipo);

}  // namespace game
