#pragma once
// The headless driver: plays a script of presses, touches, waits, direct calls and checks against
// the runtime with a fixed frame time, and prints the state as JSON.
//
// A script is a JSON list of steps, each an object with one action:
//   {"frames": N}                         N frames of the fixed frame time
//   {"wait": SECONDS}                     as many frames as cover SECONDS
//   {"press": "@id"}                      tap a button: one frame (nothing while hidden)
//   {"key": "Left"}                       a key press: the shown button bound to it, else Tab,
//                                         the arrows and Return move or press the focus
//   {"touch": [x, y]} / {"release": true} a finger down (or moved) / lifted, screen pixels
//   {"call": "@id", "op": "Class.Op", "arg": V}   call an operation (arg: "@id", number, [x, y])
//   {"set": "@id", "field": "Class.field", "value": V}
//   {"store": {"Key": 1}}                 write stored values
//   {"load": "NAME"}                      load a scene now
//   {"time_scale": S}
//   {"dump": true}                        print the state
//   {"expect": {"@id Class.field": V, "store Key": V, "scene": "NAME", "time_scale": S,
//               "focus": "@id"}}
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/core/registry.hpp"

namespace eng {
class Runtime;
}

namespace app {

struct DriverHooks {
    std::function<void(float dt)> frame;                 // one frame of the game
    std::function<bool(const std::string& key)> press;   // press a button object
    std::function<void(const std::string& key)> key;     // a keyboard key
    std::function<void(bool down, eng::Vec2 at)> touch;  // a finger
    std::function<eng::Json()> presentation;             // labels, pictures, sounds...
    std::function<eng::Json()> focus;                    // the focused button, or null
};

class Driver {
  public:
    Driver(eng::Runtime& runtime, float dt, DriverHooks hooks, std::ostream& out);

    // Runs every step; false with `error` set at the first step that cannot be done or whose
    // expectation fails.
    bool run(const eng::Json& script, std::string& error);
    bool step(const eng::Json& step, std::string& error);
    void frames(int count);
    // The state now; log lines and presentation events since the previous dump.
    eng::Json dump();
    // One value as an expectation names it: "@id Class.field", "@id shown", "store Key",
    // "scene", "time_scale", "focus"; null with `error` set when there is no such thing.
    eng::Json read(const std::string& what, std::string& error);

  private:
    bool call(const eng::Json& s, std::string& error);
    bool set(const eng::Json& s, std::string& error);
    bool expect(const eng::Json& s, std::string& error);

    eng::Runtime& runtime_;
    float dt_;
    DriverHooks hooks_;
    std::ostream& out_;
    std::size_t log_mark_ = 0;
};

}  // namespace app
