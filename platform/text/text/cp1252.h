// Windows-1252, the single-byte code page. The five bytes the code page leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control of the
// same value, as on Windows, so every byte survives a round trip.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

char16_t decodeCp1252(unsigned char byte);

// Nothing when the code page has no byte for `unit`.
std::optional<char> encodeCp1252(char16_t unit);

std::u16string fromCp1252(std::string_view bytes);

// A character the code page cannot hold becomes one '?' (a surrogate pair
// too, being one character).
std::string toCp1252(std::u16string_view text);

// Nothing when a character of `text` has no byte.
std::optional<std::string> toCp1252Exact(std::u16string_view text);

// Upper case within the code page: a-z and the accented lower-case letters
// (including š, œ, ž, ÿ) map to their capitals; every other byte is unchanged.
char upperCp1252(char c);

}  // namespace text
