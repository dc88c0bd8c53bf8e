/*
 * Turns the caret-separated USDA text files into a reference file of 120-byte FoodRecords.
 * buildReferenceFile makes three passes with forEachLine. WEIGHT.txt gives each food's
 * lowest-sequence measure, ABBREV.txt gives its per-100 g nutrients, and FOOD_DES.txt gives the
 * foods, one record each in that file's order. Nutrients are scaled to the measure's grams, and
 * fitNumberText writes each one as the nearest text that fits its 5-character field. The output is
 * built in memory and written by replaceFile only after all three files have been read.
 */
#include "store/referencebuilder.h"

#include "store/fields.h"
#include "store/numtext.h"
#include "store/recordfile.h"
#include "store/records.h"

#include <QDir>
#include <QHash>

#include <charconv>
#include <cmath>
#include <vector>

namespace store {
namespace {

// One line of a USDA file: fields separated by '^', text fields in '~'.
std::vector<std::string_view> splitFields(std::string_view line)
{
    // Every line yields at least one field: an empty line gives one empty field, and a trailing
    // '^' gives an empty last field. The views point into the storage of `line`.
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t caret = line.find('^');
        std::string_view field = line.substr(0, caret);
        // One enclosing pair of tildes is removed, and only when both ends have one, so "~~"
        // becomes an empty field.
        if (field.size() >= 2 && field.front() == '~' && field.back() == '~')
            field = field.substr(1, field.size() - 2);
        fields.push_back(field);
        if (caret == std::string_view::npos)
            break;
        line.remove_prefix(caret + 1);
    }
    return fields;
}

template <typename Visit>
Status forEachLine(const QString& path, Visit visit)
{
    std::string bytes;
    if (Status read = readWholeFile(path, bytes); !read.ok())
        return read;
    std::string_view rest(bytes);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // A CR before the newline is dropped, and blank lines never reach `visit`.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty())
            visit(splitFields(line));
    }
    return Status::done();
}

double number(std::string_view text)
{
    double value = 0;
    // When the text is not a number, from_chars leaves value at 0, and a parsed infinity or NaN is
    // also turned into 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

// "5.0" -> "5", "28.35" -> "28.35".
std::string shortNumber(double value)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, r.ptr);
}

struct Measure {
    int seq = 0;
    double amount = 0;
    std::string description;
    double grams = 0;
};

struct Per100g {
    double fat = 0, carb = 0, prot = 0, cal = 0;
};

std::string servingText(const Measure& m)
{
    const std::string grams = " (" + shortNumber(m.grams) + " g)";
    std::string head = shortNumber(m.amount) + " " + m.description;
    // Room is what the grams part leaves of the 35 characters. For example, " (28.35 g)" takes 10,
    // so the amount and description are cut to 25 characters, trailing spaces are trimmed, and the
    // grams stay at the end.
    const std::size_t room = kServingWidth - grams.size();
    if (head.size() > room) {
        head.resize(room);
        while (!head.empty() && head.back() == ' ')
            head.pop_back();
    }
    return head + grams;
}

} // namespace

std::string fitNumberText(double value, std::size_t width)
{
    if (!std::isfinite(value) || value <= 0)
        return "0";
    std::string best;
    double bestError = INFINITY;
    // A candidate "0.x" is shortened to ".x", and a candidate wider than `width` is dropped.
    const auto consider = [&](std::string text) {
        if (text.size() > 1 && text[0] == '0' && text[1] == '.')
            text.erase(0, 1);
        if (text.size() > width)
            return;
        const double error = std::fabs(numval(std::string_view(text)) - value);
        if (error < bestError) { // the first of equals: fewer decimals, no exponent
            best = text;
            bestError = error;
        }
    };
    char buffer[400];
    // Take 123.456 at width 5. With 0 decimals the text is "123"; with 1 it is "123.5", which is
    // nearer; with 2 it is "123.46", which is too wide. The exponent forms "1E2" and "1.2E2" are
    // farther off, so the result is "123.5". For 0.0123, 4 decimals give ".0123".
    for (int decimals = 0; decimals < static_cast<int>(width); ++decimals) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        std::string text(buffer, r.ptr);
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        consider(text);
    }
    // Exponent forms serve values whose whole part is too wide: 123456 has no fixed text within 5
    // characters, and "1.2E5" is the nearest. The "e+05" from to_chars becomes "E5", and "e-05"
    // becomes "E-5".
    for (int digits = 0; digits < static_cast<int>(width); ++digits) {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits);
        std::string text(buffer, r.ptr); // "1.2e+05"
        const std::size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        const int exponent = std::stoi(text.substr(e + 1));
        consider(mantissa + "E" + std::to_string(exponent));
    }
    // When no candidate fits the width, the field is filled with nines.
    return best.empty() ? std::string(width, '9') : best;
}

