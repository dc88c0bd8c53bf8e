#include "store/patterns.h"

#include <charconv>
#include <cmath>
#include <string>

namespace store {

QString formatNumber(double value, std::string_view pattern)
{
    const bool percent = !pattern.empty() && pattern.back() == '%';
    if (percent)
        pattern.remove_suffix(1);
    const std::size_t point = pattern.find('.');
    const std::string_view whole = pattern.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);

    const int decimals = static_cast<int>(fraction.size());
    int requiredDecimals = 0; // '0' places, counted from the point
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        if (fraction[i] == '0')
            requiredDecimals = static_cast<int>(i) + 1;
    }
    int requiredWhole = 0; // '0' places, counted back from the point
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == '0') {
            requiredWhole = static_cast<int>(whole.size() - i);
            break;
        }
    }

    double x = percent ? value * 100 : value;
    if (!std::isfinite(x))
        x = 0;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::fixed, decimals);
    std::string digits(buffer, result.ptr); // "123.45" or "123"
    std::string intPart = digits.substr(0, digits.find('.'));
    std::string fracPart = decimals > 0 ? digits.substr(digits.find('.') + 1) : std::string();

    while (!intPart.empty() && intPart[0] == '0')
        intPart.erase(0, 1);
    while (static_cast<int>(intPart.size()) < requiredWhole)
        intPart.insert(intPart.begin(), '0');
    while (static_cast<int>(fracPart.size()) > requiredDecimals && fracPart.back() == '0')
        fracPart.pop_back();

    const bool zero = (intPart + fracPart).find_first_not_of('0') == std::string::npos;
    std::string text = (x < 0 && !zero) ? "-" : "";
    text += intPart;
    if (point != std::string_view::npos)
        text += "." + fracPart;
    if (percent)
        text += '%';
    return QString::fromLatin1(text);
}

} // namespace store
