// brevalon-data: the food database and the meal files from the command line,
// through the same store code as the program's windows.

#include "copymeal.h"
#include "csvcommands.h"
#include "output.h"
#include "trendscommands.h"
#include "website.h"

#include "print/printservice.h"
#include "store/fields.h"
#include "store/fooddatabase.h"
#include "store/foodtexts.h"
#include "store/history.h"
#include "store/mealdisplay.h"
#include "store/mealfood.h"
#include "store/mealslots.h"
#include "store/mealstore.h"
#include "store/referencebuilder.h"
#include "store/referencefoods.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using tooloutput::kBadInput;
using tooloutput::kFailed;

// The process arguments, kept from main so that writePdf can construct a QGuiApplication after run
// has only the parsed list. QGuiApplication keeps a reference to argc, so this int must outlive
// the application object.
int gArgc = 0;
char** gArgv = nullptr;

// Printed verbatim by fputs for --help. Changes to argument parsing or output in run, Tool or the
// command files have to be mirrored here by hand.
const char kHelp[] = R"HELP(Usage: brevalon-data [-C DIR] COMMAND [ARGUMENTS]

Reads and changes Brevalon's data files: the food database reze.dat and the
meal files, in the current directory or in DIR.

Options:
  -C DIR        work in DIR instead of the current directory (before COMMAND);
                relative paths given to a command are taken from DIR
  --help        show this text and exit

