// SPDX-License-Identifier: GPL-3.0-or-later
// The find window driven by real key events: focus, Enter as Tab, the caret, Escape and
// the close button. Shown modelessly, or run modally with a timer acting inside exec().
#include "search/find_dialog.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Converts a rectangle from twips, 1440 to the inch, to pixels at the widget's own logical DPI, so
// the expected geometry follows the screen the test runs on. At 96 DPI one pixel is 15 twips, and
// the window's 4680 by 3195 becomes 312 by 213. Each of the four numbers is rounded by itself.
QRect Twips(const QWidget& w, int left, int top, int width, int height)
{
    const double perTwip = w.logicalDpiX() / 1440.0;
    return {qRound(left * perTwip), qRound(top * perTwip), qRound(width * perTwip), qRound(height * perTwip)};
}

// Runs the window modally; `act` runs inside exec() on the shown window.
Dialogs::FindFields RunWith(frmFind& window, const std::function<void(frmFind&)>& act, int* result = nullptr)
{
    // Queued before exec(), because exec() blocks: the timer fires once the modal event loop is
    // running. With the window as its context, the call is dropped if the window is destroyed
    // first.
    QTimer::singleShot(0, &window, [&window, act] {
        act(window);
        if (window.isVisible()) // a failed step must not leave the test waiting
            window.done(QDialog::Rejected);
    });
    const int code = window.exec();
    if (result)
        *result = code;
    // Read after exec() has returned, so the caller sees what Escape, OK or the close button left
    // in the fields.
    return window.Fields();
}

} // namespace

// The slots share no members: each builds its own window, so none depends on the order they run
// in. A slot ending in _data supplies the rows for the slot it is named after.
class FindDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void focusStartsInText1WithCaretAfterPreset();
    void enterMovesLikeTab();
    void caretAfterLastCharacterOnEveryFocus();
    void escapeReturnsTheFields_data();
    void escapeReturnsTheFields();
    void okAndEnterOnOk();
    void closeButtonReturnsEmptyFields();
    void centredOverItsOwner();
    void runFindDialogSetsTitlePromptAndPresets();
};

void FindDialogTest::layout()
{
    frmFind window;
    QCOMPARE(window.size(), Twips(window, 0, 0, 4680, 3195).size());
    QCOMPARE(window.windowTitle(), QStringLiteral("Find Nail"));
    QCOMPARE(window.lblEg->geometry(), Twips(window, 120, 120, 3975, 255));
    QCOMPARE(window.Text1->geometry(), Twips(window, 1200, 600, 3255, 285));
    QCOMPARE(window.Text2->geometry(), Twips(window, 1200, 1080, 3255, 285));
    QCOMPARE(window.Text3->geometry(), Twips(window, 1200, 1560, 3255, 285));
    QCOMPARE(window.Command1->geometry(), Twips(window, 1680, 2640, 1335, 375));
    QCOMPARE(window.Label1->text(), QStringLiteral("1's"));
    QCOMPARE(window.Label3->text(), QStringLiteral("3's"));
    QCOMPARE(window.Command1->text(), QStringLiteral("&OK"));
    // Both flags must be off. QDialog presses its default button when Enter reaches it, so Enter
    // in a field would confirm the window instead of moving on.
    QVERIFY(!window.Command1->isDefault());
    QVERIFY(!window.Command1->autoDefault());
    QVERIFY(!window.lblEg->wordWrap());
}

void FindDialogTest::focusStartsInText1WithCaretAfterPreset()
{
    QWidget owner;
    frmFind window(&owner);
    window.SetFields(QStringLiteral("$"));
    window.show();
    // Focus is known to the application only once the window is active; before that, focusWidget()
    // can still be null.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), window.Text1);
    // A selected preset would be replaced by the first key typed. With the caret at 1, behind the
    // "$", typing N1 gives "$N1".
    QVERIFY(!window.Text1->hasSelectedText());
    QCOMPARE(window.Text1->cursorPosition(), 1);
    QTest::keyClicks(window.Text1, QStringLiteral("N1"));
    QCOMPARE(window.Fields().Text1, QStringLiteral("$N1"));
}

void FindDialogTest::enterMovesLikeTab()
{
    frmFind window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Keys go to whatever holds the focus, so each press starts where the one before it led.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window.Text2);
    // The keypad's Enter is a key code of its own, apart from Return, and must move the focus too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), window.Text3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), window.Command1);
    QVERIFY(window.isVisible()); // Enter in a field never confirms
    // An accepted dialog would give 1 here; 0 is also the value before any result is set, hence
    // the visibility check as well.
    QCOMPARE(window.result(), 0);
}

