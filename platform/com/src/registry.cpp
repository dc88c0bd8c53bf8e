// The REGEDIT4 file that holds HKEY_CLASSES_ROOT.
//
//   REGEDIT4
//
//   [HKEY_CLASSES_ROOT\CLSID\{2418D743-03BF-4C1D-8842-8C519CBB1392}]
//   @="Karvo1 Control"
//
//   [HKEY_CLASSES_ROOT\CLSID\{2418D743-03BF-4C1D-8842-8C519CBB1392}\InprocServer32]
//   @="/usr/lib/libkarvo.so"
//   "ThreadingModel"="Apartment"
//   "Count"=dword:0000002a
//
// Strings escape '\' and '"' with a backslash (and, beyond REGEDIT4, a line
// break as \n); text is UTF-8. "[-KEY]" deletes a key and "NAME"=- a value,
// as in files that regedit imports. Lines starting with ';' are comments.
#include "com/registry.h"

#include "files/replacefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace com::reg {

namespace {

// Written in full in every key line, but parse accepts it in any case.
constexpr std::string_view kRoot = "HKEY_CLASSES_ROOT";

// ASCII-only folding: 'A' (65) becomes 'a' (97); other bytes are unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Leading, doubled and trailing backslashes add no empty parts. An empty path yields no parts at
// all, which find and create treat as the root.
std::vector<std::string_view> split(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

using Node = Tree::Node;

Node* child(Node* n, std::string_view name)
{
    // Linear, case-insensitive lookup among direct children only.
    for (auto& c : n->children)
        if (sameName(c->name, name))
            return c.get();
    return nullptr;
}

// Copies a subtree with a work list, not the call stack: no recursion
// depends on how deep a tree is.
std::unique_ptr<Node> clone(const Node& n)
{
    auto r = std::make_unique<Node>();
    std::vector<std::pair<const Node*, Node*>> work{{&n, r.get()}};
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        to->name = from->name;
        to->values = from->values;
        // Children are appended in source order before being queued, so sibling order matches the
        // source even though the stack fills them in reverse.
        for (const auto& c : from->children) {
            to->children.push_back(std::make_unique<Node>());
            work.emplace_back(c.get(), to->children.back().get());
        }
    }
    return r;
}

// Visits every key below `root` depth first, in file order, with its path.
template <class F>
void eachKey(const Node& root, const std::string& rootPath, F&& visit)
{
    std::vector<std::pair<const Node*, std::string>> work;
    // Children are pushed in reverse so the first child is popped first, giving pre-order; the
    // root itself is never visited.
    for (auto it = root.children.rbegin(); it != root.children.rend(); ++it)
        work.emplace_back(it->get(), rootPath.empty() ? (*it)->name : rootPath + "\\" + (*it)->name);
    while (!work.empty()) {
        auto [n, path] = std::move(work.back());
        work.pop_back();
        visit(*n, path);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            work.emplace_back(it->get(), path + "\\" + (*it)->name);
    }
}

} // namespace

Tree::Node::~Node()
{
    // Destroys descendants with a work list: each node's children are moved onto the list before
    // the node is freed, so deep trees do not recurse through unique_ptr destructors.
    std::vector<std::unique_ptr<Node>> work = std::move(children);
    while (!work.empty()) {
        std::unique_ptr<Node> n = std::move(work.back());
        work.pop_back();
        for (auto& c : n->children)
            work.push_back(std::move(c));
        // The children were moved out and are now null; clearing them means freeing n at the end
        // of this iteration frees no further nodes.
        n->children.clear();
    }
}

Tree::Tree() : root_(std::make_unique<Node>()) {}
Tree::Tree(const Tree& o) : root_(clone(*o.root_)) {}
Tree& Tree::operator=(const Tree& o)
{
    if (this != &o)
        root_ = clone(*o.root_);
    return *this;
}
// The moved-from tree gets a fresh empty root, so it stays usable and root_ is never null.
Tree::Tree(Tree&& o) noexcept : root_(std::exchange(o.root_, std::make_unique<Node>())) {}
Tree& Tree::operator=(Tree&& o) noexcept
{
    // Swapping hands this tree's old contents to o, which frees them when o is destroyed.
    std::swap(root_, o.root_);
    return *this;
}
Tree::~Tree() = default;

const Node* Tree::find(std::string_view path) const { return const_cast<Tree*>(this)->find(path); }

// An empty path returns the root node.
Node* Tree::find(std::string_view path)
{
    Node* n = root_.get();
    for (std::string_view part : split(path)) {
        n = child(n, part);
        if (!n)
            return nullptr;
    }
    return n;
}

