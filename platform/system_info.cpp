// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_info.h"
#include <QFileInfo>
#include <QProcess>

// No registry on this platform: every key stays closed and every read fails.
RegistryKey::RegistryKey(RegistryRoot, const QString&) {}

RegistryKey::~RegistryKey() = default;

bool RegistryKey::ReadString(const QString&, qsizetype, QByteArray& bytes) const
{
    bytes.clear();
    return false;
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool LaunchProgram(const QString& path)
{
    return !path.isEmpty() && QProcess::startDetached(path, {});
}
