/*
 * Wraps host_, which creates a COM control from a program identifier, moves the control's
 * persisted state in and out as byte vectors, and draws it. Every call that fails returns false
 * with a message built from the HRESULT by describeResult. render paints the control into a QImage
 * inside a margin, and while no control is created it returns only the background.
 */
#include "control_view.h"

#include <com/stream.h>

ControlView::ControlView() = default;

// Formats the code as 0x followed by eight hex digits, then appends a note for the codes listed.
// toUpper also capitalises the x, so the prefix is put back in lower case: an hr of 5 gives
// "0x00000005".
QString describeResult(HRESULT hr)
{
    QString text = QStringLiteral("0x%1").arg(quint32(hr), 8, 16, QLatin1Char('0')).toUpper().replace("0X", "0x");
    switch (hr) {
    case REGDB_E_CLASSNOTREG: return text + " (class not registered)";
    case CO_E_CLASSSTRING: return text + " (no such program identifier)";
    case ERROR_MOD_NOT_FOUND_HR: return text + " (module file not found)";
    case STG_E_READFAULT: return text + " (stored state ends too early)";
    case STG_E_INVALIDHEADER: return text + " (stored state of an unknown version)";
    case ERROR_INVALID_DATA_HR: return text + " (stored state is damaged)";
    default: return text;
    }
}

bool ControlView::create(const QString& progId, QString* error)
{
    // Any previous control is closed first, so a failed create leaves no control rather than the
    // old one. progId_ is recorded only after creation succeeds.
    host_.close();
    const HRESULT hr = host_.create(progId.toStdString());
    if (FAILED(hr)) {
        *error = QStringLiteral("cannot create %1: %2").arg(progId, describeResult(hr));
        return false;
    }
    progId_ = progId;
    // If initNew fails, the control stays created and progId_ stays set, but false is returned.
    const HRESULT init = host_.initNew();
    if (FAILED(init)) {
        *error = QStringLiteral("cannot initialise %1: %2").arg(progId, describeResult(init));
        return false;
    }
    return true;
}

bool ControlView::load(const std::vector<std::uint8_t>& state, QString* error)
{
    // A refused state leaves the control as it was.
    const HRESULT hr = host_.load(state);
    if (FAILED(hr)) {
        *error = QStringLiteral("cannot load the stored state: %1").arg(describeResult(hr));
        return false;
    }
    return true;
}

bool ControlView::save(std::vector<std::uint8_t>& state, QString* error)
{
    const HRESULT hr = host_.save(state);
    if (FAILED(hr)) {
        *error = QStringLiteral("cannot save the state: %1").arg(describeResult(hr));
        return false;
    }
    return true;
}

QImage ControlView::render(QSize controlSize, QColor background, int margin)
{
    // The image is the control's size plus the margin on every side. It is filled with background,
    // so the margin shows that colour.
    QImage image(controlSize + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    if (!host_.created())
        return image;
    // The surface points at the image's own pixel buffer with its real stride, so draw paints
    // straight into the returned image inside the rectangle inset by margin.
    DRAWSURFACE s = com::surfaceOf(image.bits(), image.width(), image.height(), LONG(image.bytesPerLine()));
    host_.draw(s, RECT{margin, margin, margin + controlSize.width(), margin + controlSize.height()});
    return image;
}
