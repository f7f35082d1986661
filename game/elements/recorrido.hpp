#pragma once
// What the travelling elements (moving spikes, moving platforms, lever-driven elements) share:
// the step toward a goal, the test that two positions are the same point, and the start-up that
// frees the waypoint and remembers both ends. All in single precision, so a level plays the
// same wherever it runs.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ref.hpp"

namespace game {

// Square of the distance under which two positions count as one point (0.00001 squared).
inline constexpr float kDistanciaLlegadaCuadrada = 9.99999944e-11f;

// From `p` toward `g` by at most `d`; lands exactly on `g` when it is that close. A negative
// `d` moves away from the goal.
eng::Vec3 PasoHacia(eng::Vec3 p, eng::Vec3 g, float d);

// Less than about 0.00001 units apart.
bool MismaPosicion(eng::Vec3 a, eng::Vec3 b);

// Start-up of a travelling element on `self`: frees the waypoint from its parent (keeping where
// it stands) and stores both ends. Nothing when no waypoint is set.
void IniciarRecorrido(eng::Object& self, const eng::Ref<eng::Object>& target, eng::Vec3& start,
                      eng::Vec3& end);

// The shuttling of spikes and platforms once the element has stepped: on arrival at the
// waypoint, the waypoint jumps to the other end. True when it arrived.
bool CambiarDestinoAlLlegar(const eng::Object& self, eng::Object& target, eng::Vec3 start,
                            eng::Vec3 end);

}  // namespace game
