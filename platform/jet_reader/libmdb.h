#pragma once
// libmdb's header wraps its own includes in extern "C"; glib must come first so its
// C++ parts are seen outside that block.
#include <glib.h>
#include <iconv.h>
#include <locale.h>

#include <mdbtools.h>