Commands:
  foods [--prefix TEXT] [--contains TEXT]
                print the food list as the main window shows it for those two
                search terms (names that begin with TEXT, names that contain
                every word of TEXT in any order; case is ignored), in list
                order, one line per food: the record number, a TAB, the entry
                text (name and serving as stored, trailing spaces kept)
  meal MMDDYYYY SLOT
                print the meal as the meal area shows it: its entries (or
                "(No foods found)"), the six captions of fat, carbohydrate,
                protein, calories, calories from fat and fat percentage, then
                "LED1 on|off" and "LED2 on|off"; an empty meal file is deleted
  add MMDDYYYY SLOT RECORD SERVINGS
                add food RECORD (from 1) of reze.dat to the meal, SERVINGS
                servings (a number that fits 3 characters: 2, 1.5, .25, 100)
  remove MMDDYYYY SLOT POSITION
                remove the meal's entry at POSITION (from 0)
  add-food NAME FAT CARB PROT CAL SERVING
                append a food to reze.dat, each text stored as the food entry
                editor stores it (creates reze.dat when missing); NAME and
                SERVING must not be empty
  edit-food RECORD NAME FAT CARB PROT CAL SERVING
                write over food RECORD (from 1) of reze.dat as the food entry
                editor's Save does: each text as given (not trimmed, need not
                be a number), cut to or padded with spaces to its field
                (65, 5, 5, 5, 5, 35); NAME and SERVING must not be empty
  delete-food RECORD
                delete food RECORD (from 1) from reze.dat
  save-as-food MMDDYYYY SLOT NAME SERVINGS
                save the meal as a food, as "Save as food list entry" does: one
                serving of the new food holds the meal's totals divided by
                SERVINGS (a number above 0); appends it to reze.dat and prints
                "NAME entered in foods database."; a meal with no entries, or
                one whose value per serving needs more whole-number digits
                than a 5-character field holds, is refused
  copy-meal FROM_DATE FROM_SLOT TO_DATE TO_SLOT
                append the entries of one meal, in order, to another (dates
                MMDDYYYY): each copy keeps its bytes but for the slot and date
                fields, written for the target meal; prints "N entries
                copied."; a source meal with no entries, or the same meal as
                source and target, is refused
  build-reference USDA_DIR OUT
                build a reference food file (bvuninst.dlm) from the USDA files
  history FROM TO [--csv] [--pdf FILE]
                print the history report of the days FROM to TO (both
                included) line by line as the report window lists it, trailing
                spaces kept; empty meal files in the range are deleted, and
                FROM after TO lists no day. --csv prints instead the header
                "date,slot,fat,carb,prot,cal" and one row per day and slot
                with entries: ISO date, slot name, the four sums unrounded
                as plain decimals (up to 15 significant digits, no exponent,
                no trailing zeros: 9.25) (RFC 4180, CR LF line ends).
                --pdf FILE also writes the
                page that Print prints to the PDF file FILE
  trends FROM TO [--csv]
                print each day from FROM to TO (both included; FROM after TO
                lists no day) as a table: the day's number of meal entries and
                its sums of fat, carbohydrate, protein and calories over its
                six meal files, and its fat share (fat x 9 / calories x 100),
                then the averages over the days with entries and on how many
                days each goal was kept. Nothing is changed, not even an empty
                meal file. --csv prints instead the header
                "date,entries,fat,carb,prot,cal,fat_share" and one row per
                day, days without entries included: ISO date, numbers as plain
                decimals (no exponent, at most 15 significant digits), the fat
                share empty without calories (RFC 4180, CR LF line ends)
  goals [--calories N] [--fat-share N] [--carbs N] [--protein N]
                without options, print the daily goals of goals.conf, one
                key=value line each (calories, fat_share, carbs, protein; an
                unset goal is empty; the fat share is 30 until set). With
                options, set the goals given: N is a number above 0 (a fat
                share at most 100), or none to unset it; the others are kept
  reference [--prefix TEXT] [--contains TEXT]
                print the reference foods of bvuninst.dlm as the import window
                lists them for those two search terms, in list order, one line
                per food: the record number, a TAB, the entry text
  import RECORD...
                append the reference foods RECORD (from 1, in the order given;
                the same one may be given twice) to reze.dat, byte for byte,
                and print how many were transferred; reze.dat is created when
                missing and bvuninst.dlm is never changed
  export-foods  print reze.dat as CSV: the header
                "record,name,serving,fat,carb,prot,cal" and one row per food
                in record order: the record number (from 1), name and serving
                as stored without trailing spaces, the four nutrients as plain
                decimal numbers
  export-meals FROM TO
                print the meal entries of the days FROM to TO (both included)
                as CSV: the header
                "date,slot,position,servings,name,serving,fat,carb,prot,cal"
                and one row per entry by date, slot and position (from 0):
                ISO date, slot name, servings, name, an empty serving (meal
                files do not keep it) and the values of one serving; nothing
                is printed when a meal file of the range cannot be read
  import-csv FILE [--dry-run]
                append the foods of the CSV file FILE (UTF-8, a byte-order mark
                allowed) to reze.dat, all of them or, when any row has a
                problem, none; reze.dat is created when missing. The first row
                names the columns: name, serving, fat, carb, prot and cal, in
                any order and any case; other columns are ignored, so the
                output of export-foods imports as it is. Name and serving must
                not be empty and are cut to their fields (65, 35); a nutrient
                is empty (0) or a number such as 12, 12.5 or .5 below 100000,
                stored as written when it fits 5 characters, else as the
                5-character text nearest its value. Rows with no text are
                skipped. Prints "N foods imported."; with --dry-run checks
                everything, prints "N foods would be imported." and writes
                nothing. Each line with a problem is named on stderr (the
                first 20, then how many more)

The CSV commands read and write RFC 4180: quoted cells may hold commas, line
ends and doubled quotes; output rows end in CR LF.

SLOT is Breakfast, Snack1, Lunch, Snack2, Dinner or Snack3, in any case,
trailing spaces allowed. MMDDYYYY is a date such as 03062026 (6 March 2026).

Every change holds a lock on the directory, so the program's windows and
this tool can work on the same files at the same time.

Exit status: 0 on success, 2 when the input is refused (nothing is written),
1 when a meal file of the history's or trends' range could not be read (the
list is printed without it and the file is named on stderr), the PDF file or
goals.conf could not be written, or goals.conf holds a value that is no goal.
export-meals exits with 1, printing nothing, when a meal file of its range
could not be read.
)HELP";

// Thrown by refuse and caught in main, which prints message on stderr and exits with kBadInput.
// Throwing lets any parse helper abort a command from any depth without passing a status back.
struct Refused {
    QString message;
};

