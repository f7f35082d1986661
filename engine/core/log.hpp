#pragma once
// The engine's log: info, warning and error lines, kept for tests and the driver's dump.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

const char* to_string(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(std::string_view fragment, LogLevel level) const;
    void clear() { entries_.clear(); }

    // Lines are echoed to stderr when set (the game does, tests do not).
    void set_echo(bool echo) { echo_ = echo; }

  private:
    std::vector<LogEntry> entries_;
    bool echo_ = false;
};

}  // namespace eng
