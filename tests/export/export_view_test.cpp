// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export View in the main window, through real key events and scripted dialogs:
// where it sits, what it writes (the canvas as shown now), cancelling, refusals and
// failures; and its options window driven by the keyboard as a user would.
#include "export/export_format.h"
#include "export/export_options.h"
#include "platform/qt_dialogs.h"
#include "tests/desktop/shown_form.h"
#include "tests/export/svg_reading.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/when_modal.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {
// The main window shown, with Ctrl+E as typed.
struct Shown : ShownForm {
    // The key goes to the window handle rather than to a widget, so it arrives as window input and
    // Qt's shortcut lookup decides whether the action fires. The handle exists only once the form
    // has been shown.
    void PressCtrlE() { QTest::keyClick(form->windowHandle(), Qt::Key_E, Qt::ControlModifier); }
};

// The user's part in the options window: pick the scale, tick paper, press Export.
std::function<void(QDialog&)> Choose(int scaleIndex, bool paper, bool accept = true)
{
    // Captured by value, because the closure sits in modalActs and runs after Choose has returned.
    // scaleIndex is a position in the box, not a factor: index 0 exports at 1x and index 2 at 4x.
    return [=](QDialog& window) {
        // isVisibleTo asks whether the box would show along with its window, so the answer holds
        // even if the window itself is not on screen. Where the box is hidden, scaleIndex is
        // ignored.
        if (auto* scale = window.findChild<QComboBox*>(QStringLiteral("cboExportScale"));
            scale && scale->isVisibleTo(&window))
            scale->setCurrentIndex(scaleIndex);
        // Set either way, not only ticked, so the result does not hang on the state the window
        // opened with.
        window.findChild<QCheckBox*>(QStringLiteral("chkBlackOnWhite"))->setChecked(paper);
        accept ? window.accept() : window.reject();
    };
}

// Hidden entries count, so a leftover dot file shows up as something written; "." and ".." do not,
// so an untouched folder gives an empty list.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
} // namespace

// Qt Test runs initTestCase first, then each slot, once for every row of the _data slot that bears
// its name. Tests that need the main window build their own Shown, so scripted answers and
// recorded dialogs do not carry over; only the two members below are shared.
class ExportViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sitsBetweenPrintAndExitOnceABoardIsOpen();
    void writesTheCanvasAsShownNow_data();
    void writesTheCanvasAsShownNow();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void refusesAnotherExtension();
    void failureNamesTheFileAndTheReason();
    void optionsWindowByKeyboard_data();
    void optionsWindowByKeyboard();
    void saveDialog_data();
    void saveDialog();
    void offersTheNameOfTheBoardOpen();

private:
    // Lives as long as the test object and is deleted with it. The successful exports are left in
    // here, so tests that expect an empty folder make their own.
    QTemporaryDir dir_;
    QString board_;
};

void ExportViewTest::initTestCase()
{
    // A failure here keeps Qt Test from running the other slots, which all rely on this folder or
    // stand beside tests that do.
    QVERIFY(dir_.isValid());
    board_ = dir_.filePath(QStringLiteral("small board.qn"));
    WriteSmallBoard(board_);
}

void ExportViewTest::sitsBetweenPrintAndExitOnceABoardIsOpen()
{
    Shown s;
    QStringList names;
    for (QAction* action : s.form->mnuFile->actions())
        names << action->objectName();
    QCOMPARE(names, (QStringList{"mnuFileOpen", "mnuFileBar1", "mnuPrint", "mnuExportView", "mnuFilebar2",
                                 "mnuFileExit"}));
    QAction* item = s.form->mnuExportView;
    QCOMPARE(item->text(), QStringLiteral("&Export View..."));
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QVERIFY(!item->isEnabled());
    // A disabled action does not answer its shortcut. No answer is queued, so the empty list below
    // shows that the key press asked for nothing.
    s.PressCtrlE(); // nothing to export: no dialog
    QVERIFY(s.dialogs.shown.empty());
    s.form->OpenBoard(board_);
    QVERIFY(item->isEnabled());
}

