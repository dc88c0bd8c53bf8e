/*
 * Copies text between BSTR and QString as raw UTF-16 units, using com's view and allocation
 * helpers, without any recoding.
 */
#include "karvo/bstr_text.h"

#include <com/bstr.h>

namespace karvo {

QString toQString(BSTR text)
{
    const std::u16string_view v = com::view(text);
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

BSTR toBstr(const QString& text)
{
    return com::allocBstr(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

} // namespace karvo
