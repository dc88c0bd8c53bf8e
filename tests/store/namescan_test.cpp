// The substring scan over a block of fixed-width names.
#include "store/namescan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::vector<std::uint32_t> scan(const std::string& block, std::size_t width, std::string_view term)
{
    std::vector<std::uint32_t> found;
    store::findNamesContaining(block.data(), block.size() / width, width, term, found);
    return found;
}

// Names padded to `width` with spaces, one after the other.
std::string blockOf(std::initializer_list<std::string> names, std::size_t width)
{
    std::string block;
    for (const std::string& name : names)
        block += (name + std::string(width, ' ')).substr(0, width);
    return block;
}

TEST(NameScan, MatchesLieWhollyInsideOneName)
{
    const std::string names =
        blockOf({"HAMBURGER", "CHEESE", std::string(60, 'X') + "ABCDE", "BURGER BURGER", "URGE"}, 65);
    const struct {
        std::string term;
        std::vector<std::uint32_t> positions;
    } cases[] = {
        {"URGE", {0, 3, 4}}, // a name with two matches is listed once
        {"HAM", {0}},
        {"ABCDE", {2}},    // ends at the last byte of its name
        {"ABCDEBURG", {}}, // runs over into the next name
        {"EBURGER", {}},
        {"R B", {3}}, // spaces inside a term match literally
        {std::string(65, 'X'), {}},
        {std::string(60, 'X') + "ABCDE", {2}}, // a term as long as a name
        {std::string(66, 'X'), {}},            // longer than a name
        {"", {}},
        {"Z", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scan(names, 65, c.term), c.positions) << c.term;
}

// Against the plain definition, on random blocks of a small alphabet (many
// partial matches), many sizes and term lengths, so that every tail and
// boundary of a block-wise scan is met.
TEST(NameScan, AgreesWithThePlainDefinitionOnRandomBlocks)
{
    std::mt19937 random(12345);
    const std::string alphabet = "AB C";
    for (int round = 0; round < 3000; ++round) {
        const std::size_t width = round % 3 == 0 ? 65 : 1 + random() % 40;
        const std::size_t count = random() % 120;
        std::string block(width * count, ' ');
        for (char& c : block)
            c = alphabet[random() % alphabet.size()];
        std::string term(1 + random() % std::min<std::size_t>(width, 6), ' ');
        for (char& c : term)
            c = alphabet[random() % 2]; // A or B: trimmed terms hold no edge spaces

        std::vector<std::uint32_t> expected;
        for (std::size_t p = 0; p < count; ++p) {
            if (std::string_view(block).substr(p * width, width).find(term) != std::string_view::npos)
                expected.push_back(static_cast<std::uint32_t>(p));
        }
        ASSERT_EQ(scan(block, width, term), expected) << "width " << width << " count " << count << " term " << term;
    }
}

} // namespace
