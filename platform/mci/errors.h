#pragma once
// Result codes of the media control interface: 0 for success, otherwise the
// platform's own MCIERR_ numbers, so callers that compare against them work.

#include <cstdint>

namespace mci {

using Error = std::uint32_t;

inline constexpr Error kOk = 0;
inline constexpr Error kErrorBase = 256;
inline constexpr Error kUnrecognizedKeyword = kErrorBase + 3;    // 259
inline constexpr Error kUnrecognizedCommand = kErrorBase + 5;    // 261
inline constexpr Error kInvalidDeviceName = kErrorBase + 7;      // 263
inline constexpr Error kMissingCommandString = kErrorBase + 11;  // 267
inline constexpr Error kParamOverflow = kErrorBase + 12;         // 268
inline constexpr Error kMissingStringArgument = kErrorBase + 13; // 269
inline constexpr Error kMissingParameter = kErrorBase + 17;      // 273
inline constexpr Error kFileNotFound = kErrorBase + 19;          // 275
inline constexpr Error kDuplicateAlias = kErrorBase + 33;        // 289
inline constexpr Error kMissingDeviceName = kErrorBase + 36;     // 292
inline constexpr Error kDuplicateFlags = kErrorBase + 39;        // 295
inline constexpr Error kInvalidFile = kErrorBase + 40;           // 296
inline constexpr Error kFilenameRequired = kErrorBase + 48;      // 304
inline constexpr Error kWaveOutputsUnsuitable = kErrorBase + 70; // 326
inline constexpr Error kSeqNoMidiPresent = kErrorBase + 87;      // 343

// A sentence that says what went wrong; empty for a code this layer never returns.
const char* errorText(Error error);

} // namespace mci
