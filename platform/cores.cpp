// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cores.h"
#include <QtGlobal>
#include <algorithm>
#include <thread>

// Prefers a positive whole number from the environment, else takes the hardware's count, where an
// unknown 0 becomes 1.
int CoresToUse()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("QUILLON_THREADS", &ok);
    if (ok && fromEnvironment > 0)
        return fromEnvironment;
    return int(std::max(1u, std::thread::hardware_concurrency()));
}
