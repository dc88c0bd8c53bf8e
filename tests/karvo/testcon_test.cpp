// karvo-testcon as people and scripts use it: --snapshot draws a control
// off-screen into a picture; bad input gets a message and a failing exit.
#include "module_fixture.h"

#include <QFile>
#include <QImage>
#include <QProcess>

namespace {

// Runs the program built as KARVO_TESTCON and names files inside the fixture's directory.
class Testcon : public KarvoModule {
protected:
    // Waits up to sixty seconds; a crash gives -1 instead of an exit code, so it can never match
    // the 0 or 1 the tests expect. Standard error is read only when errors is given.
    int run(const QStringList& args, QString* errors = nullptr)
    {
        QProcess p;
        p.start(KARVO_TESTCON, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        if (errors)
            *errors = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString path(const char* name) const { return QString::fromStdString(dir()) + "/" + name; }
};

TEST_F(Testcon, SnapshotDrawsTheControlOverTheChosenBackground)
{
    ASSERT_EQ(run({"--snapshot", path("k5.png"), "--control", "KARVO.Karvo5Ctrl.1", "--size", "200x30", "--margin", "5",
                   "--background", "#000000", "--text", ""}),
              0);
    const QImage k5(path("k5.png"));
    // The picture is the control plus the margin on every side: 200 + 2*5 by 30 + 2*5 gives
    // 210x40.
    ASSERT_EQ(k5.size(), QSize(210, 40));
    // (5,5) and (204,34) are the control's first and last pixels, drawn mid grey; (4,5) lies in
    // the margin and keeps the black background.
    EXPECT_EQ(k5.pixel(5, 5), qRgb(127, 127, 127));
    EXPECT_EQ(k5.pixel(204, 34), qRgb(127, 127, 127));
    EXPECT_EQ(k5.pixel(4, 5), qRgb(0, 0, 0));

    // A saved state loads back into the same picture.
    ASSERT_EQ(run({"--snapshot", path("a.png"), "--control", "KARVO.Karvo1Ctrl.1", "--text", "Saved", "--shadow-length",
                   "9", "--forecolor", "#ff0000", "--save-state", path("k1.state")}),
              0);
    // Only the saved state is given here, without the text, shadow and colour options, so matching
    // a.png shows those came back from the file.
    ASSERT_EQ(run({"--snapshot", path("b.png"), "--control", "KARVO.Karvo1Ctrl.1", "--state", path("k1.state")}), 0);
    EXPECT_EQ(QImage(path("a.png")), QImage(path("b.png")));
}

TEST_F(Testcon, BadInputIsRefusedWithAMessage)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each case's arguments follow --snapshot x.png; the run must exit with 1 and standard error
    // must contain the case's message.
    const Case cases[] = {
        {{"--control", "KARVO.Nothing.1"}, "cannot create KARVO.Nothing.1"},
        {{"--size", "12"}, "--size wants"},
        {{"--forecolor", "nocolour"}, "--forecolor wants"},
        {{"--state", "/nonexistent/state"}, "cannot read /nonexistent/state"},
        {{"--shadow-length", "99999"}, "--shadow-length wants"},
    };
    for (const Case& c : cases) {
        QString errors;
        EXPECT_EQ(run(QStringList{"--snapshot", path("x.png")} + c.args, &errors), 1) << c.message;
        EXPECT_TRUE(errors.contains(c.message)) << errors.toStdString();
    }
    QFile bad(path("bad.state"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A nine-byte file cut off early: loading it must fail with the truncation message.
    bad.write("\x00\x00\x01\x00short", 9);
    bad.close();
    QString errors;
    EXPECT_EQ(run({"--snapshot", path("x.png"), "--state", path("bad.state")}, &errors), 1);
    EXPECT_TRUE(errors.contains("stored state ends too early")) << errors.toStdString();
    // A refused run leaves no picture behind.
    EXPECT_FALSE(QFile::exists(path("x.png")));
}

} // namespace
