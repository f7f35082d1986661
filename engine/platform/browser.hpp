#pragma once
// Opens web pages in the system browser. Only http:// and https:// addresses are opened; anything
// else is refused and logged. Without an opener (headless), nothing is opened: the address is
// only recorded.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"

namespace eng {

// True for "http://host..." or "https://host..." with no spaces or control characters.
bool is_web_address(std::string_view url);

class Browser {
  public:
    // Asks the system to open an address; false with the reason in `error`.
    using Opener = std::function<bool(const std::string& url, std::string& error)>;

    explicit Browser(Log& log) : log_(log) {}
    void set_opener(Opener opener) { opener_ = std::move(opener); }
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
    Opener opener_;
    std::vector<std::string> opened_;
};

}  // namespace eng