// Writes the line as UTF-8 bytes whatever the locale, followed by a single LF. The CSV paths use
// fwrite directly instead, because their rows already end in CR LF.
void print(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

// Being noreturn lets callers such as parseDate dereference the optional right after their check.
[[noreturn]] void refuse(const QString& message) { throw Refused{message}; }

// Turns a failed store::Status into a refusal, so each store call stops the command at its first
// error. A Status that is ok passes through silently.
void check(const store::Status& status)
{
    if (!status.ok())
        refuse(status.message());
}

// Refuses unless exactly count arguments were given, so extra arguments fail just as missing ones
// do.
void expectArguments(const QStringList& args, qsizetype count, const char* usage)
{
    if (args.size() != count)
        refuse(QStringLiteral("usage: brevalon-data %1").arg(QString::fromLatin1(usage)));
}

// A whole number written in digits only.
std::optional<long long> wholeNumber(const QString& text)
{
    // Empty text and text over 12 characters are refused, so at most 999999999999 reaches
    // toLongLong and it cannot overflow a long long.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    // isDigit also accepts decimal digits of other scripts, so code points above 0x7F are refused
    // as well. A sign, space or point fails too: "-1", " 3" and "1.0" all give nullopt.
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > 0x7F)
            return std::nullopt;
    }
    // Every character is an ASCII digit and there are at most 12, so the conversion cannot fail.
    // Leading zeros are allowed: "007" gives 7.
    return text.toLongLong();
}

QDate parseDate(const QString& text)
{
    // Whether the text is a real date is decided by store::dateFromDigits. Any text it rejects
    // becomes a refusal that quotes the text.
    const auto date = store::dateFromDigits(text);
    if (!date)
        refuse(QStringLiteral("\"%1\" is not a date written MMDDYYYY that exists").arg(text));
    return *date;
}

int parseSlot(const QString& text)
{
    // The spellings accepted are decided by store::slotIndex; the message only lists the names.
    const auto slot = store::slotIndex(text);
    if (!slot) {
        refuse(
            QStringLiteral("\"%1\" is not a meal slot (Breakfast, Snack1, Lunch, Snack2, Dinner, Snack3)").arg(text));
    }
    return *slot;
}

// Holds what the commands share during one run: the working directory, the meal store rooted
// there, and the food database and reference foods. Each public method is one command: it parses
// its arguments, refuses bad input, then calls the store code.
class Tool {
public:
    // db_ and reference_ are default-constructed and opened only by the commands that use them.
    explicit Tool(QDir dir) : dir_(std::move(dir)), meals_(dir_.path()) {}

    void foods(const QStringList& args)
    {
        // Options are parsed before reze.dat is opened, so a bad option is refused even when the
        // file is missing.
        const auto [prefix, contains] = searchTerms(args, "foods");
        openFoods();
        // makelist gives record numbers in list order for the two terms. Each line is the number,
        // a TAB and entryText as stored, trailing spaces included.
        for (int record : db_.makelist(prefix, contains))
            print(QString::number(record) + QLatin1Char('\t') + db_.entryText(record));
    }

    void reference(const QStringList& args)
    {
        const auto [prefix, contains] = searchTerms(args, "reference");
        loadReference();
        // Same shape as foods, but over bvuninst.dlm loaded into reference_. The numbers printed
        // are reference record numbers, which import takes.
        for (int record : reference_.makelist(prefix, contains))
            print(QString::number(record) + QLatin1Char('\t') + reference_.entryText(record));
    }

    // Every record is checked before the first one is appended.
    void import(const QStringList& args)
    {
        if (args.isEmpty())
            refuse(QStringLiteral("usage: brevalon-data import RECORD..."));
        loadReference();
        // First pass: every argument must name a reference food before reze.dat is touched, so a
        // bad record anywhere refuses with nothing appended.
        std::vector<int> records;
        for (const QString& text : args) {
            const auto record = wholeNumber(text);
            // The value is clamped to INT32_MAX before the int cast, so hasFood sees a large
            // number rather than a wrapped one: 5000000000 becomes 2147483647 and is refused as
            // out of range.
            if (!record || !reference_.hasFood(static_cast<int>(std::min<long long>(*record, INT32_MAX)))) {
                refuse(QStringLiteral("\"%1\" names no reference food: bvuninst.dlm holds foods 1 to %2")
                           .arg(text)
                           .arg(reference_.count()));
            }
            records.push_back(static_cast<int>(*record));
        }
        // Opened without openFoods' existence check, so a missing reze.dat is not refused here;
        // the help states that it is created.
        check(db_.open(foodsPath()));
        int transferred = 0;
        // Second pass: foods are appended in the order given, duplicates included. A failure part
        // way reports how many were already appended, because those appends stay in place.
        for (int record : records) {
            if (store::Status appended = db_.appendFood(reference_.food(record)); !appended.ok()) {
                refuse(QStringLiteral("%1 (%2 of %3 foods transferred before)")
                           .arg(appended.message())
                           .arg(transferred)
                           .arg(records.size()));
            }
            ++transferred;
        }
        // Since any failure refuses above, the count printed equals the number of arguments.
        print(QStringLiteral(" %1 Items transferred").arg(transferred));
    }

