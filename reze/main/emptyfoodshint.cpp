/*
 * Builds the hint laid over the empty food list: a centred, wrapped message between two stretches,
 * with one button for each of the two given actions. Each button triggers its action, so it runs
 * the same handler as the menu entry and its keys.
 */
#include "emptyfoodshint.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EmptyFoodsHint::EmptyFoodsHint(QAction& importFoods, QAction& newFood, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyhint"));
    // It lies on the list's background, which is the tool tip colour, not on
    // the list's own text colour.
    QPalette colours = QApplication::palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Your food database is empty. Copy foods from the USDA list with "
                                           "Import Foods, or enter your own with New food."),
                            this);
    text->setObjectName(QStringLiteral("emptyhinttxt"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto [action, name] : {std::pair{&importFoods, "emptyimportcmd"}, std::pair{&newFood, "emptynewcmd"}}) {
        // The button takes the action's text without the ellipsis and keeps its & mnemonic, so
        // "&Import Foods…" becomes "&Import Foods".
        auto* button = new QPushButton(action->text().remove(QStringLiteral("…")), this);
        button->setObjectName(QLatin1String(name));
        // The signal is connected to the action itself, so a click does whatever the action is
        // connected to; Qt drops the connection if the button or the action is destroyed.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
}
