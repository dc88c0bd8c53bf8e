#include "store/patterns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace store {

namespace {

// What to_chars writes for `x` (not negative) with `decimals` places
// ("123.45", "123"), made with integers for the values reports show: x is
// m / 2^shift exactly, and m * 10^decimals fits 64 bits, so rounding the
// quotient half to even, as to_chars does, gives its digits.
char* fixedDigits(char* first, char* last, double x, int decimals)
{
    static constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000};
    int exponent = 0;
    const double fraction = std::frexp(x, &exponent); // x = fraction * 2^exponent, fraction in [0.5, 1)
    const int shift = 53 - exponent;
    if (decimals > 3 || x == 0 || shift <= 0 || shift >= 64)
        return std::to_chars(first, last, x, std::chars_format::fixed, decimals).ptr;
    const std::uint64_t scaled = std::uint64_t(std::ldexp(fraction, 53)) * kPowers[decimals];
    std::uint64_t rounded = scaled >> shift;
    const std::uint64_t rest = scaled - (rounded << shift);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    if (rest > half || (rest == half && rounded % 2 == 1))
        ++rounded;
    char* at = std::to_chars(first, last, rounded / kPowers[decimals]).ptr;
    if (decimals > 0) {
        *at++ = '.';
        std::uint64_t part = rounded % kPowers[decimals];
        for (int i = decimals - 1; i >= 0; --i, part /= 10)
            at[i] = char('0' + part % 10);
        at += decimals;
    }
    return at;
}

} // namespace

void appendFormattedNumber(std::string& out, double value, std::string_view pattern)
{
    const bool percent = !pattern.empty() && pattern.back() == '%';
    if (percent)
        pattern.remove_suffix(1);
    const std::size_t point = pattern.find('.');
    const std::string_view whole = pattern.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);

    const int decimals = static_cast<int>(fraction.size());
    std::size_t requiredDecimals = 0; // '0' places, counted from the point
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        if (fraction[i] == '0')
            requiredDecimals = i + 1;
    }
    std::size_t requiredWhole = 0; // '0' places, counted back from the point
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == '0') {
            requiredWhole = whole.size() - i;
            break;
        }
    }

    double x = percent ? value * 100 : value;
    if (!std::isfinite(x))
        x = 0;
    // The reports format thousands of numbers: the parts are cut from the
    // digits in place rather than copied.
    char buffer[400];
    const char* end = fixedDigits(buffer, buffer + sizeof buffer, std::fabs(x), decimals);
    const char* dot = std::find(static_cast<const char*>(buffer), end, '.'); // "123.45" or "123"
    std::string_view intPart(buffer, std::size_t(dot - buffer));
    std::string_view fracPart = dot == end ? std::string_view() : std::string_view(dot + 1, std::size_t(end - dot - 1));

    while (!intPart.empty() && intPart.front() == '0')
        intPart.remove_prefix(1);
    const std::size_t padding = intPart.size() < requiredWhole ? requiredWhole - intPart.size() : 0;
    while (fracPart.size() > requiredDecimals && fracPart.back() == '0')
        fracPart.remove_suffix(1);

    const auto allZeros = [](std::string_view digits) {
        return digits.find_first_not_of('0') == std::string_view::npos;
    };
    if (x < 0 && !(allZeros(intPart) && allZeros(fracPart)))
        out += '-';
    out.append(padding, '0');
    out += intPart;
    if (point != std::string_view::npos) {
        out += '.';
        out += fracPart;
    }
    if (percent)
        out += '%';
}

QString formatNumber(double value, std::string_view pattern)
{
    std::string text;
    appendFormattedNumber(text, value, pattern);
    return QString::fromLatin1(text);
}

} // namespace store
