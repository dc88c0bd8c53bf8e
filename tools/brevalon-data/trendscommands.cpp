/*
 * Implements the trends and goals commands on the store's trends and goals code. Instead of
 * throwing, each failure prints one stderr line through complain and returns its exit status.
 * trendsCommand parses its options and two dates, builds the per-day trends for the range, and
 * prints either CSV or a table that also reads the goals file. goalsCommand works in one of two
 * ways: it sets the goals given as option/value pairs and saves only those, or, with no options,
 * loads every goal and prints each as a key=value line.
 */
#include "trendscommands.h"
#include "output.h"

#include "store/goals.h"
#include "store/mealslots.h"
#include "store/numtext.h"
#include "store/trends.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using tooloutput::complain;
using tooloutput::kBadInput;
using tooloutput::kFailed;
using tooloutput::write;

// Prints the refusal but returns only the optional, so the caller turns nullopt into kBadInput.
// Both dates are parsed before that test, so each bad date is named.
std::optional<QDate> date(const QString& text)
{
    const auto day = store::dateFromDigits(text);
    if (!day)
        complain(kBadInput, QStringLiteral("\"%1\" is not a date written MMDDYYYY that exists").arg(text));
    return day;
}

} // namespace

int trendsCommand(const QString& directory, const QStringList& args)
{
    const QString usage = QStringLiteral("usage: brevalon-data trends FROM TO [--csv]");
    QStringList dates;
    bool csv = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--csv"))
            csv = true;
        else if (arg.startsWith(QLatin1String("--")))
            return complain(kBadInput, usage);
        else
            dates << arg;
    }
    if (dates.size() != 2)
        return complain(kBadInput, usage);
    const std::optional<QDate> from = date(dates[0]);
    const std::optional<QDate> to = date(dates[1]);
    if (!from || !to)
        return kBadInput;

    const store::Trends trends = store::buildTrends(directory, *from, *to);
    if (csv) {
        write(store::trendsCsv(trends.days));
    } else {
        // Goals are read only for the table. A failed read is named on stderr, complain's return
        // is ignored, and the table is still printed with whatever goals holds.
        store::Goals goals;
        if (const store::Status read = store::loadGoals(directory, goals); !read.ok())
            complain(0, read.message());
        write(store::trendsTable(trends.days, goals).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    // Unread meal files turn an already printed result into exit 1, as in history.
    if (trends.unread.empty())
        return 0;
    return complain(kFailed,
                    store::unreadMessage(trends.unread).replace(QStringLiteral("\r\n"), QStringLiteral("\n  ")));
}

int goalsCommand(const QString& directory, const QStringList& args)
{
    const QString usage =
        QStringLiteral("usage: brevalon-data goals [--calories N] [--fat-share N] [--carbs N] [--protein N] "
                       "(N a number above 0, or none)");
    store::Goals goals;
    std::vector<store::Goal> given;
    // Arguments are taken in pairs, and an unknown name or an option with no value is refused.
    // Option names come from goalKey with underscores turned into hyphens, so fat_share is matched
    // as --fat-share.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        std::optional<store::Goal> goal;
        for (store::Goal g : store::kGoals) {
            if (args[i] == QStringLiteral("--") + store::goalKey(g).replace(QLatin1Char('_'), QLatin1Char('-')))
                goal = g;
        }
        if (!goal || i + 1 >= args.size())
            return complain(kBadInput, usage);
        const QString& value = args[i + 1];
        // The value none clears the goal. A blank value is refused rather than read as none, and
        // anything else is parsed into goals by parseGoal, whose refusal message is passed on.
        if (value == QLatin1String("none")) {
            store::goalValue(goals, *goal).reset();
        } else if (value.trimmed().isEmpty()) {
            return complain(kBadInput, usage);
        } else if (const store::Status parsed = store::parseGoal(*goal, value, store::goalValue(goals, *goal));
                   !parsed.ok()) {
            return complain(kBadInput, parsed.message());
        }
        given.push_back(*goal);
    }
    // Only the goals named are handed to saveGoals; per the help, the others are kept.
    if (!given.empty()) {
        const store::Status written = store::saveGoals(directory, goals, given);
        return written.ok() ? 0 : complain(kFailed, written.message());
    }

    // With no options, a failed read still prints a line for every goal, from whatever goals
    // holds, and then exits with kFailed.
    const store::Status read = store::loadGoals(directory, goals);
    for (store::Goal g : store::kGoals) {
        const std::optional<double>& value = store::goalValue(goals, g);
        // An unset goal prints as its key and = with nothing after it.
        write(store::goalKey(g) + QLatin1Char('=') + (value ? store::plainDecimalText(*value) : QString()) +
              QLatin1Char('\n'));
    }
    return read.ok() ? 0 : complain(kFailed, read.message());
}
