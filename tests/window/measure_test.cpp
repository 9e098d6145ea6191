// SPDX-License-Identifier: GPL-3.0-or-later
// Board > Measure through the main window: keys and clicks as a user gives them.
#include "platform/canvas_widget.h"
#include "tests/desktop/shown_form.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/window/board_fixtures.h"
#include "tools/jet/board_tables.h"
#include "window/form1.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <memory>

namespace {
// A twip is 1/1440 inch, so 1440 / 96 gives the 15. The same 15 is written out in near() and in
// the expected figures below, so changing one means changing the others.
constexpr double Dpi = 96; // 15 twips per pixel
// WhiteNear compares for an exact match, alpha included, so the line has to be drawn in plain
// opaque white to be found.
const QRgb LineColour = qRgb(255, 255, 255);

// The main window shown, with the board open.
struct Shown : ShownForm {
    // The board is opened during construction, so the view is in place before a test asks for any
    // pixel position.
    explicit Shown(const QString& board) { form->OpenBoard(board); }
    BoardModel& m() { return form->viewer().model; }
    QString status() const { return form->stbPanel1->text(); }
    // Keys go to the window rather than to a chosen widget, so they take the route a user's key
    // press takes.
    void key(int key) { QTest::keyClick(form->windowHandle(), Qt::Key(key)); }
    // Letters and '=' can be passed on by their code because Qt's key values for them equal the
    // capital's character code: 'R' is Key_R, while 'r' would match no letter key. An empty
    // sequence presses nothing.
    void keys(const QString& sequence)
    {
        for (const QChar c : sequence)
            key(c == u' ' ? int(Qt::Key_Space) : c == u'>' ? int(Qt::Key_Right) : int(c.unicode()));
    }
    void click(QPoint at) { QTest::mouseClick(form->Picture1, Qt::LeftButton, {}, at); }

    // A pixel one to the right of the record's centre: not on it, but within its marker's
    // reach, which the test checks so that the snapping is really what is shown.
    QPoint near(const QString& kind, int index)
    {
        // The position is read from the model at the time of the call, so it holds only until the
        // view is next zoomed, panned, rotated or turned. Tests that change the view call near()
        // afterwards.
        const BoardModel& b = m();
        const bool top = b.ShowingTop;
        const auto& pins = top ? b.TopPins : b.BottomPins;
        const auto& nails = top ? b.TopNails : b.BottomNails;
        const double x = kind == u"pin" ? pins[size_t(index)].x : nails[size_t(index)].x;
        const double y = kind == u"pin" ? pins[size_t(index)].y : nails[size_t(index)].y;
        // Rounding leaves the centre at most half a pixel away, so one more pixel lands 7.5 to
        // 22.5 twips to the right and never on the centre. For x = 3007, 200.47 rounds to 200, the
        // click is at 201, and 201 * 15 = 3015 is 8 twips off.
        const QPoint at(int(std::lround(x / 15)) + 1, int(std::lround(y / 15)));
        const double off = std::hypot(at.x() * 15 - x, at.y() * 15 - y);
        const double reach = double(b.BoardScale) / b.MarkerDivisor;
        if (!(off > 0 && off < reach))
            qWarning("click %g twips off a %s, reach %g", off, qPrintable(kind), reach);
        if (!form->Picture1->rect().contains(at))
            qWarning("the %s lies outside the canvas", qPrintable(kind));
        // (-1, -1) can't be a pixel of the canvas, so a caller can tell a failed lookup by a
        // negative x.
        return off > 0 && off < reach && form->Picture1->rect().contains(at) ? at : QPoint(-1, -1);
    }
};

// Somewhere white within a pixel of p.
bool WhiteNear(const QImage& image, QPointF p)
{
    // Searching a 3 by 3 block allows for the rounding of p and for the way a slanted line falls
    // on pixels. Positions outside the image are skipped before pixel() is asked for them.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(int(std::lround(p.x())) + dx, int(std::lround(p.y())) + dy);
            if (image.rect().contains(q) && image.pixel(q) == LineColour)
                return true;
        }
    return false;
}
} // namespace