// Missing keys along the path are created with the given spelling; existing ones keep their stored
// case.
Node* Tree::create(std::string_view path)
{
    Node* n = root_.get();
    for (std::string_view part : split(path)) {
        Node* c = child(n, part);
        if (!c) {
            n->children.push_back(std::make_unique<Node>());
            c = n->children.back().get();
            c->name = std::string(part);
        }
        n = c;
    }
    return n;
}

bool Tree::exists(std::string_view path) const { return find(path) != nullptr; }
void Tree::createKey(std::string_view path) { create(path); }

// An empty path fails, so the root cannot be deleted; deleting a key removes its whole subtree.
bool Tree::deleteKey(std::string_view path)
{
    auto parts = split(path);
    if (parts.empty())
        return false;
    Node* n = root_.get();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        n = child(n, parts[i]);
        if (!n)
            return false;
    }
    auto& kids = n->children;
    auto it = std::find_if(kids.begin(), kids.end(), [&](auto& c) { return sameName(c->name, parts.back()); });
    if (it == kids.end())
        return false;
    // Erasing the unique_ptr frees the subtree through Node's iterative destructor.
    kids.erase(it);
    return true;
}

void Tree::setValue(std::string_view path, std::string_view name, Value v)
{
    // Creates the key if it is missing. A value of the same name in any case is overwritten but
    // keeps its stored name spelling.
    Node* n = create(path);
    for (auto& [k, val] : n->values)
        if (sameName(k, name)) {
            val = std::move(v);
            return;
        }
    // New values go last, so values keep the order in which they were set.
    n->values.emplace_back(std::string(name), std::move(v));
}

// Returns a copy; the empty name is the key's default value, written as @ in the file.
std::optional<Value> Tree::value(std::string_view path, std::string_view name) const
{
    const Node* n = find(path);
    if (!n)
        return std::nullopt;
    for (const auto& [k, val] : n->values)
        if (sameName(k, name))
            return val;
    return std::nullopt;
}

std::optional<std::string> Tree::string(std::string_view path, std::string_view name) const
{
    auto v = value(path, name);
    // A dword value under the name also gives nullopt.
    if (!v || v->type != Value::Type::String)
        return std::nullopt;
    return v->str;
}

bool Tree::deleteValue(std::string_view path, std::string_view name)
{
    Node* n = find(path);
    if (!n)
        return false;
    auto it = std::find_if(n->values.begin(), n->values.end(), [&](auto& kv) { return sameName(kv.first, name); });
    if (it == n->values.end())
        return false;
    n->values.erase(it);
    return true;
}

std::vector<std::string> Tree::subkeys(std::string_view path) const
{
    std::vector<std::string> r;
    if (const Node* n = find(path))
        for (const auto& c : n->children)
            r.push_back(c->name);
    return r;
}

std::vector<std::string> Tree::valueNames(std::string_view path) const
{
    std::vector<std::string> r;
    if (const Node* n = find(path))
        for (const auto& kv : n->values)
            r.push_back(kv.first);
    return r;
}

std::vector<std::string> Tree::allKeys() const
{
    std::vector<std::string> r;
    // Paths are relative to the root, without the HKEY_CLASSES_ROOT prefix.
    eachKey(*root_, {}, [&](const Node&, const std::string& path) { r.push_back(path); });
    return r;
}

// ------------------------------------------------------------ text form

