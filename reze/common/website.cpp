#include "website.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QUrl websiteAddress()
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("brevalon"),
                             QStringLiteral("brevalon"));
    const QString configured = settings.value(QStringLiteral("website")).toString().trimmed();
    if (!configured.isEmpty()) {
        const QUrl address = QUrl::fromUserInput(configured);
        if (address.isValid())
            return address;
    }
    return aboutPage();
}

QUrl aboutPage()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {QStringLiteral("../share/brevalon/about.html"), QStringLiteral("about.html")}) {
        const QFileInfo page(programDir.filePath(candidate));
        if (page.isFile())
            return QUrl::fromLocalFile(page.canonicalFilePath());
    }
    return QUrl::fromLocalFile(programDir.filePath(QStringLiteral("../share/brevalon/about.html")));
}
