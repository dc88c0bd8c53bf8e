// Self-registration and the module's life, through its exported entry points.
#include "component.h"

#include "com/bstr.h"
#include "com/registry.h"
#include "com/server.h"
#include "com/typelib.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string guidText(const GUID& guid)
{
    // StringFromGUID2 writes the braced form, 38 characters plus a terminator, so 40 is enough.
    char16_t text[40];
    StringFromGUID2(guid, text, 40);
    return com::toUtf8(std::u16string_view(text));
}

template <class F>
F entryPoint(void* module, const char* name)
{
    // Returns null when the module does not export the name; callers assert on that before
    // calling.
    return reinterpret_cast<F>(dlsym(module, name));
}

// The "Name=value" entries of the module's version record, read from the
// file as a version reader would, without loading it.
std::vector<std::string> versionRecord(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is read as 64-bit ELF. A file shorter than the header gives an empty record.
    Elf64_Ehdr header;
    if (file.size() < sizeof header)
        return {};
    std::memcpy(&header, file.data(), sizeof header);
    // Reads the section header at e_shoff plus index times its size. A header that would run past
    // the file is left zeroed rather than read.
    auto section = [&](std::size_t index) {
        Elf64_Shdr s{};
        const std::size_t at = header.e_shoff + index * sizeof s;
        if (at + sizeof s <= file.size())
            std::memcpy(&s, file.data() + at, sizeof s);
        return s;
    };
    // e_shstrndx picks the section that holds the section names; each sh_name is an offset into
    // it.
    const Elf64_Shdr names = section(header.e_shstrndx);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr s = section(i);
        // Skips any section whose name lies outside the file, whose name is not ".version_info",
        // or whose contents run past the file.
        if (names.sh_offset + s.sh_name >= file.size() ||
            std::strcmp(file.data() + names.sh_offset + s.sh_name, ".version_info") != 0 ||
            s.sh_offset + s.sh_size > file.size())
            continue;
        std::vector<std::string> entries;
        std::string text(file.data() + s.sh_offset, s.sh_size);
        // Splits the contents at NUL bytes. For example, "A=1\0B=2\0\0" gives "A=1", "B=2" and "".
        // The final NUL ends the loop with start equal to the size.
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\0', start);
            entries.push_back(text.substr(start, end - start));
            // When no NUL follows, the last piece runs to the end and the loop stops.
            start = end == std::string::npos ? text.size() : end + 1;
        }
        // Trailing NUL padding leaves empty strings at the end, which are dropped here.
        while (!entries.empty() && entries.back().empty())
            entries.pop_back();
        return entries;
    }
    // A file with no ".version_info" section gives an empty record.
    return {};
}

using Registration = ComponentTest;

