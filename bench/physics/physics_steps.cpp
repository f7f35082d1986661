// Runs a fixed number of steps of one of the bench's worlds and prints where the ball ends, for
// instruction counts under callgrind (the difference of two step counts is the cost of the
// steps alone) and to see that the bridge's world moves exactly as the raw one:
//     physics_steps raw|bridge|writes STEPS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/physics/levels.hpp"

namespace {

// The bench's warm-up, then the steps counted.
template <class Level>
void run(Level& level, long steps) {
    for (int i = 0; i < 100; ++i) level.step();
    for (long i = 0; i < steps; ++i) level.step();
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "";
    long steps = argc > 2 ? std::atol(argv[2]) : 1000;
    b2Vec2 at;
    if (what == "raw") {
        bench::RawLevel level;
        run(level, steps);
        at = level.ball->GetPosition();
    } else if (what == "bridge" || what == "writes") {
        bench::BridgeLevel level(what == "writes");
        run(level, steps);
        at = {level.ball->position().x, level.ball->position().y};
    } else {
        std::fprintf(stderr, "usage: physics_steps raw|bridge|writes STEPS\n");
        return 2;
    }
    std::printf("%s %ld steps: ball at %a %a\n", what.c_str(), steps, double(at.x), double(at.y));
    return 0;
}
