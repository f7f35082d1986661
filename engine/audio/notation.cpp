/*
 * Turns note text into NoteToken values. The text is split at whitespace, each token at its first
 * ':' into pitch and length, and a pitch becomes frequencies in equal temperament around A4 = 440
 * Hz. parse_notes stops at the first bad token and returns its position and reason, so an empty
 * result there means success.
 */
#include "engine/audio/notation.hpp"

#include <cctype>
#include <cmath>

#include "engine/core/number_text.hpp"

namespace eng {

namespace {

std::optional<double> parse_number(std::string_view text) {
    return parse_double(text);
}

// "1.5" or "1/3".
std::optional<double> parse_beats(std::string_view text) {
    auto slash = text.find('/');
    if (slash == std::string_view::npos) return parse_number(text);
    auto num = parse_number(text.substr(0, slash));
    auto den = parse_number(text.substr(slash + 1));
    // A zero denominator has to be refused before the division. A negative or oversized result
    // passes here and is refused by parse_notes.
    if (!num || !den || *den == 0.0) return std::nullopt;
    return *num / *den;
}

int semitone_of(char letter) {
    switch (letter) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
    }
    return -1;
}

// Returns the reason for a failure, so nullopt means the pitch was accepted. A rest leaves freqs
// empty, while a hit adds 0.0 as a marker.
std::optional<std::string> parse_pitch(std::string_view pitch, std::vector<double>& freqs) {
    if (pitch == "-") return std::nullopt;
    if (pitch == "x") {
        freqs.push_back(0.0);
        return std::nullopt;
    }
    std::size_t start = 0;
    // The <= lets the empty part after a trailing '+' be checked: "C4+" reaches start 3 with size
    // 3, and the empty name is refused.
    while (start <= pitch.size()) {
        auto plus = pitch.find('+', start);
        auto part = pitch.substr(start, plus == std::string_view::npos ? pitch.npos : plus - start);
        auto freq = note_frequency(part);
        if (!freq) {
            std::string reason(part);
            reason.append(" is not a note (like C4, F#3, Bb2, - or x)");
            return reason;
        }
        freqs.push_back(*freq);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return std::nullopt;
}

std::vector<std::string_view> split_tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        if (j > i) tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

}  // namespace

std::string NotationError::message() const {
    return "token " + std::to_string(token) + " '" + text + "': " + reason;
}

std::optional<double> note_frequency(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    int semitone = semitone_of(name[0]);
    if (semitone < 0) return std::nullopt;
    std::size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') {
        semitone += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // Exactly one octave digit must remain. The size test comes first because "C#" leaves pos at
    // the end, where name[pos] may not be read.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return std::nullopt;
    // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, which is 440 Hz. A5 gives 81, one octave up, so
    // 880 Hz.
    int midi = 12 * (name[pos] - '0' + 1) + semitone;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::optional<NotationError> parse_notes(std::string_view text, double default_beats,
                                         std::vector<NoteToken>& out) {
    int index = 0;
    for (auto token : split_tokens(text)) {
        // Bars are skipped before counting, so in "C4 | H4" the bad token is number 2.
        if (token == "|") continue;
        ++index;
        NoteToken note;
        note.beats = default_beats;
        auto colon = token.find(':');
        auto pitch = token.substr(0, colon);
        if (colon != std::string_view::npos) {
            auto beats = parse_beats(token.substr(colon + 1));
            // Written as !(x > 0) so that NaN is refused too.
            if (!beats || !(*beats > 0.0) || *beats > 64.0)
                return NotationError{index, std::string(token),
                                     "the length after ':' must be a number of beats in (0, 64]"};
            note.beats = *beats;
        }
        // Tokens accepted before the bad one stay in out.
        if (auto bad = parse_pitch(pitch, note.frequencies))
            return NotationError{index, std::string(token), *bad};
        out.push_back(std::move(note));
    }
    return std::nullopt;
}

}  // namespace eng
