/*
 * Parses CSV text in one forward pass of pos_, row by row and cell by cell. Each cell is decoded
 * from UTF-8 separately, and only the first problem of a row is kept. Line numbers advance by the
 * line ends found inside quoted cells as well as by row ends. csvCell and csvRow write the same
 * format, quoting only where reading would otherwise split a cell.
 */
#include "store/csv.h"

#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <string>

namespace store {
namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Line ends inside a quoted cell, CR LF counting once.
int lineEnds(std::string_view text)
{
    // For example, "a\r\nb\rc\n" counts 3: the CR LF once, the lone CR and the LF.
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++count;
    }
    return count;
}

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text)
    {
        // The file's byte-order mark is skipped once, before the first row.
        if (s_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
    }

    std::vector<CsvRow> rows()
    {
        std::vector<CsvRow> rows;
        int line = 1;
        // Empty text gives no rows, and a line end after the last row does not start an extra one.
        while (pos_ < s_.size()) {
            CsvRow row;
            row.line = line;
            int extraLines = 0;
            for (;;) {
                // A row always gets at least one cell, so an empty line reads as one empty cell.
                row.cells << cell(row.problem, extraLines);
                if (pos_ < s_.size() && s_[pos_] == ',') {
                    ++pos_;
                    continue;
                }
                break;
            }
            endLine();
            // The decoder's error flag gathers over every cell of the row and is reset afterwards,
            // so a bad byte is reported on its own row only.
            if (decoder_.hasError() && row.problem.isEmpty())
                row.problem = QStringLiteral("holds bytes that are not UTF-8 text");
            decoder_.resetState();
            line += 1 + extraLines;
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    QString decode(std::string_view bytes)
    {
        return decoder_(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }

    void endLine()
    {
        // CR LF, a lone CR and a lone LF each end the line once.
        if (pos_ < s_.size() && s_[pos_] == '\r')
            ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '\n')
            ++pos_;
    }

    QString cell(QString& problem, int& extraLines)
    {
        // An unquoted cell runs to the next comma or line end, and any quote inside it is kept as
        // text.
        if (pos_ >= s_.size() || s_[pos_] != '"') {
            const std::size_t start = pos_;
            while (pos_ < s_.size() && s_[pos_] != ',' && !isLineEnd(s_[pos_]))
                ++pos_;
            return decode(s_.substr(start, pos_ - start));
        }
        ++pos_; // the opening quote
        std::string text;
        for (;;) {
            const std::size_t quote = s_.find('"', pos_);
            // An unclosed quote takes the rest of the file into the cell.
            if (quote == std::string_view::npos) {
                text.append(s_.substr(pos_));
                pos_ = s_.size();
                if (problem.isEmpty())
                    problem = QStringLiteral("has a quoted cell that is never closed");
                break;
            }
            text.append(s_.substr(pos_, quote - pos_));
            pos_ = quote + 1;
            if (pos_ < s_.size() && s_[pos_] == '"') { // a doubled quote stands for one
                text.push_back('"');
                ++pos_;
                continue;
            }
            break;
        }
        extraLines += lineEnds(text);
        // For "ab"c the cell reads as ab, the c is skipped up to the next comma or line end, and
        // the row gets a problem.
        if (pos_ < s_.size() && s_[pos_] != ',' && !isLineEnd(s_[pos_])) {
            if (problem.isEmpty())
                problem = QStringLiteral("has text after the closing quote of a cell");
            while (pos_ < s_.size() && s_[pos_] != ',' && !isLineEnd(s_[pos_]))
                ++pos_;
        }
        return decode(text);
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    // Each cell is decoded on its own; a mark at its start is text (the
    // file's own mark was skipped above).
    QStringDecoder decoder_{QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
};

} // namespace

std::vector<CsvRow> readCsv(std::string_view utf8) { return Reader(utf8).rows(); }

QString csvCell(const QString& text)
{
    for (QChar c : text) {
        // Only these four characters force quoting; for example, 12" pizza is written as "12""
        // pizza".
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            QString quoted = text;
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return text;
}

QString csvRow(const QStringList& cells)
{
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            row += QLatin1Char(',');
        row += csvCell(cells[i]);
    }
    // Every row, the last one included, ends in CR LF.
    return row + QStringLiteral("\r\n");
}

} // namespace store
