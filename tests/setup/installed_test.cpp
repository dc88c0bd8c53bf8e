// The installed program started as from the menu: an empty home folder,
// nothing registered, no library path. On Xvfb, driven with xdotool.
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels in `area` of the dark red the title labels are drawn in.
int titleRedPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() >= 150 && c.green() <= 60 && c.blue() <= 60;
        }
    return count;
}

TEST(InstalledProgram, FirstStartPreparesItsDataRegistersTheControlsAndQuits)
{
    const QString usr = QFileInfo(QStringLiteral(INSTALLED_ROOT "/usr")).canonicalFilePath();
    ASSERT_TRUE(QFileInfo(usr + QStringLiteral("/bin/brevalon")).isExecutable()) << "not installed";
    xsession::VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QTemporaryDir home;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "BREVALON_REGISTRY", "LD_LIBRARY_PATH"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const xsession::Xdotool x(env);

    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.path());
    program.start(usr + QStringLiteral("/bin/brevalon"), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString main = x.windowNamed(QStringLiteral("Brevalon"));
    ASSERT_FALSE(main.isEmpty()) << program.readAllStandardError().toStdString();

    // The data directory, with the reference file that was installed.
    const QString data = home.filePath(QStringLiteral(".local/share/brevalon"));
    const QByteArray shipped = contents(usr + QStringLiteral("/share/brevalon/bvuninst.dlm"));
    EXPECT_GT(shipped.size(), 120 * 1000);
    EXPECT_EQ(contents(data + QStringLiteral("/bvuninst.dlm")), shipped);
    // The installed control module, in the user's own registry.
    const QByteArray registry = contents(home.filePath(QStringLiteral(".local/share/brevalon-com/registry.reg")));
    EXPECT_TRUE(registry.contains(
        (QStringLiteral("\"") + usr + QStringLiteral("/" INSTALLED_PRIVATE_LIBDIR "/libkarvo.so\"")).toUtf8()))
        << registry.toStdString();

    // The title "Brevalon" drawn by the control module, in dark red.
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "installed_program_test";
    char* argv[] = {name, nullptr};
    QGuiApplication screenReader(argc, argv);
    QThread::msleep(1000);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(main.toULongLong()).toImage();
    EXPECT_GT(titleRedPixels(shot, QRect(64, 8 + xsession::kMenuBarHeight, 89, 25)), 40);

    // The start-up panel covers the lower buttons for its first four seconds.
    QThread::msleep(4000);
    x.clickAt(main, 728, 460 + xsession::kMenuBarHeight); // Quit
    ASSERT_TRUE(program.waitForFinished(10000)) << "brevalon did not end on Quit";
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
