// SPDX-License-Identifier: GPL-3.0-or-later
// quillon-bench: times opening, drawing and the common commands on the large and huge
// sample boards, each against a baseline measured in the same run, and prints a table
// with the median, the spread and a verdict for each target.
//
// quillon-bench [--runs N] [--open-runs N] [--scale BIG.qn]... [BOARD.qn...]
// Without boards it reads large.qn and huge.qn from the examples folder of the build.
// Each --scale board (`make bench` makes one of 1,000,000 pins) adds a row of open time
// and of the memory of viewer and helper together, after those of the boards.
// quillon-bench --redraw-loop BOARD.qn N [--net] redraws the fitted board N times, for a
// profiler; with --net, after FindNet has marked and named its largest net.
// quillon-bench --export-only [--runs N] BOARD.qn... times only the export rows;
// --check-only, only the open and the fixture check's rows; --open-only, only the open,
// the whole process and, with --scale, the scale rows of open time and memory.
// quillon-bench --compare B.qn adds the comparison's rows to the huge board's (or the last
// board's), B as the board compared with; with --compare-only, only those.
// quillon-bench --netlist NETLIST adds a row opening that test netlist (written from the
// huge board by qnmake --netlist) against the board; with --netlist-only, only that row.
#include "bench/bench_table.h"
#include "bench/compare_rows.h"
#include "bench/fixture_check_rows.h"
#include "bench/proposal_rows.h"
#include "bench/harness.h"
#include "bench/largest_net.h"
#include "bench/libmdb_baseline.h"
#include "bench/painter_baseline.h"
#include "board/board_loader.h"
#include "display/loaded_board.h"
#include "display/renderer.h"
#include "display/view_transform.h"
#include "display/viewer.h"
#include "export/export_picture.h"
#include "interaction/point_info.h"
#include "lists/board_list_models.h"
#include "lists/lists_window.h"
#include "platform/image_surface.h"
#include "search/finds.h"
#include "tests/support/scripted_dialogs.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int CanvasWidthPx = 1920, CanvasHeightPx = 1080;
constexpr int NavigatorWidthPx = 240, NavigatorHeightPx = 168;

// Kilobytes of a line of /proc/self/status such as "VmHWM:".
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return -1;
}

struct Board {
    ImageSurface canvas{CanvasWidthPx, CanvasHeightPx};
    ImageSurface navigator{NavigatorWidthPx, NavigatorHeightPx};
    ScriptedDialogs dialogs;
    Viewer viewer{canvas, navigator, dialogs};

    void Open(const QString& path)
    {
        if (!LoadBoard(viewer.model, path, canvas.Width(), canvas.Height(), dialogs))
            throw std::runtime_error("the board has no outline");
        ShowLoadedBoard(viewer, path); // as the window does
        canvas.Image();                // the picture as the widget would take it
    }
};

// Other programs on the machine stretch the wall-clock figures; the table says how busy it was.
QByteArray LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readLine() : QByteArray("unknown\n");
}


// The last pin of the side shown that lies on the canvas: a click on it scans the most.
const PinRecord* LastPinInView(const Viewer& v)
{
    const auto& pins = v.model.ShowingTop ? v.model.TopPins : v.model.BottomPins;
    for (auto it = pins.rbegin(); it != pins.rend(); ++it)
        if (it->x > 0 && it->x < v.canvas.Width() && it->y > 0 && it->y < v.canvas.Height())
            return &*it;
    return nullptr;
}

Samples StraightPaint(int runs, const BoardModel& model, bool names)
{
    QImage image(CanvasWidthPx, CanvasHeightPx, QImage::Format_RGB32);
    return Measure(runs, [&] { PaintSideStraight(image, model, names, 15.0); });
}