// Qt Test runs initTestCase first and then the other slots, calling a _data slot to supply the
// rows of its namesake. Each test opens its own window, so marks, view and measuring mode don't
// carry over; what they share is the board file.
class MeasureTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuItemInTheBoardMenu();
    void distanceBetweenTwoPins_data();
    void distanceBetweenTwoPins();
    void clickOffEveryPinMeasuresWhereClicked();
    void lineShowsUntilTheNextRedraw();
    void escEndsTheModeAndKeepsMarks();
    void thirdClickEndsTheMode();
    void dragStillPansWhileMeasuring();
    void decimalsFollowTheFile_data();
    void decimalsFollowTheFile();
    void turnedBoardKeptThroughAnOpenWithoutOutline();
    void withoutAFrameNothingIsMeasured();

private:
    QTemporaryDir dir_;
    QString board_;
};

void MeasureTest::initTestCase()
{
    // A failure here stops Qt Test from running the remaining slots, which could do nothing
    // without the file.
    QVERIFY(dir_.isValid());
    board_ = dir_.filePath(QStringLiteral("measure.qn"));
    WriteMeasureBoard(board_);
}

void MeasureTest::menuItemInTheBoardMenu()
{
    // Declared before the form that is given it, so it is destroyed after that form.
    ScriptedDialogs dialogs;
    Form1 form(dialogs, {QStringLiteral("quillon")}, Dpi);
    // The whole list is compared, order included, so adding or moving an item in this menu means
    // updating it here.
    QCOMPARE(form.mnuBoard->actions(),
             (QList<QAction*>{form.mnuLists, form.mnuOtherSide, form.mnuMeasure, form.mnuFixtureCheck, form.mnuCompare}));
    QCOMPARE(form.mnuMeasure->text(), QStringLiteral("&Measure\tM"));
    QVERIFY(!form.mnuMeasure->isEnabled());

    Shown s(board_);
    QVERIFY(s.form->mnuMeasure->isEnabled());
    QVERIFY(!s.form->Picture1->accessibleDescription().contains(QStringLiteral("measuring")));
    // The mode is started from the menu here; the other tests start it with the M key.
    s.form->mnuMeasure->trigger();
    QCOMPARE(s.status(), QStringLiteral("Measure: click the first point"));
    QVERIFY(s.form->Picture1->accessibleDescription().contains(QStringLiteral("measuring")));
}

void MeasureTest::distanceBetweenTwoPins_data()
{
    // keys before measuring: ' ' turns, R rotates, = zooms in, > pans right; the records
    // are of the side then shown.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("firstKind");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("secondKind");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("expected");
    const QString pin = QStringLiteral("pin"), nail = QStringLiteral("nail");
    // From the differences in the file: the root of 0.75² + 0.5² = 0.8125 is 0.9014.
    const QString u1 = QStringLiteral("dX:0.7500 dY:0.5000 Distance:0.9014");
    const QString u1Nail = QStringLiteral("dX:1.0625 dY:0.0625 Distance:1.0643");
    const QString bottom = QStringLiteral("dX:-1.5000 dY:0.1250 Distance:1.5052");
    QTest::newRow("as loaded") << QStringLiteral("") << pin << 0 << pin << 1 << u1;
    QTest::newRow("the other way round") << QStringLiteral("") << pin << 1 << pin << 0
                                         << QStringLiteral("dX:-0.7500 dY:-0.5000 Distance:0.9014");
    QTest::newRow("pin to nail") << QStringLiteral("") << pin << 0 << nail << 0 << u1Nail;
    // Rotating the view leaves the figures as they were, since dX and dY are along the file's axes
    // and not the screen's.
    QTest::newRow("rotated") << QStringLiteral("R") << pin << 0 << pin << 1 << u1;
    QTest::newRow("rotated three times") << QStringLiteral("RRR") << pin << 0 << nail << 0 << u1Nail;
    // Index 0 now means the first pin and first nail of the bottom lists, hence figures unlike
    // those of the top side. The next two rows expect the same ones, whichever of turning and
    // rotating comes first.
    QTest::newRow("turned over") << QStringLiteral(" ") << pin << 0 << nail << 0 << bottom;
    QTest::newRow("turned, then rotated") << QStringLiteral(" R") << pin << 0 << nail << 0 << bottom;
    QTest::newRow("rotated, then turned") << QStringLiteral("R ") << pin << 0 << nail << 0 << bottom;
    QTest::newRow("turned twice") << QStringLiteral("  ") << pin << 0 << pin << 1 << u1;
    // Follows from the two top measurements: 1.0625 - 0.75 = 0.3125 and 0.0625 - 0.5 = -0.4375.
    QTest::newRow("zoomed in and panned") << QStringLiteral("=>") << pin << 1 << nail << 0
                                          << QStringLiteral("dX:0.3125 dY:-0.4375 Distance:0.5376");
}

