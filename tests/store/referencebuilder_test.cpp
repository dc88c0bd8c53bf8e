/*
 * Checks that fitNumberText puts a value into at most five characters with the most precision it
 * can: it rounds (4.0555 gives 4.056), drops the leading zero, and turns to an E form when the
 * whole part will not fit (123456 gives 1.2E5).
 */
#include "store/numtext.h"
#include "store/referencebuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FitCase {
    double value;
    const char* text;
};

class FitNumber : public testing::TestWithParam<FitCase> {};

TEST_P(FitNumber, HoldsTheValueMostPreciselyInFiveCharacters)
{
    const std::string text = store::fitNumberText(GetParam().value, 5);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_LE(text.size(), 5u);
    // Never a cut that changes the magnitude.
    const double back = store::numval(std::string_view(text));
    // The bound allows 5% plus 0.00005: 123456 read back as 120000 is off by 3456, within 6172.8.
    EXPECT_LE(std::fabs(back - GetParam().value), std::fabs(GetParam().value) * 0.05 + 0.00005);
}

INSTANTIATE_TEST_SUITE_P(Values, FitNumber,
                         testing::Values(FitCase{0, "0"}, FitCase{5, "5"}, FitCase{100, "100"},
                                         FitCase{4.0555, "4.056"}, FitCase{0.0425, ".0425"}, FitCase{35.856, "35.86"},
                                         FitCase{123.456, "123.5"}, FitCase{12345.6, "12346"}, FitCase{123456, "1.2E5"},
                                         FitCase{0.00001, "1E-5"}, FitCase{0.00012, ".0001"}, FitCase{99999.6, "1E5"}));

} // namespace
