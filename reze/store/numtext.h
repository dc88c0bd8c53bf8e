#pragma once
// The two number conventions of the data files.
//
// numval: the value of a number text. Spaces, tabs and line feeds are ignored
// wherever they occur; then an optional sign, digits with at most one decimal
// point and an optional exponent (E or D) are read as far as they go. "&H" and
// "&O" start a hexadecimal or octal whole number. No number gives 0, and so
// does a value outside the range of a double. The point is always '.'.
//
// numstr: the text of a number: a space (zero and positives) or '-', then the
// shortest form with at most 15 significant digits, no leading zero before the
// point, no trailing zeros, no point for whole numbers. Magnitudes from 1e15
// up and below 1e-4 use an exponent ("1E+15", "1E-05").

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

namespace store {

double numval(std::string_view text);
double numval(QStringView text);

std::string numstrBytes(double value);
QString numstr(double value);

// A number as a plain decimal: '-' for negatives, up to 15 significant
// digits, never an exponent, a leading zero before the point, no trailing
// zeros and no point for whole numbers ("9.25", "0.00001", "-3",
// "1000000000000000000000"). "inf", "-inf" and "nan" for what is no number.
// The form the CSV files and the trends write.
std::string plainDecimal(double value);
QString plainDecimalText(double value);

// The numstr text of `value` for a number field or box `width` characters
// wide: written in plain decimal form (" .00001", never " 1E-05"), then cut to
// the width, never rounded. Nothing when the sign position and the whole-number
// digits alone need more than `width` characters, or the value is no number:
// the cut would store another value.
std::optional<std::string> numberFieldText(double value, std::size_t width);

// A number typed by the user (a servings answer, a multiplier): the whole
// text, spaces around it allowed, must be one decimal number with an optional
// exponent. Anything else gives nothing.
std::optional<double> parseNumberAnswer(QStringView text);

// The text stored in the 3-character servings field for a number of servings:
// the numstr text when it fits, else the shortest text of the same value that
// fits ("1.5", "100", ".25"), padded to 3. Nothing when no 3-character text
// holds the value exactly (12.5, 1000).
std::optional<std::string> servingsFieldText(double servings);

} // namespace store
