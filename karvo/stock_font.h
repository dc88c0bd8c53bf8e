// The stock Font property: a standard font object the control owns, whose
// changes (by the container, the font page or a program) reach the control
// as font-changed notifications.
#pragma once

#include <com/com.h>
#include <com/connection.h>
#include <com/font.h>

#include "karvo/stored_state.h"

#include <functional>

namespace karvo {

// The ambient font a container without one of its own gives a new control.
StoredFont defaultAmbientFont();

class StockFont {
public:
    // `changed` runs after every change of the font or one of its attributes.
    explicit StockFont(std::function<void()> changed);
    ~StockFont();
    StockFont(const StockFont&) = delete;
    StockFont& operator=(const StockFont&) = delete;

    // Makes a new font object with these attributes, without a notification
    // (the caller applies the change itself).
    void reset(const StoredFont& attributes);
    // The property set: the control keeps its own copy of `font`.
    HRESULT assign(IDispatch* font);

    StoredFont attributes() const;
    HRESULT get(IDispatch** out) const;

private:
    class Sink;
    void attach(com::ComPtr<IFont> font);
    void detach();

    std::function<void()> changed_;
    com::ComPtr<IFont> font_;
    com::ComPtr<Sink> sink_;
    DWORD cookie_ = 0;
};

} // namespace karvo
