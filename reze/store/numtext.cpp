/*
 * Reads and writes the number texts of the data files. numval first tries plainFieldValue, an
 * exact fast path for short fixed fields. Any other text has its blanks removed and is read either
 * as an &H/&O whole number or as a decimal rebuilt into a normalised form for from_chars.
 * numstrBytes, plainDecimal and numberFieldText build their text from to_chars output, and
 * servingsFieldText checks its result by reading it back with numval. parseNumberAnswer is
 * stricter than numval: the whole trimmed text must be one number, or it gives nothing.
 */
#include "store/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace store {
namespace {

// Only these three are skipped; a carriage return or any other character ends or spoils a number.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text without the blanks numval ignores.
std::string withoutBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isBlank(c))
            out.push_back(c);
    }
    return out;
}

// Digits are read left to right and stop at the first character that is no hex digit or is not
// below the radix: "1F" in radix 16 gives 1*16+15 = 31, while "19" in radix 8 stops at '9' and
// gives 1. An empty run gives 0.
double radixValue(std::string_view digits, int radix)
{
    double value = 0;
    for (char c : digits) {
        int d;
        if (isDigit(c))
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (d >= radix)
            break;
        value = value * radix + d;
    }
    // A run long enough to overflow gives 0, matching numval's 0 for out-of-range values.
    return std::isfinite(value) ? value : 0;
}

// The plain fields the files hold ("3.5  ", " 2 ", ".5   "): blanks, at most
// 15 digits and at most one point. Such a value and its power of ten are both
// exact doubles, so one division rounds as from_chars does. Nothing for any
// other text.
std::optional<double> plainFieldValue(std::string_view text)
{
    static constexpr double kPowersOfTen[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // At most 15 digits keeps the mantissa below 1e15, well inside int64 and exact as a double.
    std::int64_t mantissa = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, -1 before it
    for (char c : text) {
        if (isDigit(c)) {
            if (++digits > 15)
                return std::nullopt;
            mantissa = mantissa * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else if (!isBlank(c)) {
            return std::nullopt;
        }
    }
    // Blanks alone, or a lone point, are left to numval, which gives 0 for them.
    if (digits == 0)
        return std::nullopt;
    // For "3.5  " the mantissa is 35 with 1 decimal, so 35 / 1e1 = 3.5; " 2 " keeps decimals at
    // -1, which is clamped to index 0 and divides by 1; "2." has 0 decimals.
    return double(mantissa) / kPowersOfTen[std::max(decimals, 0)];
}

} // namespace

double numval(std::string_view text)
{
    if (const std::optional<double> plain = plainFieldValue(text))
        return *plain;
    const std::string s = withoutBlanks(text);
    // Blanks are already gone, so "& H1F" is read as hex like "&H1F".
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h')
            return radixValue(std::string_view(s).substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o')
            return radixValue(std::string_view(s).substr(2), 8);
    }

    // Copy the longest prefix that is a number into a normalised form that
    // from_chars reads: sign, digits, point, digits, 'e', sign, digits.
    std::string number;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    while (i < s.size() && isDigit(s[i])) {
        number.push_back(s[i++]);
        anyDigit = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        number.push_back('.');
        while (i < s.size() && isDigit(s[i])) {
            number.push_back(s[i++]);
            anyDigit = true;
        }
    }
    // No digit on either side of the point (".", "-", "E5") gives 0.
    if (!anyDigit)
        return 0;
    // ".5" becomes "0.5" and "5." becomes "5", the digits-point-digits form named above.
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    if (number.back() == '.')
        number.pop_back();
    // A 'D', as in "1D3", marks an exponent just as 'E' does and is written as 'e'.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent.push_back(s[j++]);
        std::size_t digitsStart = j;
        while (j < s.size() && isDigit(s[j]))
            exponent.push_back(s[j++]);
        // An exponent mark without digits ("12E", "12E+") is dropped, so the value is that of the
        // digits before it, 12.
        if (j > digitsStart)
            number += exponent;
    }

    double value = 0;
    // The sign was taken off above, so from_chars sees only an unsigned number.
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec != std::errc())
        return 0; // out of range
    return negative ? -value : value;
}

double numval(QStringView text)
{
    // Only ASCII can be part of a number; anything else ends it, as '?' does.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        bytes.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    return numval(std::string_view(bytes));
}