// The Lists window: made, filled from the board and shown; a keystroke in the largest
// list's filter; a sort of that list by one column then another. Each with its repaint.
void BenchLists(Board& b, const QString& name, bool huge, int runs)
{
    std::unique_ptr<ListsWindow> lists;
    const auto paint = [&lists] {
        QCoreApplication::processEvents();
        lists->repaint();
    };
    const Samples open = Measure(
        std::max(3, runs / 4),
        [&] {
            lists =
                std::make_unique<ListsWindow>(b.dialogs, [&b](const auto& routine) { routine(b.viewer); });
            lists->Fill(b.viewer.model);
            lists->Present();
            paint();
        },
        [&lists] { lists.reset(); });
    PrintRow({name, QStringLiteral("Lists window: open (fill, show)"), open, std::nullopt,
              huge ? QStringLiteral("<=300 ms") : QString(),
              huge ? Verdict(open.Median() <= 300) : QString()});

    lists->tabs->setCurrentIndex(2);
    const ListsWindow::ListTab& nails = lists->nails;
    paint();
    const Samples key = Measure(
        runs,
        [&] {
            QTest::keyClick(nails.filter, Qt::Key_T);
            paint();
        },
        [&] { nails.filter->clear(); });
    PrintRow({name, QStringLiteral("Lists: keystroke in nail filter"), key, std::nullopt,
              huge ? QStringLiteral("<=50 ms") : QString(), huge ? Verdict(key.Median() <= 50) : QString()});

    int step = 0;
    const Samples sort = Measure(std::max(3, runs / 2), [&] {
        const bool byNet = step++ % 2 == 0;
        nails.table->sortByColumn(byNet ? NailsTableModel::Net : NailsTableModel::NailName,
                                  byNet ? Qt::AscendingOrder : Qt::DescendingOrder);
        paint();
    });
    PrintRow({name, QStringLiteral("Lists: sort a column"), sort, std::nullopt,
              huge ? QStringLiteral("<=200 ms") : QString(),
              huge ? Verdict(sort.Median() <= 200) : QString()});
}

struct MemoryFigures {
    long peakKb = -1, afterSecondKb = -1, afterLastKb = -1, helperPeakKb = -1;
};

// Loads and redraws the board, then redraws it `count` times: a steady loop to profile.
int RedrawLoop(const QString& path, int count, bool net)
{
    Board b;
    b.Open(path);
    if (net) {
        b.dialogs.inputAnswers.push_back(LargestNet(b.viewer.model));
        FindNet(b.viewer);
    }
    for (int i = 0; i < count; ++i) {
        RedrawBoard(b.viewer);
        b.canvas.Image();
    }
    return 0;
}

// Opens the board ten times in this process and prints its memory figures. The resident
// size after a reload is taken once the allocator has handed its free pages back, so
// what it keeps cached for the next load does not read as growth.
int MemoryChild(const QString& path)
{
    Board b;
    long peak = -1, second = -1, last = -1;
    for (int i = 0; i < 10; ++i) {
        b.Open(path);
        if (i == 0)
            peak = StatusKb("VmHWM:");
        malloc_trim(0);
        if (i == 1)
            second = StatusKb("VmRSS:");
        last = StatusKb("VmRSS:");
    }
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%ld %ld %ld %ld\n", peak, second, last, long(children.ru_maxrss));
    return 0;
}


// Opens the board once and prints the peak resident sizes of this process and of the
// reader helper, which run one after the other's start: together they bound what the
// open takes of the machine.
int PeakChild(const QString& path)
{
    Board b;
    b.Open(path);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%ld %ld\n", StatusKb("VmHWM:"), long(children.ru_maxrss));
    return 0;
}

// Megabytes of the viewer's peak plus the helper's, from a process of their own.
double OpenPeakMb(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-child"), path});
    child.waitForFinished(-1);
    const QStringList v = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    return v.size() == 2 ? (v[0].toLong() + v[1].toLong()) / 1024.0 : -1;
}

// The wall-clock and processor milliseconds of one run of a program, from its start to its
// exit; the processor time counts the program and every process it waited for.
std::pair<double, double> WholeRun(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setStandardOutputFile(QProcess::nullDevice());
    const double cpu = CpuMs();
    const auto start = std::chrono::steady_clock::now();
    p.start();
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error("a whole run failed: " + program.toStdString());
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {ms, CpuMs() - cpu};
}

