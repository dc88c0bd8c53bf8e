/*
 * Pushes a wait cursor when constructed and pops it when destroyed, so lifetimes must nest.
 */
#include "ui/busypointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

BusyPointer::BusyPointer() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

BusyPointer::~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }

} // namespace ui
