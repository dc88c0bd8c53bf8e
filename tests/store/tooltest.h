/*
 * Runs the data tool binary whose path the BREVALON_DATA_TOOL macro gives, waits up to a minute,
 * and returns its exit code, or -1 when it does not exit normally, with its output and error text
 * read as UTF-8.
 */
#pragma once
// Runs the real brevalon-data binary.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace storetest {

struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

inline ToolRun runTool(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(BREVALON_DATA_TOOL), args);
    process.waitForFinished(60000);
    ToolRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace storetest
