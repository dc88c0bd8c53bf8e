// The stored-state layout, byte by byte, and its refusal of bad state.
#include "karvo/stored_state.h"

#include <gtest/gtest.h>

namespace {

using karvo::Effect;
using karvo::StateError;
using karvo::StoredState;
using Bytes = std::vector<std::uint8_t>;

// A Concave label whose encoding is the 75-byte layout below: extent 2143 x 450, font size 97500
// (9.75 points), FontChange 1.
StoredState concaveLabel()
{
    StoredState s;
    s.extentWidth = 2143;
    s.extentHeight = 450;
    s.text = "Concave";
    s.foreColor = 0x00FF00FF;
    s.backColor = 0x00008080;
    s.font.size = 97500;
    s.font.name = "MS Sans Serif";
    s.fontChange = 1;
    return s;
}

// Wraps the bytes in a MemorySource and discards the consumed count.
StateError decode(Effect e, const Bytes& bytes, StoredState& out)
{
    karvo::MemorySource source(bytes);
    return karvo::decodeState(e, source, out);
}

TEST(StoredState, ConcaveLabelIsSeventyFiveBytesInTheStoredLayout)
{
    const Bytes bytes = karvo::encodeState(Effect::Concave, concaveLabel());
    const Bytes expected = {
        0x00, 0x00, 0x01, 0x00,                         // version 1.0
        0x5F, 0x08, 0x00, 0x00, 0xC2, 0x01, 0x00, 0x00, // extent 2143 x 450
        0x1D, 0x00, 0x00, 0x00,                         // stock mask
        7,    'C',  'o',  'n',  'c',  'a',  'v',  'e',  // Text
        0xFF, 0x00, 0xFF, 0x00,                         // ForeColor
        0x80, 0x80, 0x00, 0x00,                         // BackColor
        0x00,                                           // a font object follows
        0x03, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51,
        0x01, 0x00, 0x00, 0x00, 0x90, 0x01, // version, charset, style, weight 400
        0xDC, 0x7C, 0x01, 0x00,             // 97500: 9.75 points
        13,   'M',  'S',  ' ',  'S',  'a',  'n',  's',  ' ',  'S',  'e',  'r',  'i',  'f',  0x01, 0x00, // FontChange
    };
    EXPECT_EQ(bytes.size(), 75u);
    EXPECT_EQ(bytes, expected);

    StoredState eight = concaveLabel();
    eight.text = "Concave!";
    // One more character of text adds exactly one byte.
    EXPECT_EQ(karvo::encodeState(Effect::Concave, eight).size(), 76u);
}

TEST(StoredState, ShadowKeepsSixBytesOfItsOwnTheOthersTwo)
{
    StoredState s = concaveLabel();
    s.shadowLength = -300;
    s.shadowDirection = 7;
    // 73 bytes are common to every kind; only the trailing own bytes differ.
    const std::size_t stock = 75 - 2;
    for (int i = 1; i <= 5; ++i) {
        const auto e = Effect(i);
        const Bytes bytes = karvo::encodeState(e, s);
        EXPECT_EQ(bytes.size(), stock + (e == Effect::Shadow ? 6 : 2)) << i;
        if (e == Effect::Shadow) {
            // -300 as little-endian 16 bits is D4 FE, then direction 7 as 07 00, then FontChange 1
            // as 01 00.
            EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{0xD4, 0xFE, 7, 0, 1, 0}));
        }

        StoredState back;
        ASSERT_EQ(decode(e, bytes, back), StateError::None) << i;
        StoredState expected = s;
        // Other kinds do not store the shadow fields, so whatever decode leaves in them is
        // accepted.
        if (e != Effect::Shadow) {
            expected.shadowLength = back.shadowLength;
            expected.shadowDirection = back.shadowDirection;
        }
        EXPECT_EQ(back, expected) << i;
    }
}

TEST(StoredState, LongAndNonAnsiTextsRoundTrip)
{
    for (const QString& text : {QString(300, 'x'), QString(70000, 'y'), QString("caf\u00e9 \u20ac"),
                                QString("\u041a\u0430\u0440\u0432\u043e"), QString()}) {
        StoredState s = concaveLabel();
        s.text = text;
        StoredState back;
        ASSERT_EQ(decode(Effect::Concave, karvo::encodeState(Effect::Concave, s), back), StateError::None)
            << text.size();
        EXPECT_EQ(back.text, text);
    }
    StoredState s = concaveLabel();
    s.text = QString(300, 'x');
    // The 7-character text is replaced by 300 bytes, and the header grows from 1 byte to 3: escape
    // plus a 16-bit length.
    EXPECT_EQ(karvo::encodeState(Effect::Concave, s).size(), 75u - 7 + 300 + 2);
}

