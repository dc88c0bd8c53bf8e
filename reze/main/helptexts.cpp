/*
 * Builds the two search help texts from shared opening and closing lines placed around a middle
 * part for each search. Every line, including empty ones, is joined into one string that uses CR
 * LF line ends.
 */
#include "helptexts.h"

#include <QStringList>

namespace {

// Lines end with CR LF; an empty line adds one more CR LF after the line above.
QString joined(const QStringList& lines)
{
    // For example, {"a", ""} gives "a\r\n\r\n": the empty entry makes the blank line. An empty
    // list gives an empty string.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList introduction()
{
    // The last empty entry puts a blank line between the introduction and the middle part that
    // follows it.
    return {QStringLiteral("The search boxes provide an efficient way to"),
            QStringLiteral("locate a food without muddling through"),
            QStringLiteral("categories and sub-lists looking for the"), QStringLiteral("needle in the haystack."),
            QString()};
}

QStringList closing()
{
    return {QStringLiteral("The 'Clr' buttons erase the search text and"),
            QStringLiteral("put you back into the box to type another"),
            QStringLiteral("search term if you wish."),
            QString(),
            QStringLiteral("Searches are not case sensitive.  It makes no"),
            QStringLiteral("difference if you type in upper or lower case."),
            QString()};
}

} // namespace

QString incrementalSearchHelp()
{
    // The parts go in order: introduction, incremental part, closing. Each part ends with an empty
    // entry, so blank lines separate them and the whole text ends with one.
    return joined(introduction() +
                  QStringList{QStringLiteral("The INCREMENTAL SEARCH will limit the list to"),
                              QStringLiteral("only foods that BEGIN with what you have typed."),
                              QStringLiteral("For example, 'blu' will list 'blueberry', "),
                              QStringLiteral("'bluefish' and so on."), QString()} +
                  closing());
}

QString stringSearchHelp()
{
    return joined(introduction() +
                  QStringList{QStringLiteral("The STRING SEARCH will find all foods"),
                              QStringLiteral("that contain the text you have typed.  For"),
                              QStringLiteral("example, any of the following will find"),
                              QStringLiteral("'hamburger':  'ham', 'burg', 'burger','urge'"),
                              QStringLiteral("'ambu' and so on."), QString()} +
                  closing());
}
