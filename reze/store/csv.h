#pragma once
// Comma-separated values as RFC 4180 has them, for the exchange of foods and
// meals with spreadsheets and other programs.
//
// Reading takes UTF-8 with an optional byte-order mark. A cell may be quoted;
// a quoted cell may hold commas, line ends and doubled quotes. Rows end in
// CR LF, LF or a CR alone; the line end after the last row may be left out.
// A quote inside an unquoted cell is taken as it is (12" pizza), as
// spreadsheets write it. Writing quotes a cell only when it must and ends
// every row in CR LF.

#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

namespace store {

struct CsvRow {
    int line = 0; // the line of the file the row starts on, from 1
    QStringList cells;
    // What makes the row unreadable (a quote never closed, text after a
    // closing quote, bytes that are not UTF-8); empty when it reads.
    QString problem;
};

// Every row of the text; an empty line is a row of one empty cell.
std::vector<CsvRow> readCsv(std::string_view utf8);

// The cell as written: quoted when it holds a comma, quote or line end.
QString csvCell(const QString& text);
// The cells joined by commas, ended by CR LF.
QString csvRow(const QStringList& cells);

} // namespace store
