/*
 * Checks store's conversions between numbers and text against fixed cases: numval reading the
 * leading number of a field, numstrBytes and plainDecimal writing a value, numberFieldText and
 * servingsFieldText fitting a value into a field or refusing it, parseNumberAnswer taking a typed
 * answer, and formatNumber applying a display pattern. Each parameterized suite pairs an input
 * with the exact result it expects, compared without tolerance. The last test checks
 * formatNumber's digits against std::to_chars over many random values.
 */
#include "store/numtext.h"
#include "store/patterns.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct NumvalCase {
    // numval gets this text through a string_view, which ends at the first NUL byte.
    const char* text;
    double value;
};

class Numval : public testing::TestWithParam<NumvalCase> {};

TEST_P(Numval, ReadsTheLeadingNumber)
{
    EXPECT_EQ(store::numval(std::string_view(GetParam().text)), GetParam().value) << '"' << GetParam().text << '"';
}

// The cases trace how numval reads. Blanks anywhere are skipped ("1 2" gives 12, "\t1\n5" gives
// 15). The first character that cannot continue the number ends it ("3g" gives 3, "1.2.3" gives
// 1.2). D marks an exponent like E ("2D2" gives 200), and an exponent with no digits is dropped
// ("5E+" gives 5). &H and &O read hex and octal ("&H1F" gives 31, "&o17" gives 15). Text with no
// number, or with an overflowing one ("1E999"), gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, Numval,
    testing::Values(NumvalCase{"12.5 ", 12.5}, NumvalCase{" 2 ", 2}, NumvalCase{" .5", 0.5}, NumvalCase{"1 2", 12},
                    NumvalCase{"3g", 3}, NumvalCase{"abc", 0}, NumvalCase{"", 0}, NumvalCase{"     ", 0},
                    NumvalCase{"-3", -3}, NumvalCase{"+4.", 4}, NumvalCase{"1.2.3", 1.2}, NumvalCase{"1E3", 1000},
                    NumvalCase{"2D2", 200}, NumvalCase{"1e-2x", 0.01}, NumvalCase{"5E", 5}, NumvalCase{"5E+", 5},
                    NumvalCase{"\t1\n5", 15}, NumvalCase{"&H1F", 31}, NumvalCase{"&o17", 15}, NumvalCase{"&Hzz", 0},
                    NumvalCase{"-", 0}, NumvalCase{".", 0}, NumvalCase{"1E999", 0},
                    NumvalCase{std::string("\0\0\0", 3).c_str(), 0}, NumvalCase{" 1.", 1}, NumvalCase{" 10", 10},
                    NumvalCase{" 33.3", 33.3},
                    // Digits beyond the radix end the number.
                    NumvalCase{"&O18", 1}, NumvalCase{"&O8", 0}, NumvalCase{"&o777", 511}, NumvalCase{"&HFG", 15},
                    NumvalCase{"&O19", 1},
                    // Plain fields up to 15 digits are read by a shorter way: these
                    // lie on both sides of its limit and must round alike.
                    NumvalCase{"123456789012345", 123456789012345.0}, NumvalCase{".123456789012345", 0.123456789012345},
                    NumvalCase{"9007199254740993", 9007199254740992.0}, NumvalCase{"0.3000000000000000444", 0.1 + 0.2},
                    NumvalCase{"0.1", 0.1}));

struct NumstrCase {
    double value;
    const char* text;
};

class Numstr : public testing::TestWithParam<NumstrCase> {};

