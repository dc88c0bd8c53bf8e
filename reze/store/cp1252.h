#pragma once
// Windows-1252, the single-byte code page of the data files, for Qt text (the
// code page itself is text/cp1252.h). Text is decoded at the store's boundary;
// characters the code page cannot hold become '?'.

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace store {

QString fromCp1252(std::string_view bytes);
std::string toCp1252(QStringView text);

// Upper case within the code page: a-z and the accented lower-case letters
// (including š, œ, ž, ÿ) map to their capitals; every other byte is unchanged.
char upperCp1252(char c);
std::string upperCp1252(std::string_view bytes);

} // namespace store
