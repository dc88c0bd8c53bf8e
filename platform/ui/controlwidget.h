// Holds one control of the component runtime on a window: creates it by
// class identifier, loads its stored state, lets it draw windowless over the
// window's background and sets its properties by DISPID.
//
// A control that cannot be created (its module is not registered, or it
// refuses the stored state) leaves the widget empty; every later call then
// fails quietly, so a window can carry on without it.
//
// Screen readers hear the control's text (its Text property) as its name.
#pragma once

#include <com/container.h>

#include <QWidget>

#include <cstdint>
#include <vector>

namespace ui {

class ControlWidget : public QWidget {
    Q_OBJECT
public:
    explicit ControlWidget(QWidget* parent = nullptr);
    ~ControlWidget() override;

    // Creates the control and loads `state` into it; false when either fails.
    bool create(REFCLSID clsid, const std::vector<std::uint8_t>& state);
    bool isCreated() const { return host_.created(); }

    bool put(DISPID id, const VARIANT& value);
    // The property's value; an empty variant when it cannot be read.
    com::Variant get(DISPID id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void nameFromText();

    com::ControlHost host_;
};

} // namespace ui
