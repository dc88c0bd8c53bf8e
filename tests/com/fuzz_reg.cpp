// libFuzzer target: the REGEDIT4 parser. Whatever parses must serialize and
// parse again to the same text.
#include <cstdlib>
#include <string_view>

#include <com/registry.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    com::reg::Tree tree;
    if (com::reg::parse(text, tree))
        return 0;
    std::string once = com::reg::serialize(tree);
    com::reg::Tree again;
    if (com::reg::parse(once, again))
        std::abort();
    if (com::reg::serialize(again) != once)
        std::abort();
    return 0;
}
