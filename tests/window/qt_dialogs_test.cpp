// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_dialogs.h"
#include "search/find_dialog.h"
#include "tests/support/when_modal.h"
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// A character drawn alone in black on white, in the font and at the size given.
QImage Drawn(const QString& character, const QFont& font)
{
    // Every drawing has the same size and format, because QImage's comparison reports images that
    // differ in either as unequal. What remains to differ is the pixels.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, character);
    return image;
}
} // namespace

// Runs QtDialogs against real Qt dialogs. Each dialog call blocks until its box closes, so a test
// first hands WhenModal a handler that inspects and closes the box, then makes the call, and
// afterwards compares what the handler copied into local variables.
class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void fileFilter_data();
    void fileFilter();
    void messageBox_data();
    void messageBox();
    void inputBox_data();
    void inputBox();
    void openFileCancelled();
    void saveFile_data();
    void saveFile();
    void findDialogOverOwner();
    void dialogsBelongToTheWindowThatAsks_data();
    void dialogsBelongToTheWindowThatAsks();
    void promptsDrawTheFullWidthColon_data();
    void promptsDrawTheFullWidthColon();
};

void QtDialogsTest::fileFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    // The input is pairs of description and patterns parted by "|", with ";" between patterns; Qt
    // wants "description (patterns)" joined by ";;", with spaces between patterns. "*.*" has to
    // become "*", which also matches names without a dot.
    QTest::newRow("the board filter") << QStringLiteral("*.qn|*.qn|*.*|*.*") << QStringLiteral("*.qn (*.qn);;*.* (*)");
    QTest::newRow("boards and netlists")
        << QStringLiteral("*.qn|*.qn|Test netlists|*.ipc;*.d356;*.356|*.*|*.*")
        << QStringLiteral("*.qn (*.qn);;Test netlists (*.ipc *.d356 *.356);;*.* (*)");
    QTest::newRow("several patterns") << QStringLiteral("Boards|*.qn;*.QN") << QStringLiteral("Boards (*.qn *.QN)");
    // Three fields make one whole pair and a description with no patterns, so just the first pair
    // comes out.
    QTest::newRow("a dangling description is dropped") << QStringLiteral("Boards|*.qn|All") << QStringLiteral("Boards (*.qn)");
}

void QtDialogsTest::fileFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(QtFileFilter(filter), qt);
}

void QtDialogsTest::messageBox_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("qtIcon");
    // Both enums travel as int; the test casts the first back to Dialogs::Icon for the call and
    // compares the second with the box's icon as a number.
    QTest::newRow("error") << int(Dialogs::Icon::Error) << int(QMessageBox::Critical);
    QTest::newRow("information") << int(Dialogs::Icon::Information) << int(QMessageBox::Information);
}

void QtDialogsTest::messageBox()
{
    QFETCH(int, icon);
    QFETCH(int, qtIcon);
    QWidget owner;
    QtDialogs dialogs;
    dialogs.SetOwner(&owner);
    QString title, text;
    // No QMessageBox icon has the value -1, so the comparison fails if the handler never ran.
    int shownIcon = -1;
    bool overOwner = false;
    QStringList buttons;
    // The handler captures locals by reference, which is sound because they outlive the blocking
    // MessageBox call below.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        shownIcon = int(box->icon());
        overOwner = box->parentWidget() == &owner;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->accept();
    });
    dialogs.MessageBox(QStringLiteral("Can't find the File"), Dialogs::Icon(icon));
    QCOMPARE(title, QStringLiteral("Quillon"));
    QCOMPARE(text, QStringLiteral("Can't find the File"));
    QCOMPARE(shownIcon, qtIcon);
    QVERIFY(overOwner);
    QCOMPARE(buttons.size(), 1);
}

void QtDialogsTest::inputBox_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    // An empty typed column means the text is left alone, so the default "2" passed to InputBox
    // comes back.
    QTest::newRow("OK with the default") << true << QString() << QStringLiteral("2");
    QTest::newRow("OK with a typed answer") << true << QStringLiteral("3.5") << QStringLiteral("3.5");
    // Text was typed but must not come back after Cancel. QString compares null and empty as
    // equal, so this row does not tell the two apart.
    QTest::newRow("Cancel") << false << QStringLiteral("3.5") << QString();
}

void QtDialogsTest::inputBox()
{
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QtDialogs dialogs;
    QString title, prompt;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        prompt = box->labelText();
        if (!typed.isEmpty())
            box->setTextValue(typed);
        accept ? box->accept() : box->reject();
    });
    QCOMPARE(dialogs.InputBox(QStringLiteral("Please input size "), QStringLiteral("Input"), QStringLiteral("2")),
             answer);
    QCOMPARE(title, QStringLiteral("Input"));
    QCOMPARE(prompt, QStringLiteral("Please input size "));
}