TEST_P(Numstr, GivesTheShortestText) { EXPECT_EQ(store::numstrBytes(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Values, Numstr,
                         testing::Values(NumstrCase{2, " 2"}, NumstrCase{1.5, " 1.5"}, NumstrCase{0.25, " .25"},
                                         NumstrCase{-3, "-3"}, NumstrCase{100.0 / 3, " 33.3333333333333"},
                                         NumstrCase{0, " 0"}, NumstrCase{-0.5, "-.5"}, NumstrCase{0.1 + 0.2, " .3"},
                                         NumstrCase{123456789012345.0, " 123456789012345"}, NumstrCase{1e15, " 1E+15"},
                                         NumstrCase{0.00001, " 1E-05"}, NumstrCase{12.0 * 9, " 108"}));

// plainDecimal keeps the leading zero, rounds to 15 significant digits and pads with zeros rather
// than use an exponent: 123456789012345678 gives 123456789012346000, and 99999.99999999999 gives
// 100000.
struct PlainCase {
    double value;
    const char* text;
};

class PlainDecimal : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainDecimal, NeverUsesAnExponent) { EXPECT_EQ(store::plainDecimal(GetParam().value), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Values, PlainDecimal,
    testing::Values(PlainCase{9.25, "9.25"}, PlainCase{0, "0"}, PlainCase{-0.0, "0"}, PlainCase{-3, "-3"},
                    PlainCase{240, "240"}, PlainCase{0.5, "0.5"}, PlainCase{-0.5, "-0.5"}, PlainCase{0.1 + 0.2, "0.3"},
                    PlainCase{100.0 / 3, "33.3333333333333"}, PlainCase{0.00001, "0.00001"},
                    PlainCase{1.5e-10, "0.00000000015"}, PlainCase{1e15, "1000000000000000"},
                    PlainCase{1e21, "1000000000000000000000"}, PlainCase{123456789012345678.0, "123456789012346000"},
                    PlainCase{2.0 / 3 * 1e-5, "0.00000666666666666667"}, PlainCase{99999.99999999999, "100000"},
                    PlainCase{9.999999999999999, "10"}, PlainCase{590.175, "590.175"},
                    PlainCase{29.31757529546321, "29.3175752954632"}, PlainCase{1.0 / 3, "0.333333333333333"},
                    PlainCase{std::numeric_limits<double>::infinity(), "inf"}));

struct FieldCase {
    double value;
    std::size_t width;
    const char* text; // nullptr: refused
};

class NumberField : public testing::TestWithParam<FieldCase> {};

// The expected text is the value's plain digits behind a blank or a minus, with no zero before the
// point, cut to the width: 100/3 in 5 gives " 33.3" and in 4 gives " 33.". A value whose sign and
// whole digits need more than the width is refused; 1000, for example, needs 5 characters for a
// width of 4.
TEST_P(NumberField, CutsThePlainDecimalOrRefuses)
{
    const FieldCase& c = GetParam();
    const auto text = store::numberFieldText(c.value, c.width);
    if (!c.text) {
        // The message is built only when the check fails, that is when text holds a value, so
        // *text is read only then.
        EXPECT_FALSE(text) << c.value << " in " << c.width << ": \"" << *text << '"';
        return;
    }
    // ASSERT rather than EXPECT, since the next line reads *text.
    ASSERT_TRUE(text) << c.value << " in " << c.width;
    EXPECT_EQ(*text, c.text) << c.value << " in " << c.width;
}

INSTANTIATE_TEST_SUITE_P(Values, NumberField,
                         testing::Values(
                             // Tiny values read back as 0, never as the leading digit of an exponent form.
                             FieldCase{0.00001, 5, " .000"}, FieldCase{0.00001, 4, " .00"},
                             FieldCase{-0.00002, 5, "-.000"}, FieldCase{0.00275, 5, " .002"},
                             FieldCase{1e-300, 5, " .000"},
                             // Cut, never rounded, as numstr's text always was.
                             FieldCase{100.0 / 3, 5, " 33.3"}, FieldCase{100.0 / 3, 4, " 33."},
                             FieldCase{0.25, 5, " .25"}, FieldCase{0, 5, " 0"}, FieldCase{-0.0, 4, " 0"},
                             FieldCase{999.99, 4, " 999"}, FieldCase{9999, 5, " 9999"}, FieldCase{-1234.5, 5, "-1234"},
                             FieldCase{2000, 5, " 2000"},
                             // The whole-number part does not fit: the cut would store another value.
                             FieldCase{1000, 4, nullptr}, FieldCase{12345, 5, nullptr}, FieldCase{-12345, 5, nullptr},
                             FieldCase{1e15, 5, nullptr}, FieldCase{1e300, 5, nullptr},
                             FieldCase{std::numeric_limits<double>::infinity(), 5, nullptr},
                             FieldCase{std::numeric_limits<double>::quiet_NaN(), 5, nullptr}));

// servingsFieldText gives three characters: 1 becomes " 1 ", 12 becomes " 12" and 0.25 becomes
// ".25". A value that no three characters hold exactly, such as 12.5 or 1/3, is refused.
struct ServingsCase {
    double servings;
    const char* field; // nullptr: refused
};

class ServingsField : public testing::TestWithParam<ServingsCase> {};

TEST_P(ServingsField, HoldsTheValueExactlyOrRefuses)
{
    const auto text = store::servingsFieldText(GetParam().servings);
    if (!GetParam().field) {
        EXPECT_FALSE(text) << *text;
        return;
    }
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, GetParam().field);
    // The field must read back as the very same double.
    EXPECT_EQ(store::numval(std::string_view(*text)), GetParam().servings);
}

INSTANTIATE_TEST_SUITE_P(Answers, ServingsField,
                         testing::Values(ServingsCase{1, " 1 "}, ServingsCase{12, " 12"}, ServingsCase{0.5, " .5"},
                                         ServingsCase{1.5, "1.5"}, ServingsCase{100, "100"}, ServingsCase{0.25, ".25"},
                                         ServingsCase{0, " 0 "}, ServingsCase{-1, "-1 "}, ServingsCase{999, "999"},
                                         ServingsCase{12.5, nullptr}, ServingsCase{1000, nullptr},
                                         ServingsCase{0.125, nullptr}, ServingsCase{-1.5, nullptr},
                                         ServingsCase{1.0 / 3, nullptr}));

// Blanks at the ends, a sign, a point with no digit before it and an exponent are all accepted. A
// blank inside, trailing text, a comma, a lone point, a bare exponent, a doubled sign, an overflow
// and a non-ASCII fraction each give nothing.
TEST(ParseNumberAnswer, AcceptsOnlyAWholeNumber)
{
    EXPECT_EQ(store::parseNumberAnswer(u" 1.5 "), 1.5);
    EXPECT_EQ(store::parseNumberAnswer(u".25"), 0.25);
    EXPECT_EQ(store::parseNumberAnswer(u"2e1"), 20);
    EXPECT_EQ(store::parseNumberAnswer(u"+3"), 3);
    for (const char16_t* bad : {u"", u"  ", u"abc", u"1 2", u"3g", u"1,5", u".", u"1e", u"--1", u"1e999", u"½"})
        EXPECT_FALSE(store::parseNumberAnswer(bad)) << QString::fromUtf16(bad).toStdString();
}

struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

class Pattern : public testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, Formats)
{
    EXPECT_EQ(store::formatNumber(GetParam().value, GetParam().pattern).toStdString(), GetParam().text)
        << GetParam().value << " in " << GetParam().pattern;
}

