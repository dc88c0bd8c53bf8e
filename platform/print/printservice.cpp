/*
 * Lays a Page out with QPainter on a QPrinter and sends it either to a real printer or into a PDF
 * file. printPage chooses the route. A non-null printer gets the page directly; otherwise a free
 * file name is found in the documents folder and writePdf takes over. writePdf renders into a
 * hidden temporary file beside the target, forces it to disk, then renames it over the target.
 * Both routes share render for the layout, and every failure comes back as a Failed Outcome whose
 * text says why.
 */
#include "print/printservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace print {
namespace {

Outcome failed(const QString& why) { return {Outcome::Kind::Failed, why}; }

// Lays the lines out top to bottom in the printable area, starting a new
// sheet when the next line would not fit. Gives why it failed, or nothing.
QString render(const Page& page, QPrinter& printer)
{
    printer.setDocName(page.title);
    // Sets 15 mm margins on every side before painting starts; the paint rectangle measured below
    // lies inside them.
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("the printer could not be started");

    QFont font(page.fontFamily);
    font.setPointSizeF(page.pointSize);
    font.setBold(page.bold);
    painter.setFont(font);
    // Takes the metrics for the printer device, so line heights are in the same device pixels as
    // the paint rectangle.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double height = printer.pageLayout().paintRectPixels(printer.resolution()).height();

    double y = 0;
    for (const QString& line : page.lines) {
        // The y > 0 test keeps at least one line on every sheet, so a line taller than the sheet
        // is drawn clipped rather than preceded by a blank sheet.
        if (y > 0 && y + metrics.height() > height) {
            if (!printer.newPage()) {
                // Ends the painter before returning, so the job is closed on this path too.
                painter.end();
                return QStringLiteral("a new page could not be started");
            }
            y = 0;
        }
        // An empty line draws nothing but still moves y down by one line spacing.
        if (!line.isEmpty())
            painter.drawText(QPointF(0, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
    if (page.picture && page.pictureAspect > 0) {
        const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        // Clamps the picture to one sheet; its width then follows from the clamped height. With an
        // area 4000 wide, aspect 2 and a sheet 6000 high, the height is min(8000, 6000) = 6000 and
        // the width is 6000 / 2 = 3000.
        const double pictureHeight = std::min(area.width() * page.pictureAspect, height);
        if (y > 0 && y + pictureHeight > height) {
            if (!printer.newPage()) {
                painter.end();
                return QStringLiteral("a new page could not be started");
            }
            y = 0;
        }
        // Keeps any pen, brush or transform the callback sets from outliving it.
        painter.save();
        page.picture(painter, QRectF(0, y, pictureHeight / page.pictureAspect, pictureHeight));
        painter.restore();
    }
    // An error state the printer entered while drawing counts as a failure even when end()
    // succeeds.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("the page could not be finished");
    return {};
}

bool flushToDisk(const QString& path)
{
    QFile file(path);
    // Opens the written file and asks the OS to push its data to disk, so the rename that follows
    // publishes complete contents; false when either step fails.
    return file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0;
}

} // namespace

Outcome printPage(const Page& page, const QPrinterInfo& printer, const QDateTime& now)
{
    if (!printer.isNull()) {
        QPrinter device(printer, QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::NativeFormat);
        const QString error = render(page, device);
        if (!error.isEmpty())
            return failed(QStringLiteral("Printing on %1 failed: %2.").arg(printer.printerName(), error));
        // On success, where holds the printer's name.
        return {Outcome::Kind::Printer, printer.printerName()};
    }

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return failed(QStringLiteral("There is no printer, and no documents folder to save the page in."));
    if (!QDir().mkpath(folder))
        return failed(
            QStringLiteral("There is no printer, and the documents folder %1 cannot be created.").arg(folder));
    // The stem is the title, a space and the time in a form that holds no characters that are
    // invalid in file names.
    const QString stem = page.title + QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".pdf"));
    // Tries "<stem>.pdf", then "<stem> (2).pdf", "<stem> (3).pdf" and so on, until a name is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).pdf").arg(stem).arg(n));
    return writePdf(page, path);
}

Outcome writePdf(const Page& page, const QString& path)
{
    // Written beside the file and renamed over it, so that a failure never
    // leaves half a file behind or spoils an earlier one.
    const QFileInfo target(path);
    // The leading dot hides the file on Unix. Keeping it in the target's folder means the rename
    // stays within one filesystem.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return failed(QStringLiteral("Cannot write %1: %2.").arg(path, temporary.errorString()));
    // Sets owner read-write and read-only for everyone else on the temporary file, since the
    // rename carries these permissions to the final file.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Closes the file so QPrinter can open it by name; the QTemporaryFile still owns it and
    // deletes it on any early return.
    temporary.close();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temporary.fileName());
    const QString error = render(page, printer);
    if (!error.isEmpty())
        return failed(QStringLiteral("Cannot write %1: %2.").arg(path, error));
    if (!flushToDisk(temporary.fileName()))
        return failed(QStringLiteral("Cannot write %1: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return failed(QStringLiteral("Cannot write %1: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The temporary name is gone after the rename; auto-removal is turned off so the destructor
    // does not try to delete it under that name.
    temporary.setAutoRemove(false);
    return {Outcome::Kind::PdfFile, target.absoluteFilePath()};
}

} // namespace print
