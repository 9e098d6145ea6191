// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target checks on the viewer's side: a load either succeeds with a
// sound model or throws LoadError with a sentence naming the file, and then leaves the
// board it had untouched. Anything else aborts, so the fuzzer keeps the input.
#include <QByteArray>

// Loads the helper's output (stream and exit code) into a model holding a previous board.
void CheckViewerLoad(const QByteArray& stream, int exitCode);

// Quiets libmdb's chatter on standard output and error; the fuzzer reports on its own
// descriptor.
void QuietLibraryOutput();