void FindDialogTest::caretAfterLastCharacterOnEveryFocus()
{
    frmFind window;
    window.SetFields(QStringLiteral("$"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Tab and Enter would select a line edit's whole text; the caret goes after it instead.
    QTest::keyClick(window.Text1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window.Text2);
    QVERIFY(!window.Text2->hasSelectedText());
    QTest::keyClicks(window.Text2, QStringLiteral("TP3"));
    QTest::keyClick(window.Text2, Qt::Key_Return);
    QVERIFY(!window.Text3->hasSelectedText());
    QTest::keyClicks(window.Text3, QStringLiteral("x"));
    window.Text1->setFocus(Qt::OtherFocusReason);
    window.Text1->setCursorPosition(0);
    // Gives the focus for the reason a click would, but without a press whose position could place
    // the caret.
    window.Text2->setFocus(Qt::MouseFocusReason);
    // Four is the length of "$TP3": the preset and the three characters typed behind it.
    QCOMPARE(window.Text2->cursorPosition(), 4);
    QCOMPARE(window.Fields().Text2, QStringLiteral("$TP3"));
    QCOMPARE(window.Fields().Text3, QStringLiteral("$x"));
}

void FindDialogTest::escapeReturnsTheFields_data()
{
    QTest::addColumn<int>("focus"); // 1 to 3 a field, 4 the OK button
    QTest::newRow("from Text1") << 1;
    QTest::newRow("from Text3") << 3;
    QTest::newRow("from the OK button") << 4;
}

// Types into Text1 in each row, then presses Escape with the row's widget focused. The text must
// come back whichever widget that was, along with the untouched presets.
void FindDialogTest::escapeReturnsTheFields()
{
    QFETCH(int, focus);
    frmFind window;
    window.SetFields(QStringLiteral("$"));
    // Neither Rejected (0) nor Accepted (1), so a result that was never written cannot pass.
    int result = -1;
    const Dialogs::FindFields fields = RunWith(
        window,
        [focus](frmFind& w) {
            QTest::keyClicks(w.Text1, QStringLiteral("U1.1"));
            // The casts give the branches one common pointer type, which the conditional operator
            // needs.
            QWidget* target = focus == 1   ? static_cast<QWidget*>(w.Text1)
                              : focus == 3 ? static_cast<QWidget*>(w.Text3)
                                           : static_cast<QWidget*>(w.Command1);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
        },
        &result);
    // A plain QDialog rejects on Escape, but this window has to accept. It also shows that Escape
    // itself closed the window, since the fallback in RunWith() ends with Rejected.
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(fields.Text1, QStringLiteral("$U1.1"));
    QCOMPARE(fields.Text2, QStringLiteral("$"));
    QCOMPARE(fields.Text3, QStringLiteral("$"));
}

void FindDialogTest::okAndEnterOnOk()
{
    // No presets are set here, so the fields start empty and the typed letter is the whole
    // expected text.
    frmFind clicked;
    int result = -1;
    Dialogs::FindFields fields = RunWith(
        clicked,
        [](frmFind& w) {
            QTest::keyClicks(w.Text2, QStringLiteral("b"));
            QTest::mouseClick(w.Command1, Qt::LeftButton);
        },
        &result);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(fields.Text2, QStringLiteral("b"));

    frmFind entered;
    fields = RunWith(
        entered,
        [](frmFind& w) {
            QTest::keyClicks(w.Text3, QStringLiteral("c"));
            // Enter moves on from a field but confirms from the OK button, so the button needs the
            // focus first.
            w.Command1->setFocus();
            QTest::keyClick(w.Command1, Qt::Key_Return);
        },
        &result);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(fields.Text3, QStringLiteral("c"));
}

// Closing differs from Escape: Text1 held "$TP1" by then, yet it and the two untouched presets
// must all come back empty.
void FindDialogTest::closeButtonReturnsEmptyFields()
{
    frmFind window;
    window.SetFields(QStringLiteral("$"));
    const Dialogs::FindFields fields = RunWith(window, [](frmFind& w) {
        QTest::keyClicks(w.Text1, QStringLiteral("TP1"));
        w.close();
    });
    QCOMPARE(fields.Text1, QString());
    QCOMPARE(fields.Text2, QString());
    QCOMPARE(fields.Text3, QString());
}

void FindDialogTest::centredOverItsOwner()
{
    QWidget owner;
    owner.setGeometry(200, 150, 900, 700);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    frmFind window(&owner);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint offset = window.frameGeometry().center() - owner.frameGeometry().center();
    // The distance is the sum of both offsets, so (1, -2) counts 3 and passes while (3, 2) counts
    // 5 and fails. The slack leaves room for rounding and window frames.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1 %2").arg(offset.x()).arg(offset.y())));
}

void FindDialogTest::runFindDialogSetsTitlePromptAndPresets()
{
    QString title, prompt, preset;
    // RunFindDialog() builds its own window and blocks, so the test can reach it only from a
    // timer. The captured strings outlive the call, as they belong to this function.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<frmFind*>(QApplication::activeModalWidget());
        if (!window)
            return;
        title = window->windowTitle();
        prompt = window->lblEg->text();
        // Read from the last field, while the result below checks the first two, so together they
        // show the preset in all three.
        preset = window->Text3->text();
        QTest::keyClicks(window->Text2, QStringLiteral("p"));
        QTest::keyClick(window->Text2, Qt::Key_Escape);
    });
    const Dialogs::FindFields fields =
        RunFindDialog(nullptr, QStringLiteral("Find Pin"), QStringLiteral("Please Input e.g. \uFF1AU1.1"),
                      QStringLiteral("$"));
    QCOMPARE(title, QStringLiteral("Find Pin"));
    QCOMPARE(prompt, QStringLiteral("Please Input e.g. \uFF1AU1.1"));
    QCOMPARE(preset, QStringLiteral("$"));
    QCOMPARE(fields.Text1, QStringLiteral("$"));
    QCOMPARE(fields.Text2, QStringLiteral("$p"));
}

QTEST_MAIN(FindDialogTest)
#include "find_dialog_test.moc"
