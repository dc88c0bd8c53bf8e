/*
 * Registers, unregisters and loads type library descriptions kept in the registry tree, and
 * renders a description as IDL-like text. registerTypeLib and unregisterTypeLib each change the
 * tree inside one reg::update callback. loadRegTypeLib reads the tree and finds the module path
 * registered for the library. It then opens that shared object and copies the TypeLibDesc returned
 * by its DllGetTypeLibDescription export. The server helpers run the type library step before the
 * class step and report any failure of it as SELFREG_E_TYPELIB.
 */
#include "com/typelib.h"

#include <dlfcn.h>

#include <cstdio>

#include "com/registry.h"

namespace com {

namespace {

// The proxy classes the platform registers for automation interfaces.
constexpr CLSID kPSDispatch = guid("00020420-0000-0000-C000-000000000046");
constexpr CLSID kPSOAInterface = guid("00020424-0000-0000-C000-000000000046");

// Hex without leading zeros, so version 1.10 gives the key "1.a".
std::string versionKey(WORD major, WORD minor)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x.%x", major, minor);
    return buf;
}

// Lowercase hex, used for locale subkeys: 0x409 gives "409".
std::string hex(unsigned v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

// Everything before the last slash: "/opt/app/lib.so" gives "/opt/app", "/lib.so" gives an empty
// string, and a path with no slash gives ".".
std::string dirOf(std::string_view path)
{
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string(".") : std::string(path.substr(0, slash));
}

} // namespace

// Linear search returning a pointer into interfaces, valid only while that vector is unchanged.
const InterfaceDesc* TypeLibDesc::findInterface(const IID& iid) const
{
    for (const auto& i : interfaces)
        if (i.iid == iid)
            return &i;
    return nullptr;
}

const CoclassDesc* TypeLibDesc::findCoclass(const CLSID& clsid) const
{
    for (const auto& c : coclasses)
        if (c.clsid == clsid)
            return &c;
    return nullptr;
}

HRESULT registerTypeLib(const TypeLibDesc& lib, std::string_view modulePath)
{
    // Only absolute paths are stored, since loadRegTypeLib passes the stored path straight to
    // dlopen.
    if (modulePath.empty() || modulePath[0] != '/')
        return E_INVALIDARG;
    return reg::update([&](reg::Tree& t) {
        const std::string libid = toString(lib.libid);
        const std::string ver = "TypeLib\\" + libid + "\\" + versionKey(lib.major, lib.minor);
        // Deleting first drops locale subkeys left by an earlier registration of the same version.
        t.deleteKey(ver);
        // The version key's default value is the help string, or the library name when there is
        // none.
        t.setString(ver, "", lib.helpString.empty() ? lib.name : lib.helpString);
        // The module path goes under the version key, then the locale in hex, then win64, which is
        // the key loadRegTypeLib looks up.
        t.setString(ver + "\\" + hex(lib.lcid) + "\\win64", "", modulePath);
        t.setString(ver + "\\FLAGS", "", std::to_string(lib.flags));
        t.setString(ver + "\\HELPDIR", "", dirOf(modulePath));
        for (const InterfaceDesc& i : lib.interfaces) {
            const std::string key = "Interface\\" + toString(i.iid);
            // Each interface key is rebuilt from scratch, replacing any registration made earlier
            // for the same IID.
            t.deleteKey(key);
            t.setString(key, "", i.name);
            // A pure dispinterface gets kPSDispatch; dual and other interfaces get kPSOAInterface.
            const CLSID& ps = (i.dispatchOnly && !(i.flags & TYPEFLAG_FDUAL)) ? kPSDispatch : kPSOAInterface;
            t.setString(key + "\\ProxyStubClsid32", "", toString(ps));
            t.setString(key + "\\TypeLib", "", libid);
            // The owning library's version is stored as a named value beside the libid.
            t.setString(key + "\\TypeLib", "Version", versionKey(lib.major, lib.minor));
        }
        return S_OK;
    });
}

// The LCID is ignored: the whole version key is removed, with every locale under it.
HRESULT unregisterTypeLib(const GUID& libid, WORD major, WORD minor, LCID)
{
    return reg::update([&](reg::Tree& t) {
        const std::string id = toString(libid);
        const std::string libKey = "TypeLib\\" + id;
        t.deleteKey(libKey + "\\" + versionKey(major, minor));
        // Parents are pruned only when emptied, so other versions and other libraries stay
        // registered.
        if (t.exists(libKey) && t.subkeys(libKey).empty())
            t.deleteKey(libKey);
        // Any interface whose TypeLib value parses to this libid is removed, whatever version of
        // the library registered it.
        for (const std::string& iid : t.subkeys("Interface")) {
            auto owner = t.string("Interface\\" + iid + "\\TypeLib");
            if (owner && parseGuid(*owner) == std::optional<GUID>(libid))
                t.deleteKey("Interface\\" + iid);
        }
        if (t.exists("Interface") && t.subkeys("Interface").empty())
            t.deleteKey("Interface");
        if (t.exists("TypeLib") && t.subkeys("TypeLib").empty())
            t.deleteKey("TypeLib");
        return S_OK;
    });
}

HRESULT loadRegTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid, TypeLibDesc& out)
{
    reg::Tree t;
    HRESULT hr = reg::load(t);
    if (FAILED(hr))
        return hr;
    const std::string ver = "TypeLib\\" + toString(libid) + "\\" + versionKey(major, minor);
    // Lookup order: the exact locale, then locale 0, then the first registered locale that has a
    // win64 path.
    auto path = t.string(ver + "\\" + hex(lcid) + "\\win64");
    if (!path)
        path = t.string(ver + "\\0\\win64");
    if (!path) {
        // Any registered locale of that version.
        for (const std::string& sub : t.subkeys(ver))
            if ((path = t.string(ver + "\\" + sub + "\\win64")))
                break;
    }
    if (!path)
        return TYPE_E_LIBNOTREGISTERED;
    // RTLD_LOCAL keeps the module's symbols out of the global namespace; RTLD_NOW resolves every
    // symbol at open, so a module that cannot link fails here.
    void* h = ::dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return TYPE_E_CANTLOADLIBRARY;
    auto fn = reinterpret_cast<PFN_DllGetTypeLibDescription>(::dlsym(h, "DllGetTypeLibDescription"));
    const TypeLibDesc* desc = fn ? fn() : nullptr;
    // A module that exports no description, or describes another library, counts as unloadable.
    if (!desc || desc->libid != libid) {
        ::dlclose(h);
        return TYPE_E_CANTLOADLIBRARY;
    }
    out = *desc; // a copy: the module may be unloaded
    ::dlclose(h);
    return S_OK;
}

