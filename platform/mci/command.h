#pragma once
// The command strings this layer understands:
//
//   open TYPE!FILE [alias NAME]     TYPE is "sequencer" or "waveaudio"
//   play NAME | stop NAME | close NAME
//   status NAME mode                answers "playing" or "stopped"
//
// Words are separated by blanks and nothing quotes them, so a file name that
// holds a blank splits into two words and the command fails. Command words,
// keywords, device types and aliases are matched without regard to case.

#include "mci/errors.h"

#include <string>
#include <string_view>

namespace mci {

enum class Verb { Open, Play, Stop, Close, Status };
enum class DeviceType { Sequencer, WaveAudio };

struct Command {
    Verb verb = Verb::Open;
    std::string name;                        // the alias the command acts on (open: the alias to give)
    DeviceType type = DeviceType::WaveAudio; // open only
    std::string file;                        // open only, exactly as written
};

struct ParseResult {
    Error error = kOk;
    Command command; // valid only when error is kOk
};

ParseResult parseCommand(std::string_view text);

// Aliases are kept and looked up in this form.
std::string foldCase(std::string_view text);

} // namespace mci