std::string numstrBytes(double value)
{
    // Infinities and NaN keep the sign column as numbers do.
    if (!std::isfinite(value))
        return value > 0 ? " Inf" : (value < 0 ? "-Inf" : " NaN");
    // Negative zero also compares equal to 0, so it is written " 0" too.
    if (value == 0)
        return " 0";
    // Like printf("%.15g"): 15 significant digits, trailing zeros dropped,
    // an exponent from 1e15 up and below 1e-4. Locale-independent.
    char buffer[64];
    // The magnitude is formatted and the sign column is added at the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    if (text.size() > 1 && text[0] == '0' && text[1] == '.')
        text.erase(0, 1); // ".25", not "0.25"
    const std::size_t e = text.find('e');
    // to_chars writes a lowercase 'e'; numstr writes 'E', as in "1E+15".
    if (e != std::string::npos)
        text[e] = 'E';
    return (value < 0 ? "-" : " ") + text;
}

QString numstr(double value) { return QString::fromLatin1(numstrBytes(value)); }

std::string plainDecimal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    if (value == 0)
        return "0";
    // The 15 significant digits numstr keeps, then the point put in place.
    char buffer[64];
    // Scientific form with 14 decimals gives exactly the 15 significant digits.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer)); // "d.ddddddddddddddde+XX"
    const std::size_t e = text.find('e');
    // The mantissa without its point: 9.25 gives "9.25000000000000e+00", so digits is
    // "925000000000000", trimmed below to "925".
    std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    // from_chars reads no '+', so it is stepped over; "e-05" is read as -5.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);

    std::string plain;
    // wholeDigits is the count of digits before the point. For 9.25 the exponent is 0, giving 1
    // and "9.25". For 1e-5 it is -4, giving "0." + "0000" + "1". For 1e21 it is 22, so "1" is
    // padded with 21 zeros.
    const auto wholeDigits = static_cast<std::ptrdiff_t>(exponent) + 1;
    if (wholeDigits <= 0)
        plain = "0." + std::string(static_cast<std::size_t>(-wholeDigits), '0') + digits;
    else if (static_cast<std::size_t>(wholeDigits) >= digits.size())
        plain = digits + std::string(static_cast<std::size_t>(wholeDigits) - digits.size(), '0');
    else
        plain = digits.substr(0, static_cast<std::size_t>(wholeDigits)) + '.' +
                digits.substr(static_cast<std::size_t>(wholeDigits));
    return value < 0 ? '-' + plain : plain;
}

QString plainDecimalText(double value) { return QString::fromLatin1(plainDecimal(value)); }

std::optional<std::string> numberFieldText(double value, std::size_t width)
{
    if (!std::isfinite(value))
        return std::nullopt;
    std::string text = plainDecimal(std::fabs(value));
    if (text.starts_with("0."))
        text.erase(0, 1); // numstr writes no zero before the point
    text.insert(text.begin(), value < 0 ? '-' : ' ');
    // find('.') counts the sign and whole digits, or is npos without a point. With width 5,
    // 123456.7 gives " 123456.7" with the point at 7 > 5, so nothing. With width 4, 12.345 gives "
    // 12.345", which is cut to " 12.", truncated and not rounded.
    if (text.find('.') > width && text.size() > width)
        return std::nullopt;
    text.resize(std::min(text.size(), width));
    return text;
}

std::optional<double> parseNumberAnswer(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    std::string s;
    for (QChar c : trimmed) {
        // A non-ASCII character refuses the answer outright instead of ending the number as in
        // numval.
        if (c.unicode() >= 0x80)
            return std::nullopt;
        s.push_back(static_cast<char>(c.unicode()));
    }
    // [sign] (digits [. digits] | . digits) [(E|e) [sign] digits]
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    // A point without digits on either side ("." or "-.") is refused.
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++exponentDigits;
        // An E without digits ("2E", "2E+") is refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Anything left after the number, such as "2 cups", refuses the whole answer.
    if (i != s.size())
        return std::nullopt;
    // from_chars accepts a leading '-' but not '+', so '+' is dropped.
    const std::string number = s[0] == '+' ? s.substr(1) : s;
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Values beyond a double's range, such as "1E999", are refused rather than turned into 0.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value == 0 ? 0.0 : value; // no negative zero
}

std::optional<std::string> servingsFieldText(double servings)
{
    if (!std::isfinite(servings))
        return std::nullopt;
    std::string text = numstrBytes(servings);
    // The space is dropped only when the text is too long with it: " 1.5" becomes "1.5", while "
    // 2" keeps its space.
    if (text.size() > 3 && text[0] == ' ')
        text.erase(0, 1); // "1.5" instead of " 1.5"
    // 12.5 gives "12.5" and 1000 gives "1000", both four characters, so both give nothing.
    if (text.size() > 3 || text.find('E') != std::string::npos)
        return std::nullopt;
    // A value whose 15-digit text only looks exact, such as 0.2500000000000001 written ".25",
    // reads back as 0.25 and is refused.
    if (numval(text) != servings)
        return std::nullopt;
    // Short texts are padded: " 2" becomes " 2 ".
    text.resize(3, ' ');
    return text;
}

} // namespace store
