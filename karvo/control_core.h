// One text-effect control's state and behaviour, apart from the component
// plumbing: its properties and what a change sets off, the stock Font and
// its font-changed notification, reset, stored state and painting.
#pragma once

#include "karvo/effects.h"
#include "karvo/stock_font.h"
#include "karvo/stored_state.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace karvo {

// Dispatch identifiers of the stock properties.
inline constexpr std::int32_t dispidText = -517;
inline constexpr std::int32_t dispidForeColor = -513;
inline constexpr std::int32_t dispidFont = -512;
inline constexpr std::int32_t dispidBackColor = -501;

// What a control tells its container; by default nobody listens.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    // Asked before a bindable property changes; false keeps the old value.
    virtual bool requestEdit(std::int32_t /*dispid*/) { return true; }
    virtual void changed(std::int32_t /*dispid*/) {}
    // The control must be painted again (`erase`: its area first cleared).
    virtual void invalidate(bool /*erase*/) {}
};

class ControlCore {
public:
    explicit ControlCore(Effect effect);
    ControlCore(const ControlCore&) = delete;
    ControlCore& operator=(const ControlCore&) = delete;

    Effect effect() const { return effect_; }
    void setEvents(ControlEvents* events) { events_ = events ? events : &nobody_; }

    const QString& text() const { return text_; }
    std::uint32_t foreColor() const { return foreColor_; }
    std::uint32_t backColor() const { return backColor_; }
    // The stock Font: the font object is the only holder of its attributes.
    StockFont& font() { return font_; }
    StoredFont stockFont() const { return font_.attributes(); }
    std::int16_t shadowLength() const { return shadowLength_; }
    std::int16_t shadowDirection() const { return shadowDirection_; }
    bool timer() const { return timer_; }
    std::int16_t fontChange() const { return fontChange_; }
    bool isDirty() const { return dirty_; }
    std::int32_t extentWidth() const { return extentWidth_; }
    std::int32_t extentHeight() const { return extentHeight_; }

    // Property changes as the dispatch interface and the pages make them.
    // False when the container refuses the change (OnRequestEdit): the value stays.
    bool setText(const QString& text);
    bool setForeColor(std::uint32_t colour);
    bool setBackColor(std::uint32_t colour);
    void setShadowLength(std::int16_t length);
    void setShadowDirection(std::int16_t direction);
    void setTimer(bool on);
    void setExtent(std::int32_t width, std::int32_t height);

    // The font-changed notification, raised whenever the stock Font is
    // replaced or one of its attributes changes: the first one creates the
    // built-in font and gives the control its default colours; every later
    // one switches it to the stock Font for good.
    void ApplyFontChange();

    // A new control: the stock part from the container's ambient values,
    // the built-in font and default colours, own defaults, then Text.
    void initNew(const StoredFont& ambientFont);
    void ApplyDefaults();

    // Stored state; a refused state leaves the control as it was.
    StateError load(ByteSource& source);
    std::vector<std::uint8_t> save(bool clearDirty);
    // The stored state of the current values (for a property bag).
    StoredState storedState() const;
    void applyStoredState(const StoredState& state);

    // Paints with the built-in font while FontChange is 0, else with the
    // stock Font. Writes a clamped ShadowLength back, not marking a change.
    void paint(gdi::EffectSurface& surface, const gdi::Rect& bounds);
    gdi::LogFont drawingFont() const;

private:
    bool setBindable(std::int32_t dispid, std::uint32_t& field, std::uint32_t value);
    void modified(bool erase);

    Effect effect_;
    ControlEvents nobody_;
    ControlEvents* events_ = &nobody_;

    QString text_;
    std::uint32_t foreColor_ = 0;
    std::uint32_t backColor_ = 0;
    StockFont font_;
    std::int16_t shadowLength_ = 5;
    std::int16_t shadowDirection_ = 2;
    bool timer_ = false;
    std::int16_t fontChange_ = 0;
    std::int32_t extentWidth_ = 2355;
    std::int32_t extentHeight_ = 661;
    bool dirty_ = false;

    bool firstFontNotice_ = true;
    std::optional<gdi::LogFont> builtIn_;
};

} // namespace karvo
