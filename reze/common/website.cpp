/*
 * Resolves the Website button's and the report's addresses from the `website=` setting, which
 * configuredWebsite reads, trims and validates on every call; without a usable entry the button
 * falls back to aboutPage.
 */
#include "website.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The `website=` entry; empty when it holds no address.
QUrl configuredWebsite()
{
    // ${XDG_CONFIG_HOME:-~/.config}/brevalon/brevalon.conf
    const QSettings settings(QStringLiteral("brevalon"), QStringLiteral("brevalon"));
    const QString configured = settings.value(QStringLiteral("website")).toString().trimmed();
    if (configured.isEmpty())
        return {};
    // fromUserInput accepts loose input: a bare host name becomes an http address and an absolute
    // path a file address, which printedWebsite then leaves off the report.
    const QUrl address = QUrl::fromUserInput(configured);
    return address.isValid() ? address : QUrl();
}

} // namespace

QUrl websiteAddress()
{
    const QUrl configured = configuredWebsite();
    return configured.isEmpty() ? aboutPage() : configured;
}

QUrl printedWebsite()
{
    const QUrl configured = configuredWebsite();
    return configured.isLocalFile() ? QUrl() : configured;
}

QUrl aboutPage()
{
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/brevalon/about.html"));
    for (const QString& candidate : {installed, QStringLiteral(BREVALON_BUILD_ABOUT_PAGE)}) {
        const QFileInfo page(candidate);
        if (page.isFile())
            return QUrl::fromLocalFile(page.canonicalFilePath());
    }
    // With neither copy present the installed location is still returned, so the address names
    // where the page was looked for.
    return QUrl::fromLocalFile(QFileInfo(installed).absoluteFilePath());
}
