/*
 * Reads and writes the fixed-width text fields of records through spans over the record bytes,
 * converting between Qt text and Windows-1252.
 */
#include "store/fields.h"

#include "store/cp1252.h"

#include <algorithm>

namespace store {

void setFieldBytes(std::span<char> field, std::string_view bytes)
{
    // For example, "Egg" in a 5-byte field is stored as "Egg  ", and text longer than the field
    // loses its tail.
    const std::size_t n = std::min(field.size(), bytes.size());
    std::copy_n(bytes.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), ' ');
}

void setField(std::span<char> field, QStringView text) { setFieldBytes(field, toCp1252(text)); }

std::string_view fieldBytes(std::span<const char> field) { return {field.data(), field.size()}; }

QString fieldText(std::span<const char> field) { return fromCp1252(fieldBytes(field)); }

QString fieldValue(std::span<const char> field)
{
    std::string_view bytes = fieldBytes(field);
    // Only trailing spaces and NULs are removed; leading ones stay.
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.remove_suffix(1);
    return fromCp1252(bytes);
}

} // namespace store
