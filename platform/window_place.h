// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a modeless window opens: by the window that owns it, wholly on the screen, and
// never over the owner's menu bar.
#include <QRect>
#include <optional>

class QPushButton;
class QWidget;

// The frame of a modeless window of `frameSize` opening by its owner: beside the owner's
// frame (to the right, else to the left) where the screen has room, else centred over the
// owner below its menu bar; in every case wholly on `screen`, shrunk where it is larger.
// `menuBar` is the owner's menu bar on the screen (empty: none). `kept` is where the
// window was last shown: it stays there while that place is still on the screen and clear
// of the menu bar.
QRect ModelessWindowFrame(const QRect& ownerFrame, const QRect& menuBar, QSize frameSize, const QRect& screen,
                          const std::optional<QRect>& kept = std::nullopt);

// Places `window`, about to be shown, by the window of its parent as above. Until the
// window manager has framed it, its frame is taken to be as thick as the owner's.
void PlaceModelessWindow(QWidget& window);

// Shows a modeless window in front with the keyboard in `focus`, placed as above when it
// was hidden.
void PresentModelessWindow(QWidget& window, QWidget& focus);
// What a modeless window does as it closes: the keys go back to its owner, which nothing
// else would give them to without a window manager.
void ReturnKeysToOwner(QWidget& window);
// "&Close" for a modeless window: it closes the window, and so does Esc anywhere in it.
QPushButton* MakeCloseButton(QWidget& window);
