#pragma once
// The engine's log: info, warning and error lines, kept for tests and the driver's dump.
#include <cstddef>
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

// Keeps the newest kLimit lines: a long window session must not grow without end. Readers that
// want "what came since" keep a count of lines written (written()), not an index.
class Log {
  public:
    static constexpr std::size_t kLimit = 10'000;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Lines written since the log was made, dropped ones included.
    std::size_t written() const { return written_; }
    // The index in entries() of line number `line` of written(), or 0 when it was dropped.
    std::size_t index_of(std::size_t line) const {
        std::size_t first = written_ - entries_.size();
        return line > first ? line - first : 0;
    }
    bool contains(std::string_view fragment, LogLevel level) const;
    void clear() { entries_.clear(); }

    // Lines are echoed to stderr when set (the game does, tests do not).
    void set_echo(bool echo) { echo_ = echo; }

  private:
    std::vector<LogEntry> entries_;
    std::size_t written_ = 0;
    bool echo_ = false;
};

}  // namespace eng