void MeasureTest::distanceBetweenTwoPins()
{
    QFETCH(QString, keys);
    QFETCH(QString, firstKind);
    QFETCH(int, first);
    QFETCH(QString, secondKind);
    QFETCH(int, second);
    QFETCH(QString, expected);
    Shown s(board_);
    // The view has to be changed before near() is called, as these keys move the records on the
    // screen.
    s.keys(keys);
    s.key(Qt::Key_M);
    QCOMPARE(s.status(), QStringLiteral("Measure: click the first point"));
    const QPoint a = s.near(firstKind, first);
    const QPoint b = s.near(secondKind, second);
    QVERIFY(a.x() >= 0 && b.x() >= 0);
    s.click(a);
    QCOMPARE(s.status(), QStringLiteral("Measure: click the second point"));
    s.click(b);
    QCOMPARE(s.status(), expected);
    // Picking marks nothing.
    const BoardModel& m = s.m();
    // The six lists are joined, so the result is empty only when no pin, nail or part on either
    // side is marked.
    QCOMPARE(m.TopPinMarks + m.BottomPinMarks + m.TopNailMarks + m.BottomNailMarks + m.TopPartMarks +
                 m.BottomPartMarks,
             QString());
}

void MeasureTest::clickOffEveryPinMeasuresWhereClicked()
{
    Shown s(board_);
    // Right after the load the view is the file's scaled by BoardScale, y upwards.
    const double scale = s.m().BoardScale;
    // The offset has to clear the reach of every marker, or the click would snap to a record and
    // the figures would no longer follow from the pixels.
    const QPoint from = s.near(QStringLiteral("pin"), 0) + QPoint(40, -30);
    s.key(Qt::Key_M);
    s.click(from);
    s.click(from + QPoint(90, 40));
    const auto text = [](double v) { return QString::number(v, 'f', 4); };
    // Pixels times 15 are twips, and twips over the scale are file units. The second click is 40
    // pixels lower on the screen, which is a negative dY because the file's y runs upwards.
    QCOMPARE(s.status(),
             QStringLiteral("dX:%1 dY:%2 Distance:%3")
                 .arg(text(90 * 15 / scale), text(-40 * 15 / scale), text(std::hypot(90, 40) * 15 / scale)));
}

void MeasureTest::lineShowsUntilTheNextRedraw()
{
    Shown s(board_);
    ImageSurface& canvas = s.form->canvasSurface();
    const QPoint a = s.near(QStringLiteral("pin"), 0);
    const QPoint b = s.near(QStringLiteral("pin"), 1);
    s.key(Qt::Key_M);
    s.click(a);
    s.click(b);
    const double dpr = canvas.DevicePixelRatio();
    // Clicks are in widget pixels but the images are in device pixels, hence the factor. Points
    // (101, 50) and (200, 80) have their middle at (150.5, 65), which is (301, 130) at a ratio of
    // 2.
    const QPointF middle = QPointF(a + b) / 2 * dpr;
    QVERIFY(WhiteNear(canvas.Shown(), middle));
    // Shows as well that the board has no white of its own at this spot, without which the check
    // above would prove nothing.
    QVERIFY(!WhiteNear(canvas.Image(), middle)); // screen only

    s.key(Qt::Key_Z); // fits the view again and redraws
    QVERIFY(!WhiteNear(canvas.Shown(), middle));
    QCOMPARE(s.status(), QStringLiteral("dX:0.7500 dY:0.5000 Distance:0.9014"));
}