// A # shows a digit only where one is needed (12 in ####.## gives "12.", 0 gives "."), while a 0
// always shows one (7 in 000.0 gives 007.0). The point always shows, and % multiplies by 100
// first. Extra whole digits still appear (123456.5), and a negative value that rounds to zero
// loses its sign.
INSTANTIATE_TEST_SUITE_P(Patterns, Pattern,
                         testing::Values(PatternCase{12.5, "####.##", "12.5"}, PatternCase{12, "####.##", "12."},
                                         PatternCase{0.5, "####.##", ".5"}, PatternCase{0, "####.##", "."},
                                         PatternCase{12.345678, "####.##", "12.35"},
                                         PatternCase{123456.5, "####.##", "123456.5"},
                                         PatternCase{112.5, "####.00", "112.50"}, PatternCase{0.5, "####.00", ".50"},
                                         PatternCase{0, "####.00", ".00"}, PatternCase{0.3, "###.00%", "30.00%"},
                                         PatternCase{0.005, "###.00%", ".50%"}, PatternCase{0.375, "###.00%", "37.50%"},
                                         PatternCase{12.34, "###.00%", "1234.00%"}, PatternCase{7, "000.0", "007.0"},
                                         PatternCase{12.34, "000.0", "012.3"}, PatternCase{1234.5, "000.0", "1234.5"},
                                         PatternCase{0, "####.0", ".0"}, PatternCase{0.5, "####.0", ".5"},
                                         PatternCase{350, "####.0", "350.0"}, PatternCase{90, "####", "90"},
                                         PatternCase{0.4, "####", ""}, PatternCase{-2.5, "####.00", "-2.50"},
                                         PatternCase{-0.001, "####.00", ".00"},
                                         // The history report's columns and fat lines.
                                         PatternCase{0, "000.0", "000.0"}, PatternCase{1000, "000.0", "1000.0"},
                                         PatternCase{172.8, "####", "173"}, PatternCase{0.2929, "###.00%", "29.29%"},
                                         PatternCase{0.004, "###.00%", ".40%"}));

