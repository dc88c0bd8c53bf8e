// Dialogs shown as real Qt boxes, modal to the active window.
#pragma once

#include "ui/dialogs.h"

namespace ui {

class QtDialogs final : public Dialogs {
public:
    Answer message(const Message& box) override;
    QString input(const Input& box) override;
    QString saveFileName(const SaveFile& box) override;
};

} // namespace ui
