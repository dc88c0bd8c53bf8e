#pragma once
// The command layer: carries out command strings against a table of aliases
// and keeps the audio output open exactly while at least one alias is open.
// Not thread-safe by itself; the process-wide instance is guarded by its owner.

#include "mci/backend.h"
#include "mci/errors.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mci {

class MediaControl {
public:
    explicit MediaControl(Backend& backend);
    ~MediaControl();
    MediaControl(const MediaControl&) = delete;
    MediaControl& operator=(const MediaControl&) = delete;

    // Commands that answer (status) put their answer into *answer when it is given.
    Error send(std::string_view command, std::string* answer = nullptr);
    unsigned outputDeviceCount();

    bool isOpen(std::string_view alias) const;
    std::size_t openCount() const { return devices_.size(); }

private:
    Error open(const Command& command);
    using Devices = std::map<std::string, std::unique_ptr<Media>>; // by folded alias
    void close(Devices::iterator device);

    Backend& backend_;
    bool outputOpen_ = false;
    Devices devices_;
};

} // namespace mci
