// Permission bits do not stop root. Tests that need a file or folder the
// program may not write run their steps as the user "nobody" while an
// Unprivileged object lives, when the tests themselves run as root.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

class Unprivileged {
public:
    static constexpr uid_t kNobody = 65534;

    Unprivileged()
    {
        if (::geteuid() != 0)
            return;
        active_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~Unprivileged()
    {
        if (active_) {
            (void)!::seteuid(0);
            (void)!::setegid(0);
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // Lets "nobody" into a folder a test made (temporary folders are 0700).
    static void openUp(const QString& folder, mode_t mode = 0777)
    {
        ::chmod(QFile::encodeName(folder).constData(), mode);
    }

    // Copies a program of the build tree and the libraries it loads from
    // outside the system's folders into `folder`, and returns the copy's path.
    // "nobody" may not enter the build tree when the clone sits in a private
    // home folder (mode 0700), so a program it runs must come from a folder it
    // may enter; the copy finds its libraries beside it through
    // LD_LIBRARY_PATH (see libraryPath), which the loader reads before RUNPATH.
    static QString copyRunnable(const QString& program, const QString& folder)
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program});
        ldd.waitForFinished(30000);
        const QString listing = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        static const QRegularExpression resolved(QStringLiteral("=> (/\\S+)"));
        for (auto match = resolved.globalMatch(listing); match.hasNext();) {
            const QString library = match.next().captured(1);
            if (!library.startsWith(QLatin1String("/lib")) && !library.startsWith(QLatin1String("/usr/")))
                QFile::copy(library, QDir(folder).filePath(QFileInfo(library).fileName()));
        }
        const QString copy = QDir(folder).filePath(QFileInfo(program).fileName());
        QFile::copy(program, copy);
        openUp(folder, 0755);
        return copy;
    }
    static QString libraryPath(const QString& folder) { return QStringLiteral("LD_LIBRARY_PATH=") + folder; }

private:
    bool active_ = false;
};