// The rule every display pattern rounds by: a tie of the exact binary value
// goes to the even digit, so that the report, the meal captions and the CSV
// never drift apart. Each pattern gets ties that go down and ties that go up.
struct TieCase {
    const char* pattern;
    double value;
    const char* text;
};

class PatternTie : public testing::TestWithParam<TieCase> {};

TEST_P(PatternTie, GoesToEven)
{
    EXPECT_EQ(store::formatNumber(GetParam().value, GetParam().pattern).toStdString(), GetParam().text)
        << GetParam().value << " in " << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Ties, PatternTie,
    testing::Values(
        // Meal captions.
        TieCase{"####.##", 0.125, ".12"}, TieCase{"####.##", 0.375, ".38"}, TieCase{"####.##", 2.625, "2.62"},
        TieCase{"####.##", -0.125, "-.12"}, TieCase{"####.00", 0.125, ".12"}, TieCase{"####.00", 1.875, "1.88"},
        TieCase{"####.00", -2.375, "-2.38"},
        // Fat percentage: the tie lies in the value times 100.
        TieCase{"###.00%", 0.00125, ".12%"}, TieCase{"###.00%", 0.00375, ".38%"},
        // History report columns and calorie sums.
        TieCase{"000.0", 9.25, "009.2"}, TieCase{"000.0", 9.75, "009.8"}, TieCase{"000.0", 0.25, "000.2"},
        TieCase{"####.0", 0.25, ".2"}, TieCase{"####.0", 1.75, "1.8"}, TieCase{"####.0", 350.25, "350.2"},
        // Calories from fat: 0.5 g of fat is 4.5 calories.
        TieCase{"####", 4.5, "4"}, TieCase{"####", 5.5, "6"}, TieCase{"####", 2.5, "2"}, TieCase{"####", 0.5, ""},
        TieCase{"####", -2.5, "-2"},
        // Not ties: 1.005 and 0.35 lie just below their halves, 0.45 just above.
        TieCase{"####.##", 1.005, "1."}, TieCase{"####.0", 0.35, ".3"}, TieCase{"####.0", 0.45, ".5"}));

// The digits come from integer arithmetic for the values reports show and
// from to_chars for the rest: both must give to_chars' digits, at the limits
// between the two ways too.
TEST(Pattern, DigitsAreThoseOfToChars)
{
    // A fixed seed makes the random values the same on every run, so a failure repeats.
    std::mt19937_64 random(7);
    // The edges are values around 2^52 and 2^53, where doubles lose their last fractional bits,
    // small binary fractions, and decimals such as 999.95 that no double holds exactly.
    std::vector<double> values = {0,      0.5,    1,    0x1p-10, 0x1p-11,        0x1p52 - 0.5,      0x1p52,
                                  0x1p53, 999.95, 1e15, 0.05,    1.0 / 1024 / 3, 4503599627370495.5};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(std::uniform_real_distribution<double>(0, 2000)(random));
        // Exact binary ties at every place.
        values.push_back(std::ldexp(double(random() % 4000000), -int(random() % 14)));
        // A mantissa in [0.5, 1) times 2^-60 to 2^69 covers magnitudes from far below the fourth
        // decimal place up to about 6e20.
        values.push_back(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(random), int(random() % 130) - 60));
    }
    for (double value : values) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            char digits[400];
            char* end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
            // Each 0 forces a digit, so the pattern "0", or "0." followed by zeros, should give
            // exactly to_chars' fixed text with that many decimals, leading 0 included.
            const std::string pattern = decimals == 0 ? "0" : "0." + std::string(std::size_t(decimals), '0');
            // hexfloat shows the exact binary value of a failing case.
            ASSERT_EQ(store::formatNumber(value, pattern).toStdString(), std::string(digits, end))
                << std::hexfloat << value << " in " << pattern;
        }
    }
}

} // namespace
