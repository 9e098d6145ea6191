// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's caption holds a path. Qt takes "[*]" in a caption for the place of the
// modified mark and drops it; doubled, it shows as itself, so a path shows whole.
#include <QString>

inline QString CaptionFor(QString text)
{
    return text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

// The caption as the window system shows it.
inline QString ShownCaption(QString caption)
{
    return caption.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
}