TEST_F(Registration, RegistersTheClassAsAnApartmentThreadedAutomationServer)
{
    com::reg::Tree tree;
    // com::reg::load reads the registry that the fixture's registration wrote into.
    ASSERT_EQ(com::reg::load(tree), S_OK);
    const std::string clsid = "CLSID\\" + guidText(orvsnd::kClsid);
    // The stored server path must equal the canonical path of the module, with links and relative
    // parts resolved.
    EXPECT_EQ(tree.string(clsid + "\\InprocServer32"), std::filesystem::canonical(ORVSNDMGR_MODULE).string());
    EXPECT_EQ(tree.string(clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(tree.string(clsid + "\\ProgID"), "OrvSoundMgr.OrvSndMgr");
    EXPECT_EQ(tree.string(clsid + "\\TypeLib"), guidText(orvsnd::kLibId));
    EXPECT_TRUE(tree.exists(clsid + "\\Programmable"));
    // The program identifier maps back to the class ID; creating by program identifier depends on
    // that mapping.
    EXPECT_EQ(tree.string("OrvSoundMgr.OrvSndMgr\\CLSID"), guidText(orvsnd::kClsid));
}

TEST_F(Registration, RegistersTheTypeLibraryWithTheDualInterface)
{
    com::reg::Tree tree;
    ASSERT_EQ(com::reg::load(tree), S_OK);
    // The key holds the same version and locale that loadRegTypeLib is called with below.
    EXPECT_TRUE(tree.exists("TypeLib\\" + guidText(orvsnd::kLibId) + "\\1.0\\409"));
    EXPECT_TRUE(tree.exists("Interface\\" + guidText(_OrvSndMgr::iid)));

    com::TypeLibDesc lib;
    ASSERT_EQ(com::loadRegTypeLib(orvsnd::kLibId, 1, 0, 0x0409, lib), S_OK);
    EXPECT_EQ(lib.name, "OrvSoundMgr");
    ASSERT_EQ(lib.interfaces.size(), 1u);
    const com::InterfaceDesc& dual = lib.interfaces[0];
    EXPECT_EQ(dual.name, "_OrvSndMgr");
    EXPECT_FALSE(dual.dispatchOnly);
    const DWORD wanted = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION;
    // Masking with TYPEFLAG_FCANCREATE as well means the check fails if that flag is set. Among
    // these five flags, exactly the four wanted must be set.
    EXPECT_EQ(dual.flags & (wanted | TYPEFLAG_FCANCREATE), wanted);

    const struct {
        const char* name;
        DISPID id;
        VARTYPE result;
        std::size_t params;
    } members[] = {
        {"IsSoundCard", 0x60030000, VT_BOOL, 0},   {"PlayMidiFile", 0x60030001, VT_BOOL, 1},
        {"PlayWaveFile", 0x60030002, VT_BOOL, 1},  {"StopMidiFile", 0x60030003, VT_EMPTY, 0},
        {"StopWaveFile", 0x60030004, VT_EMPTY, 0}, {"StopAll", 0x60030005, VT_EMPTY, 0},
    };
    // The members must appear in this order, which is the vtable order that the dispatch tests
    // call by slot.
    ASSERT_EQ(dual.members.size(), std::size(members));
    for (std::size_t i = 0; i < std::size(members); ++i) {
        SCOPED_TRACE(members[i].name);
        EXPECT_EQ(dual.members[i].name, members[i].name);
        EXPECT_EQ(dual.members[i].id, members[i].id);
        EXPECT_EQ(dual.members[i].type, members[i].result);
        ASSERT_EQ(dual.members[i].params.size(), members[i].params);
        // The single parameter of each play method must be the BSTR file name.
        if (members[i].params) {
            EXPECT_EQ(dual.members[i].params[0].type, VT_BSTR);
        }
    }

    ASSERT_EQ(lib.coclasses.size(), 1u);
    EXPECT_EQ(lib.coclasses[0].name, "OrvSndMgr");
    EXPECT_EQ(lib.coclasses[0].clsid, orvsnd::kClsid);
    ASSERT_EQ(lib.coclasses[0].interfaces.size(), 1u);
    EXPECT_EQ(lib.coclasses[0].interfaces[0].iid, _OrvSndMgr::iid);
    // The one interface of the coclass must be marked as its default and carry no other
    // implementation flags.
    EXPECT_EQ(lib.coclasses[0].interfaces[0].flags, DWORD(IMPLTYPEFLAG_FDEFAULT));
}

TEST(ModuleFile, CarriesItsVersionRecord)
{
    const std::vector<std::string> record = versionRecord(ORVSNDMGR_MODULE);
    // Entries must match whole, so "FileVersion=1.01" must be present as the exact string.
    for (const char* entry : {"FileVersion=1.01", "ProductVersion=1.01", "Language=040C"})
        EXPECT_NE(std::find(record.begin(), record.end(), entry), record.end()) << entry;
}

TEST_F(Registration, UnregisteringRemovesTheClassAndRegisteringAgainRestoresIt)
{
    auto unreg = entryPoint<PFN_DllUnregisterServer>(module, "DllUnregisterServer");
    auto reg = entryPoint<PFN_DllRegisterServer>(module, "DllRegisterServer");
    // Both entry points are fetched before either is called, because registration runs again after
    // unregistering.
    ASSERT_TRUE(unreg && reg);
    ASSERT_EQ(unreg(), S_OK);
    com::reg::Tree tree;
    ASSERT_EQ(com::reg::load(tree), S_OK);
    // Unregistering must remove the class, program identifier, type library and interface keys, so
    // creation fails afterwards.
    EXPECT_FALSE(tree.exists("CLSID\\" + guidText(orvsnd::kClsid)));
    EXPECT_FALSE(tree.exists("OrvSoundMgr.OrvSndMgr"));
    EXPECT_FALSE(tree.exists("TypeLib\\" + guidText(orvsnd::kLibId)));
    EXPECT_FALSE(tree.exists("Interface\\" + guidText(_OrvSndMgr::iid)));
    com::ComPtr<_OrvSndMgr> manager;
    EXPECT_TRUE(FAILED(com::createInstance(orvsnd::kProgId, manager)));

    ASSERT_EQ(reg(), S_OK);
    // A second registration over existing keys must also succeed.
    ASSERT_EQ(reg(), S_OK);
    EXPECT_EQ(com::createInstance(orvsnd::kProgId, manager), S_OK);
}

TEST_F(Registration, TheModuleCanUnloadOnlyWhenNoObjectLives)
{
    auto canUnload = entryPoint<PFN_DllCanUnloadNow>(module, "DllCanUnloadNow");
    ASSERT_TRUE(canUnload);
    auto manager = createManager();
    // A live object keeps the module loaded (S_FALSE); releasing the last object allows unloading
    // (S_OK).
    EXPECT_EQ(canUnload(), S_FALSE);
    manager.reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(Registration, TheFactoryServesOnlyItsClass)
{
    auto getClassObject = entryPoint<PFN_DllGetClassObject>(module, "DllGetClassObject");
    ASSERT_TRUE(getClassObject);
    // Passing the interface ID as a class ID must be refused, and the out pointer, which starts
    // non-null, must be set to null.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(_OrvSndMgr::iid, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);

    com::ComPtr<IClassFactory> real;
    ASSERT_EQ(getClassObject(orvsnd::kClsid, IID_IClassFactory, real.put_void()), S_OK);
    com::ComPtr<IUnknown> outer;
    ASSERT_EQ(real->CreateInstance(nullptr, IID_IUnknown, outer.put_void()), S_OK);
    void* aggregated = nullptr;
    // Any non-null outer unknown makes the factory refuse, because the class does not support
    // aggregation.
    EXPECT_EQ(real->CreateInstance(outer.get(), IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
}

} // namespace
