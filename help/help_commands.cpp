// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/help_commands.h"
#include "display/viewer.h"
#include "help/frm_about.h"
#include "help/frm_help.h"
#include "platform/dialogs.h"
#include <exception>

// Both commands build their window on the stack, parented to the viewer's owner, and pass it to
// RunModal, so it is destroyed when the command returns.
void ShowHelpContents(Viewer& viewer)
{
    try {
        frmHelp help(viewer.owner);
        viewer.dialogs.RunModal(help);
    } catch (const std::exception& error) {
        viewer.dialogs.MessageBox(QString::fromLocal8Bit(error.what()), Dialogs::Icon::Error);
    }
}

void ShowAbout(Viewer& viewer)
{
    frmAbout about(viewer.dialogs, viewer.owner);
    viewer.dialogs.RunModal(about);
}
