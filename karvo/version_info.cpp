/*
 * Embeds a text version record in its own .karvo_version section and answers DllGetVersion from
 * karvo::versionParts. The used attribute keeps the record in the binary even though no code
 * refers to it.
 */
#include "karvo/version_info.h"

// The version record, one "key=value" line per entry.
__attribute__((section(".karvo_version"), used)) const char versionRecord[] =
    "StringFileInfo 040904B0\n"
    "CompanyName=The Brevalon developers\n"
    "FileDescription=Karvo ActiveX Control Module\n"
    "FileVersion=1, 0, 0, 1\n"
    "InternalName=Karvo\n"
    "LegalCopyright=Copyright (C) 2026 the Brevalon developers\n"
    "OriginalFilename=Karvo.OCX\n"
    "ProductName=Karvo ActiveX Control Module\n"
    "ProductVersion=1, 0, 0, 1\n"
    "OLESelfRegister=\n"
    "VarFileInfo Translation=0x0409 0x04B0\n";

HRESULT DllGetVersion(DLLVERSIONINFO* info)
{
    if (!info)
        return E_POINTER;
    if (info->cbSize != sizeof(DLLVERSIONINFO) && info->cbSize != sizeof(DLLVERSIONINFO2))
        return E_INVALIDARG;
    info->dwMajorVersion = karvo::versionParts[0];
    info->dwMinorVersion = karvo::versionParts[1];
    info->dwBuildNumber = karvo::versionParts[2];
    info->dwPlatformID = DLLVER_PLATFORM_NT;
    // Only the larger structure gets ullVersion, which packs the four parts 16 bits each with the
    // first part highest: parts 1, 0, 0, 1 would give 0x0001000000000001.
    if (info->cbSize == sizeof(DLLVERSIONINFO2)) {
        auto* v2 = reinterpret_cast<DLLVERSIONINFO2*>(info);
        v2->dwFlags = 0;
        v2->ullVersion = ULONGLONG(karvo::versionParts[0]) << 48 | ULONGLONG(karvo::versionParts[1]) << 32 |
                         ULONGLONG(karvo::versionParts[2]) << 16 | karvo::versionParts[3];
    }
    return S_OK;
}
