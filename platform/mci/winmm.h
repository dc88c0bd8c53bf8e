#pragma once
// The multimedia entry points, with the platform's names and argument lists.
// One table of aliases serves the whole process, whichever module calls.

#include <cstdint>

extern "C" {

// Carries out one command string (see mci/command.h) and returns 0 or an MCIERR_
// code (mci/errors.h). When returnString is given it receives the command's
// answer, empty for commands that give none. There are no notifications:
// callbackWindow is ignored.
std::uint32_t mciSendStringA(const char* command, char* returnString, unsigned returnLength, void* callbackWindow);

// The number of wave output devices; 0 when there is no sound hardware.
unsigned waveOutGetNumDevs(void);

// Copies the text of an error code into text (cut to length, NUL-terminated).
// Returns 1 for a known code, 0 otherwise.
int mciGetErrorStringA(std::uint32_t error, char* text, unsigned length);
}
