// The five control classes.
#pragma once

#include "karvo/control.h"

namespace karvo {

// Karvo1 (Shadow) is the only control with its own properties. Each accessor forwards to core()
// and returns S_OK, so no value is ever rejected here.
class CKarvo1Ctrl final : public KarvoControl<CKarvo1Ctrl, _DKarvo1> {
public:
    CKarvo1Ctrl() : KarvoControl(Effect::Shadow) {}

    HRESULT get_ShadowLength(SHORT* out)
    {
        *out = core().shadowLength();
        return S_OK;
    }
    // Any SHORT is stored as given; the range 0 to 20 is applied only at paint time by
    // clampShadowLength.
    HRESULT put_ShadowLength(SHORT length)
    {
        core().setShadowLength(length);
        return S_OK;
    }
    HRESULT get_ShadowDirection(SHORT* out)
    {
        *out = core().shadowDirection();
        return S_OK;
    }
    // Any SHORT is accepted; the paint treats values other than 1, 3 and 4 like 2 (lower right).
    HRESULT put_ShadowDirection(SHORT direction)
    {
        core().setShadowDirection(direction);
        return S_OK;
    }
    HRESULT get_Timer(VARIANT_BOOL* out)
    {
        *out = core().timer() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Any nonzero VARIANT_BOOL counts as on, not just VARIANT_TRUE.
    HRESULT put_Timer(VARIANT_BOOL on)
    {
        core().setTimer(on != VARIANT_FALSE);
        return S_OK;
    }

    static com::DispTable dispatchTable();
};

class CKarvo2Ctrl final : public KarvoControl<CKarvo2Ctrl, _DKarvo2> {
public:
    // Each constructor passes its Effect to KarvoControl; only the effect and the dispatch
    // interface differ between these four classes.
    CKarvo2Ctrl() : KarvoControl(Effect::Outline) {}
    static com::DispTable dispatchTable();
};

class CKarvo3Ctrl final : public KarvoControl<CKarvo3Ctrl, _DKarvo3> {
public:
    CKarvo3Ctrl() : KarvoControl(Effect::Convex) {}
    static com::DispTable dispatchTable();
};

class CKarvo4Ctrl final : public KarvoControl<CKarvo4Ctrl, _DKarvo4> {
public:
    CKarvo4Ctrl() : KarvoControl(Effect::Concave) {}
    static com::DispTable dispatchTable();
};

class CKarvo5Ctrl final : public KarvoControl<CKarvo5Ctrl, _DKarvo5> {
public:
    CKarvo5Ctrl() : KarvoControl(Effect::SemiTransparent) {}
    static com::DispTable dispatchTable();
};

} // namespace karvo
