// Command strings and MIDI file bytes come from outside: neither parser may
// read out of bounds or trust a length it reads.
#include "mci/command.h"
#include "mci/mediafile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mci::ParseResult parsed = mci::parseCommand(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.error == mci::kOk && parsed.command.name.empty())
        __builtin_trap();
    mci::isMidiData({data, size});
    return 0;
}
