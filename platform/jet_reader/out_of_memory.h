// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the helper does when an allocation fails under its address-space limit. libmdb
// reads on through a null pointer and GLib aborts, so neither can say why; instead the
// allocator itself calls the report, which ends the process. Not in sanitizer builds,
// whose allocator is their own (and whose helper runs without the limit).
using OutOfMemoryReport = void (*)(void* context);
void SetOutOfMemoryReport(OutOfMemoryReport report, void* context);
