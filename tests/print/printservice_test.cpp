// The printing service writes real PDF files; they are read back with
// poppler's tools and compared line by line.
#include "pdftext.h"
#include "print/printservice.h"

#include "qstringprint.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using printtest::pdfTextLines;

print::Page pageOf(const QStringList& lines)
{
    return {QStringLiteral("Brevalon summary"), QStringLiteral("Courier New"), 12, true, lines};
}

class PrintService : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PrintService, PdfHoldsTheLinesInOrderWithTheirIndentInTheBoldFixedFont)
{
    const QStringList lines{QString(),
                            QStringLiteral("BREVALON SUMMARY"),
                            QString(),
                            QStringLiteral("Sun Dec 06"),
                            QStringLiteral("   Breakfast                007.0   040.0   008.0   240.0"),
                            QString(),
                            QStringLiteral("  Calories from fat: 173")};
    const print::Outcome out = print::writePdf(pageOf(lines), path(QStringLiteral("page.pdf")));
    ASSERT_EQ(out.kind, print::Outcome::Kind::PdfFile) << out.where.toStdString();
    EXPECT_EQ(out.where, path(QStringLiteral("page.pdf")));

    // Read in the columns of the fixed-pitch font: the indented lines three
    // places in, the empty lines between the lines kept.
    EXPECT_EQ(printtest::pdfLines(out.where), lines.mid(1));
    EXPECT_EQ(printtest::pdfPages(out.where), 1);
    const QString fonts = printtest::pdfFonts(out.where);
    EXPECT_TRUE(fonts.contains(QStringLiteral("Mono-Bold"))) << fonts.toStdString();
    // Nothing left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.pdf")});
}

TEST_F(PrintService, ALongListContinuesOnFurtherPages)
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("line %1").arg(i, 3, 10, QLatin1Char('0'));
    const print::Outcome out = print::writePdf(pageOf(lines), path(QStringLiteral("long.pdf")));
    ASSERT_TRUE(out.ok()) << out.where.toStdString();
    EXPECT_GE(printtest::pdfPages(out.where), 3);
    EXPECT_EQ(pdfTextLines(out.where), lines);
}

// Every printed line lies inside the printable area (the sheet less its
// 15 mm margins): a page break that came one line late would put the last
// line of each sheet into the bottom margin. Read back word by word with
// their boxes, in points from the top left of the sheet.
TEST_F(PrintService, EveryLineLiesInsideThePrintableArea)
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("line %1 gjpqy").arg(i, 3, 10, QLatin1Char('0'));
    for (const double points : {12.0, 10.0}) {
        SCOPED_TRACE(points);
        print::Page page = pageOf(lines);
        page.pointSize = points;
        const print::Outcome out = print::writePdf(page, path(QStringLiteral("area.pdf")));
        ASSERT_TRUE(out.ok()) << out.where.toStdString();

        const QString boxes = printtest::runPoppler(QStringLiteral("pdftotext"),
                                                    {QStringLiteral("-bbox"), out.where, QStringLiteral("-")});
        const QRegularExpression pageTag(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
        const QRegularExpression wordTag(QStringLiteral(
            "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
        const QRegularExpressionMatch sheet = pageTag.match(boxes);
        ASSERT_TRUE(sheet.hasMatch()) << boxes.left(300).toStdString();
        const double width = sheet.captured(1).toDouble(), height = sheet.captured(2).toDouble();
        const double margin = 15 / 25.4 * 72, slack = 0.5;
        double left = width, top = height, right = 0, bottom = 0;
        int words = 0;
        for (auto it = wordTag.globalMatch(boxes); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            ++words;
            left = std::min(left, w.captured(1).toDouble());
            top = std::min(top, w.captured(2).toDouble());
            right = std::max(right, w.captured(3).toDouble());
            bottom = std::max(bottom, w.captured(4).toDouble());
        }
        EXPECT_GE(left, margin - slack);
        EXPECT_GE(top, margin - slack);
        EXPECT_LE(right, width - margin + slack);
        EXPECT_LE(bottom, height - margin + slack);
        EXPECT_EQ(words, 3 * lines.size());
    }
}

TEST_F(PrintService, ReplacesAnEarlierFileWholeAndRefusesAFolderThatIsNotThere)
{
    const QString target = path(QStringLiteral("page.pdf"));
    ASSERT_TRUE(print::writePdf(pageOf({QStringLiteral("first")}), target).ok());
    ASSERT_TRUE(print::writePdf(pageOf({QStringLiteral("second")}), target).ok());
    EXPECT_EQ(pdfTextLines(target), QStringList{QStringLiteral("second")});

    const QString nowhere = path(QStringLiteral("missing/page.pdf"));
    const print::Outcome out = print::writePdf(pageOf({QStringLiteral("x")}), nowhere);
    EXPECT_EQ(out.kind, print::Outcome::Kind::Failed);
    EXPECT_TRUE(out.where.contains(nowhere)) << out.where.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

// With no printer the page lands in the documents folder, under a name with
// the date and time; a second page in the same second does not replace it.
TEST_F(PrintService, WithoutAPrinterThePageIsSavedInTheDocumentsFolder)
{
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral(".config"))));
    const QDateTime at(QDate(2026, 3, 6), QTime(14, 30, 5));

    const print::Outcome first = print::printPage(pageOf({QStringLiteral("one")}), QPrinterInfo(), at);
    const print::Outcome second = print::printPage(pageOf({QStringLiteral("two")}), QPrinterInfo(), at);
    qputenv("HOME", home);
    if (config.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);

    ASSERT_EQ(first.kind, print::Outcome::Kind::PdfFile) << first.where.toStdString();
    EXPECT_EQ(first.where, path(QStringLiteral("Documents/Brevalon summary 2026-03-06 14-30-05.pdf")));
    EXPECT_EQ(second.where, path(QStringLiteral("Documents/Brevalon summary 2026-03-06 14-30-05 (2).pdf")));
    EXPECT_EQ(pdfTextLines(first.where), QStringList{QStringLiteral("one")});
    EXPECT_EQ(pdfTextLines(second.where), QStringList{QStringLiteral("two")});
}

} // namespace