// The viewer's whole process on a board against a program that only fetches its tables,
// a run of each in turn so that both meet the same load: by the wall clock, and by the
// processor time of all their processes (the viewer's with its reader helper's).
void WholeProcessRows(const QString& path, int runs)
{
    const QString bin = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    Samples inspect, fetch, inspectCpu, fetchCpu;
    for (int i = -1; i < runs; ++i) {
        const auto [inspectMs, inspectCpuMs] = WholeRun(bin + QStringLiteral("quillon-inspect"), {path});
        const auto [fetchMs, fetchCpuMs] = WholeRun(bin + QStringLiteral("quillon-bench-libmdb"), {path});
        if (i < 0)
            continue; // a warm-up pair
        inspect.ms.push_back(inspectMs);
        inspect.cpuMs.push_back(inspectCpuMs);
        fetch.ms.push_back(fetchMs);
        fetch.cpuMs.push_back(fetchCpuMs);
        inspectCpu.ms.push_back(inspectCpuMs);
        fetchCpu.ms.push_back(fetchCpuMs);
    }
    const QString name = QFileInfo(path).completeBaseName();
    PrintRow({name, QStringLiteral("whole process: quillon-inspect"), inspect, fetch,
              QStringLiteral("<=1.5x libmdb-only program"), Verdict(inspect.Median() <= 1.5 * fetch.Median())});
    PrintRow({name, QStringLiteral("whole process, CPU ms: inspect"), inspectCpu, fetchCpu,
              QStringLiteral("<=1.3x libmdb-only CPU"), Verdict(inspectCpu.Median() <= 1.3 * fetchCpu.Median())});
}

// Open time and the memory of viewer and helper together as the board grows; the
// largest against the 250,000-pin board.
// Without the check, only the open and memory rows.
void ScaleRows(const QStringList& paths, int openRuns, const QString& reference, bool withCheck)
{
    std::optional<Samples> referenceOpen, referenceCheck;
    for (const QString& path : paths) {
        Board b;
        const Samples open = Measure(openRuns, [&] { b.Open(path); });
        const Samples check = withCheck ? WholeCheck(b.viewer, openRuns) : Samples{};
        const int pins = int(b.viewer.model.TopPins.size() + b.viewer.model.BottomPins.size());
        const QString name = QFileInfo(path).completeBaseName();
        if (path == reference) {
            referenceOpen = open;
            referenceCheck = check;
        }
        const bool largest = path == paths.back() && path != reference;
        const bool timeMet = referenceOpen && open.Median() <= 4.2 * referenceOpen->Median();
        PrintRow({name, QStringLiteral("scale: open, %1 pins").arg(pins), open,
                  largest ? referenceOpen : std::nullopt,
                  largest ? QStringLiteral("<=4.2x the 250k open") : QString(),
                  largest ? Verdict(timeMet) : QString()});
        if (withCheck)
            PrintRow({name, QStringLiteral("scale: fixture check, whole"), check,
                      largest ? referenceCheck : std::nullopt,
                      largest ? QStringLiteral("<=5x the 250k check") : QString(),
                      largest ? Verdict(referenceCheck && check.Median() <= 5 * referenceCheck->Median())
                              : QString()});
        const double peak = OpenPeakMb(path);
        PrintRow({name, QStringLiteral("scale: peak MB, viewer + helper"), Single(peak), std::nullopt,
                  largest ? QStringLiteral("<=1024 MB") : QString(),
                  largest ? Verdict(peak > 0 && peak <= 1024) : QString()});
    }
}

MemoryFigures MemoryOf(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-child"), path});
    child.waitForFinished(-1);
    const QStringList v = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char(' '));
    MemoryFigures m;
    if (v.size() == 4) {
        m.peakKb = v[0].toLong();
        m.afterSecondKb = v[1].toLong();
        m.afterLastKb = v[2].toLong();
        m.helperPeakKb = v[3].trimmed().toLong();
    }
    return m;
}

