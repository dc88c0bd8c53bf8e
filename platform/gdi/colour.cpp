#include "gdi/colour.h"

#include <array>

namespace gdi {

namespace {

struct SystemColourRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr auto A = QPalette::Active;
constexpr auto I = QPalette::Inactive;
constexpr auto D = QPalette::Disabled;

// Index = the Windows colour index. Index 25 names no colour.
constexpr std::array<std::optional<SystemColourRole>, 31> systemRoles{{
    SystemColourRole{A, QPalette::Mid},             //  0 scroll bar
    SystemColourRole{A, QPalette::Dark},            //  1 desktop
    SystemColourRole{A, QPalette::Highlight},       //  2 active caption
    SystemColourRole{I, QPalette::Highlight},       //  3 inactive caption
    SystemColourRole{A, QPalette::Window},          //  4 menu
    SystemColourRole{A, QPalette::Base},            //  5 window
    SystemColourRole{A, QPalette::Shadow},          //  6 window frame
    SystemColourRole{A, QPalette::WindowText},      //  7 menu text
    SystemColourRole{A, QPalette::Text},            //  8 window text
    SystemColourRole{A, QPalette::HighlightedText}, //  9 caption text
    SystemColourRole{A, QPalette::Window},          // 10 active border
    SystemColourRole{I, QPalette::Window},          // 11 inactive border
    SystemColourRole{A, QPalette::Dark},            // 12 application workspace
    SystemColourRole{A, QPalette::Highlight},       // 13 highlight
    SystemColourRole{A, QPalette::HighlightedText}, // 14 highlight text
    SystemColourRole{A, QPalette::Button},          // 15 button face
    SystemColourRole{A, QPalette::Dark},            // 16 button shadow
    SystemColourRole{D, QPalette::Text},            // 17 grey text
    SystemColourRole{A, QPalette::ButtonText},      // 18 button text
    SystemColourRole{I, QPalette::HighlightedText}, // 19 inactive caption text
    SystemColourRole{A, QPalette::Light},           // 20 button highlight
    SystemColourRole{A, QPalette::Shadow},          // 21 3-D dark shadow
    SystemColourRole{A, QPalette::Midlight},        // 22 3-D light
    SystemColourRole{A, QPalette::ToolTipText},     // 23 tool tip text
    SystemColourRole{A, QPalette::ToolTipBase},     // 24 tool tip background
    std::nullopt,                                   // 25 unused
    SystemColourRole{A, QPalette::Link},            // 26 hot-tracked item
    SystemColourRole{A, QPalette::Highlight},       // 27 active caption gradient
    SystemColourRole{I, QPalette::Highlight},       // 28 inactive caption gradient
    SystemColourRole{A, QPalette::Highlight},       // 29 menu highlight
    SystemColourRole{A, QPalette::Window},          // 30 menu bar
}};

} // namespace

std::optional<ColorRef> systemColour(int index, const QPalette& palette)
{
    if (index < 0 || index >= int(systemRoles.size()) || !systemRoles[std::size_t(index)])
        return std::nullopt;
    const SystemColourRole& r = *systemRoles[std::size_t(index)];
    return fromQRgb(palette.color(r.group, r.role).rgb());
}

std::optional<ColorRef> translateColour(std::uint32_t oleColour, const QPalette& palette)
{
    switch (oleColour >> 24) {
    case 0x00:
    case 0x02: return oleColour & 0x00FFFFFF;
    case 0x80:
        if (oleColour & 0x00FFFF00)
            return std::nullopt;
        return systemColour(int(oleColour & 0xFF), palette);
    default: return std::nullopt;
    }
}

} // namespace gdi