namespace {

std::string quote(std::string_view s)
{
    std::string r = "\"";
    for (char c : s) {
        // Only backslash, quote and newline are escaped; other characters, tabs and carriage
        // returns included, are written as they are.
        if (c == '\\' || c == '"') {
            r.push_back('\\');
            r.push_back(c);
        } else if (c == '\n') {
            r += "\\n";
        } else {
            r.push_back(c);
        }
    }
    r.push_back('"');
    return r;
}

void writeValues(const Node& n, std::string& out)
{
    for (const auto& [name, v] : n.values) {
        // The empty name is the default value and is written as @, the same form parse reads.
        out += name.empty() ? std::string("@") : quote(name);
        out += "=";
        if (v.type == Value::Type::Dword) {
            char buf[16];
            // Eight lower-case hex digits, e.g. 42 is written dword:0000002a.
            std::snprintf(buf, sizeof buf, "dword:%08x", v.dword);
            out += buf;
        } else {
            out += quote(v.str);
        }
        out += "\n";
    }
}

// Reads a quoted string starting at s[i] == '"'; advances i past the closing quote.
bool readQuoted(std::string_view s, std::size_t& i, std::string& out, std::string& err)
{
    ++i;
    out.clear();
    while (i < s.size()) {
        char c = s[i++];
        if (c == '"')
            return true;
        if (c == '\\') {
            // A backslash at the very end falls through to the unterminated-string error.
            if (i >= s.size())
                break;
            char e = s[i++];
            if (e == 'n')
                out.push_back('\n');
            else
                out.push_back(e);
        } else {
            out.push_back(c);
        }
    }
    err = "unterminated string";
    return false;
}

bool validKeyName(std::string_view part)
{
    // Bytes below 0x20 are refused, so a key name cannot carry a line break or other control
    // character into a bracketed key line.
    for (char c : part)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

} // namespace

std::string serialize(const Tree& tree)
{
    std::string out = "REGEDIT4\n\n";
    // The root's own values need their own section because eachKey never visits the root.
    if (!tree.root().values.empty()) { // values of HKEY_CLASSES_ROOT itself
        out += "[" + std::string(kRoot) + "]\n";
        writeValues(tree.root(), out);
        out += "\n";
    }
    // Every key gets a section even without values, so empty keys survive a round trip.
    eachKey(tree.root(), std::string(kRoot), [&](const Node& n, const std::string& path) {
        out += "[" + path + "]\n";
        writeValues(n, out);
        out += "\n";
    });
    return out;
}

std::optional<ParseError> parse(std::string_view text, Tree& out)
{
    // Builds into a local tree and moves it into out only on success, so out is untouched by any
    // error.
    Tree tree;
    int lineNo = 0;
    bool header = false;
    std::optional<std::string> current; // path of the key the values belong to
    bool skipping = false;              // after [-KEY]: values are not allowed
    std::size_t pos = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    // Running while pos <= size reads text after the last newline as a final line; a line ending
    // at the text's end breaks out.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // For CRLF files the carriage return is dropped before trimming.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t b = 0;
        while (b < line.size() && (line[b] == ' ' || line[b] == '\t'))
            ++b;
        line.remove_prefix(b);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty() || line[0] == ';') {
            if (end == text.size())
                break;
            continue;
        }
        auto error = [&](std::string msg) { return ParseError{lineNo, std::move(msg)}; };
        // The first line that is neither blank nor a comment must be exactly REGEDIT4.
        if (!header) {
            if (line != "REGEDIT4")
                return error("expected REGEDIT4 header");
            header = true;
            continue;
        }
        if (line[0] == '[') {
            if (line.back() != ']')
                return error("key line without closing ]");
            // Strips the brackets; a leading '-' then marks a deletion, as in
            // [-HKEY_CLASSES_ROOT\CLSID\X].
            std::string_view inner = line.substr(1, line.size() - 2);
            bool del = !inner.empty() && inner[0] == '-';
            if (del)
                inner.remove_prefix(1);
            std::string_view rest;
            // The root prefix matches in any case but must be whole: HKEY_CLASSES_ROOTX is
            // refused, while the bare root leaves an empty rest.
            if (sameName(inner.substr(0, kRoot.size()), kRoot) &&
                (inner.size() == kRoot.size() || inner[kRoot.size()] == '\\')) {
                rest = inner.substr(std::min(inner.size(), kRoot.size() + 1));
            } else {
                return error("key outside HKEY_CLASSES_ROOT");
            }
            const auto parts = split(rest);
            // Depth is counted on the split parts, so empty segments do not count toward the
            // limit.
            if (parts.size() > Tree::kMaxDepth)
                return error("key nested deeper than " + std::to_string(Tree::kMaxDepth) + " levels");
            for (std::string_view part : parts)
                if (!validKeyName(part))
                    return error("control character in key name");
            if (del) {
                // Deleting a key that does not exist is accepted silently.
                tree.deleteKey(rest);
                current.reset();
                // After a deletion no key is current, so value lines fail until the next key line.
                skipping = true;
            } else {
                tree.createKey(rest);
                current = std::string(rest);
                skipping = false;
            }
            if (end == text.size())
                break;
            continue;
        }
        if (!current)
            return error(skipping ? "value after a deleted key" : "value before any key");
        std::string name;
        std::size_t i = 0;
        std::string err;
        // @ names the default value (the empty name); otherwise the name must be a quoted string.
        if (line[0] == '@') {
            i = 1;
        } else if (line[0] == '"') {
            if (!readQuoted(line, i, name, err))
                return error(err);
        } else {
            return error("expected a key, a value or a comment");
        }
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i >= line.size() || line[i] != '=')
            return error("expected = after the value name");
        ++i;
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::string_view data = line.substr(i);
        // "NAME"=- removes the value; a value that does not exist is ignored.
        if (data == "-") {
            tree.deleteValue(*current, name);
        } else if (!data.empty() && data[0] == '"') {
            std::string s;
            std::size_t k = 0;
            if (!readQuoted(data, k, s, err))
                return error(err);
            // k must land exactly at the end; e.g. "a"b leaves k at 3 of 4 and is rejected.
            if (k != data.size())
                return error("text after the closing quote");
            tree.setValue(*current, name, Value::string(std::move(s)));
        } else if (data.substr(0, 6) == "dword:") {
            std::string_view hex = data.substr(6);
            // At most eight hex digits, so the value fits in a 32-bit DWORD.
            if (hex.empty() || hex.size() > 8)
                return error("dword needs 1 to 8 hex digits");
            DWORD d = 0;
            for (char c : hex) {
                int v = (c >= '0' && c <= '9')                 ? c - '0'
                        : (lower(c) >= 'a' && lower(c) <= 'f') ? lower(c) - 'a' + 10
                                                               : -1;
                if (v < 0)
                    return error("bad hex digit in dword");
                // Each digit shifts in four bits: for 2a, 0*16+2 = 2, then 2*16+10 = 42.
                d = d * 16 + static_cast<DWORD>(v);
            }
            tree.setValue(*current, name, Value::number(d));
        } else {
            return error("unsupported value data (only strings and dword)");
        }
        if (end == text.size())
            break;
    }
    if (!header)
        return ParseError{std::max(lineNo, 1), "expected REGEDIT4 header"};
    out = std::move(tree);
    return std::nullopt;
}

