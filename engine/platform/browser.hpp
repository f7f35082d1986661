#pragma once
// Opens web pages in the system browser. Only http:// and https:// addresses are opened; anything
// else is refused and logged. Headless, nothing is opened: the address is only recorded.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"

namespace eng {

// True for "http://host..." or "https://host..." with no spaces or control characters.
bool is_web_address(std::string_view url);

class Browser {
  public:
    Browser(Log& log, bool headless) : log_(log), headless_(headless) {}

    void set_headless(bool headless) { headless_ = headless; }
    // False when refused or when the system could not be asked.
    bool open(std::string_view url);
    // Every address opened (or, headless, that would have been), oldest first.
    const std::vector<std::string>& opened() const { return opened_; }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(opened_);
        return out;
    }

  private:
    Log& log_;
    bool headless_;
    std::vector<std::string> opened_;
};

}  // namespace eng
