#include "karvo/surface_drawing.h"

#include <com/control.h>

#include <QGuiApplication>
#include <QPainter>

#include <atomic>

#include <dlfcn.h>

namespace karvo {

namespace {

std::atomic<bool> applicationMade{false};

// The application object keeps pointers into this module (its arguments)
// and needs the Qt libraries the module brought in: from now on the module
// stays loaded, whoever closes it.
void pinModule()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&pinModule), &info) && info.dli_fname)
        ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

// Text needs a QGuiApplication. A host that is not a Qt program has none;
// the module then makes one of its own, off-screen, on the calling thread
// (controls are used on the thread that created them).
void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    applicationMade = true;
    pinModule();
    static int argc = 1;
    static char name[] = "karvo";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platformOption, offscreen, nullptr};
    argc = 3;
    new QGuiApplication(argc, argv);
}

} // namespace

bool madeApplication() { return applicationMade; }

namespace {

// A host painting straight onto a widget lends only its QPainter. The
// control then draws into a transparent layer over the part it may change
// and the painter lays that over the host's picture: the text copies land
// as they would on the pixels, and Karvo5's lightening of a transparent
// pixel is white at half opacity, which mixes the host's colour halfway
// toward white as it is laid over.
HRESULT drawThroughPainter(ControlCore& core, const DRAWSURFACE& s, const RECT& bounds)
{
    auto* painter = static_cast<QPainter*>(s.painter);
    if (!painter || !painter->isActive())
        return E_INVALIDARG;
    const QRect area = QRect(QPoint(s.clip.left, s.clip.top), QPoint(s.clip.right - 1, s.clip.bottom - 1)) &
                       QRect(0, 0, s.width, s.height);
    if (area.isEmpty())
        return S_OK;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return E_OUTOFMEMORY;
    layer.fill(Qt::transparent);
    {
        gdi::EffectSurface surface(layer);
        core.paint(surface, {bounds.left - area.left(), bounds.top - area.top(), bounds.right - area.left(),
                             bounds.bottom - area.top()});
    }
    painter->drawImage(area.topLeft(), layer);
    return S_OK;
}

} // namespace

HRESULT drawOnSurface(ControlCore& core, HDC hdc, LPCRECTL bounds)
{
    if (!hdc || !bounds)
        return E_POINTER;
    if (hdc->cbSize < sizeof(DRAWSURFACE) || hdc->width <= 0 || hdc->height <= 0)
        return E_INVALIDARG;
    ensureGuiApplication();
    if (!hdc->bits)
        return drawThroughPainter(core, *hdc, *bounds);
    if (hdc->stride < hdc->width * 4)
        return E_INVALIDARG;
    QImage::Format format;
    switch (hdc->format) {
    case SURFACE_RGB32: format = QImage::Format_RGB32; break;
    case SURFACE_ARGB32_PREMULTIPLIED: format = QImage::Format_ARGB32_Premultiplied; break;
    default: return E_INVALIDARG;
    }
    // The container's pixels, not a copy.
    QImage image(hdc->bits, hdc->width, hdc->height, hdc->stride, format);
    gdi::EffectSurface surface(image);
    surface.setClip({hdc->clip.left, hdc->clip.top, hdc->clip.right, hdc->clip.bottom});
    core.paint(surface, {bounds->left, bounds->top, bounds->right, bounds->bottom});
    return S_OK;
}

} // namespace karvo
