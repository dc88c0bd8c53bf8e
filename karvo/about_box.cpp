/*
 * Shows a modal, fixed-size About dialog for an effect, laid out in dialog units of an 8-point MS
 * Sans Serif font: dialogUnits turns the font into pixels per unit, and DialogUnits::rect scales
 * each unit rectangle into widget geometry. It returns false without showing anything when no
 * QApplication exists, because widgets need one; otherwise it returns true after the dialog
 * closes.
 */
#include "karvo/control_base.h"
#include "karvo/ids.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace karvo {

namespace {

// Dialog units of the dialog's 8-point "MS Sans Serif" face, in pixels.
struct DialogUnits {
    double x;
    double y;
    QRect rect(int left, int top, int width, int height) const
    {
        return QRect(qRound(left * x), qRound(top * y), qRound(width * x), qRound(height * y));
    }
};

DialogUnits dialogUnits(const QFont& font)
{
    const QFontMetricsF m(font);
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // A horizontal unit is a quarter of the average letter width and a vertical unit an eighth of
    // the line height; with 6 px and 13 px, 260 by 55 units become 390 by 89 pixels.
    return {m.horizontalAdvance(sample) / sample.size() / 4.0, m.height() / 8.0};
}

} // namespace

bool showAboutBox(Effect effect)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString name = QString::fromLatin1(idsOf(effect).userTypeName);
    QDialog dialog(QApplication::activeWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setObjectName(QStringLiteral("aboutBox"));
    dialog.setWindowTitle(QStringLiteral("About ") + name);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    dialog.setFont(font);
    const DialogUnits du = dialogUnits(font);
    dialog.setFixedSize(du.rect(0, 0, 260, 55).size());

    auto* icon = new QLabel(&dialog);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setGeometry(du.rect(10, 10, 20, 20));
    // The pixmap is taken after setGeometry so that it matches the label's final size.
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(icon->size()));

    auto* version = new QLabel(name + QStringLiteral(", Version 1.0"), &dialog);
    version->setObjectName(QStringLiteral("version"));
    version->setGeometry(du.rect(40, 10, 170, 8));

    auto* notice = new QLabel(QStringLiteral("Copyright (C) 2026 the Brevalon developers"), &dialog);
    notice->setObjectName(QStringLiteral("notice"));
    notice->setGeometry(du.rect(40, 25, 170, 8));

    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setGeometry(du.rect(221, 7, 32, 14));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    dialog.exec();
    return true;
}

} // namespace karvo
