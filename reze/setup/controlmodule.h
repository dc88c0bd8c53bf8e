// The control module the windows draw their title labels with, registered in
// the per-user component registry the way an installer would.
#pragma once

#include <com/types.h>

#include <QString>
#include <QStringList>

namespace setup {

// The text-effect control module that ships with the program: in the
// program's private library folder when installed, else the one built in the
// build tree.
// Only the files that exist, the installed one first.
QStringList shippedControlModules();

// True when the registry names a module file for `clsid` and that file exists.
bool classRegistered(REFCLSID clsid);

// Registers `clsid` when it is missing from the registry or names a module
// that no longer exists, by calling DllRegisterServer of the first of
// `modules` that loads. Returns true when the class is registered afterwards.
bool ensureRegistered(REFCLSID clsid, const QStringList& modules);

} // namespace setup
