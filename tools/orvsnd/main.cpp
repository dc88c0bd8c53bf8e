// orvsnd: drives the sound manager component the way a scripting host does,
// creating it by program identifier and calling its methods by name through
// IDispatch.
//
//   orvsnd is-sound-card
//   orvsnd [--seconds N] play-midi FILE | play-wave FILE
//   orvsnd stop-midi | stop-wave | stop-all
//
// Sound belongs to the process that started it, so a play waits until the
// file has finished (at most N seconds with --seconds) before orvsnd ends.
// Exit status: 0, 1 when a play returned False, 2 for a usage error or a
// failure of the component.
#include "com/activation.h"
#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/variant.h"
#include "mci/winmm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Program identifier used to create the sound manager component.
constexpr const char* kProgId = "OrvSoundMgr.OrvSndMgr";

struct Options {
    std::string command;
    std::string file;
    std::optional<double> seconds;
};

// One row per command: the IDispatch method it calls, whether it takes a file argument, and the
// device alias to wait on.
struct Action {
    const char* command;
    const char16_t* method;
    bool takesFile;
    const char* alias; // the device a play starts, to wait for
};

// Only the two play commands have an alias, so only they wait and only they can give exit status
// 1.
const Action kActions[] = {
    {"is-sound-card", u"IsSoundCard", false, nullptr}, {"play-midi", u"PlayMidiFile", true, "midi"},
    {"play-wave", u"PlayWaveFile", true, "sound"},     {"stop-midi", u"StopMidiFile", false, nullptr},
    {"stop-wave", u"StopWaveFile", false, nullptr},    {"stop-all", u"StopAll", false, nullptr},
};

[[noreturn]] void usage(const char* problem)
{
    std::fprintf(stderr,
                 "orvsnd: %s\n"
                 "usage: orvsnd is-sound-card\n"
                 "       orvsnd [--seconds N] play-midi FILE | play-wave FILE\n"
                 "       orvsnd stop-midi | stop-wave | stop-all\n",
                 problem);
    std::exit(2);
}

Options parseArguments(int argc, char** argv)
{
    Options options;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // --seconds may appear anywhere; all other words are collected in order.
        if (arg == "--seconds") {
            if (i + 1 == argc)
                usage("--seconds needs a number of seconds");
            char* end = nullptr;
            const double seconds = std::strtod(argv[++i], &end);
            // The whole word must be a number: "2.5" passes, "2s" is refused, and !(seconds >= 0)
            // also rejects NaN.
            if (end == argv[i] || *end != '\0' || !(seconds >= 0) || seconds > 86400)
                usage("--seconds needs a number of seconds from 0 to 86400");
            options.seconds = seconds;
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty())
        usage("no command given");
    // The first word is the command and the second the file; a third word is a usage error.
    options.command = words[0];
    if (words.size() > 1)
        options.file = words[1];
    if (words.size() > 2)
        usage("too many arguments");
    return options;
}

std::string describe(HRESULT hr)
{
    char code[16];
    // The code is always shown in hexadecimal, e.g. "0x80040154", with a hint added for the common
    // cases.
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    switch (hr) {
    case REGDB_E_CLASSNOTREG:
    case CO_E_CLASSSTRING:
        return std::string(code) + ", the component is not registered (register libOrvSndMgr.so with regsvr)";
    case DISP_E_UNKNOWNNAME: return std::string(code) + ", the component has no such method";
    default: return code;
    }
}

[[noreturn]] void fail(const std::string& what, HRESULT hr)
{
    std::fprintf(stderr, "orvsnd: %s: %s\n", what.c_str(), describe(hr).c_str());
    std::exit(2);
}

// A late-bound call by name, with the flags a scripting host uses.
VARIANT invoke(IDispatch* manager, const char16_t* method, const std::vector<VARIANT>& args)
{
    const std::string name = com::toUtf8(std::u16string_view(method));
    DISPID id = 0;
    if (HRESULT hr = com::idOfName(manager, method, &id); FAILED(hr))
        fail(name, hr);
    // DISPPARAMS holds arguments last-first, so they are reversed before the call.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    // Both flags let the name be a method or a property getter, as a scripting host allows.
    HRESULT hr = manager->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &params,
                                 &result, &exception, nullptr);
    // The component's exception strings are freed, and its own error code becomes the result that
    // is reported.
    if (hr == DISP_E_EXCEPTION) {
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        hr = exception.scode;
    }
    if (FAILED(hr))
        fail(name, hr);
    // The caller owns the result and must clear it.
    return result;
}

bool isPlaying(const char* alias)
{
    char mode[32];
    const std::string command = std::string("status ") + alias + " mode";
    // MCI returns 0 on success; a device that is not open fails the query and counts as not
    // playing, so the wait ends at once.
    return mciSendStringA(command.c_str(), mode, sizeof mode, nullptr) == 0 && std::string(mode) == "playing";
}

void waitWhilePlaying(const char* alias, std::optional<double> seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Polls every 50 ms; with --seconds 2.5 it stops after at most about 2.55 s even while the
    // file still plays.
    while (isPlaying(alias)) {
        if (seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *seconds)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseArguments(argc, argv);
    const Action* action = nullptr;
    for (const Action& a : kActions)
        if (options.command == a.command)
            action = &a;
    if (!action)
        usage(("unknown command " + options.command).c_str());
    // The file requirement is checked both ways against the action's table row.
    if (action->takesFile && options.file.empty())
        usage((options.command + " needs a file name").c_str());
    if (!action->takesFile && !options.file.empty())
        usage((options.command + " takes no file name").c_str());

    CoInitialize(nullptr);
    com::ComPtr<IDispatch> manager;
    if (HRESULT hr = com::createInstance(kProgId, manager); FAILED(hr))
        fail(std::string("cannot create ") + kProgId, hr);

    std::vector<VARIANT> args;
    // Declared outside the block so the string outlives the invoke call that borrows it through
    // arg.
    com::Bstr file;
    if (action->takesFile) {
        file = com::Bstr(com::fromUtf8(options.file));
        VARIANT arg;
        VariantInit(&arg);
        arg.vt = VT_BSTR;
        arg.bstrVal = file.get();
        args.push_back(arg);
    }

    VARIANT result = invoke(manager.get(), action->method, args);
    const std::string method = com::toUtf8(std::u16string_view(action->method));
    int status = 0;
    // Only a Boolean result is printed as True or False; any other result just reports done.
    if (result.vt == VT_BOOL) {
        const bool yes = result.boolVal != VARIANT_FALSE;
        std::printf("%s: %s\n", method.c_str(), yes ? "True" : "False");
        if (action->alias && !yes)
            status = 1;
        if (action->alias && yes) {
            // Flushed so the result line appears before a possibly long wait.
            std::fflush(stdout);
            waitWhilePlaying(action->alias, options.seconds);
        }
    } else {
        std::printf("%s: done\n", method.c_str());
    }
    VariantClear(&result);
    // The component is released while COM is still initialized, before CoUninitialize.
    manager.reset();
    CoUninitialize();
    return status;
}
