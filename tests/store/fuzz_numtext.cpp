// Number texts from outside: any bytes through numval, the servings answer
// parser, numstr and the display patterns.

#include "store/numtext.h"
#include "store/patterns.h"
#include "store/referencebuilder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = store::numval(text);
    if (!std::isfinite(value))
        std::abort();

    // numstr gives a text that reads back as the same number (to 15 digits),
    // away from the ends of the range where 15 digits overflow or vanish.
    const std::string back = store::numstrBytes(value);
    const double again = store::numval(std::string_view(back));
    const double magnitude = std::fabs(value);
    if (magnitude < 1e300 && magnitude > 1e-300 && std::fabs(again - value) > magnitude * 1e-14)
        std::abort();

    for (const char* pattern : {"####.##", "####.00", "###.00%", "000.0", "####.0", "####"})
        (void)store::formatNumber(value, pattern);
    (void)store::fitNumberText(std::fabs(value), 5);

    const QString answer = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (const auto servings = store::parseNumberAnswer(answer)) {
        if (const auto field = store::servingsFieldText(*servings)) {
            if (field->size() != 3 || store::numval(std::string_view(*field)) != *servings)
                std::abort();
        }
    }
    return 0;
}
