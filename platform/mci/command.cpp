/*
 * Turns a command string into a Command. splitWords cuts it at blanks and the first word picks the
 * verb. open goes to parseOpen, which reads TYPE!FILE and an optional alias; every other verb
 * takes exactly one name, plus the word mode for status. Each check returns its own error code at
 * the first failure, so the order of the checks decides which error a malformed string reports.
 * Names and files are kept as written.
 */
#include "mci/command.h"

#include <optional>
#include <vector>

namespace mci {
namespace {

// Only ' ' separates words, so a tab stays inside a word. Runs of blanks, and blanks at either
// end, give no empty words: "  play  x " gives ["play", "x"]. The views point into text, which
// must outlive them.
std::vector<std::string_view> splitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        std::size_t end = text.find(' ', pos);
        if (end == std::string_view::npos)
            end = text.size();
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// Case is ignored for ASCII letters only, through foldCase.
bool sameWord(std::string_view a, std::string_view b) { return foldCase(a) == foldCase(b); }

std::optional<Verb> verbOf(std::string_view word)
{
    if (sameWord(word, "open"))
        return Verb::Open;
    if (sameWord(word, "play"))
        return Verb::Play;
    if (sameWord(word, "stop"))
        return Verb::Stop;
    if (sameWord(word, "close"))
        return Verb::Close;
    if (sameWord(word, "status"))
        return Verb::Status;
    return std::nullopt;
}

std::optional<DeviceType> deviceTypeOf(std::string_view word)
{
    if (sameWord(word, "sequencer"))
        return DeviceType::Sequencer;
    if (sameWord(word, "waveaudio"))
        return DeviceType::WaveAudio;
    return std::nullopt;
}

ParseResult failure(Error error) { return ParseResult{error, {}}; }

// open TYPE!FILE [alias NAME]
ParseResult parseOpen(const std::vector<std::string_view>& words)
{
    // words[0] is the verb, and words[1] must be TYPE!FILE.
    if (words.size() < 2)
        return failure(kMissingDeviceName);

    std::string_view device = words[1];
    std::size_t bang = device.find('!');
    // With no '!', substr(0, npos) is the whole word. So "waveaudio" alone passes the type check
    // and fails later with kFilenameRequired, while "foo.wav" fails here with kInvalidDeviceName.
    std::optional<DeviceType> type = deviceTypeOf(device.substr(0, bang));
    if (!type)
        return failure(kInvalidDeviceName);
    if (bang == std::string_view::npos || bang + 1 == device.size())
        return failure(kFilenameRequired);

    Command command;
    command.verb = Verb::Open;
    command.type = *type;
    // Everything after the first '!' is the file, in its written case, further '!' included:
    // "waveaudio!a!b" gives the file "a!b".
    command.file = std::string(device.substr(bang + 1));

    bool haveAlias = false;
    // Only alias NAME pairs may follow. A second alias gives kDuplicateFlags, and alias as the
    // last word gives kMissingStringArgument. The ++i skips the name so it is not read as a
    // keyword.
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (!sameWord(words[i], "alias"))
            return failure(kUnrecognizedKeyword);
        if (haveAlias)
            return failure(kDuplicateFlags);
        if (i + 1 == words.size())
            return failure(kMissingStringArgument);
        command.name = std::string(words[++i]);
        haveAlias = true;
    }
    // Without an alias the device is known by its file name, as on the platform.
    if (!haveAlias)
        command.name = command.file;
    return ParseResult{kOk, std::move(command)};
}

} // namespace

// Only A–Z are lowered; every other byte, including the bytes of UTF-8 sequences, passes through
// unchanged.
std::string foldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

ParseResult parseCommand(std::string_view text)
{
    std::vector<std::string_view> words = splitWords(text);
    // An empty or all-blank string.
    if (words.empty())
        return failure(kMissingCommandString);

    std::optional<Verb> verb = verbOf(words[0]);
    if (!verb)
        return failure(kUnrecognizedCommand);
    if (*verb == Verb::Open)
        return parseOpen(words);

    // For every verb but open, words[1] is the alias.
    if (words.size() < 2)
        return failure(kMissingDeviceName);
    // status asks for one item, and "mode" is the one there is.
    const std::size_t length = *verb == Verb::Status ? 3 : 2;
    // Traces: "status x" gives kMissingParameter. "play x y" and "status x mode y" give
    // kUnrecognizedKeyword, and so does "status x position".
    if (words.size() < length)
        return failure(kMissingParameter);
    if (words.size() > length || (length == 3 && !sameWord(words[2], "mode")))
        return failure(kUnrecognizedKeyword);
    Command command;
    command.verb = *verb;
    // The alias is stored as written; whoever looks it up folds it.
    command.name = std::string(words[1]);
    return ParseResult{kOk, std::move(command)};
}

} // namespace mci
