/* A client written in C from the public COM documentation only: its own
 * declarations of GUID, VARIANT, DISPPARAMS and the IUnknown/IDispatch
 * vtables (lpVtbl, explicit This), none of the runtime's headers. It finds
 * the test class by ProgID, creates it, sets Name and calls Greet through
 * IDispatch::Invoke, and checks the result. Returns 0 on success, else the
 * step that failed. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* Types declared here with the widths the COM binary interface uses: 32-bit HRESULT and DISPID,
   16-bit OLECHAR and VARTYPE. */
typedef int32_t HRESULT;
typedef uint16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef int32_t DISPID;
typedef uint32_t LCID;
typedef uint16_t VARTYPE;

typedef struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;

/* The layout is a 16-bit type, three reserved 16-bit words, then the value union. The two-pointer
   record member sets the union's size, so args[1] lands where the runtime expects the second
   VARIANT. */
typedef struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1, wReserved2, wReserved3;
  union {
    int32_t lVal;
    int16_t iVal;
    BSTR bstrVal;
    void* punkVal;
    struct {
      void* pvRecord;
      void* pRecInfo;
    } rec;
  } u;
} VARIANT;

typedef struct DISPPARAMS {
  VARIANT* rgvarg;
  DISPID* rgdispidNamedArgs;
  uint32_t cArgs;
  uint32_t cNamedArgs;
} DISPPARAMS;

typedef struct IDispatch IDispatch;
/* Calls go by slot position, so the entries must follow IUnknown's three methods and then
   IDispatch's four, in this order. */
typedef struct IDispatchVtbl {
  HRESULT (*QueryInterface)(IDispatch* This, const GUID* riid, void** ppv);
  uint32_t (*AddRef)(IDispatch* This);
  uint32_t (*Release)(IDispatch* This);
  HRESULT (*GetTypeInfoCount)(IDispatch* This, uint32_t* pctinfo);
  HRESULT (*GetTypeInfo)(IDispatch* This, uint32_t iTInfo, LCID lcid, void** ppTInfo);
  HRESULT (*GetIDsOfNames)(IDispatch* This, const GUID* riid, OLECHAR** rgszNames, uint32_t cNames, LCID lcid,
                           DISPID* rgDispId);
  HRESULT (*Invoke)(IDispatch* This, DISPID dispIdMember, const GUID* riid, LCID lcid, uint16_t wFlags,
                    DISPPARAMS* pDispParams, VARIANT* pVarResult, void* pExcepInfo, uint32_t* puArgErr);
} IDispatchVtbl;
struct IDispatch {
  const IDispatchVtbl* lpVtbl;
};

/* The documented entry points (C linkage). */
HRESULT CLSIDFromProgID(const OLECHAR* progId, GUID* clsid);
HRESULT CoCreateInstance(const GUID* clsid, void* outer, uint32_t ctx, const GUID* iid, void** ppv);
BSTR SysAllocString(const OLECHAR* s);
void SysFreeString(BSTR s);
uint32_t SysStringLen(BSTR s);
HRESULT VariantClear(VARIANT* v);

static const GUID IID_IDispatch_ = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID IID_NULL_ = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

/* Copies an ASCII string to UTF-16 one byte per unit, terminator included. The caller's buffer
   must hold strlen(s)+1 units: "Greet" needs 6 of name's 16. */
static void widen(const char* s, OLECHAR* out) {
  while ((*out++ = (OLECHAR)(unsigned char)*s++)) {
  }
}

int brevalon_c_client(void) {
  OLECHAR progId[64], name[16], value[16], who[16];
  GUID clsid;
  IDispatch* d = NULL;
  /* -3 is DISPID_PROPERTYPUT, the named argument a property put requires. */
  DISPID greet = 0, put = -3;
  OLECHAR* names[1];
  VARIANT arg, args[2], result;
  DISPPARAMS pp, mp;
  uint32_t i;
  const char* want = "Cee greets Dee;Cee greets Dee;";
  int ok;

  widen("BrevalonTest.Greeter.1", progId);
  /* Any non-zero HRESULT counts as failure, and the step number is returned. */
  if (CLSIDFromProgID(progId, &clsid) != 0) return 1;
  if (CoCreateInstance(&clsid, NULL, 1 /* CLSCTX_INPROC_SERVER */, &IID_IDispatch_, (void**)&d) != 0 || !d) return 2;

  widen("Greet", name);
  names[0] = name;
  /* The identifier must match the C++ test's expectation of 4. */
  if (d->lpVtbl->GetIDsOfNames(d, &IID_NULL_, names, 1, 0, &greet) != 0 || greet != 4) return 3;

  widen("Cee", value);
  memset(&arg, 0, sizeof arg);
  arg.vt = 8; /* VT_BSTR */
  arg.u.bstrVal = SysAllocString(value);
  pp.rgvarg = &arg;
  pp.rgdispidNamedArgs = &put;
  pp.cArgs = 1;
  pp.cNamedArgs = 1;
  /* Dispatch identifier 1 is the Name property; flag 4 is a property put. */
  if (d->lpVtbl->Invoke(d, 1, &IID_NULL_, 0, 4 /* DISPATCH_PROPERTYPUT */, &pp, NULL, NULL, NULL) != 0) return 4;
  VariantClear(&arg);

  widen("Dee", who);
  memset(args, 0, sizeof args);
  /* The count goes as VT_I4 here, where the C++ test sends VT_I2, so the server must coerce it to
     its 16-bit parameter. */
  args[0].vt = 3; /* VT_I4: times, the last argument first */
  args[0].u.lVal = 2;
  args[1].vt = 8;
  args[1].u.bstrVal = SysAllocString(who);
  mp.rgvarg = args;
  mp.rgdispidNamedArgs = NULL;
  mp.cArgs = 2;
  mp.cNamedArgs = 0;
  memset(&result, 0, sizeof result);
  /* Flags 1|2 ask for a method call or a property get, and the server must accept the combination
     for a method. */
  if (d->lpVtbl->Invoke(d, greet, &IID_NULL_, 0, 1 | 2, &mp, &result, NULL, NULL) != 0) return 5;
  VariantClear(&args[1]);
  /* The length is checked first, then each unit: want is ASCII, so each char converts directly to
     the OLECHAR it should equal. */
  if (result.vt != 8 || SysStringLen(result.u.bstrVal) != strlen(want)) return 6;
  ok = 1;
  for (i = 0; i < strlen(want); ++i)
    if (result.u.bstrVal[i] != (OLECHAR)want[i]) ok = 0;
  VariantClear(&result);
  if (!ok) return 7;
  /* The client holds the only reference, so Release must return 0. */
  if (d->lpVtbl->Release(d) != 0) return 8;
  return 0;
}
