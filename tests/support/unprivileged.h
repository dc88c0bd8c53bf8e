// Permission bits do not stop root. Tests that need a file or folder the
// program may not write run their steps as the user "nobody" while an
// Unprivileged object lives, when the tests themselves run as root.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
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

private:
    bool active_ = false;
};
