// Any bytes given to the stored-state loader: it must never read past them,
// and whatever it accepts must save and load back to the same state.
#include "karvo/stored_state.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (int i = 1; i <= 5; ++i) {
        const auto effect = karvo::Effect(i);
        karvo::MemorySource source({data, size});
        karvo::StoredState state;
        if (karvo::decodeState(effect, source, state) != karvo::StateError::None)
            continue;
        if (source.consumed() > size)
            __builtin_trap();
        state.version = karvo::stateVersion;
        const std::vector<std::uint8_t> saved = karvo::encodeState(effect, state);
        karvo::MemorySource again(saved);
        karvo::StoredState reloaded;
        if (karvo::decodeState(effect, again, reloaded) != karvo::StateError::None || !(reloaded == state) ||
            again.consumed() != saved.size())
            __builtin_trap();
    }
    return 0;
}
