/*
 * Converts GUIDs to and from the braced text form. toString formats the fields as upper-case hex,
 * and StringFromGUID2 widens that text into a caller's UTF-16 buffer. CLSIDFromString narrows
 * UTF-16 input to ASCII before handing it to parseGuid, and IIDFromString reports its class-string
 * error as E_INVALIDARG.
 */
#include <cstdio>

#include "com/activation.h"
#include "com/bstr.h"
#include "com/types.h"

namespace com {

std::string toString(const GUID& g)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

} // namespace com

COM_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // The text is 38 characters and needs one more for the terminating zero, so smaller buffers
    // get 0; on success the returned count includes that terminator.
    if (!lpsz || cchMax < 39)
        return 0;
    std::string s = com::toString(rguid);
    for (int i = 0; i < 38; ++i)
        lpsz[i] = static_cast<char16_t>(s[i]);
    lpsz[38] = 0;
    return 39;
}

COM_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid)
{
    if (!pclsid)
        return E_POINTER;
    if (!lpsz) {
        *pclsid = GUID_NULL;
        return S_OK;
    }
    std::string narrow;
    for (const char16_t* p = lpsz; *p; ++p) {
        // Non-ASCII code units are rejected before narrowing, so the cast never drops bits, and
        // input is cut off once it passes 41 characters.
        if (*p > 0x7F || narrow.size() > 40)
            return CO_E_CLASSSTRING;
        narrow.push_back(static_cast<char>(*p));
    }
    if (narrow.empty() || narrow.front() != '{')
        return CO_E_CLASSSTRING;
    auto g = com::parseGuid(narrow);
    if (!g)
        return CO_E_CLASSSTRING;
    *pclsid = *g;
    return S_OK;
}

COM_API HRESULT IIDFromString(LPCOLESTR lpsz, IID* lpiid)
{
    HRESULT hr = CLSIDFromString(lpsz, lpiid);
    return hr == CO_E_CLASSSTRING ? E_INVALIDARG : hr;
}