void MeasureTest::escEndsTheModeAndKeepsMarks()
{
    Shown s(board_);
    const QPoint a = s.near(QStringLiteral("pin"), 0);
    const QPoint b = s.near(QStringLiteral("pin"), 1);
    s.click(a);
    QCOMPARE(s.m().TopPinMarks, QStringLiteral(" 0"));
    // Kept so that leaving the mode can be seen to bring back the text that stood before it.
    const QString marked = s.status();
    QVERIFY(marked.startsWith(QStringLiteral("Part:U1  Pin:1")));

    s.key(Qt::Key_M);
    // Only one point is picked, so Esc comes halfway through a measurement and there are no
    // figures to leave in the status.
    s.click(b);
    s.key(Qt::Key_Escape);
    QCOMPARE(s.m().TopPinMarks, QStringLiteral(" 0"));
    QCOMPARE(s.status(), marked);
    QVERIFY(!s.form->Picture1->accessibleDescription().contains(QStringLiteral("measuring")));

    // Clicks act as they always do again, and so does the next Esc.
    s.click(b);
    QCOMPARE(s.m().TopPinMarks, QStringLiteral(" 0 1"));
    QVERIFY(s.status().startsWith(QStringLiteral("Part:U1  Pin:2")));
    // Outside the mode Esc clears the marks, which is why the earlier Esc had to be used up by the
    // mode alone.
    s.key(Qt::Key_Escape);
    QCOMPARE(s.m().TopPinMarks, QString());

    // Esc after a measurement leaves its figures and takes the line away.
    s.key(Qt::Key_M);
    s.click(a);
    s.click(b);
    s.key(Qt::Key_Escape);
    QCOMPARE(s.status(), QStringLiteral("dX:0.7500 dY:0.5000 Distance:0.9014"));
    // Equal images mean nothing is left drawn over the board anywhere, not just at the middle of
    // the line.
    QCOMPARE(s.form->canvasSurface().Shown(), s.form->canvasSurface().Image());
    s.click(a);
    QCOMPARE(s.m().TopPinMarks, QStringLiteral(" 0"));
}

void MeasureTest::thirdClickEndsTheMode()
{
    Shown s(board_);
    const QPoint a = s.near(QStringLiteral("pin"), 0);
    const QPoint b = s.near(QStringLiteral("pin"), 1);
    s.key(Qt::Key_M);
    s.click(a);
    s.click(b);
    // This click is used up by ending the mode: it falls on a pin but marks nothing, and the
    // figures stay. The same click made once more marks the pin.
    s.click(a);
    QCOMPARE(s.m().TopPinMarks, QString());
    QCOMPARE(s.status(), QStringLiteral("dX:0.7500 dY:0.5000 Distance:0.9014"));
    QCOMPARE(s.form->canvasSurface().Shown(), s.form->canvasSurface().Image());

    s.click(a);
    QCOMPARE(s.m().TopPinMarks, QStringLiteral(" 0"));
    QVERIFY(s.status().startsWith(QStringLiteral("Part:U1  Pin:1")));
}

void MeasureTest::dragStillPansWhileMeasuring()
{
    Shown s(board_);
    const double x0 = s.m().CentreX;
    const QPoint from(300, 200), to(340, 200);
    s.key(Qt::Key_M);
    QTest::mouseMove(s.form->Picture1, from);
    // Press, move and release are sent one by one, because a plain click would pick a point.
    QTest::mousePress(s.form->Picture1, Qt::LeftButton, {}, from);
    QTest::mouseMove(s.form->Picture1, to);
    QTest::mouseRelease(s.form->Picture1, Qt::LeftButton, {}, to);
    // 40 pixels to the right are 600 twips, and the centre moves by just that much.
    QCOMPARE(s.m().CentreX, x0 + 40 * 15);
    // The release at the end of the drag hasn't counted as the first point.
    QCOMPARE(s.status(), QStringLiteral("Measure: click the first point"));

    // The pins moved with the view, and measuring still finds them.
    s.click(s.near(QStringLiteral("pin"), 0));
    s.click(s.near(QStringLiteral("pin"), 1));
    QCOMPARE(s.status(), QStringLiteral("dX:0.7500 dY:0.5000 Distance:0.9014"));
}

void MeasureTest::decimalsFollowTheFile_data()
{
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<QString>("expected");
    // The figures have as many decimals as the coordinates need: none for whole numbers, two once
    // 0.25 or 0.75 occurs, one for halves.
    QTest::newRow("whole numbers") << QPointF(1, 1) << QPointF(2, 1)
                                   << QStringLiteral("dX:1 dY:0 Distance:1");
    // The root of 1.25² + 0.25² = 1.625 is 1.2748, cut to two decimals by rounding.
    QTest::newRow("hundredths") << QPointF(0.25, 0.5) << QPointF(1.5, 0.75)
                                << QStringLiteral("dX:1.25 dY:0.25 Distance:1.27");
    QTest::newRow("a tenth, rounded distance")
        << QPointF(0.5, 0.5) << QPointF(1.5, 1.5) << QStringLiteral("dX:1.0 dY:1.0 Distance:1.4");
}

