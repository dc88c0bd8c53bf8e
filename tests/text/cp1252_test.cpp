// The one Windows-1252 table that the store, the controls and the component
// runtime share.
#include <text/cp1252.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    const std::u16string decoded = text::fromCp1252(all);
    EXPECT_EQ(text::toCp1252(decoded), all);
    EXPECT_EQ(text::toCp1252Exact(decoded), all);
    // The unassigned bytes stand for the C1 control of the same value.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text::decodeCp1252(b), char16_t(b)) << int(b);
}

TEST(Cp1252, CharactersOutsideTheCodePage)
{
    struct Case {
        std::u16string text;
        std::string replaced; // toCp1252
        bool exact;           // toCp1252Exact gives bytes
    };
    const Case cases[] = {
        {u"\u20AC\u2122\u0178\u00E9", "\x80\x99\x9F\xE9", true},
        {u"a\u4E00b", "a?b", false},
        {u"a\U0001F600b", "a?b", false}, // a surrogate pair is one character
        {u"\xD800x", "?x", false},       // a lone surrogate
        {u"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::toCp1252(c.text), c.replaced);
        EXPECT_EQ(text::toCp1252Exact(c.text).has_value(), c.exact);
    }
}

TEST(Cp1252, UpperCaseStaysInTheCodePage)
{
    const std::string lower = "az\xE0\xFE\x9A\x9C\x9E\xFF\xF7\xDF"
                              "1";
    const std::string upper = "AZ\xC0\xDE\x8A\x8C\x8E\x9F\xF7\xDF"
                              "1";
    for (std::size_t i = 0; i < lower.size(); ++i)
        EXPECT_EQ(text::upperCp1252(lower[i]), upper[i]) << i;
}

} // namespace
