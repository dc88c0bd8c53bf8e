#include "mealwatch.h"

#include <QFileInfo>

MealFileWatch::MealFileWatch(std::function<void()> changed) : changed_(std::move(changed))
{
    // The folder tells of a meal file created, deleted or renamed over (a
    // removal rewrites the file); the file itself of a record appended in place.
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { noticed(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this] { noticed(); });
}

void MealFileWatch::watch(const QString& path)
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    const QString folder = QFileInfo(path).absolutePath();
    if (!watcher_.directories().contains(folder)) {
        if (!watcher_.directories().isEmpty())
            watcher_.removePaths(watcher_.directories());
        watcher_.addPath(folder);
    }
    path_ = path;
    seen_ = store::fileState(path_);
    if (QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

void MealFileWatch::noticed()
{
    // A file renamed over the meal's name is another file: it is watched anew.
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
    // The folder also changes with the food database and other meals.
    const store::FileState now = store::fileState(path_);
    if (now == seen_)
        return;
    seen_ = now;
    changed_();
}
