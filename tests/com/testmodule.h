// Identity of the tests' module; a client needs only these and the DISPIDs.
#pragma once

#include <com/unknown.h>

constexpr CLSID CLSID_TestGreeter = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C01");
COM_DISPINTERFACE(IGreeterDisp, "5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C02");

// A windowless test control: fills its rectangle with ForeColor.
constexpr CLSID CLSID_TestControl = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C03");
COM_DISPINTERFACE(ITestControlDisp, "5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C04");

constexpr GUID LIBID_BrevalonTest = com::guid("5A1E0C1D-2B7A-4C1E-9E21-3F0D8B6A4C00");
