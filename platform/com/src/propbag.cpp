/*
 * Holds a case-insensitive list of named string, number and nested-object entries that serves as
 * an IPropertyBag, and converts it to and from an indented text form. parse builds the tree line
 * by line with a stack of open bags, and text writes it back with three spaces per level. Read
 * turns an entry into a VARIANT, creating an object of the stored class and loading it from the
 * nested bag for object entries. Write stores a VARIANT, saving objects into a fresh nested bag.
 * Names are checked by validName in both parse and Write.
 */
#include "com/propbag.h"

#include <cstring>

#include "com/activation.h"
#include "com/bstr.h"
#include "com/variant.h"

namespace com {

namespace {

// Bounds the parse stack, which also holds the root bag, so at most 15 BeginProperty levels can be
// open at once.
constexpr int kMaxDepth = 16;

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // ASCII-only folding: 'A' (65) plus 32 gives 'a' (97); other bytes, including UTF-8
        // sequences, must match exactly.
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A property name; the two words that open and close an object are not
// names (written as values they would read back as an object).
bool validName(std::string_view n)
{
    if (n.empty() || n == "BeginProperty" || n == "EndProperty")
        return false;
    for (char c : n)
        if (!isNameChar(c))
            return false;
    return true;
}

// [-+]digits[.digits][(e|E)[-+]digits], or .digits
bool validNumber(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    // At least one digit is needed before or after the point, so ".", "-" and "+." fail while ".5"
    // and "5." pass.
    if (!digits)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        std::size_t exp = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++exp;
        // An exponent marker needs digits: "1e" and "1e+" fail, "1e5" passes.
        if (!exp)
            return false;
    }
    // Any character left over, such as a space or a letter, makes the whole value invalid.
    return i == s.size();
}

std::string quote(std::string_view s)
{
    // Escapes exactly the five characters unquote accepts, so text() output parses back to the
    // same string.
    std::string r = "\"";
    for (char c : s) {
        switch (c) {
        case '\\': r += "\\\\"; break;
        case '"': r += "\\\""; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default: r.push_back(c);
        }
    }
    return r + "\"";
}

bool unquote(std::string_view s, std::string& out)
{
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char c = s[i];
        // A bare quote inside the body is rejected rather than taken literally.
        if (c == '"')
            return false;
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // A backslash must be followed by a character before the closing quote; for the text "a\"
        // the backslash is at i = 2 with size 4, and 2 + 2 >= 4 rejects it.
        if (i + 2 >= s.size())
            return false;
        char e = s[++i];
        switch (e) {
        case '\\': out.push_back('\\'); break;
        case '"': out.push_back('"'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        default: return false;
        }
    }
    return true;
}

std::string_view trim(std::string_view s)
{
    // Newlines never reach here because parse splits on them; the trailing carriage return of a
    // CRLF line goes with the spaces and tabs.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

void logError(IErrorLog* log, LPCOLESTR name, HRESULT hr)
{
    if (!log)
        return;
    EXCEPINFO e{};
    // Only scode is filled in; the other EXCEPINFO fields stay zero.
    e.scode = hr;
    log->AddError(name, &e);
}

} // namespace

PropertyBag::Entry* PropertyBag::find(std::string_view name)
{
    // Linear search. Names stay unique within one bag because parse refuses duplicates and Write
    // replaces an existing entry.
    for (Entry& e : entries_)
        if (sameName(e.name, name))
            return &e;
    return nullptr;
}

bool PropertyBag::has(std::u16string_view name) const
{
    // Reuses the non-const find; the lookup changes nothing in the bag.
    return const_cast<PropertyBag*>(this)->find(toUtf8(name)) != nullptr;
}

HRESULT PropertyBag::parse(std::string_view text, ComPtr<PropertyBag>& out, std::string* error)
{
    // out is replaced at once with an empty root, and fail resets it, so after a failed parse the
    // caller holds no bag.
    out = make<PropertyBag>();
    // The back of the stack is the bag that receives the next line's entries; BeginProperty pushes
    // and EndProperty pops.
    std::vector<PropertyBag*> stack{out.get()};
    int lineNo = 0;
    std::size_t pos = 0;
    // Error text is prefixed with the 1-based line number, e.g. "3: bad string".
    auto fail = [&](const std::string& msg) {
        if (error)
            *error = std::to_string(lineNo) + ": " + msg;
        out.reset();
        return ERROR_INVALID_DATA_HR;
    };
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        // When no newline remains, end is text.size() and pos moves past the end, which stops the
        // loop.
        pos = end + 1;
        ++lineNo;
        // Lines starting with an apostrophe are comments.
        if (line.empty() || line[0] == '\'')
            continue;
        PropertyBag* bag = stack.back();
        if (line.substr(0, 14) == "BeginProperty ") {
            std::string_view rest = trim(line.substr(14));
            // The first space after the keyword separates the property name from the class
            // identifier, whose surrounding blanks are trimmed before parseGuid.
            std::size_t sp = rest.find(' ');
            if (sp == std::string_view::npos)
                return fail("BeginProperty needs a name and a class identifier");
            std::string_view name = rest.substr(0, sp);
            auto clsid = parseGuid(trim(rest.substr(sp + 1)));
            if (!validName(name))
                return fail("bad property name");
            if (!clsid)
                return fail("bad class identifier");
            if (stack.size() >= kMaxDepth)
                return fail("objects nested too deeply");
            if (bag->find(name))
                return fail("property given twice");
            Entry e;
            e.name = std::string(name);
            e.kind = Entry::Kind::Object;
            e.clsid = *clsid;
            e.nested = make<PropertyBag>();
            // e is copied rather than moved, so e.nested is still set when its bag is pushed on
            // the next line.
            bag->entries_.push_back(e);
            stack.push_back(e.nested.get());
            continue;
        }
        // EndProperty must match exactly after trimming; with any trailing text the line has no
        // '=' and fails as "expected Name = value".
        if (line == "EndProperty") {
            if (stack.size() == 1)
                return fail("EndProperty without BeginProperty");
            stack.pop_back();
            continue;
        }
        // The first '=' splits the name from the value, so a quoted value may itself contain '='.
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return fail("expected Name = value");
        std::string_view name = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (!validName(name))
            return fail("bad property name");
        if (bag->find(name))
            return fail("property given twice");
        Entry e;
        e.name = std::string(name);
        // A leading quote makes a string; anything else must pass validNumber and is kept as its
        // original text, not converted.
        if (!value.empty() && value[0] == '"') {
            e.kind = Entry::Kind::String;
            if (!unquote(value, e.text))
                return fail("bad string");
        } else if (validNumber(value)) {
            e.kind = Entry::Kind::Number;
            e.text = std::string(value);
        } else {
            return fail("expected a string or a number");
        }
        bag->entries_.push_back(std::move(e));
    }
    if (stack.size() != 1) {
        // Advanced so an unclosed object is reported one past the last line read.
        ++lineNo;
        return fail("BeginProperty without EndProperty");
    }
    return S_OK;
}

