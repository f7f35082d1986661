#pragma once
// A window of its own that shows a replay frame by frame at its recorded pace; the platform stays
// headless, so the recorded time steps, not the display's, drive the game.
#include <memory>

namespace eng {
class Platform;
}

namespace app {

class ReplayWindow {
  public:
    explicit ReplayWindow(eng::Platform& platform);
    ~ReplayWindow();
    ReplayWindow(const ReplayWindow&) = delete;
    ReplayWindow& operator=(const ReplayWindow&) = delete;

    bool ok() const;
    // Draws the state now and waits out `dt`; false once the window is closed.
    bool show(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
