/*
 * ControlCore holds the control's property values and dirty flag, and reports through events_,
 * which points at the do-nothing nobody_ until setEvents is called. Bindable setters ask
 * requestEdit, store the value, mark dirty and repaint, then announce the change. The StockFont
 * calls ApplyFontChange on each font change: the first notice builds the built-in font and applies
 * the default colours, and later notices set fontChange_. initNew and applyStoredState both reset
 * the font and rely on firstFontNotice_, while load decodes into a copy and applies it only on
 * success.
 */
#include "karvo/control_core.h"

namespace karvo {

// The callback captures this. Copying is deleted, so the pointer cannot end up in a copy.
ControlCore::ControlCore(Effect effect) : effect_(effect), font_([this] { ApplyFontChange(); }) {}

void ControlCore::modified(bool erase)
{
    // Marks dirty and asks for a repaint, but sends no change notification; callers that need one
    // send it themselves.
    dirty_ = true;
    events_->invalidate(erase);
}

bool ControlCore::setBindable(std::int32_t dispid, std::uint32_t& field, std::uint32_t value)
{
    // A refusal returns before anything changes: no store, no dirty flag, no notice.
    if (!events_->requestEdit(dispid))
        return false;
    field = value;
    modified(false);
    events_->changed(dispid);
    return true;
}

bool ControlCore::setText(const QString& text)
{
    // Follows the same pattern as setBindable, but for a QString field.
    if (!events_->requestEdit(dispidText))
        return false;
    text_ = text;
    modified(false);
    events_->changed(dispidText);
    return true;
}

bool ControlCore::setForeColor(std::uint32_t colour) { return setBindable(dispidForeColor, foreColor_, colour); }
bool ControlCore::setBackColor(std::uint32_t colour) { return setBindable(dispidBackColor, backColor_, colour); }

void ControlCore::setShadowLength(std::int16_t length)
{
    shadowLength_ = length;
    // The shadow setters skip requestEdit and changed, and repaint with erase, since the shadow's
    // area changes.
    modified(true);
}

void ControlCore::setShadowDirection(std::int16_t direction)
{
    shadowDirection_ = direction;
    modified(true);
}

void ControlCore::setTimer(bool on)
{
    timer_ = on;
    // Marks the control dirty without asking for a repaint.
    dirty_ = true;
}

void ControlCore::setExtent(std::int32_t width, std::int32_t height)
{
    extentWidth_ = width;
    extentHeight_ = height;
}

void ControlCore::ApplyFontChange()
{
    // The default colours go through requestEdit, so a container that refuses them keeps the old
    // colours.
    if (firstFontNotice_) {
        firstFontNotice_ = false;
        builtIn_ = builtInFont();
        const EffectInfo& info = effectInfo(effect_);
        setForeColor(info.defaultForeColor);
        setBackColor(info.defaultBackColor);
    } else {
        // From now on drawingFont uses the stock font, because fontChange_ is 1.
        fontChange_ = 1;
        events_->invalidate(true);
    }
    // The stock font change itself: repaint and tell the container.
    dirty_ = true;
    events_->changed(dispidFont);
    events_->invalidate(false);
}

void ControlCore::initNew(const StoredFont& ambientFont)
{
    text_.clear();
    font_.reset(ambientFont);
    // On a control that has already had its first notice, this call takes the else branch and sets
    // fontChange_ to 1; the assignment below puts it back to 0.
    ApplyFontChange();
    // These are the same defaults as the member initialisers.
    shadowLength_ = 5;
    shadowDirection_ = 2;
    fontChange_ = 0;
    // Replaces the text cleared above with the effect's name.
    ApplyDefaults();
    // Cleared last, because the steps above mark the control dirty.
    dirty_ = false;
}

void ControlCore::ApplyDefaults() { text_ = QString::fromLatin1(effectInfo(effect_).name); }

// The shadow fields are copied for every effect; only the Shadow effect reads them back.
StoredState ControlCore::storedState() const
{
    StoredState s;
    s.extentWidth = extentWidth_;
    s.extentHeight = extentHeight_;
    s.text = text_;
    s.foreColor = foreColor_;
    s.backColor = backColor_;
    s.font = font_.attributes();
    s.shadowLength = shadowLength_;
    s.shadowDirection = shadowDirection_;
    s.fontChange = fontChange_;
    return s;
}

void ControlCore::applyStoredState(const StoredState& s)
{
    extentWidth_ = s.extentWidth;
    extentHeight_ = s.extentHeight;
    text_ = s.text;
    foreColor_ = s.foreColor;
    backColor_ = s.backColor;
    // The stored attributes become the stock font's attributes.
    font_.reset(s.font);
    // The font-changed notification raised while the stock Font loads. The
    // stored colours are kept: a first notice here creates the built-in
    // font only, so a label saved with other colours loads with them.
    if (firstFontNotice_) {
        firstFontNotice_ = false;
        builtIn_ = builtInFont();
    }
    if (effect_ == Effect::Shadow) {
        shadowLength_ = s.shadowLength;
        shadowDirection_ = s.shadowDirection;
    }
    fontChange_ = s.fontChange;
    // The state just applied counts as saved, and the control is repainted with erase.
    dirty_ = false;
    events_->invalidate(true);
}

StateError ControlCore::load(ByteSource& source)
{
    // Decoding starts from the current values. On any error the copy is dropped, so the control
    // keeps its state.
    StoredState s = storedState();
    const StateError error = decodeState(effect_, source, s);
    if (error == StateError::None)
        applyStoredState(s);
    return error;
}

std::vector<std::uint8_t> ControlCore::save(bool clearDirty)
{
    std::vector<std::uint8_t> bytes = encodeState(effect_, storedState());
    // Only the flag changes; the bytes are the same either way.
    if (clearDirty)
        dirty_ = false;
    return bytes;
}

gdi::LogFont ControlCore::drawingFont() const
{
    // A nonzero FontChange draws with the stock font's attributes. Otherwise it uses the cached
    // built-in font, or builds one if no font notice has come yet.
    if (fontChange_ != 0)
        return logFontOf(font_.attributes());
    return builtIn_ ? *builtIn_ : builtInFont();
}

void ControlCore::paint(gdi::EffectSurface& surface, const gdi::Rect& bounds)
{
    PaintState state;
    state.text = text_;
    state.foreColor = foreColor_;
    state.backColor = backColor_;
    state.font = drawingFont();
    state.shadowLength = shadowLength_;
    state.shadowDirection = shadowDirection_;
    // RenderEffect may change state.shadowLength; only the Shadow effect copies it back, through
    // neither modified nor changed.
    RenderEffect(effect_, surface, bounds, state);
    if (effect_ == Effect::Shadow)
        shadowLength_ = state.shadowLength;
}

} // namespace karvo
