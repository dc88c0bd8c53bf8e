#pragma once
// The outcome of an operation that can be refused: either done, or a message
// that the caller can show as it is.

#include <QString>
#include <utility>

namespace store {

class [[nodiscard]] Status {
public:
    static Status done() { return Status(); }
    static Status refused(QString message) { return Status(std::move(message)); }

    bool ok() const { return message_.isEmpty(); }
    const QString& message() const { return message_; }

private:
    Status() = default;
    explicit Status(QString message) : message_(std::move(message)) {}

    QString message_;
};

} // namespace store
