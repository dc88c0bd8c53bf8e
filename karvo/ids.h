// The identities of the module's library, interfaces and classes.
#pragma once

#include <com/com.h>

#include "karvo/effects.h"

#include <array>

namespace karvo {

// The library identity that module.cpp gives to each control's class information.
constexpr GUID libraryId = com::guid("1D4E5DE9-9989-482B-B59E-4F9C47084E41");

// Registration identities of one control. Entries are looked up by Effect minus 1 through idsOf,
// so each entry's effect must match its position.
struct ControlIds {
    Effect effect;
    const char* className;    // "Karvo1"
    const char* progId;       // "KARVO.Karvo1Ctrl.1"
    const char* userTypeName; // "Karvo1 Control"
    CLSID clsid;
    IID dispatchIid;
    IID eventsIid;
    // Passed on as the toolbox bitmap number; the five controls use 1 to 5.
    int toolboxBitmap;
};

struct PageIds {
    const char* className;
    const char* progId;
    const char* userTypeName;
    CLSID clsid;
};

// Each dispatchIid must equal the IID given to the matching COM_DISPINTERFACE at the end of this
// header, since the GUID is written in both places.
inline constexpr std::array<ControlIds, 5> controlIds{{
    {Effect::Shadow, "Karvo1", "KARVO.Karvo1Ctrl.1", "Karvo1 Control",
     com::guid("2418D743-03BF-4C1D-8842-8C519CBB1392"), com::guid("DC073F8D-2926-4089-A29B-1E7ED0CEA3DF"),
     com::guid("82842603-FD57-4099-ADA7-CC85F0021EEB"), 1},
    {Effect::Outline, "Karvo2", "KARVO.Karvo2Ctrl.1", "Karvo2 Control",
     com::guid("1435345B-7C21-4298-BED5-D41BE0097CB1"), com::guid("D8C56AB3-B3B6-44E7-A442-AC6BACA17DC6"),
     com::guid("7F2A2CC0-F6B6-404E-8AB7-2B9B7F517F2C"), 2},
    {Effect::Convex, "Karvo3", "KARVO.Karvo3Ctrl.1", "Karvo3 Control",
     com::guid("00691FEE-2223-4357-BA6D-907294A380EE"), com::guid("F7380BA5-6ED0-4D21-976F-E9381B605B99"),
     com::guid("1B835A35-4DFB-49F9-9352-6F9E4CBBFB7D"), 3},
    {Effect::Concave, "Karvo4", "KARVO.Karvo4Ctrl.1", "Karvo4 Control",
     com::guid("01D5DA1A-97D9-4B36-AD9E-805DAD106BBD"), com::guid("6C3C8841-1F8C-4329-BF5D-4662BCBD4DAA"),
     com::guid("72C99C48-C99B-49B1-8884-F8B0E921AD3E"), 4},
    {Effect::SemiTransparent, "Karvo5", "KARVO.Karvo5Ctrl.1", "Karvo5 Control",
     com::guid("6C68BFDF-F580-4D0E-B73D-C9D93211AA04"), com::guid("9923F52B-D694-4B65-8B04-A65295CE6EEF"),
     com::guid("B5B47F33-4960-4819-A08F-9BFC556535E1"), 5},
}};

// Indexed the same way as controlIds, by Effect minus 1; module.cpp registers these classes
// without their progId.
inline constexpr std::array<PageIds, 5> pageIds{{
    {"CKarvo1PropPage", "KARVO.Karvo1PropPage.1", "Karvo1 Property Page",
     com::guid("24957803-6569-4A12-84E6-A2B40ED296C6")},
    {"CKarvo2PropPage", "KARVO.Karvo2PropPage.1", "Karvo2 Property Page",
     com::guid("82D16874-D253-4379-B436-7338AE8B2E1C")},
    {"CKarvo3PropPage", "KARVO.Karvo3PropPage.1", "Karvo3 Property Page",
     com::guid("C6A7ABBA-0016-453D-9745-1AAD7BAF131E")},
    {"CKarvo4PropPage", "KARVO.Karvo4PropPage.1", "Karvo4 Property Page",
     com::guid("2DD50D41-3FDE-4785-A8E2-1A82FFAC27B0")},
    {"CKarvo5PropPage", "KARVO.Karvo5PropPage.1", "Karvo5 Property Page",
     com::guid("A3E531D2-6054-40A2-808B-2B3750989944")},
}};

// Expects an Effect from 1 to 5.
inline const ControlIds& idsOf(Effect effect) { return controlIds[std::size_t(effect) - 1]; }

// The standard property pages every control lists, in this order.
constexpr CLSID colourPageId = com::guid("0BE35201-8F91-11CE-9DE3-00AA004BB851");
constexpr CLSID fontPageId = com::guid("0BE35200-8F91-11CE-9DE3-00AA004BB851");

// Miscellaneous status of every control: recompose-on-resize, can't-link-
// inside, inside-out, activate-when-visible, set-client-site-first.
constexpr DWORD controlMiscStatus = 131473;

// Own dispatch identifiers of Karvo1.
constexpr DISPID dispidShadowLength = 1;
// CKarvo1Ctrl::dispatchTable pairs these with ShadowLength, ShadowDirection and Timer.
constexpr DISPID dispidShadowDirection = 2;
constexpr DISPID dispidTimer = 3;

} // namespace karvo

// Binds each dispatch interface name used as a KarvoControl template argument to its IID, the same
// GUIDs as the dispatchIid fields above.
COM_DISPINTERFACE(_DKarvo1, "DC073F8D-2926-4089-A29B-1E7ED0CEA3DF");
COM_DISPINTERFACE(_DKarvo2, "D8C56AB3-B3B6-44E7-A442-AC6BACA17DC6");
COM_DISPINTERFACE(_DKarvo3, "F7380BA5-6ED0-4D21-976F-E9381B605B99");
COM_DISPINTERFACE(_DKarvo4, "6C3C8841-1F8C-4329-BF5D-4662BCBD4DAA");
COM_DISPINTERFACE(_DKarvo5, "9923F52B-D694-4B65-8B04-A65295CE6EEF");
