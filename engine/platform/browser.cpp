/*
 * Checks an address by its text alone, records it, then hands it to the opener if one is set.
 * Recording comes first, so an address stays listed even when the opener fails.
 */
#include "engine/platform/browser.hpp"

#include <algorithm>
#include <cctype>

namespace eng {

bool is_web_address(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    std::size_t host = starts("https://") ? 8 : starts("http://") ? 7 : 0;
    if (host == 0 || host >= url.size()) return false;
    // No empty host, and nothing a command line or a browser could read as something else.
    if (url[host] == '/' || url[host] == '.' || url[host] == '-') return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        auto u = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, so raw UTF-8 is accepted.
        return u <= 0x20 || u == 0x7f || ch == '"' || ch == '\\' || ch == '<' || ch == '>';
    });
}

bool Browser::open(std::string_view url) {
    if (!is_web_address(url)) {
        log_.error("browser: refused to open '" + std::string(url) +
                   "': only http:// and https:// addresses are opened");
        return false;
    }
    opened_.emplace_back(url);
    if (!opener_) {
        log_.info("browser: would open " + std::string(url));
        return true;
    }
    std::string error;
    if (!opener_(opened_.back(), error)) {
        log_.error("browser: cannot open " + std::string(url) + ": " + error);
        return false;
    }
    return true;
}

}  // namespace eng
