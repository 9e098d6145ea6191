// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// About > System Info: find the system-information tool through the registry and start it.
#include "platform/system_info.h"
#include <QString>
#include <functional>

class Dialogs;

// Reads a string value of a registry key. value is set in every case: the text read,
// without its terminating NUL, or empty when the key or value cannot be read.
bool GetKeyValue(RegistryRoot root, const QString& keyPath, const QString& valueName, QString& value);

// What StartSysInfo asks of the platform; tests put in their own.
struct SysInfoServices {
    std::function<bool(RegistryRoot, const QString&, const QString&, QString&)> getKeyValue = GetKeyValue;
    std::function<bool(const QString&)> fileExists = FileExists;
    std::function<bool(const QString&)> launch = LaunchProgram;
};

void StartSysInfo(Dialogs& dialogs, const SysInfoServices& services = {});