void QtDialogsTest::openFileCancelled()
{
    QtDialogs dialogs;
    QStringList filters;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QFileDialog*>(modal);
        QVERIFY(box);
        filters = box->nameFilters();
        box->reject();
    });
    // Cancelling gives no value at all, which callers can tell from an empty path.
    QCOMPARE(dialogs.OpenFile(QStringLiteral("*.qn|*.qn|*.*|*.*")), std::nullopt);
    QCOMPARE(filters, (QStringList{"*.qn (*.qn)", "*.* (*)"}));
}

void QtDialogsTest::saveFile_data()
{
    QTest::addColumn<QString>("typed"); // empty: cancelled
    QTest::addColumn<QString>("chosen");
    // The name typed has no suffix, and the one expected is that of the first filter, "*.csv".
    QTest::newRow("a name without the suffix gets it") << QStringLiteral("parts") << QStringLiteral("parts.csv");
    // The suffix typed wins, although the first filter is for CSV files.
    QTest::newRow("a name with its own suffix keeps it") << QStringLiteral("parts.txt")
                                                         << QStringLiteral("parts.txt");
    QTest::newRow("cancelled") << QString() << QString();
}

void QtDialogsTest::saveFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QWidget owner;
    QtDialogs dialogs;
    dialogs.SetOwner(&owner);
    QString title, offered;
    bool saving = false;
    QWidget* parent = nullptr;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QFileDialog*>(modal);
        QVERIFY(box);
        title = box->windowTitle();
        saving = box->acceptMode() == QFileDialog::AcceptSave;
        parent = box->parentWidget();
        // Read before selectFile() below replaces the selection, since this must be the name
        // SaveFile itself offered.
        offered = QFileInfo(box->selectedFiles().value(0)).fileName();
        if (typed.isEmpty()) {
            box->reject();
            return;
        }
        // The directory is new and empty, so accepting raises no question about overwriting, and
        // the typed name resolves to a path inside it.
        box->setDirectory(dir.path());
        box->selectFile(typed);
        static_cast<QDialog*>(box)->accept(); // QFileDialog's own accept() is protected
    });
    const std::optional<QString> path =
        dialogs.SaveFile(QStringLiteral("Save as CSV"), QStringLiteral("CSV files|*.csv|All files|*.*"),
                         QStringLiteral("nets.csv"));
    QCOMPARE(title, QStringLiteral("Save as CSV"));
    QVERIFY(saving);
    QCOMPARE(parent, &owner);
    QCOMPARE(offered, QStringLiteral("nets.csv"));
    // An empty chosen column stands for the cancelled row, where SaveFile must return no value.
    // Otherwise the full path is compared, not just the name.
    if (chosen.isEmpty())
        QCOMPARE(path, std::nullopt);
    else
        QCOMPARE(path, std::optional<QString>(dir.filePath(chosen)));
}

void QtDialogsTest::findDialogOverOwner()
{
    QWidget owner;
    // The find dialog is handed in as a function; tests that never call FindDialog construct
    // QtDialogs without it.
    QtDialogs dialogs(RunFindDialog);
    dialogs.SetOwner(&owner);
    QString title;
    QWidget* parent = nullptr;
    WhenModal([&](QWidget* modal) {
        auto* find = qobject_cast<frmFind*>(modal);
        QVERIFY(find);
        title = find->windowTitle();
        parent = find->parentWidget();
        find->Text1->setText(QStringLiteral("U1.5"));
        // Pressing the form's own button, not closing the dialog from outside, covers the way the
        // typed text reaches the returned fields.
        find->Command1->click();
    });
    const Dialogs::FindFields fields =
        dialogs.FindDialog(QStringLiteral("Find Pin"), QStringLiteral("e.g. U1.5"), QStringLiteral("$"));
    QCOMPARE(title, QStringLiteral("Find Pin"));
    QCOMPARE(parent, &owner);
    QCOMPARE(fields.Text1, QStringLiteral("U1.5"));
}

