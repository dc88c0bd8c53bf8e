// The five property page classes. No control lists them (the Properties
// verb shows the standard colour and font pages), so a page is only
// created, registered, and able to build its dialog: a 250 x 110 dialog-unit
// area captioned "General" whose items are all hidden.
#pragma once

#include <com/com.h>

#include "karvo/effects.h"

class QWidget;

namespace karvo {

// The page's dialog with its items, every one of them hidden.
QWidget* createPageDialog(Effect effect, QWidget* parent);

template <Effect E>
class CKarvoPropPage final : public com::implements<CKarvoPropPage<E>, IUnknown> {
public:
    // Pages 1, 3 and 4 keep one Boolean for their check box, 0 when created.
    bool checked() const { return checked_; }

private:
    bool checked_ = false;
};

using CKarvo1PropPage = CKarvoPropPage<Effect::Shadow>;
using CKarvo2PropPage = CKarvoPropPage<Effect::Outline>;
using CKarvo3PropPage = CKarvoPropPage<Effect::Convex>;
using CKarvo4PropPage = CKarvoPropPage<Effect::Concave>;
using CKarvo5PropPage = CKarvoPropPage<Effect::SemiTransparent>;

} // namespace karvo
