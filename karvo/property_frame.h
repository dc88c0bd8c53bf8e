// The property frame with the standard colour and font pages, as a Qt
// dialog, for hosts that installed no frame of their own.
#pragma once

#include <com/com.h>

#include <string>
#include <vector>

namespace karvo {

// Modal; changes reach the objects when OK or Apply is pressed. False when
// no dialog can be shown (no widget application in this process).
bool showQtPropertyFrame(const std::u16string& caption, const std::vector<IUnknown*>& objects);

} // namespace karvo
