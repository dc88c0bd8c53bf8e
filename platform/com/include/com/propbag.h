// A text property bag: IPropertyBag over lines of "Name = value", the way
// Visual Basic form files keep control properties:
//
//   Text = "Concave"
//   ForeColor = 16711935
//   Timer = -1
//   BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851}
//      Name = "MS Sans Serif"
//      Size = 9.75
//   EndProperty
//
// Strings are quoted, with \\ \" \n \r \t escapes; numbers are plain
// decimal texts (Booleans -1/0); an object (VT_UNKNOWN or VT_DISPATCH that
// answers IPersistPropertyBag) is a nested block with its class identifier
// and is re-created by that identifier when read. Names compare without case.
// Read converts to the type the caller asks for in pVar->vt (VT_EMPTY: a
// string, a VT_I4 for a whole number, a VT_R8 otherwise); a missing name is
// E_INVALIDARG.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "com/implements.h"
#include "com/persist.h"

namespace com {

class PropertyBag final : public implements<PropertyBag, IPropertyBag> {
public:
    static constexpr bool countsInModule = false; // a container's helper, not a module's object
    struct Entry {
        enum class Kind : std::uint8_t { String, Number, Object };
        std::string name;
        Kind kind = Kind::String;
        std::string text; // UTF-8 string, or the number text
        CLSID clsid{};
        ComPtr<PropertyBag> nested;
    };

    // Parses the text form; on failure returns ERROR_INVALID_DATA_HR and sets
    // *error to "LINE: message".
    static HRESULT parse(std::string_view text, ComPtr<PropertyBag>& out, std::string* error = nullptr);
    std::string text(int indent = 0) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool has(std::u16string_view name) const;

    HRESULT STDMETHODCALLTYPE Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override;
    HRESULT STDMETHODCALLTYPE Write(LPCOLESTR pszPropName, VARIANT* pVar) override;

private:
    Entry* find(std::string_view name);
    std::vector<Entry> entries_;
};

} // namespace com
