/*
 * Wraps a com::ControlHost. create loads the control and its state, put and get forward properties
 * by DISPID, and paintEvent has the host draw into a raster that is then copied onto the widget.
 * Whenever the Text property may change (after creation, or a put of DISPID_TEXT), the accessible
 * name is refreshed from it. A failed create closes the host, so created() stays false and put,
 * get and painting do nothing.
 */
#include "ui/controlwidget.h"

#include <QImage>
#include <QPainter>

namespace ui {

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent)
{
    // A windowless label: the window beneath gets the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Repaints whenever the hosted control reports that its view changed.
    host_.onViewChange = [this] { update(); };
}

ControlWidget::~ControlWidget() { host_.close(); }

bool ControlWidget::create(REFCLSID clsid, const std::vector<std::uint8_t>& state)
{
    if (FAILED(host_.create(clsid)) || FAILED(host_.load(state))) {
        host_.close();
        return false;
    }
    nameFromText();
    update();
    return true;
}

bool ControlWidget::put(DISPID id, const VARIANT& value)
{
    if (!host_.created() || FAILED(host_.put(id, value)))
        return false;
    if (id == DISPID_TEXT)
        nameFromText();
    update();
    return true;
}

com::Variant ControlWidget::get(DISPID id) const
{
    com::Variant value;
    if (host_.created())
        (void)host_.get(id, value.ptr());
    return value;
}

void ControlWidget::nameFromText()
{
    const com::Variant text = get(DISPID_TEXT);
    // A Text value that is not a string leaves the accessible name as it was.
    if (text.vt == VT_BSTR) {
        const std::u16string_view chars = com::view(text.bstrVal);
        setAccessibleName(QStringView(chars.data(), qsizetype(chars.size())).toString().trimmed());
    }
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    if (!host_.created() || width() <= 0 || height() <= 0)
        return;
    // The control draws onto a raster that already holds the window's
    // background, as it would onto the window itself.
    QImage raster(size(), QImage::Format_ARGB32_Premultiplied);
    raster.fill(palette().color(backgroundRole()));
    DRAWSURFACE surface = com::surfaceOf(raster.bits(), raster.width(), raster.height(), LONG(raster.bytesPerLine()));
    // When the control fails to draw, nothing is painted this time.
    if (FAILED(host_.draw(surface, RECT{0, 0, raster.width(), raster.height()})))
        return;
    QPainter(this).drawImage(0, 0, raster);
}

} // namespace ui