namespace {

// Type names for the IDL output; any type not listed prints as "?".
const char* vtName(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: return "void";
    case VT_I2: return "short";
    case VT_I4: return "long";
    case VT_UI4: return "unsigned long";
    case VT_R4: return "float";
    case VT_R8: return "double";
    case VT_CY: return "CURRENCY";
    case VT_DATE: return "DATE";
    case VT_BSTR: return "BSTR";
    case VT_DISPATCH: return "IDispatch*";
    case VT_BOOL: return "VARIANT_BOOL";
    case VT_VARIANT: return "VARIANT";
    case VT_UNKNOWN: return "IUnknown*";
    case VT_HRESULT: return "HRESULT";
    default: return "?";
    }
}

// A recorded type name takes precedence over the generic VARTYPE name.
std::string typeText(VARTYPE vt, const std::string& name) { return name.empty() ? vtName(vt) : name; }

// Drops the first and last character of toString's text, so the uuid(...) attribute holds the bare
// GUID.
std::string uuidText(const GUID& g)
{
    std::string s = toString(g);
    return s.substr(1, s.size() - 2);
}

std::string funcAttrs(DWORD f)
{
    std::string r;
    if (f & FUNCFLAG_FBINDABLE)
        r += ", bindable";
    if (f & FUNCFLAG_FREQUESTEDIT)
        r += ", requestedit";
    if (f & FUNCFLAG_FDISPLAYBIND)
        r += ", displaybind";
    if (f & FUNCFLAG_FDEFAULTBIND)
        r += ", defaultbind";
    if (f & FUNCFLAG_FHIDDEN)
        r += ", hidden";
    if (f & FUNCFLAG_FRESTRICTED)
        r += ", restricted";
    return r;
}