void QtDialogsTest::dialogsBelongToTheWindowThatAsks_data()
{
    QTest::addColumn<QString>("kind");
    // Each name is both the row's label and the selector in the ask lambda. Its last branch takes
    // whatever is left, so a new kind needs its own branch there or it would open the find dialog.
    for (const char* kind : {"message", "input", "open", "save", "find"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// A modeless window asks: the dialog opens over it, and once closed leaves it in front with
// the keyboard where it was. Afterwards the dialogs belong to the main window again.
void QtDialogsTest::dialogsBelongToTheWindowThatAsks()
{
    QFETCH(QString, kind);
    QWidget owner;
    owner.setObjectName(QStringLiteral("main"));
    owner.resize(600, 400);
    owner.show();
    // Qt::Window makes this a separate top-level window although it has a parent. Being declared
    // after owner, it is destroyed first and leaves the parent's child list before owner deletes
    // its children.
    QWidget asking(&owner, Qt::Window);
    asking.setObjectName(QStringLiteral("asking"));
    // A second widget that can take the focus, so that the check at the end shows the focus came
    // back to the button and not just to some widget in the window.
    auto* field = new QLineEdit(&asking);
    auto* button = new QPushButton(QStringLiteral("Save"), &asking);
    button->move(0, 40);
    asking.show();
    asking.activateWindow();
    // A widget reports hasFocus() only while its window is active, so the focus checks below would
    // fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&asking));
    button->setFocus();
    QVERIFY(button->hasFocus());

    QtDialogs dialogs(RunFindDialog);
    dialogs.SetOwner(&owner);
    const auto ask = [&] {
        if (kind == QLatin1String("message"))
            dialogs.MessageBox(QStringLiteral("Cannot save"));
        else if (kind == QLatin1String("input"))
            dialogs.InputBox(QStringLiteral("Name"), QStringLiteral("Name"), QString());
        else if (kind == QLatin1String("open"))
            dialogs.OpenFile(QStringLiteral("*.qn|*.qn"));
        else if (kind == QLatin1String("save"))
            dialogs.SaveFile(QStringLiteral("Save as CSV"), QStringLiteral("CSV files|*.csv"), QStringLiteral("a.csv"));
        else
            dialogs.FindDialog(QStringLiteral("Find Pin"), QStringLiteral("e.g. U1.5"), QString());
    };
    QStringList parents;
    // close() works for every kind of dialog and dismisses it without an answer. The parents'
    // names pile up in call order, so the second check sees both.
    const auto closeAndNoteParent = [&](QWidget* modal) {
        parents << modal->parentWidget()->objectName();
        modal->close();
    };
    {
        // Names the button as the asker, yet the dialog's parent must be the window that holds it.
        // The braces matter: the object's life ends with them, and the second ask() must come
        // after that.
        const DialogsAskedBy askedBy(dialogs, button);
        WhenModal(closeAndNoteParent);
        ask();
    }
    QCOMPARE(parents, QStringList{QStringLiteral("asking")});
    // The window system hands activation back some time after the dialog closes, so this retries,
    // and the focus is checked only once the window is active.
    QTRY_COMPARE(QApplication::activeWindow(), &asking);
    QCOMPARE(QApplication::focusWidget(), button);
    QVERIFY(!field->hasFocus());

    // The same call outside the scope must now open over the owner given to SetOwner, with the
    // handler registered again for this second dialog.
    WhenModal(closeAndNoteParent);
    ask();
    QCOMPARE(parents, (QStringList{QStringLiteral("asking"), QStringLiteral("main")}));
}

void QtDialogsTest::promptsDrawTheFullWidthColon_data()
{
    QTest::addColumn<bool>("inputBox"); // else the find dialog
    QTest::newRow("the find dialog's prompt") << false;
    QTest::newRow("the input box's prompt") << true;
}

void QtDialogsTest::promptsDrawTheFullWidthColon()
{
    QFETCH(bool, inputBox);
    QFont font;
    if (inputBox) {
        QtDialogs dialogs;
        WhenModal([&](QWidget* modal) {
            // The font is copied out here because the box is not available once InputBox has
            // returned.
            if (auto* label = modal->findChild<QLabel*>())
                font = label->font();
            modal->close();
        });
        dialogs.InputBox(QStringLiteral("Please Input the Net Name e.g. \uFF1A"), QStringLiteral("Find Net"),
                         QString());
    } else {
        frmFind find;
        // The form is never shown; the font set on its label can be read directly.
        font = find.lblEg->font();
    }
    // With no font that has it, the colon comes out as the box drawn for a character that
    // does not exist (U+0378 is unassigned).
    const QImage colon = Drawn(QStringLiteral("\uFF1A"), font);
    // Equal pictures would mean the font draws the colon as it draws a character that does not
    // exist.
    QVERIFY2(colon != Drawn(QStringLiteral("\u0378"), font),
             qPrintable(QStringLiteral("%1 has no full-width colon").arg(font.family())));
    // Drawing an empty string leaves the image white, so this catches a colon that comes out as
    // nothing, which the comparison above could let through.
    QVERIFY(colon != Drawn(QString(), font));
}

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
