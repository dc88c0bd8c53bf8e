// End-to-end helpers: an Xvfb server of its own and xdotool, to drive the
// real program as a person would.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace xsession {

// The main window's controls lie below its menu bar, this many pixels high
// on the test display; the points below are those of the controls' area.
inline constexpr int kMenuBarHeight = 18;

// An Xvfb server on the first free display, for the life of the object.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end may itself be fd 3: close it before the write end
        // takes that number.
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
        char xvfb[] = "Xvfb", displayfd[] = "-displayfd", three[] = "3", screen[] = "-screen", zero[] = "0",
             size[] = "1024x768x24", nolisten[] = "-nolisten", tcp[] = "tcp";
        char* argv[] = {xvfb, displayfd, three, screen, zero, size, nolisten, tcp, nullptr};
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        // Xvfb writes the number and the line end separately: read the line.
        QByteArray number;
        char c = 0;
        while (pid_ > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (!number.isEmpty())
            name_ = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const QString& name() const { return name_; }

private:
    pid_t pid_ = -1;
    QString name_;
};

// xdotool on one display.
class Xdotool {
public:
    explicit Xdotool(QProcessEnvironment env) : env_(std::move(env)) {}

    // Runs xdotool and gives what it printed; fails the test on an error.
    QString run(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(env_);
        tool.start(QStringLiteral("xdotool"), arguments);
        const bool finished = tool.waitForFinished(20000);
        EXPECT_TRUE(finished && tool.exitCode() == 0)
            << arguments.join(QLatin1Char(' ')).toStdString() << ": " << tool.readAllStandardError().toStdString();
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    }
    // Waits for the visible window titled exactly `title`; gives its id.
    QString windowNamed(const QString& title) const
    {
        const QString ids =
            run({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("^%1$").arg(QRegularExpression::escape(title))});
        return ids.section(QLatin1Char('\n'), 0, 0);
    }
    void focus(const QString& window) const { run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}); }
    // Clicks at a point of the window given in its own pixels, holding the
    // keys named in `modifiers` ("ctrl", "shift") meanwhile.
    void clickAt(const QString& window, int x, int y, const QString& modifiers = {}) const
    {
        run({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
             QString::number(x), QString::number(y)});
        if (!modifiers.isEmpty())
            run({QStringLiteral("keydown"), modifiers});
        run({QStringLiteral("click"), QStringLiteral("1")});
        if (!modifiers.isEmpty())
            run({QStringLiteral("keyup"), modifiers});
        QThread::msleep(300);
    }
    void keys(const QStringList& names) const
    {
        run(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + names);
        QThread::msleep(300);
    }
    void type(const QString& text) const
    {
        run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), text});
        QThread::msleep(300);
    }

private:
    QProcessEnvironment env_;
};

// A test that starts the real program on a virtual display of its own, in a
// temporary directory with a registry of its own; the program is ended when
// the test ends.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("BREVALON_REGISTRY"), dir.filePath(QStringLiteral("registry.reg")));
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    QString xdotool(const QStringList& arguments) { return Xdotool(env).run(arguments); }
    // Waits for the window titled exactly `title`; gives its id.
    QString windowNamed(const QString& title) { return Xdotool(env).windowNamed(title); }
    // Clicks at a point of the window given in its own pixels.
    void clickAt(const QString& window, int x, int y) { Xdotool(env).clickAt(window, x, y); }

    VirtualDisplay display;
    QTemporaryDir dir;
    QProcessEnvironment env;
    QProcess program;
};

} // namespace xsession
