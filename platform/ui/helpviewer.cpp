/*
 * A top-level window that holds a QTextBrowser and a Close button. showPage reads the whole page
 * as UTF-8 HTML and uses its document title for the window and for screen readers. It then shows,
 * raises and activates the window.
 */
#include "ui/helpviewer.h"

#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ui {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    resize(560, 520);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("helptext"));
    // Links in the page open in the system browser instead of inside the viewer.
    text_->setOpenExternalLinks(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closecmd"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(close, 0, Qt::AlignRight);
}

bool HelpViewer::showPage(const QUrl& page)
{
    // A URL such as qrc:/help/x.html becomes the resource path :/help/x.html; any other URL is
    // read as a local file.
    QFile file(page.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + page.path() : page.toLocalFile());
    // When the file cannot be read, the previous content and the window state stay as they were.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text_->setHtml(QString::fromUtf8(file.readAll()));
    setWindowTitle(text_->documentTitle());
    text_->setAccessibleName(text_->documentTitle());
    show();
    raise();
    activateWindow();
    return true;
}

void HelpViewer::keyPressEvent(QKeyEvent* event)
{
    // Only a fresh press: Escape held since a message box must not close it.
    if (event->key() == Qt::Key_Escape) {
        if (!event->isAutoRepeat())
            close();
        // Escape is consumed even when it repeats, so a held key never reaches the base class.
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ui
