// The directory the program keeps its files in, and what it needs there
// before the first window opens.
#pragma once

#include <QString>

namespace setup {

// ${XDG_DATA_HOME:-~/.local/share}/brevalon
QString defaultDataDirectory();

// The reference food file that ships with the program: share/brevalon beside
// the installed program, else the one built in the build tree. Empty when
// neither exists.
QString shippedReference();

// Creates `directory` (with its parents) when it is missing and gives it a
// copy of `reference` as "bvuninst.dlm" when it has none. The copy is written
// under a temporary name and renamed into place, so a failed copy leaves no
// half file. An empty `reference` skips the copy. Returns what went wrong, in
// plain words for the user, or an empty text.
QString prepareDataDirectory(const QString& directory, const QString& reference);

} // namespace setup
