// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry and the program launcher behind About > System Info. Linux has no
// registry: keys never open there, so callers fall back to their message.
#include <QByteArray>
#include <QString>

enum class RegistryRoot { LocalMachine };

// A registry key opened for reading, closed when it goes out of scope.
class RegistryKey {
public:
    RegistryKey(RegistryRoot root, const QString& path);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool IsOpen() const { return open_; }
    // The raw bytes of a string value. False when there is no such value, it is not a
    // string, or it needs more than capacity bytes.
    bool ReadString(const QString& name, qsizetype capacity, QByteArray& bytes) const;

private:
    bool open_ = false;
};

bool FileExists(const QString& path);
// Starts a program in a normal window of its own; false when it cannot be started.
bool LaunchProgram(const QString& path);
