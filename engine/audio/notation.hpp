#pragma once
// The compact note text of a track: "C4 E4:0.5 G4+B4:2 - x:1/3 | ...".
// A token is a pitch, a chord of pitches joined by '+', '-' for a rest or 'x' for a hit at the
// instrument's own pitch, optionally followed by ':beats' (a number or a fraction). '|' marks
// bars for the reader and is skipped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct NoteToken {
    std::vector<double> frequencies;  // empty: rest; a 0 entry: a hit at the instrument's pitch
    double beats = 1.0;
};

struct NotationError {
    int token = 0;  // 1-based position of the bad token
    std::string text;
    std::string reason;
    std::string message() const;
};

// Frequency in Hz of a name such as "A4", "C#3" or "Bb2", or nothing when it is not one.
std::optional<double> note_frequency(std::string_view name);

// Appends the tokens of text to out; default_beats is the length of a token without ':beats'.
std::optional<NotationError> parse_notes(std::string_view text, double default_beats,
                                         std::vector<NoteToken>& out);

}  // namespace eng