void ExportViewTest::writesTheCanvasAsShownNow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scaleIndex");
    QTest::addColumn<bool>("paper");
    // Also picks the check: 1 compares the pixels, more than 1 compares the size, and 0 stands for
    // the vector formats, which are told apart by name.
    QTest::addColumn<int>("pixelsPerCanvasPixel");
    QTest::newRow("PNG at 1x") << QStringLiteral("view.png") << 0 << false << 1;
    // The upper case extension must be recognised as PNG too.
    QTest::newRow("PNG at 4x") << QStringLiteral("view.PNG") << 2 << false << 4;
    QTest::newRow("SVG black on white") << QStringLiteral("view.svg") << 0 << true << 0;
    QTest::newRow("PDF") << QStringLiteral("view.pdf") << 0 << false << 0;
}

void ExportViewTest::writesTheCanvasAsShownNow()
{
    QFETCH(QString, name);
    QFETCH(int, scaleIndex);
    QFETCH(bool, paper);
    QFETCH(int, pixelsPerCanvasPixel);
    Shown s;
    s.form->OpenBoard(board_);
    // The view as the user left it: net GND marked, moved a tenth of the canvas.
    s.dialogs.inputAnswers.push_back(QStringLiteral("GND"));
    // The net prompt opens during this key press and takes its answer from the queue, so the
    // answer has to be pushed first.
    QTest::keyClick(s.form->windowHandle(), Qt::Key_N);
    QTest::keyClick(s.form->windowHandle(), Qt::Key_Left);
    const QString path = dir_.filePath(name);
    s.dialogs.saveAnswers.push_back(path);
    // Both answers must be in place before Ctrl+E, since the save dialog and then the options
    // window run inside that one key press.
    s.dialogs.modalActs.push_back(Choose(scaleIndex, paper));
    s.PressCtrlE();

    QCOMPARE(s.dialogs.shown.back().kind, QStringLiteral("modal"));
    // Counted from the end, so whatever was shown earlier in the test does not matter: the last
    // entry is the options window and the one before it the save dialog.
    const ScriptedDialogs::Shown& save = s.dialogs.shown[s.dialogs.shown.size() - 2];
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.text, ExportFilter());
    QCOMPARE(save.preset, QStringLiteral("small board.png"));
    QVERIFY(s.dialogs.messages().isEmpty());

    const BoardModel& m = s.form->viewer().model;
    if (pixelsPerCanvasPixel == 1) {
        // Images of different formats do not compare equal, so both are brought to RGB32 first. A
        // file that could not be read gives a null image and fails here as well.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32),
                 s.form->canvasSurface().Image().convertToFormat(QImage::Format_RGB32));
    } else if (pixelsPerCanvasPixel > 1) {
        // Only the size is compared: at 4x a canvas of 600 by 400 would have to give 2400 by 1600.
        QCOMPARE(QImage(path).size(), s.form->canvasSurface().Image().size() * pixelsPerCanvasPixel);
    } else if (name.endsWith(QLatin1String(".svg"))) {
        const SvgDocument svg = ReadSvg(path);
        QVERIFY2(svg.error.isEmpty(), qPrintable(svg.error));
        // The first element drawn has to be the white ground, as this row ticks black on white.
        QCOMPARE(svg.elements.front().Value("fill"), QStringLiteral("#ffffff"));
        QCOMPARE(svg.root.value(QLatin1String("data-board-scale")).toInt(), m.BoardScale);
        // The GND pin and nail on the top side are marked and labelled.
        QStringList labels;
        for (const SvgElement& e : svg.In(QStringLiteral("labels")))
            labels << e.text;
        QCOMPARE(labels, (QStringList{"U1.1", "1"}));
    } else {
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }
}

void ExportViewTest::cancelWritesNothing_data()
{
    QTest::addColumn<bool>("atTheFile");
    QTest::newRow("the save dialog cancelled") << true;
    QTest::newRow("the options cancelled") << false;
}

void ExportViewTest::cancelWritesNothing()
{
    QFETCH(bool, atTheFile);
    QTemporaryDir folder;
    Shown s;
    s.form->OpenBoard(board_);
    // An empty optional plays the user cancelling the save dialog. The other case gives a usable
    // path, so the folder stays empty because of the cancelled options and not for want of a name.
    s.dialogs.saveAnswers.push_back(atTheFile ? std::nullopt
                                              : std::optional(folder.filePath(QStringLiteral("x.png"))));
    if (!atTheFile)
        s.dialogs.modalActs.push_back(Choose(0, false, false));
    s.PressCtrlE();
    // Cancelling at the file must stop before the options window, which leaves one dialog;
    // otherwise both are shown.
    QCOMPARE(s.dialogs.shown.size(), atTheFile ? size_t(1) : size_t(2));
    // An act still queued would mean that the options window never opened.
    QVERIFY(s.dialogs.modalActs.empty());
    QVERIFY(Entries(folder.path()).isEmpty());
    QVERIFY(s.dialogs.messages().isEmpty());
}