void MeasureTest::decimalsFollowTheFile()
{
    QFETCH(QPointF, first);
    QFETCH(QPointF, second);
    QFETCH(QString, expected);
    const QString path = dir_.filePath(QStringLiteral("decimals.qn"));
    const QVariant g = QStringLiteral("1");
    const auto pin = [](QPointF p, int n) {
        return std::vector<QVariant>{p.x(),
                                     p.y(),
                                     n,
                                     1,
                                     QString::number(n),
                                     QStringLiteral("N"),
                                     QStringLiteral("U1"),
                                     QStringLiteral("(T)")};
    };
    // The corners and the nail are whole numbers, so the pins alone decide how many decimals are
    // shown. Both pins of every row lie inside this 3 by 2 rectangle.
    WriteBoardFile(path, {{0.0, 0.0, 0.0, g}, {3.0, 0.0, 0.0, g}, {3.0, 2.0, 0.0, g}, {0.0, 2.0, 0.0, g}},
                   {pin(first, 1), pin(second, 2)},
                   {{3.0, 2.0, QStringLiteral("1"), QStringLiteral("T"), QStringLiteral("A1"),
                     QStringLiteral("N"), QStringLiteral("(T)")}});
    Shown s(path);
    s.key(Qt::Key_M);
    const QPoint a = s.near(QStringLiteral("pin"), 0);
    const QPoint b = s.near(QStringLiteral("pin"), 1);
    QVERIFY(a.x() >= 0 && b.x() >= 0);
    s.click(a);
    s.click(b);
    QCOMPARE(s.status(), expected);
}

void MeasureTest::turnedBoardKeptThroughAnOpenWithoutOutline()
{
    const QString noOutline = dir_.filePath(QStringLiteral("no outline.qn"));
    WriteBoardWithoutOutline(noOutline);
    Shown s(board_);
    s.key(Qt::Key_Space);
    // The refused open names the top side shown again, yet leaves the board as turned.
    s.form->OpenBoard(noOutline);
    QCOMPARE(s.dialogs.messages(), QStringList{QStringLiteral("No fond the out line")});
    QVERIFY(s.m().ShowingTop);
    s.key(Qt::Key_M);
    // near() goes by ShowingTop and so takes the top pins, although the board was turned before.
    // Getting the usual figures shows that measuring still finds its way back to the file from the
    // view as it was left.
    s.click(s.near(QStringLiteral("pin"), 0));
    s.click(s.near(QStringLiteral("pin"), 1));
    QCOMPARE(s.status(), QStringLiteral("dX:0.7500 dY:0.5000 Distance:0.9014"));
}

// A view with no way back to the file (a board whose points all lie at one place) measures
// nothing and says so, rather than a distance in the wrong units.
void MeasureTest::withoutAFrameNothingIsMeasured()
{
    Shown s(board_);
    // An empty frame takes the place of the one made by the load, which saves writing a board with
    // all its points in one spot.
    s.form->viewer().fileFrame = FileFrame{};
    s.key(Qt::Key_M);
    const QString refused =
        QStringLiteral("Measure: all the board's points lie at one place, so nothing can be measured");
    QCOMPARE(s.status(), refused);
    QVERIFY(!s.form->viewer().measure.active);
    // The mode was never entered, so these clicks mustn't produce a distance either.
    s.click(s.near(QStringLiteral("pin"), 0));
    s.click(s.near(QStringLiteral("pin"), 1));
    QVERIFY(!s.status().startsWith(QStringLiteral("dX:")));

    // Lost in the middle, too.
    Shown again(board_);
    again.key(Qt::Key_M);
    again.click(again.near(QStringLiteral("pin"), 0));
    // The frame goes after the first point is taken, so checking it only when the mode starts
    // would not be enough: the second click has to refuse and end the mode.
    again.form->viewer().fileFrame = FileFrame{};
    again.click(again.near(QStringLiteral("pin"), 1));
    QCOMPARE(again.status(), refused);
    QVERIFY(!again.form->viewer().measure.active);
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MeasureTest)
#include "measure_test.moc"
