// The controls the registry knows: every class marked as a control.
#pragma once

#include <QList>
#include <QString>

struct RegisteredControl {
    QString progId;
    QString name; // the user type name
    QString clsid;
};

// Sorted by program identifier; empty when the registry cannot be read
// (then `error` says why).
QList<RegisteredControl> registeredControls(QString* error);
