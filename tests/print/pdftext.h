// Reads a PDF file back with poppler's tools, as a person's viewer would show it.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace printtest {

inline QString runPoppler(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page, one entry per line, each character in its column
// (the pitch of a 12-point fixed font), less the page margin that all lines
// share; trailing spaces, the page breaks and the empty lines before the
// first text and after the last are dropped.
inline QStringList pdfLines(const QString& path)
{
    QStringList lines;
    const QString text = runPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-fixed"), QStringLiteral("7.2"), path, QStringLiteral("-")});
    qsizetype margin = -1;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\f'));
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty()) {
            qsizetype indent = 0;
            while (line[indent] == QLatin1Char(' '))
                ++indent;
            margin = margin < 0 ? indent : std::min(margin, indent);
        }
        lines << line;
    }
    for (QString& line : lines)
        line = line.mid(std::max<qsizetype>(margin, 0));
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The same without empty lines, for pages that end where the paper ends.
inline QStringList pdfTextLines(const QString& path)
{
    QStringList lines = pdfLines(path);
    lines.removeAll(QString());
    return lines;
}

inline int pdfPages(const QString& path)
{
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runPoppler(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

inline QString pdfFonts(const QString& path) { return runPoppler(QStringLiteral("pdffonts"), {path}); }

} // namespace printtest
