// SPDX-License-Identifier: GPL-3.0-or-later
// The way back to the file's units, taken at the load: after any turns, rotations, zooms
// and pans, every stored point maps back to where the file put it, and the file's place
// of a point maps to where it is shown. A board whose points all lie on one line has no
// point beside that line to tell a mirror by; one whose points all lie at one place has
// no frame at all, and says so.
#include "board/board_loader.h"
#include "display/file_frame.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "platform/image_surface.h"
#include "tests/support/scripted_dialogs.h"
#include "tools/jet/board_tables.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

using Points = QList<QPointF>;

QVariant T(const char* s)
{
    return QString::fromLatin1(s);
}

// An outline through the first points, a top pin at each of the rest and a nail at the last.
void WriteBoard(const QString& path, const Points& outline, const Points& pins)
{
    JetRows layout, pinRows, nailRows;
    for (const QPointF& p : outline)
        layout.push_back({p.x(), p.y(), 0.0, T("1")});
    for (qsizetype i = 0; i < pins.size(); ++i)
        pinRows.push_back(
            {pins[i].x(), pins[i].y(), int(i + 1), 1, QString::number(i + 1), T("N"), T("U1"), T("(T)")});
    if (!pins.isEmpty())
        nailRows.push_back({pins.back().x(), pins.back().y(), T("1"), T("T"), T("A1"), T("N"), T("(T)")});
    WriteBoardFile(path, layout, pinRows, nailRows);
}

// Every stored pin, nail and outline point of the model, in twips.
template <typename Visit> void EachPoint(const BoardModel& m, Visit visit)
{
    for (size_t i = 0; i < m.Outline.size(); ++i)
        visit(QPointF(m.Outline[i].x, m.Outline[i].y), i);
    for (const auto* pins : {&m.TopPins, &m.BottomPins})
        for (size_t i = 0; i < pins->size(); ++i)
            visit(QPointF((*pins)[i].x, (*pins)[i].y), i + 1000);
    for (const auto* nails : {&m.TopNails, &m.BottomNails})
        for (size_t i = 0; i < nails->size(); ++i)
            visit(QPointF((*nails)[i].x, (*nails)[i].y), i + 2000);
}

} // namespace

class FileFrameTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pointsMapBackToTheFile_data();
    void pointsMapBackToTheFile();
    void onePlaceHasNoFrame();

private:
    QTemporaryDir dir_;
    QString noOutline_;
};

void FileFrameTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    noOutline_ = dir_.filePath(QStringLiteral("no outline.qn"));
    WriteBoard(noOutline_, {}, {{2, 2}, {3, 1}});
}

void FileFrameTest::pointsMapBackToTheFile_data()
{
    QTest::addColumn<Points>("outline");
    QTest::addColumn<Points>("pins");
    QTest::addColumn<int>("decimals");
    // T turns, R rotates (and fits, as the command does), Z fits, + and - zoom about a
    // point off the centre, P pans, O is an open refused for want of an outline, which
    // names the top side shown whatever the board's side; a number N: N steps at random.
    QTest::addColumn<QString>("steps");
    const Points rectangle{{0, 0}, {2, 0}, {2, 1.25}, {0, 1.25}, {0, 0}};
    const Points pins{{0.5, 0.25}, {1.25, 0.75}, {1.5625, 0.3125}};
    const Points diagonal{{0, 0}, {4, 2}};
    const Points onDiagonal{{1, 0.5}, {3.5, 1.75}};
    const Points steep{{-3, 7}, {-1, 10}, {1, 13}};
    const Points onSteep{{-2, 8.5}, {0.5, 12.25}};
    for (const char* steps : {"", "T", "R", "TR", "RT", "TT", "TO", "+P-Z", "60", "200"})
        QTest::addRow("a board, %s", steps) << rectangle << pins << 4 << QString::fromLatin1(steps);
    for (const char* steps : {"", "T", "R", "TO", "TRO", "OTO", "RRTO", "60", "200"}) {
        QTest::addRow("a diagonal line, %s", steps)
            << diagonal << onDiagonal << 2 << QString::fromLatin1(steps);
        QTest::addRow("a steep line, %s", steps) << steep << onSteep << 2 << QString::fromLatin1(steps);
    }
}

