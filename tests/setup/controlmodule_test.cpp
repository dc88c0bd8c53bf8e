// Registering the control module on first start: only when its class is
// missing or names a module that is gone, and never over a broken registry.
#include "controlmodule.h"
#include "titlelabels.h"

#include "TempRegistry.h"

#include <com/registry.h>

#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <sstream>

namespace {

// Built on TempRegistry, which supplies registryFile() and dir() for each test.
class ControlModule : public TempRegistry {
protected:
    // Loads the registry tree and returns the value at CLSID_Karvo4's InprocServer32 key; a failed
    // load or a missing key gives an empty string.
    static std::string registered()
    {
        com::reg::Tree tree;
        if (FAILED(com::reg::load(tree)))
            return {};
        return tree.string("CLSID\\" + com::toString(CLSID_Karvo4) + "\\InprocServer32").value_or("");
    }
    // Reads the registry file as raw text, so a test can compare it byte for byte before and after
    // a call.
    std::string fileText() const
    {
        std::ifstream in(registryFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void setPath(const std::string& path) const
    {
        // The update callback sets the key's value with the empty name to the given path; a failed
        // update stops the test.
        ASSERT_TRUE(SUCCEEDED(com::reg::update([&](com::reg::Tree& t) {
            t.setString("CLSID\\" + com::toString(CLSID_Karvo4) + "\\InprocServer32", "", path);
            return S_OK;
        })));
    }
    // The expected registration is the built module's canonical path.
    const std::string module = QFileInfo(QStringLiteral(KARVO_MODULE)).canonicalFilePath().toStdString();
    // A path that does not exist comes first, so the tests see a module that cannot load passed
    // over for the next one.
    const QStringList modules{QStringLiteral("/nonexistent/libkarvo.so"), QString::fromStdString(module)};
};

TEST_F(ControlModule, AMissingClassIsRegisteredFromTheFirstModuleThatLoads)
{
    EXPECT_FALSE(setup::classRegistered(CLSID_Karvo4));
    EXPECT_TRUE(setup::ensureRegistered(CLSID_Karvo4, modules));
    EXPECT_EQ(registered(), module);
    EXPECT_TRUE(setup::classRegistered(CLSID_Karvo4));
}

TEST_F(ControlModule, AClassNamingAModuleThatIsGoneIsRegisteredAgain)
{
    // The class then names a module file that does not exist, so classRegistered reports false
    // until ensureRegistered writes the canonical path.
    setPath("/opt/old/libkarvo.so");
    EXPECT_FALSE(setup::classRegistered(CLSID_Karvo4));
    EXPECT_TRUE(setup::ensureRegistered(CLSID_Karvo4, modules));
    EXPECT_EQ(registered(), module);
}

TEST_F(ControlModule, AWorkingRegistrationIsLeftAsItIs)
{
    // Any module file that exists counts: the user may have registered a copy
    // of their own.
    const std::string own = dir() + "/libkarvo.so";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(module), QString::fromStdString(own)));
    setPath(own);
    // ensureRegistered must report success without rewriting the file when the class already names
    // an existing module.
    const std::string before = fileText();
    EXPECT_TRUE(setup::ensureRegistered(CLSID_Karvo4, modules));
    EXPECT_EQ(fileText(), before);
}

TEST_F(ControlModule, NothingLoadsOrTheRegistryIsBroken)
{
    // Candidate lists with only an unloadable module, or no module at all, both return false.
    EXPECT_FALSE(setup::ensureRegistered(CLSID_Karvo4, {QStringLiteral("/nonexistent/libkarvo.so")}));
    EXPECT_FALSE(setup::ensureRegistered(CLSID_Karvo4, {}));

    {
        // Overwrites the registry with text whose key line cannot be parsed; ensureRegistered must
        // fail and leave that text exactly as it was.
        std::ofstream out(registryFile());
        out << "REGEDIT4\n\nnot a key\n";
    }
    EXPECT_FALSE(setup::ensureRegistered(CLSID_Karvo4, modules));
    EXPECT_EQ(fileText(), "REGEDIT4\n\nnot a key\n");
}

} // namespace
