#pragma once
// A system is an engine module that takes part in the frame: physics, input, audio, animation.
namespace eng {

class Object;

class System {
  public:
    virtual ~System() = default;
    // Before anything else in the frame, with the unscaled frame time (input arrives here).
    virtual void begin_frame(float /*real_dt*/) {}
    // Once per physics step, after every component's per-step work.
    virtual void physics_step(float /*dt*/) {}
    // After the late per-frame work and delayed calls, before destructions.
    virtual void end_frame(float /*scaled_dt*/) {}
    // An object's destruction took effect: it and its components are dead.
    virtual void object_destroyed(Object&) {}
    // Around a scene load: the old scene's objects are about to go; the new scene has started.
    virtual void scene_unloading() {}
    virtual void scene_loaded() {}
};

}  // namespace eng