    void meal(const QStringList& args)
    {
        expectArguments(args, 2, "meal MMDDYYYY SLOT");
        const store::MealId id{parseDate(args[0]), parseSlot(args[1])};
        store::Meal meal;
        // A failed load refuses before anything is printed, so no partial display is written.
        check(meals_.load(id, meal));
        const store::MealDisplay shown = store::mealDisplay(meal);
        for (const QString& entry : shown.entries)
            print(entry);
        // The six captions, in the order the help lists them: fat, carbohydrate, protein,
        // calories, calories from fat, fat percentage.
        for (const QString* caption :
             {&shown.fatlbl, &shown.carblbl, &shown.prolbl, &shown.callbl, &shown.fatcallbl, &shown.fatpclbl})
            print(*caption);
        // Whether each LED is on is decided by mealDisplay; here it is only turned into an on or
        // off word.
        print(shown.led1 ? QStringLiteral("LED1 on") : QStringLiteral("LED1 off"));
        print(shown.led2 ? QStringLiteral("LED2 on") : QStringLiteral("LED2 off"));
    }

    void add(const QStringList& args)
    {
        expectArguments(args, 4, "add MMDDYYYY SLOT RECORD SERVINGS");
        const store::MealId id{parseDate(args[0]), parseSlot(args[1])};
        // reze.dat must be open before recordNumber, which bounds the record by foodcount.
        // SERVINGS is passed on as text, and whether it fits is decided by meals_.add.
        openFoods();
        check(meals_.add(id, db_.readFood(recordNumber(args[2])), args[3]));
    }

    void remove(const QStringList& args)
    {
        expectArguments(args, 3, "remove MMDDYYYY SLOT POSITION");
        const store::MealId id{parseDate(args[0]), parseSlot(args[1])};
        // POSITION counts from 0. The INT32_MAX test keeps the int cast below exact, and whether
        // the meal has that position is left to meals_.remove.
        const auto position = wholeNumber(args[2]);
        if (!position || *position > INT32_MAX)
            refuse(QStringLiteral("\"%1\" is not a position (0 for the first entry)").arg(args[2]));
        // A missing meal file is refused here, with a message naming the meal, before remove is
        // called.
        if (!QFileInfo::exists(meals_.mealPath(id)))
            refuse(QStringLiteral("the meal %1 holds no foods").arg(id.mealfile()));
        check(meals_.remove(id, static_cast<int>(*position)));
    }

    void addFood(const QStringList& args)
    {
        expectArguments(args, 6, "add-food NAME FAT CARB PROT CAL SERVING");
        // The food entry editor saves no food without a name or a serving.
        if (args[0].isEmpty())
            refuse(QStringLiteral("Food name required"));
        if (args[5].isEmpty())
            refuse(QStringLiteral("Serving required"));
        // db_.open is used without the existence check, so add-food works in a directory with no
        // reze.dat. editorFoodRecord builds the record the way the editor stores it.
        check(db_.open(foodsPath()));
        check(db_.appendFood(store::editorFoodRecord(args[0], args[1], args[2], args[3], args[4], args[5])));
    }

