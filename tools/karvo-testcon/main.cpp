// karvo-testcon: a control test container. Without --snapshot it opens a
// window to try the registered controls; with --snapshot OUT.png it draws
// one control off-screen into a picture and exits.
#include "control_view.h"
#include "properties.h"
#include "testcon_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// The settings for one run, holding the defaults the help text names; parse overwrites only what
// the command line gives, and any property not given stays empty so applyProperties leaves it
// alone.
struct Options {
    QString snapshot;
    QString progId = QStringLiteral("KARVO.Karvo4Ctrl.1");
    QSize size{300, 50};
    QColor background{0xC0, 0xC0, 0xC0};
    int margin = 10;
    QString stateIn;
    QString stateOut;
    PropertyChoices properties;
};

// Prints to standard error and returns exit status 1, so a caller can write return fail(...).
int fail(const QString& message)
{
    std::fprintf(stderr, "karvo-testcon: %s\n", qPrintable(message));
    return 1;
}

// Fills `o` from the command line; a message for the first bad value.
std::optional<QString> parse(const QCommandLineParser& p, Options& o)
{
    if (p.isSet("snapshot"))
        o.snapshot = p.value("snapshot");
    if (p.isSet("control"))
        o.progId = p.value("control");
    if (p.isSet("size")) {
        // "300x50" splits into "300" and "50"; anything not giving exactly two parts leaves okW
        // and okH false and falls to the error below, an upper-case X included, since the split is
        // case-sensitive.
        const QStringList wh = p.value("size").split('x');
        bool okW = false, okH = false;
        if (wh.size() == 2)
            o.size = QSize(wh[0].toInt(&okW), wh[1].toInt(&okH));
        // Rejects text that is not a number, zero or negative sides, and any side over 10000
        // pixels.
        if (!okW || !okH || o.size.width() <= 0 || o.size.height() <= 0 || o.size.width() > 10000 ||
            o.size.height() > 10000)
            return QStringLiteral("--size wants WIDTHxHEIGHT in pixels (1 to 10000), not \"%1\"").arg(p.value("size"));
    }
    if (p.isSet("margin")) {
        bool ok = false;
        o.margin = p.value("margin").toInt(&ok);
        if (!ok || o.margin < 0 || o.margin > 1000)
            return QStringLiteral("--margin wants 0 to 1000 pixels, not \"%1\"").arg(p.value("margin"));
    }
    if (p.isSet("background")) {
        // Accepts "#rrggbb" and colour names; text it cannot read gives an invalid colour.
        o.background = QColor::fromString(p.value("background"));
        if (!o.background.isValid())
            return QStringLiteral("--background wants a colour such as #c0c0c0, not \"%1\"").arg(p.value("background"));
    }
    // value returns an empty string when the option is absent, and snapshot and main treat empty
    // as not chosen.
    o.stateIn = p.value("state");
    o.stateOut = p.value("save-state");
    PropertyChoices& c = o.properties;
    if (p.isSet("text"))
        c.text = p.value("text");
    // Both options share one parser, and the conditional picks the field by name: "--forecolor
    // red" sets foreColor to 0x000000FF.
    for (const char* name : {"forecolor", "backcolor"}) {
        if (!p.isSet(name))
            continue;
        const auto colour = parseOleColour(p.value(name));
        if (!colour)
            return QStringLiteral("--%1 wants #rrggbb, a colour name or a number such as 0x8000000F, not \"%2\"")
                .arg(QLatin1String(name), p.value(name));
        (QLatin1String(name) == QLatin1String("forecolor") ? c.foreColor : c.backColor) = *colour;
    }
    if (p.isSet("font-name"))
        c.fontName = p.value("font-name");
    if (p.isSet("font-size")) {
        bool ok = false;
        const double size = p.value("font-size").toDouble(&ok);
        // Zero, negative, unreadable and above-1000 sizes are all refused.
        if (!ok || size <= 0 || size > 1000)
            return QStringLiteral("--font-size wants points above 0, not \"%1\"").arg(p.value("font-size"));
        c.fontSize = size;
    }
    // These flags can only switch a style on; left out, the optional stays empty and the font
    // keeps its own setting.
    if (p.isSet("font-bold"))
        c.fontBold = true;
    if (p.isSet("font-italic"))
        c.fontItalic = true;
    for (const char* name : {"shadow-length", "shadow-direction"}) {
        if (!p.isSet(name))
            continue;
        bool ok = false;
        const int v = p.value(name).toInt(&ok);
        // Limited to the signed 16-bit range, -32768 to 32767, the same bounds the window's spin
        // boxes use.
        if (!ok || v < -32768 || v > 32767)
            return QStringLiteral("--%1 wants a 16-bit number, not \"%2\"").arg(QLatin1String(name), p.value(name));
        (QLatin1String(name) == QLatin1String("shadow-length") ? c.shadowLength : c.shadowDirection) = v;
    }
    return std::nullopt;
}

