// The module's version record: file and product version 1,0,0,1 and the
// strings of its English (United States), Unicode block "040904B0". The
// strings are kept as text in the section ".karvo_version" of the file, so
// they can be read without loading it (objdump -s -j .karvo_version).
#pragma once

#include <com/types.h>

namespace karvo {

inline constexpr WORD versionParts[4] = {1, 0, 0, 1};

} // namespace karvo

// The documented version query of a module.
struct DLLVERSIONINFO {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};
struct DLLVERSIONINFO2 {
    DLLVERSIONINFO info1;
    DWORD dwFlags;
    ULONGLONG ullVersion; // four 16-bit parts, major first
};
constexpr DWORD DLLVER_PLATFORM_NT = 2;

extern "C" __attribute__((visibility("default"))) HRESULT DllGetVersion(DLLVERSIONINFO* info);
