// SPDX-License-Identifier: GPL-3.0-or-later
// QUILLON_THREADS bounds every thread the program's work starts: over a pan, a zoom, a
// turn and a PNG export at four times the canvas of a board of 160,000 pins, no thread
// runs besides the caller but the pool's, QUILLON_THREADS - 1 of them. Qt's own threads
// carry names of their own; a thread started by the standard library has the program's.
#include "display/renderer.h"
#include "display/turn_rotate.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "export/export_picture.h"
#include "platform/image_surface.h"
#include "tests/support/scripted_dialogs.h"
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>
#include <unistd.h>

namespace {

QString TaskName(const QString& task)
{
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

// Watches, on a thread of its own, the threads of this process that bear its name and
// did not exist when it began, for as long as it lives.
class ThreadWatch
{
public:
    ThreadWatch() : before_(Tasks()), ours_(TaskName(QString::number(getpid())))
    {
        watcher_ = std::thread([this] {
            self_ = QString::number(gettid());
            while (!stop_) {
                for (const QString& task : Tasks())
                    if (!before_.contains(task) && task != self_ && !seen_.contains(task) &&
                        TaskName(task) == ours_)
                        seen_.insert(task);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~ThreadWatch() { Stop(); }
    // Ends the watch; how many threads it saw.
    qsizetype Stop()
    {
        stop_ = true;
        if (watcher_.joinable())
            watcher_.join();
        return seen_.size();
    }

private:
    static QSet<QString> Tasks()
    {
        const QStringList tasks =
            QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return QSet<QString>(tasks.cbegin(), tasks.cend());
    }

    const QSet<QString> before_;
    const QString ours_;
    QString self_;
    QSet<QString> seen_;
    std::atomic<bool> stop_ = false;
    std::thread watcher_;
};

// Pins on a grid over the canvas, a few nails, an outline round them all.
BoardModel ManyPins(double W, double H)
{
    BoardModel m;
    m.BoardScale = 100;
    m.ZoomFloor = 90;
    m.BoardWidth = m.SpanX = W / 100;
    m.BoardHeight = m.SpanY = H / 100;
    m.CentreX = W / 2;
    m.CentreY = H / 2;
    m.ShowingTop = true;
    m.Outline = {{.x = 0, .y = 0}, {.x = W, .y = 0}, {.x = W, .y = H}, {.x = 0, .y = H}, {.x = 0, .y = 0}};
    const int columns = 400, rows = 400;
    m.TopPins.resize(size_t(columns) * rows);
    for (int i = 0; i < columns * rows; ++i) {
        PinRecord& pin = m.TopPins[size_t(i)];
        pin.x = W * (i % columns + 0.5) / columns;
        pin.y = H * (i / columns + 0.5) / rows;
        pin.colour = i % 97 == 0 ? m.NetMarkColour : m.PinColour; // some of them named
        pin.part = QStringLiteral("U%1").arg(i / 16);
        pin.name = QString::number(i % 16);
    }
    m.TopNails.resize(2000);
    for (size_t i = 0; i < m.TopNails.size(); ++i)
        m.TopNails[i] = {.x = W * double(i) / 2000, .y = H / 3, .colour = m.PinColour};
    return m;
}

} // namespace

class ThreadCountTest : public QObject
{
    Q_OBJECT
private slots:
    void noThreadBeyondTheSetting_data();
    void noThreadBeyondTheSetting();
    void cleanup() { qunsetenv("QUILLON_THREADS"); }
};

void ThreadCountTest::noThreadBeyondTheSetting_data()
{
    QTest::addColumn<int>("setting");
    QTest::newRow("QUILLON_THREADS=1") << 1;
    QTest::newRow("QUILLON_THREADS=3") << 3;
}

void ThreadCountTest::noThreadBeyondTheSetting()
{
    QFETCH(int, setting);
    qputenv("QUILLON_THREADS", QByteArray::number(setting));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ImageSurface canvas(960, 540), navigator(120, 84);
    ScriptedDialogs dialogs;
    const BoardModel board = ManyPins(canvas.Width(), canvas.Height());

    ThreadWatch watch;
    qsizetype started = 0;
    {
        Viewer viewer{canvas, navigator, dialogs};
        viewer.model = board;
        PanBy(viewer, 100, 50);
        ZoomAbout(viewer, 2, canvas.Width() / 2, canvas.Height() / 2);
        TurnBoard(viewer);
        RedrawBoard(viewer);
        const PictureRequest request{.format = ExportFormat::Png,
                                     .width = canvas.Width(),
                                     .height = canvas.Height(),
                                     .twipsPerPixel = canvas.TwipsPerPixel(),
                                     .pixelsPerCanvasPixel = 4};
        QCOMPARE(
            ExportPicture(viewer.model, request, dir.filePath(QStringLiteral("board.png")), viewer.threads),
            QString());
        started = watch.Stop();
        QCOMPARE(viewer.threads.Size(), setting);
    }
    QVERIFY2(started <= setting - 1,
             qPrintable(QStringLiteral("%1 threads besides the caller").arg(started)));
    // The watch sees threads: the pool's, when it has any.
    QCOMPARE(started, qsizetype(setting - 1));
}

QTEST_MAIN(ThreadCountTest)
#include "thread_count_test.moc"
