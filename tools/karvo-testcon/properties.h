// The properties a person sets from the command line or the window, and
// how they reach the control (by dispatch identifier, the font through its
// font object).
#pragma once

#include <com/container.h>

#include <QString>

#include <cstdint>
#include <optional>

struct PropertyChoices {
    std::optional<QString> text;
    std::optional<std::uint32_t> foreColor;
    std::optional<std::uint32_t> backColor;
    std::optional<QString> fontName;
    std::optional<double> fontSize; // points
    std::optional<bool> fontBold;
    std::optional<bool> fontItalic;
    std::optional<int> shadowLength;
    std::optional<int> shadowDirection;
    std::optional<bool> timer;
};

// Applies every chosen property; false with a message at the first refusal.
bool applyProperties(com::ControlHost& host, const PropertyChoices& choices, QString* error);

// An ActiveX colour from "#rrggbb", a colour name, a decimal number or
// "0x..." (0x00BBGGRR, 0x8000000F for a system colour).
std::optional<std::uint32_t> parseOleColour(const QString& text);