std::string PropertyBag::text(int indent) const
{
    // Three spaces per nesting level; e.g. indent 2 pads six spaces.
    std::string pad(static_cast<std::size_t>(indent) * 3, ' ');
    std::string out;
    for (const Entry& e : entries_) {
        switch (e.kind) {
        case Entry::Kind::String: out += pad + e.name + " = " + quote(e.text) + "\n"; break;
        // Numbers are written as stored, so a parsed spelling such as "1.50" or "+3" comes back
        // unchanged.
        case Entry::Kind::Number: out += pad + e.name + " = " + e.text + "\n"; break;
        case Entry::Kind::Object:
            out += pad + "BeginProperty " + e.name + " " + toString(e.clsid) + "\n";
            out += e.nested->text(indent + 1);
            out += pad + "EndProperty\n";
            break;
        }
    }
    return out;
}

HRESULT STDMETHODCALLTYPE PropertyBag::Read(LPCOLESTR name, VARIANT* var, IErrorLog* log)
{
    if (!name || !var)
        return E_POINTER;
    Entry* e = find(toUtf8(std::u16string_view(name)));
    if (!e)
        return E_INVALIDARG;
    // The caller's incoming vt is the requested type; VT_EMPTY lets the entry decide.
    VARTYPE want = var->vt;
    VARIANT value;
    VariantInit(&value);
    if (e->kind == Entry::Kind::Object) {
        // Object entries can only come back as VT_UNKNOWN or VT_DISPATCH, and VT_EMPTY yields
        // VT_UNKNOWN.
        if (want != VT_EMPTY && want != VT_UNKNOWN && want != VT_DISPATCH) {
            logError(log, name, DISP_E_TYPEMISMATCH);
            return DISP_E_TYPEMISMATCH;
        }
        ComPtr<IPersistPropertyBag> obj;
        // Each Read creates an instance of the stored class and loads it from the nested bag,
        // passing the error log along.
        HRESULT hr = CoCreateInstance(e->clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistPropertyBag, obj.put_void());
        if (SUCCEEDED(hr))
            hr = obj->Load(e->nested.get(), log);
        if (SUCCEEDED(hr)) {
            value.vt = VT_UNKNOWN;
            // value receives its own IUnknown reference, which var takes over below; obj's
            // reference is released when obj goes out of scope.
            hr = obj->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&value.punkVal));
        }
        if (SUCCEEDED(hr) && want == VT_DISPATCH)
            hr = VariantChangeType(&value, &value, 0, VT_DISPATCH);
        if (FAILED(hr)) {
            VariantClear(&value);
            logError(log, name, hr);
            return hr;
        }
    } else {
        value.vt = VT_BSTR;
        // Strings and numbers both start as a BSTR of the stored text and are converted from
        // there.
        value.bstrVal = allocBstr(std::string_view(e->text));
        if (!value.bstrVal)
            return E_OUTOFMEMORY;
        VARTYPE target = want;
        if (want == VT_EMPTY && e->kind == Entry::Kind::Number)
            target = e->text.find_first_of(".eE") == std::string::npos ? VT_I4 : VT_R8;
        if (target != VT_EMPTY && target != VT_BSTR) {
            HRESULT hr = VariantChangeType(&value, &value, 0, target);
            // Only when the type was left to the entry is an integer overflowing VT_I4, such as
            // "3000000000", retried as VT_R8; an explicit request fails instead.
            if (hr == DISP_E_OVERFLOW && want == VT_EMPTY)
                hr = VariantChangeType(&value, &value, 0, VT_R8);
            if (FAILED(hr)) {
                VariantClear(&value);
                logError(log, name, hr);
                return hr;
            }
        }
    }
    // var's old contents are released only once the new value is ready, so every failure above
    // leaves var as it was. The bitwise copy then moves value's ownership into var.
    VariantClear(var);
    std::memcpy(var, &value, sizeof value);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PropertyBag::Write(LPCOLESTR name, VARIANT* var)
{
    if (!name || !var)
        return E_POINTER;
    std::string n = toUtf8(std::u16string_view(name));
    if (!validName(n))
        return E_INVALIDARG;
    VARIANT v;
    VariantInit(&v);
    // VariantCopyInd follows VT_BYREF, so a reference to a BSTR or a number is stored like the
    // value itself.
    HRESULT hr = VariantCopyInd(&v, var);
    if (FAILED(hr))
        return hr;
    Entry e;
    e.name = n;
    if (v.vt == VT_UNKNOWN || v.vt == VT_DISPATCH) {
        IUnknown* obj = v.vt == VT_UNKNOWN ? v.punkVal : v.pdispVal;
        ComPtr<IPersistPropertyBag> p;
        // A null object pointer is invalid input; otherwise the object must support
        // IPersistPropertyBag to be stored.
        hr = obj ? obj->QueryInterface(IID_IPersistPropertyBag, p.put_void()) : E_INVALIDARG;
        if (SUCCEEDED(hr))
            hr = p->GetClassID(&e.clsid);
        if (SUCCEEDED(hr)) {
            e.kind = Entry::Kind::Object;
            e.nested = make<PropertyBag>();
            // fClearDirty is FALSE and fSaveAllProperties is TRUE, so every property is written
            // into the new nested bag.
            hr = p->Save(e.nested.get(), FALSE, TRUE);
        }
    } else if (v.vt == VT_BSTR) {
        e.kind = Entry::Kind::String;
        e.text = toUtf8(view(v.bstrVal));
    } else if (v.vt == VT_EMPTY || v.vt == VT_NULL) {
        // Empty and null variants carry nothing to store and are refused.
        hr = E_INVALIDARG;
    } else {
        e.kind = Entry::Kind::Number;
        // Any other type is turned into text and kept as a Number entry, e.g. VT_I4 42 becomes
        // "42"; types that do not convert fail here.
        hr = VariantChangeType(&v, &v, 0, VT_BSTR);
        if (SUCCEEDED(hr))
            e.text = toUtf8(view(v.bstrVal));
    }
    // v is cleared on every path, releasing the copied BSTR or interface; the entry already holds
    // its own text or nested bag.
    VariantClear(&v);
    if (FAILED(hr))
        return hr;
    // An entry of the same name in any case is replaced where it stands: it keeps its position but
    // takes the new spelling of the name.
    if (Entry* old = find(n))
        *old = std::move(e);
    else
        entries_.push_back(std::move(e));
    return S_OK;
}

} // namespace com
