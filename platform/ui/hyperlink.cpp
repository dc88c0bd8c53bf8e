/*
 * A rich-text label that shows one link. A click, or a call to follow, opens the stored address
 * through QDesktopServices.
 */
#include "ui/hyperlink.h"

#include <QDesktopServices>

namespace ui {

Hyperlink::Hyperlink(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    connect(this, &QLabel::linkActivated, this, [this] { follow(); });
}

void Hyperlink::setAddress(const QUrl& address)
{
    address_ = address;
    // The href is fully encoded and the visible text HTML-escaped, so characters such as < or & in
    // the address cannot break the markup.
    setText(QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(address.toString(QUrl::FullyEncoded), address.toDisplayString().toHtmlEscaped()));
}

bool Hyperlink::follow() { return address_.isValid() && QDesktopServices::openUrl(address_); }

} // namespace ui