// ------------------------------------------------------------ the file

std::string registryPath()
{
    // A non-empty environment variable replaces the whole path. Otherwise the file lives under
    // XDG_DATA_HOME, then HOME/.local/share, then the current directory.
    if (const char* p = std::getenv("BREVALON_REGISTRY"); p && *p)
        return p;
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = std::string(h) + "/.local/share";
    else
        base = ".";
    return base + "/brevalon-com/registry.reg";
}

namespace {

bool readFile(const std::string& path, std::string& out, bool& missing)
{
    // Returns true both on success and when the file does not exist; missing tells the two apart,
    // and out is untouched when missing.
    missing = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Only a file that does not exist counts as missing; any other open failure returns false.
        missing = (errno == ENOENT);
        return missing;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

void makeParents(const std::string& path)
{
    // Recurses before mkdir so ancestors are made from the top down; mkdir failures, such as a
    // folder that already exists, are ignored.
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return;
    std::string dir = path.substr(0, slash);
    makeParents(dir);
    // The registry names the programs a person uses: folders made for it are
    // the owner's alone (an existing folder is left as it is).
    ::mkdir(dir.c_str(), 0700);
}

HRESULT loadFrom(const std::string& path, Tree& out, std::string* error)
{
    std::string text;
    bool missing = false;
    if (!readFile(path, text, missing)) {
        if (error)
            *error = path + ": cannot read: " + std::strerror(errno);
        return REGDB_E_READREGDB;
    }
    // A missing registry reads as an empty tree, so the first update creates the file.
    if (missing) {
        out = Tree();
        return S_OK;
    }
    // parse leaves out unchanged when it reports an error.
    if (auto err = parse(text, out)) {
        if (error)
            *error = path + ":" + std::to_string(err->line) + ": " + err->message;
        return ERROR_INVALID_DATA_HR;
    }
    return S_OK;
}

// Writes beside the file and renames over it; the old file stays until the
// new one is complete on disk. Each process writes its own temporary file.
bool commit(const std::string& path, const std::string& text, std::string* error)
{
    // failed tests true on failure and carries the path and errno of the step that failed.
    const files::Failure failed = files::replaceFile(path, text, ".new." + std::to_string(::getpid()));
    if (failed && error)
        *error = failed.path + ": " + std::strerror(failed.error);
    return !failed;
}

} // namespace

HRESULT load(Tree& out, std::string* error) { return loadFrom(registryPath(), out, error); }

// Read-modify-write under an exclusive flock on a separate .lock file: the registry is loaded,
// change edits the tree, and the tree is written back only if both succeed.
HRESULT update(const std::function<HRESULT(Tree&)>& change, std::string* error)
{
    const std::string path = registryPath();
    // Parent folders must exist before the lock file beside the registry can be created.
    makeParents(path);
    std::string lockPath = path + ".lock";
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) {
        if (error)
            *error = lockPath + ": " + std::strerror(errno);
        return REGDB_E_WRITEREGDB;
    }
    // The wait is retried when a signal interrupts it; any other error gives up.
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            if (error)
                *error = lockPath + ": " + std::strerror(errno);
            ::close(lock);
            return REGDB_E_WRITEREGDB;
        }
    }
    Tree tree;
    HRESULT hr = loadFrom(path, tree, error);
    // A read or parse failure skips change and the write, so an unreadable file is never
    // overwritten.
    if (SUCCEEDED(hr)) {
        hr = change(tree);
        if (SUCCEEDED(hr) && !commit(path, serialize(tree), error))
            hr = REGDB_E_WRITEREGDB;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return hr;
}

} // namespace com::reg