std::string typeAttrs(DWORD f)
{
    std::string r;
    if (f & TYPEFLAG_FHIDDEN)
        r += ", hidden";
    if (f & TYPEFLAG_FDUAL)
        r += ", dual";
    if (f & TYPEFLAG_FNONEXTENSIBLE)
        r += ", nonextensible";
    if (f & TYPEFLAG_FOLEAUTOMATION)
        r += ", oleautomation";
    if (f & TYPEFLAG_FCONTROL)
        r += ", control";
    // Inverted: this attribute is written when the flag is absent.
    if (!(f & TYPEFLAG_FCANCREATE))
        r += ", noncreatable";
    return r;
}

} // namespace

std::string describe(const TypeLibDesc& lib)
{
    std::string o;
    char buf[64];
    // Major and minor print in decimal and the locale as four hex digits: 1.0 and 0x409 give
    // "version(1.0), lcid(0x0409)".
    std::snprintf(buf, sizeof buf, "version(%u.%u), lcid(0x%04x)", lib.major, lib.minor, lib.lcid);
    o += "[uuid(" + uuidText(lib.libid) + "), " + buf;
    if (!lib.helpString.empty())
        o += ", helpstring(\"" + lib.helpString + "\")";
    if (!lib.helpFile.empty())
        o += ", helpfile(\"" + lib.helpFile + "\")";
    if (lib.flags & LIBFLAG_FCONTROL)
        o += ", control";
    o += "]\nlibrary " + lib.name + " {\n";
    for (const auto& imp : lib.imports)
        o += "  importlib(\"" + imp + "\");\n";
    for (const InterfaceDesc& i : lib.interfaces) {
        o += "  [uuid(" + uuidText(i.iid) + ")";
        if (!i.helpString.empty())
            o += ", helpstring(\"" + i.helpString + "\")";
        // FCANCREATE is forced on so an interface is never marked noncreatable.
        o += typeAttrs(i.flags | TYPEFLAG_FCANCREATE) + "]\n";
        o += std::string("  ") + (i.dispatchOnly ? "dispinterface " : "interface ") + i.name + " {\n";
        for (const MemberDesc& m : i.members) {
            std::snprintf(buf, sizeof buf, "%d", m.id);
            // Example output: "    [id(3), hidden, readonly] property BSTR Name;".
            o += "    [id(" + std::string(buf) + ")" + funcAttrs(m.flags) + (m.readOnly ? ", readonly" : "") + "] ";
            if (m.kind == MemberKind::Property) {
                o += "property " + typeText(m.type, m.typeName) + " " + m.name + ";\n";
            } else {
                o += typeText(m.type, m.typeName) + " " + m.name + "(";
                for (std::size_t k = 0; k < m.params.size(); ++k) {
                    if (k)
                        o += ", ";
                    o += typeText(m.params[k].type, m.params[k].typeName) + " " + m.params[k].name;
                }
                o += ");\n";
            }
        }
        o += "  };\n";
    }
    for (const CoclassDesc& c : lib.coclasses) {
        o += "  [uuid(" + uuidText(c.clsid) + ")";
        if (!c.helpString.empty())
            o += ", helpstring(\"" + c.helpString + "\")";
        o += typeAttrs(c.flags) + "]\n  coclass " + c.name + " {\n";
        for (const CoclassInterface& ci : c.interfaces) {
            std::string a;
            if (ci.flags & IMPLTYPEFLAG_FDEFAULT)
                a += "default";
            if (ci.flags & IMPLTYPEFLAG_FSOURCE)
                a += a.empty() ? "source" : ", source";
            // Each implemented interface prints as a dispinterface, e.g. "    [default, source]
            // dispinterface Events;".
            o += "    " + (a.empty() ? std::string() : "[" + a + "] ") + "dispinterface " + ci.name + ";\n";
        }
        o += "  };\n";
    }
    o += "};\n";
    return o;
}

HRESULT registerServerAt(std::span<const ClassEntry> classes, const TypeLibDesc& lib, std::string_view modulePath)
{
    // When the type library step fails, the classes are not registered and its HRESULT is replaced
    // by SELFREG_E_TYPELIB.
    if (FAILED(registerTypeLib(lib, modulePath)))
        return SELFREG_E_TYPELIB;
    return registerClassesAt(classes, modulePath);
}

HRESULT unregisterServerWith(std::span<const ClassEntry> classes, const TypeLibDesc& lib)
{
    // Locale 0 is passed; unregisterTypeLib ignores it.
    if (FAILED(unregisterTypeLib(lib.libid, lib.major, lib.minor, 0)))
        return SELFREG_E_TYPELIB;
    return unregisterClasses(classes);
}

} // namespace com