void ExportViewTest::refusesAnotherExtension()
{
    QTemporaryDir folder;
    Shown s;
    s.form->OpenBoard(board_);
    const QString path = folder.filePath(QStringLiteral("view.jpg"));
    // No act is queued for an options window: the name alone is enough for the refusal.
    s.dialogs.saveAnswers.push_back(path);
    s.PressCtrlE();
    QCOMPARE(
        s.dialogs.messages(),
        QStringList{
            QStringLiteral("Cannot export to \"%1\": the name must end in .png, .svg or .pdf.").arg(path)});
    QVERIFY(Entries(folder.path()).isEmpty());
}

void ExportViewTest::failureNamesTheFileAndTheReason()
{
    Shown s;
    s.form->OpenBoard(board_);
    // The extension is a valid one, so the export gets past the name and the options and fails
    // only when the file is written, its folder being absent.
    const QString path = dir_.filePath(QStringLiteral("no such folder/view.svg"));
    s.dialogs.saveAnswers.push_back(path);
    s.dialogs.modalActs.push_back(Choose(0, false));
    s.PressCtrlE();
    QCOMPARE(s.dialogs.messages(),
             QStringList{QStringLiteral("Cannot write \"%1\": No such file or directory.").arg(path)});
    QCOMPARE(s.dialogs.icons.back(), Dialogs::Icon::Error);
    // overrideCursor is null only when every cursor set has been restored, so a busy cursor must
    // not outlive a failed export.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void ExportViewTest::optionsWindowByKeyboard_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("focused");
    // The scale expected back: one press of Down ends on 2, and without a scale box the choice
    // stays at 1.
    QTest::addColumn<int>("scale");
    QTest::newRow("PNG: the scale first") << int(ExportFormat::Png) << QStringLiteral("cboExportScale") << 2;
    QTest::newRow("SVG: no scale") << int(ExportFormat::Svg) << QStringLiteral("chkBlackOnWhite") << 1;
}

