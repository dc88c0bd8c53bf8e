// One control on a plain background, as a container shows it: the
// background painted first, then the control drawn windowless over it.
#pragma once

#include <com/container.h>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class ControlView {
public:
    ControlView();

    // Creates the control by program identifier, new or from stored state;
    // false with a message when it cannot be had.
    bool create(const QString& progId, QString* error);
    bool load(const std::vector<std::uint8_t>& state, QString* error);
    bool save(std::vector<std::uint8_t>& state, QString* error);

    QString progId() const { return progId_; }
    com::ControlHost& host() { return host_; }

    // The control's rectangle lies `margin` pixels inside the picture.
    QImage render(QSize controlSize, QColor background, int margin);

private:
    com::ControlHost host_;
    QString progId_;
};

// "0x80040154 (class not registered)" for the failures a user meets.
QString describeResult(HRESULT hr);
