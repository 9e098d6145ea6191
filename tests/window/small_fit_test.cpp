// SPDX-License-Identifier: GPL-3.0-or-later
// A board that fits the canvas at 30 twips a unit or less still comes back to its fit:
// Z, ZoomPerfect and zooming out after a find or a zoom, through the keys and the menu
// of a real window.
#include "tests/desktop/shown_form.h"
#include "tools/jet/board_tables.h"
#include <QAction>
#include <QTemporaryDir>
#include <QWindow>

namespace {

// Where the outline lies on the canvas, point by point.
std::vector<QPointF> OutlineOf(const BoardModel& m)
{
    std::vector<QPointF> points;
    for (const OutlinePoint& p : m.Outline)
        points.emplace_back(p.x, p.y);
    return points;
}

// A width by width/2 board with one part of two pins and a nail in the middle.
void WriteBoard(const QString& path, double width)
{
    const double w = width, h = width / 2;
    const QVariant g = QStringLiteral("1");
    const auto T = [](const char* s) { return QVariant(QString::fromLatin1(s)); };
    WriteBoardFile(path, {{0.0, 0.0, 0.0, g}, {w, 0.0, 0.0, g}, {w, h, 0.0, g}, {0.0, h, 0.0, g}, {0.0, 0.0, 0.0, g}},
                   {{w * 0.4, h * 0.5, 1, 1, T("1"), T("GND"), T("U1"), T("(T)")},
                    {w * 0.45, h * 0.5, 2, 1, T("2"), T("VCC"), T("U1"), T("(T)")}},
                   {{w * 0.6, h * 0.5, T("1"), T("T"), T("A1"), T("GND"), T("(T)")}});
}

// The main window with a board of the scale asked for: its width in board units makes
// the canvas hold it `fitting` times (the whole scale the load rounds to is 0.9 of that).
struct Opened : ShownForm {
    QString path;
    Opened(const QTemporaryDir& dir, double fitting)
    {
        path = dir.filePath(QStringLiteral("fit %1.qn").arg(fitting));
        if (!QFile::exists(path))
            WriteBoard(path, form->canvasSurface().Width() / fitting);
        form->OpenBoard(path);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    BoardModel& m() { return form->viewer().model; }

    // Keys as the platform hands them to the window; "C" finds U1 as the user types it,
    // "*" is the ZoomPerfect item of the menu bar.
    void Do(const QString& steps)
    {
        for (const QChar step : steps) {
            if (step == QLatin1Char('*')) {
                form->mnuZoomPerfect->trigger();
                continue;
            }
            if (step == QLatin1Char('C'))
                dialogs.inputAnswers.push_back(QStringLiteral("U1"));
            QTest::keyClick(form->windowHandle(), step.toLatin1());
        }
    }
};

} // namespace

class SmallFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void comesBackToItsFit_data();
    void comesBackToItsFit();
    void zoomKeysFromTheFit_data();
    void zoomKeysFromTheFit();

private:
    QTemporaryDir dir_;
};

void SmallFitTest::comesBackToItsFit_data()
{
    QTest::addColumn<double>("fitting"); // how many twips a unit fill the canvas
    QTest::addColumn<int>("scale");      // the scale of the board as opened
    QTest::addColumn<QString>("before"); // steps that give the view to come back to
    QTest::addColumn<QString>("steps");  // then these, which must come back to it
    // The board of the worked example: it fills the canvas at 8.895 twips a unit.
    QTest::newRow("Z after a find") << 8.895 << 8 << "Z" << "CZ";
    QTest::newRow("ZoomPerfect after a find") << 8.895 << 8 << "Z" << "C*";
    QTest::newRow("zoom out after zooming in") << 8.895 << 8 << "" << "==--";
    QTest::newRow("zoom out below the fit is refused") << 8.895 << 8 << "" << "-";
    QTest::newRow("Z after a rotation and a find") << 8.895 << 8 << "R" << "CZ";
    QTest::newRow("Z twice after a find") << 8.895 << 8 << "Z" << "CZZ";
    QTest::newRow("a fit of 29.7 comes back from a find") << 33.0 << 30 << "Z" << "CZ";
    QTest::newRow("a fit of 29.7 zooms out to the open's 30") << 33.0 << 30 << "" << "=-";
    QTest::newRow("a fit of 13.5 (a half to round) comes back from a find") << 15.0 << 14 << "Z" << "CZ";
    // Above 30 nothing changes: the fit was always reachable.
    QTest::newRow("a fit above 30 comes back from a find") << 100.0 << 90 << "Z" << "CZ";
    QTest::newRow("a fit of 59.4 zooms out no further than before") << 66.0 << 59 << "" << "--";
}

void SmallFitTest::comesBackToItsFit()
{
    QFETCH(double, fitting);
    QFETCH(int, scale);
    QFETCH(QString, before);
    QFETCH(QString, steps);
    Opened s(dir_, fitting);
    QCOMPARE(s.m().BoardScale, scale);
    s.Do(before);
    const int32_t fittedScale = s.m().BoardScale;
    const std::vector<QPointF> fitted = OutlineOf(s.m());
    const bool rotated = s.m().RotationFlag;

    s.Do(steps);
    QCOMPARE(s.m().RotationFlag, rotated);
    // The whole scale follows the picture only to within the rounding of each zoom: a fit
    // of 13.5 may come out as 13 or 14 from different scales.
    QVERIFY2(std::abs(s.m().BoardScale - fittedScale) <= (fitting == 15.0 ? 1 : 0),
             qPrintable(QStringLiteral("scale %1, fitted at %2").arg(s.m().BoardScale).arg(fittedScale)));
    const std::vector<QPointF> outline = OutlineOf(s.m());
    QCOMPARE(outline.size(), fitted.size());
    for (size_t i = 0; i < outline.size(); ++i)
        QVERIFY2(std::abs(outline[i].x() - fitted[i].x()) < 0.01 && std::abs(outline[i].y() - fitted[i].y()) < 0.01,
                 qPrintable(QStringLiteral("outline point %1 at (%2, %3), fitted at (%4, %5)")
                                .arg(i)
                                .arg(outline[i].x())
                                .arg(outline[i].y())
                                .arg(fitted[i].x())
                                .arg(fitted[i].y())));
}

void SmallFitTest::zoomKeysFromTheFit_data()
{
    QTest::addColumn<double>("fitting");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("scale"); // the scale after them
    QTest::newRow("= doubles 8") << 8.895 << "=" << 16;
    QTest::newRow("= = - comes down to 16") << 8.895 << "==-" << 16;
    QTest::newRow("- from 8 is refused") << 8.895 << "-" << 8;
    QTest::newRow("= - - stops at 8") << 8.895 << "=--" << 8;
    QTest::newRow("= doubles 30 of a fit of 29.7") << 33.0 << "=" << 60;
    QTest::newRow("- from 59 is refused, as before") << 66.0 << "-" << 59;
    QTest::newRow("= - from 59 comes back") << 66.0 << "=-" << 59;
}

void SmallFitTest::zoomKeysFromTheFit()
{
    QFETCH(double, fitting);
    QFETCH(QString, steps);
    QFETCH(int, scale);
    Opened s(dir_, fitting);
    s.Do(steps);
    QCOMPARE(s.m().BoardScale, scale);
}

QTEST_MAIN(SmallFitTest)
#include "small_fit_test.moc"
