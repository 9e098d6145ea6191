// SPDX-License-Identifier: GPL-3.0-or-later
// The side not shown, faded beneath the side shown, through the real window: the key, the
// menu's check mark, what the canvas shows, and that clicks and finds ignore it.
#include "display/renderer.h"
#include "display/view_transform.h"
#include "platform/canvas_widget.h"
#include "tests/interaction/pixels.h"
#include "tests/desktop/shown_form.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/window/board_fixtures.h"
#include "window/form1.h"
#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

namespace {
// The normal pin grey and the net mark green at 40 % of their brightness.
constexpr QRgb FadedGrey = qRgb(76, 76, 76);
constexpr QRgb FadedGreen = qRgb(0, 102, 0);
constexpr QRgb Grey = qRgb(192, 192, 192);

// The main window shown, with the board open.
struct Shown : ShownForm {
    explicit Shown(const QString& board) { form->OpenBoard(board); }
    BoardModel& m() { return form->viewer().model; }
    void Key(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }
    QAction* Menu() { return form->findChild<QAction*>(QStringLiteral("mnuOtherSide")); }
    // Eight times closer about a point that stays where it is: the small board's markers
    // grow from a pixel to clear circles and diamonds inside their part's box.
    void ZoomAt(double x, double y)
    {
        ZoomAbout(form->viewer(), 8, float(x), float(y));
        RedrawBoard(form->viewer());
    }
    // The canvas's pixels round a record, 20 pixels a side.
    QImage Around(double x, double y)
    {
        return form->canvasSurface().Image().copy(int(x / 15) - 10, int(y / 15) - 10, 20, 20);
    }
};
} // namespace

class OtherSideTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); WriteSmallBoard(small_); }
    void keyShowsTheOtherSideFaded();
    void foundNetShowsOnTheOtherSide();
    void clickOnFadedItemIsAClickOnEmptyBoard();

private:
    QTemporaryDir dir_;
    QString small_ = dir_.filePath(QStringLiteral("small.qn"));
};

void OtherSideTest::keyShowsTheOtherSideFaded()
{
    Shown s(small_);
    QVERIFY(s.m().ShowingTop);
    QVERIFY(s.Menu()->isEnabled() && s.Menu()->isCheckable() && !s.Menu()->isChecked());
    s.ZoomAt(s.m().BottomPins.front().x, s.m().BottomPins.front().y);
    const PinRecord r1 = s.m().BottomPins.front(); // R1.1, on the bottom only
    QCOMPARE(r1.part, QStringLiteral("R1"));
    QCOMPARE(CountPixels(s.Around(r1.x, r1.y), FadedGrey), 0);
    QCOMPARE(CountPixels(s.Around(r1.x, r1.y), Grey), 0);

    s.Key(Qt::Key_O);
    QVERIFY(s.Menu()->isChecked());
    QVERIFY(s.form->Picture1->accessibleDescription().contains(QStringLiteral("other side")));
    QVERIFY(CountPixels(s.Around(r1.x, r1.y), FadedGrey) > 8);
    QCOMPARE(CountPixels(s.Around(r1.x, r1.y), Grey), 0);

    // Kept across a turn: R1.1 is now shown in its own colour, and the top faded.
    s.Key(Qt::Key_Space);
    QVERIFY(!s.m().ShowingTop);
    QVERIFY(s.Menu()->isChecked());
    const PinRecord r1Turned = s.m().BottomPins.front();
    QVERIFY(CountPixels(s.Around(r1Turned.x, r1Turned.y), Grey) > 8);
    QCOMPARE(CountPixels(s.Around(r1Turned.x, r1Turned.y), FadedGrey), 0);
    s.Key(Qt::Key_Z);
    const QRgb fadedBox = qRgb(51, 51, 51); // the part grey faded: U1's box, on top
    QVERIFY(CountPixels(s.form->canvasSurface().Image(), fadedBox) > 8);

    // Kept across an open: the board comes back top up, with R1's box faded beneath.
    s.form->OpenBoard(small_);
    QVERIFY(s.m().ShowingTop && s.Menu()->isChecked());
    const QImage reopened = s.form->canvasSurface().Image();
    QVERIFY(CountPixels(reopened, fadedBox) > 0 && CountPixels(reopened, FadedGrey) > 0);

    // The menu turns it off again, and its check mark follows.
    s.Menu()->trigger();
    QVERIFY(!s.Menu()->isChecked());
    QVERIFY(!s.form->Picture1->accessibleDescription().contains(QStringLiteral("other side")));
    QCOMPARE(CountPixels(s.form->canvasSurface().Image(), fadedBox), 0);
}

void OtherSideTest::foundNetShowsOnTheOtherSide()
{
    Shown s(small_);
    s.Key(Qt::Key_O);
    s.dialogs.inputAnswers.push_back(QStringLiteral("GND"));
    s.Key(Qt::Key_N);
    QVERIFY(s.m().ShowingTop);
    // FindNet fits the view to the net: the bottom's GND pin, R1.1, is where it lies now.
    s.ZoomAt(s.m().BottomPins.front().x, s.m().BottomPins.front().y);
    const PinRecord r1 = s.m().BottomPins.front();
    QCOMPARE(r1.colour, s.m().NetMarkColour);
    QVERIFY(CountPixels(s.Around(r1.x, r1.y), FadedGreen) > 8);
    QCOMPARE(CountPixels(s.Around(r1.x, r1.y), qRgb(0, 255, 0)), 0);
}

void OtherSideTest::clickOnFadedItemIsAClickOnEmptyBoard()
{
    // The same click where R1.1 lies, with the other side off and on, does the same.
    QString status[2], marks[2];
    for (bool on : {false, true}) {
        Shown s(small_);
        if (on)
            s.Key(Qt::Key_O);
        const PinRecord r1 = s.m().BottomPins.front();
        QTest::mouseClick(s.form->Picture1, Qt::LeftButton, {}, QPoint(int(r1.x / 15), int(r1.y / 15)));
        status[on] = s.form->stbPanel1->text();
        marks[on] = s.m().TopPinMarks + '|' + s.m().BottomPinMarks + '|' + s.m().TopNailMarks + '|' +
                    s.m().BottomNailMarks + '|' + s.m().TopPartMarks + '|' + s.m().BottomPartMarks;
    }
    QCOMPARE(status[1], status[0]);
    QCOMPARE(marks[1], marks[0]);
    QCOMPARE(marks[1], QStringLiteral("|||||"));
}

QTEST_MAIN(OtherSideTest)
#include "other_side_test.moc"
