/*
 * Moves elements between two ends by means of a waypoint that jumps from one to the other.
 * IniciarRecorrido has to run first, since it records the ends that CambiarDestinoAlLlegar chooses
 * between.
 */
#include "game/elements/recorrido.hpp"

#include <cmath>

namespace game {

eng::Vec3 PasoHacia(eng::Vec3 p, eng::Vec3 g, float d) {
    const float vx = g.x - p.x;
    const float vy = g.y - p.y;
    const float vz = g.z - p.z;
    const float s = vx * vx + vy * vy + vz * vz;
    // Squares are compared, so no root is needed here, and s == 0 leaves before the division. From
    // x 0 to 10, d = 3 gives 3 and d = 12 gives 10.
    if (s == 0.0f || (d >= 0.0f && s <= d * d)) return g;
    const float dist = std::sqrt(s);
    return {p.x + vx / dist * d, p.y + vy / dist * d, p.z + vz / dist * d};
}

bool MismaPosicion(eng::Vec3 a, eng::Vec3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < kDistanciaLlegadaCuadrada;
}

void IniciarRecorrido(eng::Object& self, const eng::Ref<eng::Object>& target, eng::Vec3& start,
                      eng::Vec3& end) {
    eng::Object* t = target.get();
    if (!t) return;
    // A waypoint still hanging under the element would move along with it.
    t->detach();
    start = self.position();
    end = t->position();
}

bool CambiarDestinoAlLlegar(const eng::Object& self, eng::Object& target, eng::Vec3 start,
                            eng::Vec3 end) {
    if (!MismaPosicion(self.position(), target.position())) return false;
    target.set_position(MismaPosicion(target.position(), start) ? end : start);
    return true;
}

}  // namespace game
