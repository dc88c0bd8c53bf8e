#include "titlelabels.h"

#include <array>

namespace {

class Writer {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    void counted(std::string_view text)
    {
        u8(std::uint8_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t> bytes;
};

// {0BE35203-8F91-11CE-9DE3-00AA004BB851}, the standard font object, as stored.
constexpr std::array<std::uint8_t, 16> standardFontClass{0x03, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11,
                                                         0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51};

} // namespace

std::vector<std::uint8_t> storedState(const StoredLabel& label)
{
    Writer out;
    out.u32(0x00010000);
    out.u32(std::uint32_t(label.extentWidth));
    out.u32(std::uint32_t(label.extentHeight));
    out.u32(0x1D);
    out.counted(label.text);
    out.u32(0x00FF00FF);
    out.u32(0x00008080);
    out.u8(0x00);
    out.bytes.insert(out.bytes.end(), standardFontClass.begin(), standardFontClass.end());
    out.u8(1);
    out.u16(0);
    out.u8(0);
    out.u16(400);
    out.u32(label.fontSize);
    out.counted("MS Sans Serif");
    out.u16(std::uint16_t(label.fontChange));
    return out.bytes;
}