    void editFood(const QStringList& args)
    {
        // The argument positions are shifted by one against add-food: RECORD comes first and
        // SERVING is at index 6.
        expectArguments(args, 7, "edit-food RECORD NAME FAT CARB PROT CAL SERVING");
        if (args[1].isEmpty())
            refuse(QStringLiteral("Food name required"));
        if (args[6].isEmpty())
            refuse(QStringLiteral("Serving required"));
        // The database must be open before recordNumber reads foodcount to bound the record.
        openFoods();
        const int record = recordNumber(args[0]);
        // makeFoodRecord, unlike add-food's editorFoodRecord, follows Save: the texts are neither
        // trimmed nor checked as numbers, only cut or padded to their fields.
        check(db_.writeFood(record, store::makeFoodRecord(args[1], args[2], args[3], args[4], args[5], args[6])));
    }

    void saveAsFood(const QStringList& args)
    {
        expectArguments(args, 4, "save-as-food MMDDYYYY SLOT NAME SERVINGS");
        const store::MealId id{parseDate(args[0]), parseSlot(args[1])};
        // The cheap checks come first (name, then servings, then the meal), so bad text is refused
        // without reading any file.
        if (args[2].isEmpty())
            refuse(QStringLiteral("a name for the new food is required"));
        // servingsProvided gives nullopt for text that is not a number above 0, and the refusal
        // wording comes from the same store code.
        const std::optional<double> servings = store::servingsProvided(args[3]);
        if (!servings)
            refuse(store::servingsProvidedRefusal(args[3]));
        store::Meal meal;
        check(meals_.load(id, meal));
        // A meal with no entries has nothing to divide, and it is refused before reze.dat is
        // opened.
        if (meal.records.empty())
            refuse(QStringLiteral("the meal %1 holds no foods").arg(id.mealfile()));
        // reze.dat may be missing here. mealAsFood divides meal.totals by servings and fails when
        // a value per serving needs more whole-number digits than a 5-character field holds: a
        // total of 300000 over 2 servings gives 150000, six digits, and is refused.
        check(db_.open(foodsPath()));
        store::FoodRecord food;
        check(store::mealAsFood(meal.totals, args[2], *servings, food));
        check(db_.appendFood(food));
        print(args[2] + QStringLiteral(" entered in foods database."));
    }

    void deleteFood(const QStringList& args)
    {
        expectArguments(args, 1, "delete-food RECORD");
        // The database is opened first so that recordNumber bounds the record by the current food
        // count.
        openFoods();
        check(db_.deleteFood(recordNumber(args[0])));
    }

    // Relative paths are taken from DIR, as if the tool had been started there.
    void buildReference(const QStringList& args)
    {
        expectArguments(args, 2, "build-reference USDA_DIR OUT");
        // QDir::filePath leaves absolute paths unchanged, so only relative ones are resolved
        // against DIR.
        check(store::buildReferenceFile(dir_.filePath(args[0]), dir_.filePath(args[1])));
    }

    int history(const QStringList& args)
    {
        const QString usage = QStringLiteral("usage: brevalon-data history FROM TO [--csv] [--pdf FILE]");
        QStringList dates;
        bool csv = false;
        QString pdf;
        // Options may come before, between or after the two dates. --pdf takes the next argument
        // only when one exists and is not empty; otherwise it falls through and is refused as an
        // unknown option.
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--csv"))
                csv = true;
            else if (args[i] == QLatin1String("--pdf") && i + 1 < args.size() && !args[i + 1].isEmpty())
                pdf = dir_.filePath(args[++i]);
            else if (args[i].startsWith(QLatin1String("--")))
                refuse(usage);
            else
                dates << args[i];
        }
        // Exactly two non-option arguments are taken as the dates. Both are parsed before
        // buildHistory reads any file, so a bad date is refused before the range is read.
        if (dates.size() != 2)
            refuse(usage);
        const QDate from = parseDate(dates[0]);
        const QDate to = parseDate(dates[1]);

        // buildHistory gives both the report lines and the meal files it could not read.
        const store::History history = store::buildHistory(dir_.path(), from, to);
        if (csv) {
            // historyCsv's rows already end in CR LF, so the text is written raw instead of
            // through print, which would add an LF.
            const QByteArray bytes = store::historyCsv(history).toUtf8();
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        } else {
            for (const QString& line : history.lines)
                print(line);
        }
        int status = 0;
        // Unread files do not stop the report, which is printed first. The CR LF between names in
        // unreadMessage becomes a newline and a two-space indent on the terminal.
        if (!history.unread.empty()) {
            std::fprintf(stderr, "brevalon-data: %s\n",
                         store::unreadMessage(history.unread)
                             .replace(QStringLiteral("\r\n"), QStringLiteral("\n  "))
                             .toLocal8Bit()
                             .constData());
            status = kFailed;
        }
        // The PDF is written even when some meal files were unread. Either failure gives kFailed
        // rather than kBadInput, because the input itself was accepted.
        if (!pdf.isEmpty() && !writePdf(history.lines, pdf))
            status = kFailed;
        return status;
    }

