// The data tool's `trends` and `goals` commands, on the store code the trends
// window and the Goals dialog use.
#pragma once

#include <QString>
#include <QStringList>

// `trends FROM TO [--csv]` in `directory`; gives the exit status.
int trendsCommand(const QString& directory, const QStringList& args);
// `goals [--calories N] [--fat-share N] [--carbs N] [--protein N]`.
int goalsCommand(const QString& directory, const QStringList& args);
