/*
 * Supplies the default data folder and the shipped reference food list, and readies the data
 * folder before the program first uses it. prepareDataDirectory creates the folder when it is
 * missing, then copies the reference list in as bvuninst.dlm only when no such file is there yet.
 * Each failure is returned as a message for the user, and success returns an empty text.
 */
#include "datadirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace setup {

QString defaultDataDirectory()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("brevalon"));
}

QString shippedReference()
{
    // The installed copy is looked for relative to the executable's own folder, and it is tried
    // before the build-tree copy.
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(BREVALON_SHARED_FROM_BIN "/bvuninst.dlm"));
    for (const QString& candidate : {installed, QStringLiteral(BREVALON_BUILD_REFERENCE)})
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).canonicalFilePath();
    return {};
}

QString prepareDataDirectory(const QString& directory, const QString& reference)
{
    const QFileInfo info(directory);
    if (info.exists() && !info.isDir())
        return QStringLiteral("Brevalon keeps its files in %1, but that is a file, not a folder.").arg(directory);
    // What a person eats is private: a new data folder is for its owner alone.
    // An existing folder keeps the mode its owner gave it.
    const bool made = info.isDir() ||
                      (QDir().mkpath(info.absolutePath()) &&
                       QDir().mkdir(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (!made)
        return QStringLiteral("Brevalon could not create its data folder %1. Check that you may write there.")
            .arg(directory);

    const QString target = QDir(directory).filePath(QStringLiteral("bvuninst.dlm"));
    // An existing bvuninst.dlm is never overwritten, so the user's own list survives every start.
    if (reference.isEmpty() || QFileInfo::exists(target))
        return {};
    QFile source(reference);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("Brevalon could not read its reference food list %1: %2.")
            .arg(reference, source.errorString());
    const QByteArray bytes = source.readAll();
    QSaveFile copy(target);
    // A short write counts as a failure; QSaveFile discards its temporary file when commit is not
    // reached.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
        return QStringLiteral("Brevalon could not copy its reference food list into %1: %2.")
            .arg(directory, copy.errorString());
    return {};
}

} // namespace setup
