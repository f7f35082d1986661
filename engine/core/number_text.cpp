#include "engine/core/number_text.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace eng {

std::optional<double> parse_double(std::string_view text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.front() == '+')
        return std::nullopt;
    // strtod also takes hexadecimal, which from_chars's general format does not.
    std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return std::nullopt;
    const std::string copy(text);  // strtod needs the terminating zero
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return value;
}

namespace {

// The first of `form`'s texts with 0 to 17 digits after the point that reads back as `value`.
std::string shortest(const char* form, double value) {
    char buffer[400];
    for (int digits = 0; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, form, digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace

std::string format_double(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string fixed = shortest("%.*f", value);
    std::string sci = shortest("%.*e", value);
    return sci.size() < fixed.size() ? sci : fixed;
}

}  // namespace eng
