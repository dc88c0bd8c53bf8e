#pragma once
// Display patterns for numbers: "####.##", "####.00", "###.00%", "000.0",
// "####.0", "####". '#' is an optional digit, '0' a required one, '%'
// multiplies by 100 and appends a percent sign. The value is rounded to the
// pattern's decimals; no pattern pads to a width or cuts integer digits.

#include <QString>
#include <string>
#include <string_view>

namespace store {

// Any pattern of '#', '0', at most one '.', and an optional trailing '%'.
QString formatNumber(double value, std::string_view pattern);
// The same text appended to `out`, for reports that make many numbers.
void appendFormattedNumber(std::string& out, double value, std::string_view pattern);

} // namespace store
