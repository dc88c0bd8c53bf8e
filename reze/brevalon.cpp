// brevalon: the meal and nutrition tracker. Runs in its data directory,
// ${XDG_DATA_HOME:-~/.local/share}/brevalon or the one given with -C, which
// it prepares on first start.
#include "controlmodule.h"
#include "datadirectory.h"
#include "dietmod.h"
#include "reze.h"
#include "titlelabels.h"

#include "ui/clock.h"
#include "ui/qtdialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <memory>
#include <string_view>

namespace {

// --help and --version answer on the terminal, with or without a display.
bool asksForTextOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-v" ||
            argument == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> app = asksForTextOnly(argc, argv)
                                                      ? std::make_unique<QCoreApplication>(argc, argv)
                                                      : std::make_unique<QApplication>(argc, argv);
    // A window without a title of its own, such as the report, and the
    // desktop's task list show the application's (display) name. The name,
    // not a display name: Qt adds a display name to every other title too.
    QApplication::setApplicationName(QStringLiteral("Brevalon"));
    QApplication::setApplicationVersion(QStringLiteral(BREVALON_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Brevalon"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Brevalon, a meal and nutrition tracker."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption directoryOption(QStringLiteral("C"),
                                             QStringLiteral("Keep the data files in <directory> instead of %1.")
                                                 .arg(QDir::toNativeSeparators(setup::defaultDataDirectory())),
                                             QStringLiteral("directory"));
    options.addOption(directoryOption);
    options.process(*app);

    ui::QtDialogs dialogs;
    const QString directory =
        options.isSet(directoryOption) ? options.value(directoryOption) : setup::defaultDataDirectory();
    const QString problem = setup::prepareDataDirectory(directory, setup::shippedReference());
    if (!problem.isEmpty() || !QDir::setCurrent(directory)) {
        dialogs.message({.text = problem.isEmpty()
                                     ? QStringLiteral("Brevalon could not open its data folder %1.").arg(directory)
                                     : problem,
                         .icon = ui::Icon::Critical});
        return 1;
    }
    // Without the control module the windows go without their title labels.
    setup::ensureRegistered(CLSID_Karvo4, setup::shippedControlModules());

    dietmod state;
    ui::SystemClock clock;
    Reze window(state, dialogs, clock);
    window.form_load();
    return QApplication::exec();
}
