// brevalon: the meal and nutrition tracker. Runs in its working directory.
#include "dietmod.h"
#include "reze.h"

#include "ui/clock.h"
#include "ui/qtdialogs.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("reze"));

    dietmod state;
    ui::QtDialogs dialogs;
    ui::SystemClock clock;
    Reze window(state, dialogs, clock);
    window.form_load();
    return app.exec();
}
