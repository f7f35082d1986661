/*
 * Stores log lines and searches those still kept.
 */
#include "engine/core/log.hpp"

namespace eng {

const char* to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    // Erasing from the front shifts the rest, so half go at once: the next cut comes 5,000 writes
    // later.
    if (entries_.size() >= kLimit) entries_.erase(entries_.begin(), entries_.begin() + kLimit / 2);
    entries_.push_back({level, std::string(text)});
    ++written_;
    // The view need not end in a zero, so its length is passed along.
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", to_string(level), int(text.size()), text.data());
}

bool Log::contains(std::string_view fragment, LogLevel level) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
