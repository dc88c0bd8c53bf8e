// The single-byte (Windows-1252) text of stored control state.
#pragma once

#include <QString>

#include <optional>
#include <string>

namespace karvo {

QString fromAnsi(const std::string& bytes);

// Nothing when a character of `text` has no single-byte form.
std::optional<std::string> toAnsi(const QString& text);

} // namespace karvo