void FileFrameTest::pointsMapBackToTheFile()
{
    QFETCH(Points, outline);
    QFETCH(Points, pins);
    QFETCH(int, decimals);
    QFETCH(QString, steps);
    const QString path = dir_.filePath(QStringLiteral("board.qn"));
    WriteBoard(path, outline, pins);
    ImageSurface canvas(640, 480), navigator(100, 70);
    ScriptedDialogs dialogs;
    Viewer viewer{canvas, navigator, dialogs};
    BoardModel& m = viewer.model;
    const float W = canvas.Width(), H = canvas.Height();
    QVERIFY(LoadBoard(m, path, W, H, dialogs));
    viewer.fileFrame = TakeFileFrame(m);
    QVERIFY(viewer.fileFrame.valid);
    QCOMPARE(viewer.fileFrame.decimals, decimals);
    // Right after the load the points lie where the file put them, scaled.
    const BoardModel loaded = m;
    const double scale = loaded.BoardScale;

    QRandomGenerator random(uint(qHash(steps)));
    QString done;
    const auto step = [&](QChar s) {
        done += s;
        switch (s.unicode()) {
        case 'T':
            TurnBoard(viewer);
            break;
        case 'R':
            RotateCommand(viewer);
            break;
        case 'Z':
            ZoomToFit(viewer);
            break;
        case '+':
            ZoomAbout(viewer, 2.5f, W / 3, H / 4);
            break;
        case '-':
            ZoomAbout(viewer, 0.3f, W * 0.8f, H / 2);
            break;
        case 'P':
            PanBy(viewer, 123.5f, -77.25f);
            break;
        case 'O':
            QVERIFY(!LoadBoard(m, noOutline_, W, H, dialogs));
            QVERIFY(m.ShowingTop);
            break;
        }
    };
    bool ok = false;
    const int randomSteps = steps.toInt(&ok);
    for (int i = 0; i < (ok ? randomSteps : 0); ++i) {
        const int pick = random.bounded(20);
        if (pick == 0)
            step(u'T');
        else if (pick == 1)
            step(u'R');
        else if (pick < 10) {
            done += u'z';
            ZoomAbout(viewer, float(0.4 + random.bounded(2.1)), float(random.bounded(double(W))),
                      float(random.bounded(double(H))));
        } else {
            done += u'p';
            PanBy(viewer, float((random.bounded(4.0) - 2) * W), float((random.bounded(4.0) - 2) * H));
        }
    }
    if (!ok)
        for (const QChar s : steps)
            step(s);

    // Every point back where the file put it, and from there to where it is shown.
    const double reach = 2 * std::max(std::abs(m.CentreX), std::abs(m.CentreY)) + W + H;
    std::vector<QPointF> file;
    EachPoint(loaded, [&](QPointF p, size_t) { file.push_back(QPointF(p.x() / scale, -p.y() / scale)); });
    size_t at = 0;
    QString fault;
    EachPoint(m, [&](QPointF shown, size_t which) {
        const QPointF expected = file[at++];
        const std::optional<QPointF> back = FilePoint(m, viewer.fileFrame, shown);
        const std::optional<QPointF> there = CanvasPoint(m, viewer.fileFrame, expected);
        if (!fault.isEmpty())
            return;
        if (!back || std::hypot(back->x() - expected.x(), back->y() - expected.y()) >= 1e-6)
            fault = QStringLiteral("after %1, point %2 at (%3, %4) in the file, found at (%5, %6)")
                        .arg(done)
                        .arg(which)
                        .arg(expected.x())
                        .arg(expected.y())
                        .arg(back ? back->x() : qQNaN())
                        .arg(back ? back->y() : qQNaN());
        else if (!there || std::hypot(there->x() - shown.x(), there->y() - shown.y()) >= 1e-9 * reach + 1e-6)
            fault = QStringLiteral("after %1, point %2 shown at (%3, %4), put at (%5, %6)")
                        .arg(done)
                        .arg(which)
                        .arg(shown.x())
                        .arg(shown.y())
                        .arg(there ? there->x() : qQNaN())
                        .arg(there ? there->y() : qQNaN());
    });
    QCOMPARE(at, file.size());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Every point at one place: no frame to measure by. A stored point is still at that place.
void FileFrameTest::onePlaceHasNoFrame()
{
    BoardModel m;
    m.BoardScale = 400;
    m.CentreX = 1.5 * 400;
    m.CentreY = -0.25 * 400;
    m.Outline = {{.x = m.CentreX, .y = m.CentreY}, {.x = m.CentreX, .y = m.CentreY}};
    m.TopPins = {{.x = m.CentreX, .y = m.CentreY}};
    const FileFrame frame = TakeFileFrame(m);
    QVERIFY(!frame.valid);
    QCOMPARE(frame.decimals, 2);
    QVERIFY(!FilePoint(m, frame, QPointF(m.CentreX, m.CentreY)));
    QVERIFY(!CanvasPoint(m, frame, QPointF(1.5, 0.25)));
    QCOMPARE(StoredFilePoint(m, frame, QPointF(7, 8)), QPointF(1.5, 0.25));
    QVERIFY(!TakeFileFrame(BoardModel{}).valid);
}

QTEST_MAIN(FileFrameTest)
#include "file_frame_test.moc"
