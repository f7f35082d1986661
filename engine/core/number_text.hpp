#pragma once
// Numbers read from text and written as text the way std::from_chars and std::to_chars do; their
// floating-point forms are missing from the browser build's C++ library.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A decimal number ("1.5", "-2", "1e3", "inf"); nullopt for anything else, hex included.
std::optional<double> parse_double(std::string_view text);

// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter
// (fixed on a tie): 0.1, 100, 1e+20, -2.5e-07.
std::string format_double(double value);

}  // namespace eng
