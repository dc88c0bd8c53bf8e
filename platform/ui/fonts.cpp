/*
 * Uses Qt's font substitution table to map the older Windows face names to Arial or Liberation
 * faces, and gives Arial itself Liberation Sans as its fallback.
 */
#include "ui/fonts.h"

#include <QFont>
#include <QStringList>

namespace ui {

void installFontSubstitutes()
{
    const QStringList sans{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono")});
}

} // namespace ui
