// Tells the main window when another program (the data tool, a second
// window) may have changed the meal file on show.
#pragma once

#include "store/recordfile.h"

#include <QFileSystemWatcher>
#include <QString>

#include <functional>

class MealFileWatch {
public:
    explicit MealFileWatch(std::function<void()> changed);

    // Watches the meal file at `path` from now on, as it is now; the file
    // need not exist yet.
    void watch(const QString& path);

private:
    void noticed();

    std::function<void()> changed_;
    QFileSystemWatcher watcher_;
    QString path_;
    store::FileState seen_;
};