// A length below 255 takes one byte; 255 (the escape byte) and longer take
// the escape and 16 bits, up to 65533; 65534 (the wide-text mark) and longer
// take the escape, 0xFFFF and 32 bits. Texts at each boundary read back,
// in single-byte and in wide form.
TEST(StoredState, TextsAtTheLengthBoundariesRoundTrip)
{
    struct Case {
        int length;
        std::size_t header;
    };
    const Case cases[] = {{0, 1}, {254, 1}, {255, 3}, {256, 3}, {65533, 3}, {65534, 7}, {65535, 7}, {65536, 7}};
    for (const Case& c : cases) {
        for (const QChar fill : {QChar('x'), QChar(0x20AC) /* in Windows-1252 */, QChar(0x041A) /* not */}) {
            SCOPED_TRACE(std::to_string(c.length) + " of U+" + std::to_string(fill.unicode()));
            StoredState s = concaveLabel();
            s.text = QString(c.length, fill);
            const Bytes bytes = karvo::encodeState(Effect::Concave, s);
            const bool wide = c.length > 0 && fill == QChar(0x041A); // an empty text is never wide
            // 75 - 8 drops "Concave" and its one-byte header; wide text adds 3 bytes before the
            // length header and 2 per character, e.g. 254 Cyrillic characters give 67 + 3 + 1 +
            // 508 = 579.
            EXPECT_EQ(bytes.size(), 75u - 8 + (wide ? 3 + c.header + 2 * std::size_t(c.length) : c.header + c.length));
            StoredState back;
            ASSERT_EQ(decode(Effect::Concave, bytes, back), StateError::None);
            EXPECT_EQ(back.text, s.text);
            EXPECT_EQ(back.fontChange, s.fontChange);
        }
    }
}

TEST(StoredState, OlderVersionIsAcceptedAndSavedAsTheCurrentOne)
{
    Bytes bytes = karvo::encodeState(Effect::Concave, concaveLabel());
    // Byte 2 is the only non-zero version byte, so clearing it makes the version zero; re-encoding
    // writes 1 there again.
    bytes[2] = 0; // version 0x00000000
    StoredState back;
    ASSERT_EQ(decode(Effect::Concave, bytes, back), StateError::None);
    EXPECT_EQ(back.version, 0u);
    EXPECT_EQ(back.text, "Concave");
    EXPECT_EQ(karvo::encodeState(Effect::Concave, back)[2], 1);
}

TEST(StoredState, StockPropertiesMissingFromTheMaskAreNotInTheStream)
{
    StoredState s = concaveLabel();
    s.stockMask = karvo::stockText | karvo::stockForeColor;
    const Bytes bytes = karvo::encodeState(Effect::Concave, s);
    // 16 header bytes, 8 for "Concave" and its length, 4 ForeColor and 2 FontChange: BackColor and
    // the whole font block are absent.
    EXPECT_EQ(bytes.size(), 16u + 8 + 4 + 2);
    StoredState back;
    back.backColor = 0x123;
    ASSERT_EQ(decode(Effect::Concave, bytes, back), StateError::None);
    // A property missing from the mask leaves the target field as it was.
    EXPECT_EQ(back.backColor, 0x123u);
    EXPECT_EQ(back.foreColor, 0x00FF00FFu);
}

TEST(StoredState, BadStateIsRefusedAndLeavesTheTargetAsItWas)
{
    const Bytes good = karvo::encodeState(Effect::Concave, concaveLabel());
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        StateError error;
    };
    // Offsets refer to the 75-byte layout: the version at 0 to 3, the mask at 12, the text length
    // at 16, the font flag at 32, the class bytes from 33, the font data version at 49, the size's
    // top byte at 58 (0x02 makes it 0x02017CDC, over 3365 points) and the name length at 59.
    const Case cases[] = {
        {"newer major version", 2, 2, StateError::UnknownVersion},
        {"newer minor version", 0, 1, StateError::UnknownVersion},
        {"unknown stock bit", 12, 0x3D, StateError::UnknownStockMask},
        {"text length past the end", 16, 200, StateError::Truncated},
        {"long text length past the end", 16, 0xFF, StateError::Truncated},
        {"font flag", 32, 1, StateError::UnknownFontObject},
        {"font class", 33, 0x04, StateError::UnknownFontObject},
        {"font data version", 49, 2, StateError::BadFontData},
        {"font name past the end", 59, 40, StateError::Truncated},
        {"font size beyond 2160 points", 58, 0x02, StateError::FontTooLarge},
    };
    for (const Case& c : cases) {
        Bytes bytes = good;
        bytes[c.at] = c.value;
        StoredState out;
        out.text = "untouched";
        EXPECT_EQ(decode(Effect::Concave, bytes, out), c.error) << c.what;
        // Every refusal leaves the target untouched, including fields it would have set before
        // reaching the bad byte.
        EXPECT_EQ(out.text, "untouched") << c.what;
    }
}

TEST(StoredState, EveryTruncationIsRefused)
{
    for (int i = 1; i <= 5; ++i) {
        const Bytes good = karvo::encodeState(Effect(i), concaveLabel());
        // Every strict prefix, the empty one included, must be reported as truncated for every
        // kind.
        for (std::size_t n = 0; n < good.size(); ++n) {
            StoredState out;
            EXPECT_EQ(decode(Effect(i), Bytes(good.begin(), good.begin() + std::ptrdiff_t(n)), out),
                      StateError::Truncated)
                << i << " cut at " << n;
        }
    }
}

TEST(StoredState, ReadsNoFurtherThanItsOwnEnd)
{
    Bytes bytes = karvo::encodeState(Effect::Concave, concaveLabel());
    bytes.insert(bytes.end(), {0xAA, 0xBB, 0xCC});
    karvo::MemorySource source(bytes);
    StoredState out;
    ASSERT_EQ(karvo::decodeState(Effect::Concave, source, out), StateError::None);
    // Trailing bytes after a complete state are left unread.
    EXPECT_EQ(source.consumed(), 75u);
}

} // namespace
