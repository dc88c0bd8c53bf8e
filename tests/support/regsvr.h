// Registers a component module in a registry file through the real regsvr
// tool, as an installer would.
#pragma once

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace support {

inline void registerModule(const QString& registryFile, const QString& regsvr, const QString& module)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BREVALON_REGISTRY"), registryFile);
    process.setProcessEnvironment(env);
    process.start(regsvr, {module});
    ASSERT_TRUE(process.waitForFinished(20000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

} // namespace support
