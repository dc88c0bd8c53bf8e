/*
 * Maps each result code of errors.h to the sentence that mciGetErrorStringA copies out. A code
 * with no case here reads as the empty string, which mciGetErrorStringA treats as unknown.
 */
#include "mci/errors.h"

namespace mci {

const char* errorText(Error error)
{
    // There is one case for kOk, which has its own success sentence, and one for each code defined
    // as an offset from kErrorBase.
    switch (error) {
    case kOk: return "The specified command was carried out.";
    case kUnrecognizedKeyword: return "The driver cannot recognize the specified command parameter.";
    case kUnrecognizedCommand: return "The driver cannot recognize the specified command.";
    case kInvalidDeviceName: return "The specified device is not open or is not recognized by MCI.";
    case kMissingCommandString: return "No command was specified.";
    case kParamOverflow: return "The answer does not fit in the buffer given for it.";
    case kMissingParameter: return "The specified command requires a parameter. Please supply one.";
    case kMissingStringArgument:
        return "The specified command requires a character-string parameter. Please provide one.";
    case kFileNotFound: return "Cannot find the specified file. Make sure the path and filename are correct.";
    case kDuplicateAlias: return "The specified alias is already being used in this application. Use a unique alias.";
    case kMissingDeviceName:
        return "The specified command requires an alias, file, driver, or device name. Please supply one.";
    case kDuplicateFlags: return "A parameter or value was specified twice. Only specify it once.";
    case kInvalidFile:
        return "The specified file cannot be played on the specified MCI device. The file may be corrupt, or not in "
               "the correct format.";
    case kFilenameRequired: return "A valid filename is required.";
    case kWaveOutputsUnsuitable: return "There is no wave output device that can play this file.";
    case kSeqNoMidiPresent: return "There are no MIDI devices installed on the system.";
    // Any other number, kErrorBase itself included, gets the empty string, and mciGetErrorStringA
    // then returns 0.
    default: return "";
    }
}

} // namespace mci