Status buildReferenceFile(const QString& usdaDir, const QString& outPath, int* foods)
{
    const QDir dir(usdaDir);

    // Keyed by food id, this keeps the measure with the lowest sequence number among those with
    // positive grams; when sequence numbers are equal, the first one seen stays.
    QHash<QByteArray, Measure> measures;
    Status status =
        forEachLine(dir.filePath(QStringLiteral("WEIGHT.txt")), [&](const std::vector<std::string_view>& f) {
            if (f.size() < 5)
                return;
            Measure m{static_cast<int>(number(f[1])), number(f[2]), std::string(f[3]), number(f[4])};
            if (m.grams <= 0)
                return;
            const QByteArray id(f[0].data(), static_cast<qsizetype>(f[0].size()));
            auto it = measures.find(id);
            if (it == measures.end() || m.seq < it->seq)
                measures.insert(id, m);
        });
    if (!status.ok())
        return status;

    QHash<QByteArray, Per100g> nutrients;
    status = forEachLine(dir.filePath(QStringLiteral("ABBREV.txt")), [&](const std::vector<std::string_view>& f) {
        if (f.size() < 8)
            return;
        const QByteArray id(f[0].data(), static_cast<qsizetype>(f[0].size()));
        // Fields 3, 4, 5 and 7 are read as calories, protein, fat and carbohydrate. A repeated id
        // replaces the earlier values.
        nutrients.insert(id, Per100g{number(f[5]), number(f[7]), number(f[4]), number(f[3])});
    });
    if (!status.ok())
        return status;

    std::string out;
    int count = 0;
    status = forEachLine(dir.filePath(QStringLiteral("FOOD_DES.txt")), [&](const std::vector<std::string_view>& f) {
        if (f.size() < 3)
            return;
        const QByteArray id(f[0].data(), static_cast<qsizetype>(f[0].size()));
        // A food missing from ABBREV.txt gets all-zero nutrients, which fitNumberText writes as
        // "0".
        const Per100g per100 = nutrients.value(id);
        const auto measure = measures.constFind(id);
        // For example, a 227 g measure gives a factor of 2.27, so 3.5 g of fat per 100 g becomes
        // 7.945 and is written "7.945".
        const double factor = measure == measures.constEnd() ? 1.0 : measure->grams / 100.0;

        FoodRecord food;
        setFieldBytes(food.name, f[2]); // the files are ASCII, a subset of the code page
        setFieldBytes(food.fat, fitNumberText(per100.fat * factor, kNutrientWidth));
        setFieldBytes(food.carb, fitNumberText(per100.carb * factor, kNutrientWidth));
        setFieldBytes(food.prot, fitNumberText(per100.prot * factor, kNutrientWidth));
        setFieldBytes(food.cal, fitNumberText(per100.cal * factor, kNutrientWidth));
        setFieldBytes(food.serving, measure == measures.constEnd() ? std::string("100 g") : servingText(*measure));
        const auto bytes = toBytes(food);
        out.append(bytes.data(), bytes.size());
        ++count;
    });
    if (!status.ok())
        return status;
    // When FOOD_DES.txt yields no food, the build is refused and no file is written.
    if (count == 0)
        return Status::refused(
            QStringLiteral("No foods found in %1.").arg(dir.filePath(QStringLiteral("FOOD_DES.txt"))));
    // The count is stored before the file is replaced, so it is set even when replaceFile then
    // refuses.
    if (foods)
        *foods = count;
    return replaceFile(outPath, out);
}

} // namespace store
