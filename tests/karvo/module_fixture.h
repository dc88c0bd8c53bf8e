// The karvo module as a container meets it: registered in a registry file
// of its own, loaded through activation.
#pragma once

#include <com/com.h>
#include <com/font.h>
#include <com/persist.h>
#include <com/propbag.h>
#include <com/registry.h>
#include <com/stream.h>

#include "tempdir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Each test gets a fresh temporary registry, and the module is registered into it before the test
// body runs; TearDown undoes this in reverse order, unloading the module before the temporary
// registry is destroyed.
class KarvoModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary registry must exist before the first entry point is called so that
        // registration finds it in place; its directory is kept for tests that put files there.
        registry_ = std::make_unique<support::TempRegistry>();
        dir_ = registry_->dir();
        // A failed registration stops the test here, so no test body runs against an unregistered
        // module.
        ASSERT_EQ(call("DllRegisterServer"), S_OK);
    }
    void TearDown() override
    {
        // CoFreeUnusedLibraries runs before dlclose so that COM can drop its own loads of the
        // module while the fixture still holds its handle.
        CoFreeUnusedLibraries();
        if (handle_)
            ::dlclose(handle_);
        registry_.reset();
    }

    // Calls one of the module's registration entry points.
    HRESULT call(const char* entry)
    {
        // The module is opened once, on first use, and the handle is reused for every later entry
        // point; RTLD_LOCAL keeps its symbols out of the global namespace.
        if (!handle_)
            handle_ = ::dlopen(KARVO_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            return E_FAIL;
        // A missing module and a missing symbol both yield E_FAIL; every entry point is called as
        // taking no arguments.
        auto* f = reinterpret_cast<HRESULT (*)()>(::dlsym(handle_, entry));
        return f ? f() : E_FAIL;
    }

    com::reg::Tree registry()
    {
        com::reg::Tree t;
        // EXPECT rather than ASSERT because the helper returns a value; after a failed load the
        // test goes on with whatever load left in the tree.
        EXPECT_EQ(com::reg::load(t), S_OK);
        return t;
    }

    template <class I = IDispatch>
    com::ComPtr<I> create(const char* progId)
    {
        com::ComPtr<I> p;
        EXPECT_EQ(com::createInstance(progId, p), S_OK) << progId;
        return p;
    }

    // A new control, initialised as a container does for one without state.
    com::ComPtr<IDispatch> createNew(const char* progId)
    {
        // A null result from create is returned unchanged; the InitNew step is the one a container
        // takes for a control that has no saved state.
        com::ComPtr<IDispatch> d = create(progId);
        if (d) {
            auto init = d.as<IPersistStreamInit>();
            EXPECT_TRUE(init);
            if (init) {
                EXPECT_EQ(init->InitNew(), S_OK);
            }
        }
        return d;
    }

    static std::vector<std::uint8_t> save(IDispatch* d)
    {
        // The object must support IPersistStreamInit, because persist is used without a check.
        auto persist = com::ComPtr<IDispatch>(d).as<IPersistStreamInit>();
        com::ComPtr<IStream> s = com::memoryStream();
        // TRUE clears the dirty flag, which is why tests expect IsDirty to give S_FALSE after
        // saving.
        EXPECT_EQ(persist->Save(s.get(), TRUE), S_OK);
        return com::streamBytes(s.get());
    }

    static HRESULT load(IDispatch* d, const std::vector<std::uint8_t>& bytes)
    {
        auto persist = com::ComPtr<IDispatch>(d).as<IPersistStreamInit>();
        com::ComPtr<IStream> s = com::memoryStream(bytes);
        return persist->Load(s.get());
    }

    static com::Variant get(IDispatch* d, DISPID id)
    {
        com::Variant v;
        EXPECT_EQ(com::getProperty(d, id, &v), S_OK) << id;
        return v;
    }

    // The property is read as a BSTR without checking its variant type.
    static std::u16string text(IDispatch* d) { return std::u16string(com::view(get(d, DISPID_TEXT).bstrVal)); }

    const std::string& dir() const { return dir_; }

private:
    std::unique_ptr<support::TempRegistry> registry_;
    std::string dir_;
    void* handle_ = nullptr;
};
