// The one printing service of the program. A page is a list of text lines in
// one font; it goes straight to the system's default printer (no dialog), or,
// when the system has no printer, into a PDF file in the user's documents
// folder. Lines that do not fit on a sheet continue on the next one.
#pragma once

#include <QDateTime>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QRectF;

namespace print {

struct Page {
    // Names the print job and the PDF file saved when there is no printer.
    QString title;
    QString fontFamily;
    double pointSize = 12;
    bool bold = false;
    // One line each; an empty text is an empty line. Spaces are kept.
    QStringList lines;
    // A picture under the lines, as wide as the printable area and
    // `pictureAspect` (height / width) as high, on a sheet of its own when it
    // does not fit under them; drawn by `picture` into the rectangle given.
    std::function<void(QPainter&, const QRectF&)> picture{};
    double pictureAspect = 0;
};

struct Outcome {
    enum class Kind { Printer, PdfFile, Failed };
    Kind kind = Kind::Failed;
    // The printer's name or the PDF file's path; for Failed, why.
    QString where;

    bool ok() const { return kind != Kind::Failed; }
};

// Sends the page to `printer`. With a null printer (the system has none), the
// page is saved as "<title> yyyy-MM-dd hh-mm-ss.pdf" in the documents folder,
// with " (2)", " (3)"... added when that name is taken.
Outcome printPage(const Page& page, const QPrinterInfo& printer = QPrinterInfo::defaultPrinter(),
                  const QDateTime& now = QDateTime::currentDateTime());

// Writes the page to the PDF file `path`, replacing it whole; on failure any
// earlier file at `path` is left as it was.
Outcome writePdf(const Page& page, const QString& path);

} // namespace print