private:
    // The page Print prints, written through the printing service. Fonts and
    // page layout need a GUI application; it never shows a window.
    static bool writePdf(const QStringList& lines, const QString& path)
    {
        // The offscreen platform is set before the application object is constructed, because the
        // platform is chosen when it is constructed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The application exists only while writePdf runs, so no other command sets up a GUI.
        const QGuiApplication app(gArgc, gArgv);
        // printedHistory lays the report lines out for the page, together with the website text.
        const print::Page page{QStringLiteral("Brevalon summary"), QStringLiteral("Courier New"), 12, true,
                               store::printedHistory(lines, printedWebsite().toString())};
        const print::Outcome written = print::writePdf(page, path);
        // Only the outcome's where text is reported; the caller turns a false return into kFailed.
        if (!written.ok())
            std::fprintf(stderr, "brevalon-data: %s\n", written.where.toLocal8Bit().constData());
        return written.ok();
    }

    // An option missing from the arguments leaves its term empty.
    struct Terms {
        QString prefix;
        QString contains;
    };
    // --prefix TEXT and --contains TEXT, as search terms.
    static Terms searchTerms(const QStringList& args, const char* command)
    {
        Terms terms;
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& option = args[i];
            // Each option must be followed by a value, and a repeated option keeps its last value:
            // --prefix a --prefix b gives prefix b. Anything else, including a trailing --prefix,
            // refuses with this command's usage.
            if ((option == QLatin1String("--prefix") || option == QLatin1String("--contains")) && i + 1 < args.size()) {
                (option == QLatin1String("--prefix") ? terms.prefix : terms.contains) = store::searchTerm(args[++i]);
            } else {
                refuse(QStringLiteral("usage: brevalon-data %1 [--prefix TEXT] [--contains TEXT]")
                           .arg(QLatin1String(command)));
            }
        }
        return terms;
    }

    void loadReference()
    {
        // bvuninst.dlm is looked for only in DIR. A failed load refuses with DIR's absolute path
        // added, so the user sees where the file was expected.
        const QString path = dir_.filePath(QString::fromLatin1(store::ReferenceFoods::kFileName));
        if (store::Status loaded = reference_.load(path); !loaded.ok())
            refuse(QStringLiteral("%1 (the reference food file belongs in %2)")
                       .arg(loaded.message(), dir_.absolutePath()));
    }

    // reze.dat's path inside DIR, built afresh at each call.
    QString foodsPath() const { return dir_.filePath(QString::fromLatin1(store::FoodDatabase::kFileName)); }

    // Commands that only read or change existing foods never create reze.dat.
    void openFoods()
    {
        // isFile rather than exists, so a directory named reze.dat is refused too.
        if (!QFileInfo(foodsPath()).isFile())
            refuse(QStringLiteral("%1 is missing or not a file").arg(foodsPath()));
        check(db_.open(foodsPath()));
    }

    int recordNumber(const QString& text) const
    {
        const auto record = wholeNumber(text);
        // Checked against db_.foodcount(), so the database must be open first. With 40 foods, "0",
        // "41" and "x" are refused and "40" returns 40.
        if (!record || *record < 1 || *record > db_.foodcount()) {
            refuse(QStringLiteral("\"%1\" names no food: reze.dat holds foods 1 to %2").arg(text).arg(db_.foodcount()));
        }
        return static_cast<int>(*record);
    }

    // dir_ must stay declared before meals_, whose initialiser reads dir_ after it has been moved
    // in.
    QDir dir_;
    store::MealStore meals_;
    // Opened at most once per command, either through openFoods, which requires an existing
    // reze.dat, or directly with db_.open.
    store::FoodDatabase db_;
    // Filled by loadReference and read by the reference and import commands.
    store::ReferenceFoods reference_;
};