// The real window, run modally: focus where the user starts, the scale one step down by
// the arrow key, Alt+B for black on white, Enter to export.
void ExportViewTest::optionsWindowByKeyboard()
{
    QFETCH(int, format);
    QFETCH(QString, focused);
    QFETCH(int, scale);
    QWidget owner;
    owner.show();
    QtDialogs dialogs;
    dialogs.SetOwner(&owner);
    QString focus, formatShown, scaleName;
    QWidget* parent = nullptr;
    // Set up beforehand, because AskExportOptions does not return until its window closes.
    // Findings are stored and compared afterwards, since a failed check in here leaves only the
    // lambda, not the test.
    WhenModal([&](QWidget* modal) {
        // Activation arrives through the event loop, and focusWidget means nothing for this window
        // until it is active.
        QTRY_VERIFY(modal->isActiveWindow());
        parent = modal->parentWidget();
        focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        formatShown = modal->findChild<QLabel*>(QStringLiteral("lblExportFormat"))->text();
        if (auto* combo = modal->findChild<QComboBox*>(QStringLiteral("cboExportScale"));
            combo->isVisible()) {
            scaleName = combo->accessibleName();
            QTest::keyClick(combo, Qt::Key_Down);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        // A mnemonic presses the box for a moment, as a click would, then ticks it.
        QTRY_VERIFY(modal->findChild<QCheckBox*>(QStringLiteral("chkBlackOnWhite"))->isChecked());
        // Sent only once the box is ticked; any earlier, the window could close with the old
        // state.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const std::optional<ExportChoice> choice =
        AskExportOptions(dialogs, &owner, ExportFormat(format), QSize(593, 409));
    QCOMPARE(parent, &owner);
    QCOMPARE(focus, focused);
    QCOMPARE(formatShown, FormatName(ExportFormat(format)));
    // Empty if the window was cancelled, so it is checked before the choice is read.
    QVERIFY(choice);
    QCOMPARE(choice->scale, scale);
    QVERIFY(choice->paper);
    if (scale > 1)
        QCOMPARE(scaleName, QStringLiteral("Scale"));
}

void ExportViewTest::saveDialog_data()
{
    QTest::addColumn<QString>("filter"); // empty: the one offered
    QTest::addColumn<QString>("typed");  // empty: cancelled
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the name offered")
        << QString() << QStringLiteral("board.png") << QStringLiteral("board.png");
    QTest::newRow("no extension: the filter's")
        << QStringLiteral("SVG drawing (*.svg)") << QStringLiteral("view") << QStringLiteral("view.svg");
    // A typed extension wins over the filter: "view.pdf" under the SVG filter stays as it is and
    // does not become "view.pdf.svg".
    QTest::newRow("an extension of its own")
        << QStringLiteral("SVG drawing (*.svg)") << QStringLiteral("view.pdf") << QStringLiteral("view.pdf");
    QTest::newRow("cancelled") << QString() << QString() << QString();
}

// The real save dialog over its owner: the filters, the name offered, the extension
// taken from the filter chosen, a replaced file confirmed.
void ExportViewTest::saveDialog()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    QWidget owner;
    owner.show();
    QtDialogs dialogs;
    dialogs.SetOwner(&owner);
    QStringList filters;
    QString offered;
    bool confirms = false;
    QWidget* parent = nullptr;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QFileDialog*>(modal);
        QVERIFY(box);
        parent = box->parentWidget();
        filters = box->nameFilters();
        // Read from the dialog's settings instead of provoking the question: in save mode Qt asks
        // before replacing a file unless DontConfirmOverwrite is set.
        confirms = box->acceptMode() == QFileDialog::AcceptSave &&
                   !box->testOption(QFileDialog::DontConfirmOverwrite);
        // The object names used here and below belong to Qt's own file dialog, so the test needs
        // that one and not the platform's native dialog.
        offered = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        if (typed.isEmpty()) {
            box->reject();
            return;
        }
        // A new, empty folder, so no file of the typed name exists and no overwrite question holds
        // up the Return key.
        box->setDirectory(folder.path());
        // The filter chosen as a user does, in its box.
        auto* types = box->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // Stops at the last entry as well, so a filter missing from the list ends the loop instead
        // of hanging it. From PNG to SVG takes one press.
        while (!filter.isEmpty() && types->currentText() != filter &&
               types->currentIndex() + 1 < types->count())
            QTest::keyClick(types, Qt::Key_Down);
        QLineEdit* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Typed after the filter is chosen, because a change of filter in a save dialog can
        // rewrite the extension of the name already there.
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<QString> path =
        dialogs.SaveFile(QStringLiteral("Export View"), ExportFilter(), QStringLiteral("board.png"));
    QCOMPARE(parent, &owner);
    QCOMPARE(filters, (QStringList{"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)"}));
    QCOMPARE(offered, QStringLiteral("board.png"));
    QVERIFY(confirms);
    QCOMPARE(path.has_value(), !chosen.isEmpty());
    // Only the file name is compared, as the temporary folder's path differs from run to run.
    if (path)
        QCOMPARE(QFileInfo(*path).fileName(), chosen);
}

// The name offered is the board's shown, whatever the window's title says: an open
// refused for want of an outline leaves the title naming the refused file.
void ExportViewTest::offersTheNameOfTheBoardOpen()
{
    const QString refused = dir_.filePath(QStringLiteral("no outline.qn"));
    WriteBoardWithoutOutline(refused);
    Shown s;
    s.form->OpenBoard(board_);
    s.form->OpenBoard(refused);
    // Shows that the second open really was refused; otherwise the name checked below would prove
    // nothing.
    QCOMPARE(s.dialogs.messages(), QStringList{QStringLiteral("No fond the out line")});
    // Cancelling is enough, since the name offered is recorded when the dialog is asked for.
    s.dialogs.saveAnswers.push_back(std::nullopt);
    s.PressCtrlE();
    QCOMPARE(s.dialogs.shown.back().kind, QStringLiteral("save"));
    QCOMPARE(s.dialogs.shown.back().preset, QStringLiteral("small board.png"));
}

// Supplies a main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ExportViewTest)
#include "export_view_test.moc"
