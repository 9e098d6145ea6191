// SPDX-License-Identifier: GPL-3.0-or-later
// Opening another board leaves nothing said of the one before: the status of its last
// clicked pin or nail and its Nail Detail window go. An open that fails keeps both.
#include "interaction/nail_detail_window.h"
#include "platform/canvas_widget.h"
#include "tests/desktop/shown_form.h"
#include "tests/window/board_fixtures.h"
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWindow>

// Puts the main window into a known state by clicking, then opens a second file with the keyboard
// and compares the window before and after. The board files are written once, before the data rows
// run, and each row pairs a kind of click with the next file and the expected outcome. Answers to
// the file dialog are queued beforehand, so no real dialog has to be operated.
class OpenAgainTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openForgetsThePreviousBoard_data();
    void openForgetsThePreviousBoard();

private:
    QTemporaryDir dir_;
    // Full paths inside dir_. The data rows carry only the base name, to which the test adds
    // ".qn", so a renamed file needs its rows changed too.
    QString small_, other_, noOutline_, broken_;
};

void OpenAgainTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    small_ = dir_.filePath(QStringLiteral("small.qn"));
    other_ = dir_.filePath(QStringLiteral("other.qn"));
    noOutline_ = dir_.filePath(QStringLiteral("no outline.qn"));
    broken_ = dir_.filePath(QStringLiteral("broken.qn"));
    WriteSmallBoard(small_);
    WriteMeasureBoard(other_);
    WriteBoardWithoutOutline(noOutline_);
    QFile broken(broken_);
    // The local QFile flushes and closes when this function returns, so the text is on disk before
    // a row opens it.
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("this is not a board file\n");
}

void OpenAgainTest::openForgetsThePreviousBoard_data()
{
    QTest::addColumn<bool>("nail");      // a right click lists the nail's net; else a pin is clicked
    QTest::addColumn<QString>("next");   // the file opened next
    QTest::addColumn<bool>("forgotten"); // the status and the list go
    QTest::newRow("a pin, then another board") << false << QStringLiteral("other") << true;
    QTest::newRow("a nail's net, then another board") << true << QStringLiteral("other") << true;
    QTest::newRow("a nail's net, then the same board again") << true << QStringLiteral("small") << true;
    QTest::newRow("a pin, then a damaged file") << false << QStringLiteral("broken") << false;
    QTest::newRow("a nail's net, then a damaged file") << true << QStringLiteral("broken") << false;
    QTest::newRow("a nail's net, then a board without outline") << true << QStringLiteral("no outline") << false;
}

void OpenAgainTest::openForgetsThePreviousBoard()
{
    QFETCH(bool, nail);
    QFETCH(QString, next);
    QFETCH(bool, forgotten);
    ShownForm s;
    Form1& f = *s.form;
    f.OpenBoard(small_);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const BoardModel& m = f.viewer().model;
    // Turns record coordinates into canvas pixels, 15 units to a pixel, rounded to the nearest:
    // 100 / 15 = 6.67 gives pixel 7.
    const auto at = [](double x, double y) { return QPoint(int(std::lround(x / 15)), int(std::lround(y / 15))); };

    if (nail) {
        QTest::mouseClick(f.chkEnableRightMouse, Qt::LeftButton);
        QVERIFY(f.chkEnableRightMouse->isChecked());
        QTest::mouseClick(f.Picture1, Qt::RightButton, {}, at(m.TopNails[0].x, m.TopNails[0].y));
    } else {
        QTest::mouseClick(f.Picture1, Qt::LeftButton, {}, at(m.TopPins[0].x, m.TopPins[0].y));
    }
    const QString status = f.stbPanel1->text();
    QVERIFY2(status.startsWith(nail ? QStringLiteral("Nail:1") : QStringLiteral("Part:U1")), qPrintable(status));
    // QPointer turns null if the window is destroyed, so a later check fails instead of reading a
    // dead object. After a pin click it may be null from the start.
    QPointer<frmNailDetail> list = qobject_cast<frmNailDetail*>(f.viewer().NailDetailWindow);
    if (nail) {
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->labNet->text(), QStringLiteral("Net:GND"));
    }
    const QStringList rows = list ? QStringList{list->lstDetail->item(0)->text()} : QStringList{};

    // File > Open by its shortcut, as the user presses it.
    f.activateWindow();
    // The nail window may have taken activation, and the shortcut needs the main window active.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    s.dialogs.openAnswers.push_back(dir_.filePath(next + QStringLiteral(".qn")));
    QTest::keyClick(f.windowHandle(), Qt::Key_O, Qt::ControlModifier);
    // After a failed open, the last dialog recorded is the message that follows the file dialog.
    QCOMPARE(s.dialogs.shown.back().kind, forgotten ? QStringLiteral("open") : QStringLiteral("message"));

    QCOMPARE(f.stbPanel1->text(), forgotten ? QString() : status);
    QCOMPARE(f.stbPanel1->accessibleName(), forgotten ? QStringLiteral("Status") : QStringLiteral("Status: ") + status);
    if (nail) {
        // Even when forgotten, the window must still exist: it is hidden, not destroyed.
        QVERIFY(list);
        QCOMPARE(list->isVisible(), !forgotten);
        if (!forgotten) {
            QCOMPARE(list->labNet->text(), QStringLiteral("Net:GND"));
            QCOMPARE(QStringList{list->lstDetail->item(0)->text()}, rows);
        }
    }
}

QTEST_MAIN(OpenAgainTest)
#include "open_again_test.moc"
