#pragma once
// Fixed-width text fields: left-justified, padded with spaces on the right,
// cut when too long. A field never assigned keeps its NUL bytes.

#include "store/records.h"

#include <QString>
#include <QStringView>
#include <span>
#include <string_view>

namespace store {

// Stores single-byte text: pads with spaces, cuts at the field's width.
void setFieldBytes(std::span<char> field, std::string_view bytes);

// Stores Unicode text, encoded as Windows-1252.
void setField(std::span<char> field, QStringView text);

// The field's bytes exactly as stored (padding and NULs included).
std::string_view fieldBytes(std::span<const char> field);

// The field decoded, exactly as stored (padding kept; NULs become U+0000).
QString fieldText(std::span<const char> field);

// The field decoded with trailing spaces and NULs removed, for editing.
QString fieldValue(std::span<const char> field);

} // namespace store