int run(QStringList args)
{
    // Defaults to the current directory. -C is recognised only as the very first argument, so it
    // must come before the command.
    QDir dir(QStringLiteral("."));
    if (!args.isEmpty() && args[0] == QLatin1String("-C")) {
        if (args.size() < 2)
            refuse(QStringLiteral("-C needs a directory"));
        // dir is set before the isDir check, but a refusal ends the run, so a bad DIR is never
        // used.
        dir = QDir(args[1]);
        if (!QFileInfo(args[1]).isDir())
            refuse(QStringLiteral("%1 is not a directory").arg(args[1]));
        // The option and its directory are dropped, which leaves the command at args[0].
        args = args.mid(2);
    }
    if (args.isEmpty())
        refuse(QStringLiteral("no command given (see brevalon-data --help)"));
    // Help is checked after -C, so -C DIR --help also works. It exits 0 without opening any file.
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        std::fputs(kHelp, stdout);
        return 0;
    }

    // Tool is constructed for every command, including the three below that do not use it.
    Tool tool(dir);
    // history, trends and goals return their own status because they can print their result and
    // still exit 1.
    if (args[0] == QLatin1String("history"))
        return tool.history(args.mid(1));
    if (args[0] == QLatin1String("trends"))
        return trendsCommand(dir.path(), args.mid(1));
    if (args[0] == QLatin1String("goals"))
        return goalsCommand(dir.path(), args.mid(1));
    // status stays 0 for Tool commands, which report failure only by throwing. The CSV handlers
    // overwrite it with their command's result.
    int status = 0;
    // Names are looked up exactly, case included. The handlers capture tool, dir and status by
    // reference and run only within this call.
    const std::map<QString, std::function<void(const QStringList&)>> commands = {
        {QStringLiteral("foods"), [&](const QStringList& a) { tool.foods(a); }},
        {QStringLiteral("meal"), [&](const QStringList& a) { tool.meal(a); }},
        {QStringLiteral("add"), [&](const QStringList& a) { tool.add(a); }},
        {QStringLiteral("remove"), [&](const QStringList& a) { tool.remove(a); }},
        {QStringLiteral("add-food"), [&](const QStringList& a) { tool.addFood(a); }},
        {QStringLiteral("edit-food"), [&](const QStringList& a) { tool.editFood(a); }},
        {QStringLiteral("delete-food"), [&](const QStringList& a) { tool.deleteFood(a); }},
        {QStringLiteral("save-as-food"), [&](const QStringList& a) { tool.saveAsFood(a); }},
        {QStringLiteral("copy-meal"), [&](const QStringList& a) { check(copyMealCommand(dir, a)); }},
        {QStringLiteral("build-reference"), [&](const QStringList& a) { tool.buildReference(a); }},
        {QStringLiteral("reference"), [&](const QStringList& a) { tool.reference(a); }},
        {QStringLiteral("import"), [&](const QStringList& a) { tool.import(a); }},
        {QStringLiteral("export-foods"), [&](const QStringList& a) { status = csvcommands::exportFoods(dir, a); }},
        {QStringLiteral("export-meals"), [&](const QStringList& a) { status = csvcommands::exportMeals(dir, a); }},
        {QStringLiteral("import-csv"), [&](const QStringList& a) { status = csvcommands::importCsv(dir, a); }},
    };
    const auto command = commands.find(args[0]);
    if (command == commands.end())
        refuse(QStringLiteral("unknown command \"%1\" (see brevalon-data --help)").arg(args[0]));
    // The command name is stripped, so each handler gets only its own arguments.
    command->second(args.mid(1));
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Kept for writePdf's QGuiApplication, which needs the real argc and argv.
    gArgc = argc;
    gArgv = argv;
    QStringList args;
    // Arguments are decoded with the local 8-bit codec, skipping the program name.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        const int status = run(args);
        // If flushing stdout fails, for example when the disk is full or the pipe is closed,
        // success turns into 1, so output that was lost is not reported as success.
        return std::fflush(stdout) == 0 ? status : 1;
    } catch (const Refused& refused) {
        std::fprintf(stderr, "brevalon-data: %s\n", refused.message.toLocal8Bit().constData());
        return kBadInput;
    }
}
