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
