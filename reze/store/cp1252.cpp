/*
 * Adapts the code-page routines of text/cp1252.h to Qt text: decoding byte by byte into a QString,
 * encoding a UTF-16 view, and upper-casing single bytes or whole strings.
 */
#include "store/cp1252.h"

#include <text/cp1252.h>

namespace store {

QString fromCp1252(std::string_view bytes)
{
    // Each byte decodes to exactly one UTF-16 unit, so the length is known ahead, and the loop
    // fills every uninitialized slot.
    QString decoded(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = decoded.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = QChar(text::decodeCp1252(static_cast<unsigned char>(bytes[i])));
    return decoded;
}

std::string toCp1252(QStringView text)
{
    // The QStringView's UTF-16 units are passed on without a copy.
    return text::toCp1252(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

char upperCp1252(char c) { return text::upperCp1252(c); }

std::string upperCp1252(std::string_view bytes)
{
    std::string upper(bytes);
    for (char& c : upper)
        c = text::upperCp1252(c);
    return upper;
}

} // namespace store
