// What every command of brevalon-data writes: its exit statuses, text on
// standard output as UTF-8, and a complaint on standard error.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace tooloutput {

constexpr int kBadInput = 2; // refused: nothing was written
constexpr int kFailed = 1;   // a file could not be read or written

inline void write(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

// Says what is wrong and gives the exit status to return.
inline int complain(int status, const QString& message)
{
    std::fprintf(stderr, "brevalon-data: %s\n", message.toLocal8Bit().constData());
    return status;
}

} // namespace tooloutput
