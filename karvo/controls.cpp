/*
 * Builds the dispatch tables of the five control classes. Karvo1 and Karvo2 list their entries in
 * their own fixed order, and only Karvo1 adds its three own properties. The other three controls
 * return stockTable() as it is. Each table is a function-local static array, so it is built on the
 * first call and reused after that.
 */
#include "karvo/controls.h"

namespace karvo {

// Entries in type-library order of each dispatch interface.

com::DispTable CKarvo1Ctrl::dispatchTable()
{
    using D = com::disp<CKarvo1Ctrl>;
    // Karvo1's entries are the stock entries, then its own properties, then the about box.
    static const com::DispEntry table[] = {
        textEntry<D>(),
        foreColorEntry<D>(),
        fontEntry<D>(),
        backColorEntry<D>(),
        D::property<&CKarvo1Ctrl::get_ShadowLength, &CKarvo1Ctrl::put_ShadowLength>(dispidShadowLength,
                                                                                    u"ShadowLength"),
        D::property<&CKarvo1Ctrl::get_ShadowDirection, &CKarvo1Ctrl::put_ShadowDirection>(dispidShadowDirection,
                                                                                          u"ShadowDirection"),
        D::property<&CKarvo1Ctrl::get_Timer, &CKarvo1Ctrl::put_Timer>(dispidTimer, u"Timer", VT_BOOL),
        aboutBoxEntry<D>(),
    };
    return table;
}

com::DispTable CKarvo2Ctrl::dispatchTable()
{
    using D = com::disp<CKarvo2Ctrl>;
    // Karvo2 has only stock entries, and their order differs from Karvo1's.
    static const com::DispEntry table[] = {
        backColorEntry<D>(), textEntry<D>(), fontEntry<D>(), foreColorEntry<D>(), aboutBoxEntry<D>(),
    };
    return table;
}

// Karvo3 to Karvo5 have no own members, so they all share stockTable().
com::DispTable CKarvo3Ctrl::dispatchTable() { return stockTable(); }
com::DispTable CKarvo4Ctrl::dispatchTable() { return stockTable(); }
com::DispTable CKarvo5Ctrl::dispatchTable() { return stockTable(); }

} // namespace karvo
