// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/sys_info.h"
#include "platform/dialogs.h"

namespace {
// Reads text values from the registry and uses them to start the system-information tool.
// StartSysInfo reaches the registry, the file check and the launch through the functions in
// services, and shows one error box if nothing was started.
constexpr qsizetype ValueBufferBytes = 1024;
} // namespace

bool GetKeyValue(RegistryRoot root, const QString& keyPath, const QString& valueName, QString& value)
{
    value.clear();
    const RegistryKey key(root, keyPath);
    if (!key.IsOpen())
        return false;
    QByteArray bytes;
    if (!key.ReadString(valueName, ValueBufferBytes, bytes))
        return false;
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    value = QString::fromLocal8Bit(bytes);
    return true;
}

void StartSysInfo(Dialogs& dialogs, const SysInfoServices& services)
{
    const RegistryRoot root = RegistryRoot::LocalMachine;
    QString path;
    bool started = false;
    // The second key is tried only when the first value cannot be read; a failed launch of the
    // first path goes straight to the error box.
    if (services.getKeyValue(root, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                             path)) {
        started = services.launch(path);
    } else if (services.getKeyValue(root, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                    QStringLiteral("MSINFO"), path)) {
        // This value is used as a folder, so the program's name is appended.
        const QString program = path + QStringLiteral("\\MSINFO32.EXE");
        started = services.fileExists(program) && services.launch(program);
    }
    if (!started)
        dialogs.MessageBox(QStringLiteral("System Information Is Unavailable At This Time"),
                           Dialogs::Icon::Error);
}