// File > Export View of the fitted board with its largest net marked, as vectors and as a
// PNG at four times the canvas's pixels. Each against Qt's painter drawing the same view
// once on a canvas-sized image, measured alongside: the ratio is the file's cost in frames.
void ExportRows(const QString& name, Board& b, int runs)
{
    const bool huge = name == QLatin1String("huge");
    QTemporaryDir dir;
    struct Kind {
        ExportFormat format;
        double scale;
        const char* figure;
        const char* file;
        double targetMs;
    };
    QStringList sizes;
    for (const Kind& k :
         {Kind{ExportFormat::Svg, 1, "export fitted, net marked: SVG", "view.svg", 2000},
          Kind{ExportFormat::Pdf, 1, "export fitted, net marked: PDF", "view.pdf", 2000},
          Kind{ExportFormat::Png, 4, "export fitted, net marked: PNG 4x", "view.png", 1000}}) {
        const PictureRequest request{.format = k.format,
                                     .width = b.canvas.Width(),
                                     .height = b.canvas.Height(),
                                     .twipsPerPixel = b.canvas.TwipsPerPixel(),
                                     .pixelsPerCanvasPixel = k.scale,
                                     .paper = false,
                                     .showPartNames = false};
        const QString out = dir.filePath(QString::fromLatin1(k.file));
        const Samples s = Measure(runs, [&] {
            const QString failure = ExportPicture(b.viewer.model, request, out, b.viewer.threads);
            if (!failure.isEmpty())
                throw std::runtime_error(failure.toStdString());
        });
        const Samples painter = StraightPaint(runs, b.viewer.model, request.showPartNames);
        PrintRow({name, QString::fromLatin1(k.figure), s, painter,
                  huge ? QStringLiteral("<=%1 ms").arg(k.targetMs) : QString(),
                  huge ? Verdict(s.Median() <= k.targetMs) : QString()});
        sizes << QStringLiteral("%1 %2 MB")
                     .arg(QString::fromLatin1(k.file))
                     .arg(QFileInfo(out).size() / 1e6, 0, 'f', 1);
    }
    std::printf("|       | (files: %s)\n", qPrintable(sizes.join(QStringLiteral(", "))));
}

// The export rows alone, on the view they have in the whole run: fitted, largest net marked.
void ExportOnly(const QString& path, int runs)
{
    const QString name = QFileInfo(path).completeBaseName();
    Board b;
    b.Open(path);
    ZoomToFit(b.viewer);
    b.dialogs.inputAnswers.push_back(LargestNet(b.viewer.model));
    FindNet(b.viewer);
    ExportRows(name, b, runs);
}

// The fixture check's rows alone, beside the open they are measured against.
void CheckOnly(const QString& path, int runs, int openRuns)
{
    Board b;
    const Samples open = Measure(openRuns, [&] { b.Open(path); });
    FixtureCheckRows(b.viewer, b.dialogs, QFileInfo(path).completeBaseName(), open, runs);
    ProposalRows(b.viewer.model, QFileInfo(path).completeBaseName(), open, runs);
}

// A test netlist opened against the board file it was written from, in turn.
void NetlistRow(const QString& board, const QString& netlist, int runs)
{
    Samples fromNetlist, fromBoard;
    for (int i = 0; i < runs; ++i) {
        const Samples one = Measure(1, [&] {
            Board b;
            b.Open(netlist);
        });
        const Samples two = Measure(1, [&] {
            Board b;
            b.Open(board);
        });
        fromNetlist.ms.push_back(one.ms[0]);
        fromNetlist.cpuMs.push_back(one.cpuMs[0]);
        fromBoard.ms.push_back(two.ms[0]);
        fromBoard.cpuMs.push_back(two.cpuMs[0]);
    }
    PrintRow({QFileInfo(board).completeBaseName(), QStringLiteral("open its netlist (same pins)"), fromNetlist,
              fromBoard, QStringLiteral("<=1.5x the board file"), Verdict(fromNetlist.Median() <= 1.5 * fromBoard.Median())});
}

// Opens a board in a window of its own, as File > Open does, and lets it go.
std::function<void()> OpenAlone(const QString& path)
{
    return [path] {
        Board other;
        other.Open(path);
    };
}

void CompareOnly(const QString& path, const QString& pathB, int runs)
{
    Board b;
    b.Open(path);
    CompareRows(
        b.viewer,
        [&b] {
            RedrawBoard(b.viewer);
            b.canvas.Image();
        },
        OpenAlone(pathB), QFileInfo(path).completeBaseName(), pathB, runs);
}

