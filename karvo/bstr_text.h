// Text between the component runtime's BSTR and Qt, for the controls, the
// stock font and the property frame.
#pragma once

#include <com/types.h>

#include <QString>

namespace karvo {

QString toQString(BSTR text);
// Null only when out of memory.
BSTR toBstr(const QString& text);

} // namespace karvo