int snapshot(const Options& o)
{
    ControlView view;
    QString error;
    // The order matters: stored state loads first, then the command-line properties override it,
    // then the state is saved so the file includes them, and only then is the picture drawn.
    if (!view.create(o.progId, &error))
        return fail(error);
    if (!o.stateIn.isEmpty()) {
        QFile file(o.stateIn);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(o.stateIn, file.errorString()));
        const QByteArray bytes = file.readAll();
        if (!view.load(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &error))
            return fail(error);
    }
    if (!applyProperties(view.host(), o.properties, &error))
        return fail(error);
    if (!o.stateOut.isEmpty()) {
        std::vector<std::uint8_t> state;
        if (!view.save(state, &error))
            return fail(error);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so any
        // failure leaves no partial file.
        QSaveFile file(o.stateOut);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(state.data()), qint64(state.size())) != qint64(state.size()) ||
            !file.commit())
            return fail(QStringLiteral("cannot write %1: %2").arg(o.stateOut, file.errorString()));
    }
    const QImage picture = view.render(o.size, o.background, o.margin);
    QSaveFile out(o.snapshot);
    // A picture that cannot be encoded or written also counts as a failure, with status 1.
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.commit())
        return fail(QStringLiteral("cannot write the picture %1: %2").arg(o.snapshot, out.errorString()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A snapshot needs no display.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--snapshot") == 0 || qstrncmp(argv[i], "--snapshot=", 11) == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before QApplication is constructed, which is why the loop
    // above scans raw argv; 11 is the length of "--snapshot=".
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("karvo-testcon"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Control test container for the text-effect controls."));
    p.addHelpOption();
    p.addOptions({
        {"snapshot", "Draw the control off-screen into <png> and exit.", "png"},
        {"control", "Program identifier of the control (default KARVO.Karvo4Ctrl.1).", "progid"},
        {"size", "Size of the control's rectangle (default 300x50).", "WxH"},
        {"margin", "Background around the control in the picture (default 10).", "pixels"},
        {"background", "Colour the container paints beneath the control (default #c0c0c0).", "colour"},
        {"state", "Load the control's stored state from <file> first.", "file"},
        {"save-state", "Save the control's stored state to <file> (with --snapshot).", "file"},
        {"text", "Text property.", "text"},
        {"forecolor", "ForeColor: #rrggbb, a colour name or an ActiveX colour value.", "colour"},
        {"backcolor", "BackColor: #rrggbb, a colour name or an ActiveX colour value.", "colour"},
        {"font-name", "Face of the control's Font (switches the control to it).", "face"},
        {"font-size", "Size of the control's Font in points.", "points"},
        {"font-bold", "Make the control's Font bold."},
        {"font-italic", "Make the control's Font italic."},
        {"shadow-length", "ShadowLength (Karvo1).", "n"},
        {"shadow-direction", "ShadowDirection (Karvo1): 1 to 4.", "n"},
    });
    // Handles --help and unknown options itself, printing and exiting before parse runs.
    p.process(app);
    Options o;
    if (const auto bad = parse(p, o))
        return fail(*bad);
    if (!p.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(p.positionalArguments().first()));
    // A snapshot returns before any window is made.
    if (!o.snapshot.isEmpty())
        return snapshot(o);
    // Without a snapshot there is no point at which to save, so the option is refused here.
    if (!o.stateOut.isEmpty())
        return fail(QStringLiteral("--save-state goes with --snapshot; in the window use \"Save state...\""));

    // The window starts with the chosen control and background, and exec runs until it is closed.
    TestconWindow window(o.progId, o.background);
    window.show();
    return app.exec();
}