// The board opened in this process against libmdb fetching its rows alone.
Samples OpenRow(Board& b, const QString& path, int openRuns)
{
    const QString name = QFileInfo(path).completeBaseName();
    const bool huge = name == QLatin1String("huge");
    const Samples open = Measure(openRuns, [&] { b.Open(path); });
    const Samples mdb = Measure(openRuns, [&] { FetchAllRowsWithLibmdb(path.toStdString()); });
    const bool openMet = !huge || (open.Median() <= 1.5 * mdb.Median() && open.Median() <= 1500);
    PrintRow({name, QStringLiteral("open (load + first redraw)"), open, mdb,
              huge ? QStringLiteral("<=1.5x libmdb, <=1500 ms") : QString(),
              huge ? Verdict(openMet) : QString()});
    return open;
}

// With `compareWith`, the comparison's rows too, that board as board B.
void BenchBoard(const QString& path, int runs, int openRuns, const QString& compareWith)
{
    const QString name = QFileInfo(path).completeBaseName();
    const bool huge = name == QLatin1String("huge");
    Board b;
    Viewer& v = b.viewer;
    BoardModel& m = v.model;
    const float W = b.canvas.Width(), H = b.canvas.Height();

    const Samples open = OpenRow(b, path, openRuns);

    auto redraw = [&] {
        RedrawBoard(v);
        b.canvas.Image();
    };
    // One core and every core, each run in turn so both see the same load, on two viewers,
    // one with a pool of one thread.
    ImageSurface oneCanvas(CanvasWidthPx, CanvasHeightPx), oneNavigator(NavigatorWidthPx, NavigatorHeightPx);
    Viewer oneViewer{oneCanvas, oneNavigator, b.dialogs, ThreadPool(1)};
    oneViewer.model = m;
    Samples fitted, oneCore;
    for (int i = 0; i < runs; ++i) {
        const Samples one = Measure(1, [&] {
            RedrawBoard(oneViewer);
            oneCanvas.Image();
        });
        const Samples all = Measure(1, redraw);
        oneCore.ms.push_back(one.ms[0]);
        oneCore.cpuMs.push_back(one.cpuMs[0]);
        fitted.ms.push_back(all.ms[0]);
        fitted.cpuMs.push_back(all.cpuMs[0]);
    }
    const Samples fittedStraight = StraightPaint(runs, m, v.showPartNames);
    const bool fitMet = fitted.Median() <= 0.06 * fittedStraight.Median() && fitted.Median() <= 16;
    PrintRow({name, QStringLiteral("redraw, fitted view"), fitted, fittedStraight,
              huge ? QStringLiteral("<=0.06x painter, <=16 ms") : QString(),
              huge ? Verdict(fitMet) : QString()});
    PrintRow({name, QStringLiteral("redraw, fitted view, one core"), oneCore, std::nullopt, {}, {}});
    PrintRow({name, QStringLiteral("redraw, fitted, all cores/one"), fitted, oneCore,
              huge ? QStringLiteral("<=0.6x one core") : QString(),
              huge ? Verdict(fitted.Median() <= 0.6 * oneCore.Median()) : QString()});

    v.showOtherSide = true;
    const Samples bothSides = Measure(runs, redraw);
    v.showOtherSide = false;
    PrintRow({name, QStringLiteral("redraw, both sides, fitted"), bothSides, fitted,
              huge ? QStringLiteral("<=1.3x fitted redraw") : QString(),
              huge ? Verdict(bothSides.Median() <= 1.3 * fitted.Median()) : QString()});

    {
        // The same view on a screen of twice the pixel density: four times the pixels.
        ImageSurface sharp(CanvasWidthPx, CanvasHeightPx, 96, 2),
            sharpNavigator(NavigatorWidthPx, NavigatorHeightPx, 96, 2);
        Viewer dense{sharp, sharpNavigator, b.dialogs};
        dense.model = m;
        const Samples ratio2 = Measure(runs, [&] {
            RedrawBoard(dense);
            sharp.Image();
        });
        PrintRow({name, QStringLiteral("redraw, fitted, pixel ratio 2"), ratio2, fitted,
                  huge ? QStringLiteral("<=2.5x at ratio 1") : QString(),
                  huge ? Verdict(ratio2.Median() <= 2.5 * fitted.Median()) : QString()});
    }

    // A drag moves a few pixels per mouse move, one way then back.
    int step = 0;
    const Samples drag = Measure(runs * 2, [&] {
        const float d = (step++ % 2) ? -45.0f : 45.0f;
        PanBy(v, d, d / 2);
        b.canvas.Image();
    });
    PrintRow({name, QStringLiteral("drag step (PanBy + redraw)"), drag, fitted,
              huge ? QStringLiteral("<=1.15x fitted redraw") : QStringLiteral("<=8 ms"),
              Verdict(huge ? drag.Median() <= 1.15 * fitted.Median() : drag.Median() <= 8)});

    step = 0;
    const Samples zoom = Measure(runs, [&] {
        ZoomAbout(v, (step++ % 2) ? 0.5f : 2.0f, W / 2, H / 2);
        redraw();
    });
    PrintRow({name, QStringLiteral("ZoomAbout x2 or x0.5 + redraw"), zoom, std::nullopt, {}, {}});

    ZoomAbout(v, float(double(m.FindSpan) / m.BoardScale), W / 2, H / 2);
    const Samples close = Measure(runs, redraw);
    const Samples closeStraight = StraightPaint(runs, m, v.showPartNames);
    PrintRow({name, QStringLiteral("redraw at FindSpan"), close, closeStraight, {}, {}});
    ZoomToFit(v);

    if (const PinRecord* pin = LastPinInView(v)) {
        m.PressX = float(pin->x);
        m.PressY = float(pin->y);
        const Samples click = Measure(runs, [&] { ShowPointInfo(v); });
        PrintRow({name, QStringLiteral("click (ShowPointInfo)"), click, std::nullopt, {}, {}});
    }

    const QString net = LargestNet(m);
    const Samples find = Measure(
        std::max(3, runs / 4), [&] { FindNet(v); }, [&] { b.dialogs.inputAnswers.push_back(net); });
    PrintRow({name, QStringLiteral("FindNet ") + net + QStringLiteral(" (+ fit, redraw)"), find, fitted,
              huge ? QStringLiteral("<=3x fitted redraw") : QString(),
              huge ? Verdict(find.Median() <= 3 * fitted.Median()) : QString()});

    BenchLists(b, name, huge, runs);
    FixtureCheckRows(v, b.dialogs, name, open, runs);
    ProposalRows(m, name, open, runs);
    if (!compareWith.isEmpty())
        CompareRows(v, redraw, OpenAlone(compareWith), name, compareWith, std::max(3, runs / 4));
    ExportRows(name, b, std::max(3, runs / 6));

    const MemoryFigures mem = MemoryOf(path);
    const double peakMb = mem.peakKb / 1024.0;
    const double growthMb = (mem.afterLastKb - mem.afterSecondKb) / 1024.0;
    // Allocator noise is a few pages; a leak of one board's records is tens of megabytes.
    const bool grows = growthMb > 1;
    PrintRow({name, QStringLiteral("peak memory after open, MB"), Single(peakMb), std::nullopt,
              huge ? QStringLiteral("<=400 MB") : QString(),
              huge ? Verdict(mem.peakKb > 0 && peakMb <= 400) : QString()});
    PrintRow({name, QStringLiteral("live memory growth, reload 2-10, MB"), Single(growthMb), std::nullopt,
              QStringLiteral("no growth"), Verdict(mem.peakKb > 0 && !grows)});
    std::printf("|       | (reader helper peak: %.0f MB; live after reload 2: %.1f MB, after 10: %.1f MB)\n",
                mem.helperPeakKb / 1024.0, mem.afterSecondKb / 1024.0, mem.afterLastKb / 1024.0);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--memory-child"))
        return MemoryChild(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("--peak-child"))
        return PeakChild(args[1]);
    if ((args.size() == 3 || args.size() == 4) && args[0] == QLatin1String("--redraw-loop"))
        return RedrawLoop(args[1], args[2].toInt(), args.size() == 4 && args[3] == QLatin1String("--net"));

    int runs = 30, openRuns = 5;
    bool exportOnly = false, checkOnly = false, openOnly = false, compareOnly = false, netlistOnly = false;
    QStringList boards, scaleBoards;
    QString compareWith, netlist;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--export-only"))
            exportOnly = true;
        else if (args[i] == QLatin1String("--check-only"))
            checkOnly = true;
        else if (args[i] == QLatin1String("--open-only"))
            openOnly = true;
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--open-runs") && i + 1 < args.size())
            openRuns = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scaleBoards << args[++i];
        else if (args[i] == QLatin1String("--compare") && i + 1 < args.size())
            compareWith = args[++i];
        else if (args[i] == QLatin1String("--compare-only"))
            compareOnly = true;
        else if (args[i] == QLatin1String("--netlist") && i + 1 < args.size())
            netlist = args[++i];
        else if (args[i] == QLatin1String("--netlist-only"))
            netlistOnly = true;
        else
            boards << args[i];
    }
    if (boards.isEmpty()) {
        const QDir examples(QCoreApplication::applicationDirPath() + QStringLiteral("/../examples"));
        boards << examples.filePath(QStringLiteral("large.qn"))
               << examples.filePath(QStringLiteral("huge.qn"));
    }

    std::printf("Load average at the start: %s", LoadAverage().constData());
    std::printf("Canvas %d x %d pixels at 96 dpi; times in ms, median of %d runs (open: %d), spread min-max; "
                "CPU: processor time of the viewer and its reader helper.\n\n",
                CanvasWidthPx, CanvasHeightPx, runs, openRuns);
    std::printf("| board | figure                           |   median |   spread min-max | baseline median "
                "(spread) | ratio | CPU med | CPU ratio | target                   | verdict |\n");
    std::printf("|-------|----------------------------------|---------:|-----------------:|------------------"
                "-------:|------:|--------:|------:|--------------------------|------|\n");
    // huge.qn (250,000 pins) when given, else the last board, is the reference for the
    // whole-process and scale rows, and board A of the comparison.
    const QStringList huge = boards.filter(QStringLiteral("huge.qn"));
    const QString reference = huge.isEmpty() ? boards.back() : huge.front();
    try {
        if (netlistOnly) {
            if (netlist.isEmpty())
                throw std::runtime_error("--netlist-only needs --netlist BOARD.d356");
            NetlistRow(reference, netlist, openRuns);
            return 0;
        }
        if (compareOnly) {
            if (compareWith.isEmpty())
                throw std::runtime_error("--compare-only needs --compare B.qn");
            CompareOnly(reference, compareWith, runs);
            return 0;
        }
        for (const QString& path : boards) {
            if (!QFileInfo::exists(path)) {
                std::fprintf(stderr, "quillon-bench: no board %s (build the bench_boards target)\n",
                             qPrintable(path));
                return 2;
            }
            if (exportOnly) {
                ExportOnly(path, runs);
            } else if (checkOnly) {
                CheckOnly(path, runs, openRuns);
            } else if (openOnly) {
                Board b;
                OpenRow(b, path, openRuns);
            } else {
                BenchBoard(path, runs, openRuns, path == reference ? compareWith : QString());
            }
        }
        if (exportOnly || checkOnly) {
            std::printf("\nLoad average at the end: %s", LoadAverage().constData());
            return 0;
        }
        WholeProcessRows(reference, openRuns);
        if (!netlist.isEmpty())
            NetlistRow(reference, netlist, openRuns);
        if (!scaleBoards.isEmpty())
            ScaleRows(boards + scaleBoards, openRuns, reference, !openOnly);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-bench: %s\n", e.what());
        return 1;
    }
    std::printf("\nLoad average at the end: %s", LoadAverage().constData());
    std::printf("Baselines: open against fetching every row of the three tables with libmdb alone; "
                "redraw against one QPainter call per record.\n");
    return 0;
}
