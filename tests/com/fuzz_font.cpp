// libFuzzer target: the standard font's stream loader, and the text
// property bag. A load that succeeds must stop inside the input; saving the
// font and loading it again must give an equal font.
#include <cstdlib>
#include <string_view>

#include <com/font.h>
#include <com/propbag.h>
#include <com/stream.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    auto font = com::createFont(u"Fuzz", 90000);
    auto stream = com::memoryStream(bytes);
    if (SUCCEEDED(font.as<IPersistStream>()->Load(stream.get()))) {
        if (com::streamPosition(stream.get()) > static_cast<std::int64_t>(size))
            std::abort();
        auto out = com::memoryStream();
        if (FAILED(font.as<IPersistStream>()->Save(out.get(), TRUE)))
            std::abort();
        com::seekTo(out.get(), 0);
        auto back = com::createFont(u"x", 1);
        if (FAILED(back.as<IPersistStream>()->Load(out.get())))
            std::abort();
        if (font->IsEqual(back.get()) != S_OK)
            std::abort();
    }
    com::ComPtr<com::PropertyBag> bag;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (SUCCEEDED(com::PropertyBag::parse(text, bag))) {
        std::string once = bag->text();
        com::ComPtr<com::PropertyBag> again;
        if (FAILED(com::PropertyBag::parse(once, again)) || again->text() != once)
            std::abort();
    }
    return 0;
}
