// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_options.h"
#include "platform/dialogs.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

// Builds the window on the stack, runs it through the dialogs object and reads the answer from the
// widgets once that call returns. The widgets are children of the window, so they last until the
// function ends and go with it. The format decides whether the scale can be chosen and which
// control starts with the focus.
std::optional<ExportChoice> AskExportOptions(Dialogs& dialogs, QWidget* owner, ExportFormat format,
                                             QSize canvasPixels)
{
    QDialog window(owner);
    window.setObjectName(QStringLiteral("frmExportOptions"));
    window.setWindowTitle(QStringLiteral("Export View"));
    auto* form = new QFormLayout(&window);

    auto* formatName = new QLabel(FormatName(format), &window);
    formatName->setObjectName(QStringLiteral("lblExportFormat"));
    formatName->setTextFormat(Qt::PlainText);
    formatName->setAccessibleName(QStringLiteral("Format"));
    form->addRow(QStringLiteral("Format:"), formatName);

    auto* scale = new QComboBox(&window);
    scale->setObjectName(QStringLiteral("cboExportScale"));
    scale->setAccessibleName(QStringLiteral("Scale"));
    // The factor is stored as the entry's data, so the label is never parsed: 800 by 600 at factor
    // 2 reads "2x (1600 x 1200 pixels)".
    for (int factor : {1, 2, 4})
        scale->addItem(QStringLiteral("%1x (%2 x %3 pixels)")
                           .arg(factor)
                           .arg(canvasPixels.width() * factor)
                           .arg(canvasPixels.height() * factor),
                       factor);
    auto* scaleLabel = new QLabel(QStringLiteral("&Scale:"), &window);
    // Makes the label's Alt+S shortcut move the focus to the box.
    scaleLabel->setBuddy(scale);
    form->addRow(scaleLabel, scale);
    // Vectors have no pixels to count.
    const bool png = format == ExportFormat::Png;
    scale->setVisible(png);
    scaleLabel->setVisible(png);

    auto* paper = new QCheckBox(QStringLiteral("&Black on white"), &window);
    paper->setObjectName(QStringLiteral("chkBlackOnWhite"));
    paper->setAccessibleName(QStringLiteral("Black on white"));
    paper->setAccessibleDescription(QStringLiteral("The picture for paper: outline and boxes dark on white, "
                                                   "marks in their colours"));
    form->addRow(paper);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    buttons->setObjectName(QStringLiteral("exportButtons"));
    buttons->setAccessibleName(QStringLiteral("Export or cancel"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Export"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdExport"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // Both buttons only end the dialog with a result; the choices are read after RunModal.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    form->addRow(buttons);
    (png ? static_cast<QWidget*>(scale) : paper)->setFocus();

    dialogs.RunModal(window);
    // Closing the window or pressing Escape also counts as rejected, so it gives nothing, like
    // Cancel.
    if (window.result() != QDialog::Accepted)
        return std::nullopt;
    // The hidden box is not consulted for SVG and PDF, which get scale 1; the paper choice applies
    // to every format.
    return ExportChoice{png ? scale->currentData().toInt() : 1, paper->isChecked()};
}
