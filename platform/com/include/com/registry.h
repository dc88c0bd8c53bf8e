// The registry: the HKEY_CLASSES_ROOT tree in a per-user REGEDIT4 text file.
//
// The file is $BREVALON_REGISTRY when that variable is set (tests always set
// it), else ${XDG_DATA_HOME:-~/.local/share}/brevalon-com/registry.reg, apart
// from any program's own data. Readers parse the whole file; every change
// runs under an exclusive lock on "<file>.lock", re-reads the file, applies
// the change and writes a new file that is renamed over the old one, so two
// processes registering at once lose nothing. A malformed file is reported
// with its line number and is never replaced.
//
// Paths are relative to HKEY_CLASSES_ROOT, with backslashes:
// "CLSID\\{...}\\InprocServer32". Names compare case-insensitively (ASCII)
// and keep the case they were created with. The value name "" is the
// default value ("@" in the file).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/types.h"

namespace com::reg {

struct Value {
    enum class Type : std::uint8_t { String, Dword };
    Type type = Type::String;
    std::string str; // UTF-8
    DWORD dword = 0;

    static Value string(std::string s) { return Value{Type::String, std::move(s), 0}; }
    static Value number(DWORD d) { return Value{Type::Dword, {}, d}; }
    bool operator==(const Value&) const = default;
};

class Tree {
public:
    struct Node {
        std::string name;
        std::vector<std::pair<std::string, Value>> values;
        std::vector<std::unique_ptr<Node>> children;
        Node() = default;
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;
        ~Node(); // frees the subtree without recursing, however deep it is
    };
    // The deepest key a file may name, as on the platform.
    static constexpr std::size_t kMaxDepth = 512;

    Tree();
    Tree(const Tree&);
    Tree& operator=(const Tree&);
    Tree(Tree&&) noexcept;
    Tree& operator=(Tree&&) noexcept;
    ~Tree();

    bool exists(std::string_view path) const;
    void createKey(std::string_view path);
    bool deleteKey(std::string_view path); // with everything beneath it; false when absent
    void setValue(std::string_view path, std::string_view name, Value v); // creates the key
    void setString(std::string_view path, std::string_view name, std::string_view s)
    {
        setValue(path, name, Value::string(std::string(s)));
    }
    std::optional<Value> value(std::string_view path, std::string_view name = {}) const;
    std::optional<std::string> string(std::string_view path, std::string_view name = {}) const;
    bool deleteValue(std::string_view path, std::string_view name);
    std::vector<std::string> subkeys(std::string_view path) const; // names, in file order
    std::vector<std::string> valueNames(std::string_view path) const;
    // Every key path in the tree, depth first (for tests and tools).
    std::vector<std::string> allKeys() const;

    const Node& root() const { return *root_; }

private:
    const Node* find(std::string_view path) const;
    Node* find(std::string_view path);
    Node* create(std::string_view path);
    std::unique_ptr<Node> root_;
};

struct ParseError {
    int line = 0; // 1-based
    std::string message;
};

// Parses REGEDIT4 text. Keys outside HKEY_CLASSES_ROOT, keys nested deeper
// than Tree::kMaxDepth, values before a key, unterminated strings and unknown
// data types are errors.
std::optional<ParseError> parse(std::string_view text, Tree& out);
std::string serialize(const Tree& tree);

std::string registryPath();

// Reads the registry file; a missing file is an empty tree. On a malformed
// file returns ERROR_INVALID_DATA_HR and sets *error to "FILE:LINE: message".
HRESULT load(Tree& out, std::string* error = nullptr);
// Applies `change` to the current tree under the lock and commits it by
// rename when `change` succeeds. Returns the change's failure, REGDB_E_WRITEREGDB
// when the file cannot be written, or ERROR_INVALID_DATA_HR for a malformed file.
HRESULT update(const std::function<HRESULT(Tree&)>& change, std::string* error = nullptr);

} // namespace com::reg
