// A module built only for the tests: one creatable dispatch class, Greeter,
// with a string and a 16-bit property, a Boolean property and a method.
#include <com/com.h>

#include "testmodule.h"

namespace {

class Greeter : public com::implements<Greeter, com::dispatch<Greeter, IGreeterDisp>> {
 public:
  HRESULT get_Name(BSTR* out) {
    *out = com::allocBstr(std::u16string_view(name_));
    return S_OK;
  }
  HRESULT put_Name(BSTR value) {
    name_ = com::view(value);
    return S_OK;
  }
  HRESULT get_Count(SHORT* out) {
    *out = count_;
    return S_OK;
  }
  HRESULT put_Count(SHORT v) {
    count_ = v;
    return S_OK;
  }
  HRESULT get_Loud(VARIANT_BOOL* out) {
    *out = loud_;
    return S_OK;
  }
  HRESULT put_Loud(VARIANT_BOOL v) {
    loud_ = v ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT Greet(BSTR who, LONG times, BSTR* result) {
    if (times < 0) return E_INVALIDARG;
    std::u16string r;
    for (LONG i = 0; i < times; ++i) r += name_ + u" greets " + std::u16string(com::view(who)) + u";";
    *result = com::allocBstr(std::u16string_view(r));
    return S_OK;
  }
  HRESULT Reset() {
    count_ = 0;
    return S_OK;
  }

  static com::DispTable dispatchTable() {
    using D = com::disp<Greeter>;
    static const com::DispEntry table[] = {
        D::property<&Greeter::get_Name, &Greeter::put_Name>(1, u"Name"),
        D::property<&Greeter::get_Count, &Greeter::put_Count>(2, u"Count"),
        D::property<&Greeter::get_Loud, &Greeter::put_Loud>(3, u"Loud", VT_BOOL),
        D::method<&Greeter::Greet>(4, u"Greet"),
        D::method<&Greeter::Reset>(5, u"Reset"),
    };
    return table;
  }

 private:
  std::u16string name_ = u"Greeter";
  SHORT count_ = 7;
  VARIANT_BOOL loud_ = VARIANT_FALSE;
};

const com::ClassEntry kClasses[] = {
    com::classEntry<Greeter>({.clsid = CLSID_TestGreeter,
                              .progId = "BrevalonTest.Greeter.1",
                              .userTypeName = "Test Greeter",
                              .versionIndependentProgId = "BrevalonTest.Greeter",
                              .version = "1.0",
                              .programmable = true}),
};

}  // namespace

HRESULT DllGetClassObject(REFCLSID c, REFIID i, void** p) { return com::getClassObject(kClasses, c, i, p); }
HRESULT DllCanUnloadNow() { return com::moduleCanUnloadNow(); }
HRESULT DllRegisterServer() { return com::registerServer(kClasses); }
HRESULT DllUnregisterServer() { return com::unregisterServer(kClasses); }
