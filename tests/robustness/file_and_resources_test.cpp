// SPDX-License-Identifier: GPL-3.0-or-later
// The board file is only ever read: not a byte, not its times, never opened for writing.
// And a hundred loads leave no memory or descriptors behind.
#include "board/board_loader.h"
#include "platform/load_error.h"
#include "tests/board/board_fixtures.h"
#include "tests/support/scripted_dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr float W = 12000, H = 9000;

// The access time is left out, because reading the file may change it. The change time is in
// because a program cannot set it back as it can the modification time.
struct FileState {
    QByteArray hash;
    timespec modified{}, changed{};
    mode_t mode = 0;
    bool operator==(const FileState& o) const
    {
        return hash == o.hash && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec && mode == o.mode;
    }
};

// Opens and reads the file itself, so it must run before a Watch is set and after its events are
// collected. If the file cannot be read or found, the fields keep their empty defaults.
FileState StateOf(const QString& path)
{
    FileState s;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        s.hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) == 0) {
        s.modified = info.st_mtim;
        s.changed = info.st_ctim;
        s.mode = info.st_mode;
    }
    return s;
}

// Watches one file for every kind of access, through the kernel, whoever makes it.
class Watch {
public:
    explicit Watch(const QString& path)
    {
        // Without IN_NONBLOCK the last read in Events would wait for ever on an empty queue.
        // IN_CLOEXEC keeps the descriptor out of programs this process starts.
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_ALL_EVENTS);
    }
    ~Watch()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Empties the queue and merges the masks of all events into one, losing their order and
    // number. A second call reports only what came in between.
    uint32_t Events()
    {
        uint32_t seen = 0;
        // The buffer is read through inotify_event pointers, so it needs that type's alignment.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return seen;
            // One read can return several records, each a fixed part of 16 bytes plus len bytes of
            // name. With len 0, 48 bytes are three events.
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                seen |= e->mask;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_ = -1;
};

// A line such as "VmRSS:   5120 kB" is cut after the field name and trimmed to "5120 kB", and its
// first word gives 5120. A missing field or an unreadable file gives -1.
qint64 StatusField(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The listing itself holds a descriptor open on this folder. It is in both counts and so cancels
// out.
int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace

class FileAndResourcesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void boardFileIsOnlyRead_data();
    void boardFileIsOnlyRead();
    void hundredLoadsKeepMemoryAndDescriptors();

private:
    // Holds the copies whose times the test sets back; the demo board itself must not be touched.
    QTemporaryDir dir_;
};

void FileAndResourcesTest::initTestCase() { QVERIFY(dir_.isValid()); }

void FileAndResourcesTest::boardFileIsOnlyRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loads");
    // A copy, so that the watch sees nobody but this test's loads.
    const QString demo = dir_.filePath(QStringLiteral("demo.qn"));
    QVERIFY(QFile::copy(QStringLiteral(QUILLON_DEMO_BOARD), demo));
    QTest::newRow("demo board") << demo << true;
    BoardTables t = ExampleBoard();
    t.layout.rows.clear();
    QTest::newRow("no outline") << WriteBoard(dir_, QStringLiteral("no-outline"), t) << false;
    t = ExampleBoard();
    // One pin without an X is enough to make the load fail after the tables were written whole,
    // unlike the cut file below.
    SetCell(t.pin, 0, QStringLiteral("X"), QVariant());
    QTest::newRow("failing load") << WriteBoard(dir_, QStringLiteral("null-x"), t) << false;
    QFile demoFile(demo);
    QVERIFY(demoFile.open(QIODevice::ReadOnly));
    const QString cut = dir_.filePath(QStringLiteral("cut.qn"));
    QFile cutFile(cut);
    QVERIFY(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(demoFile.read(20000));
    cutFile.close();
    QTest::newRow("damaged file") << cut << false;
}

void FileAndResourcesTest::boardFileIsOnlyRead()
{
    QFETCH(QString, path);
    QFETCH(bool, loads);
    // Old times, so that any write or touch would show even within one clock tick.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    // This call changes the file's change time and would raise IN_ATTRIB, so it must come before
    // both the snapshot and the watch.
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
    const FileState before = StateOf(path);
    Watch watch(path);
    QVERIFY(watch.ok());

    BoardModel model;
    ScriptedDialogs dialogs;
    bool loaded = false;
    // The error text does not matter here: a throw leaves loaded false, and the file must be
    // untouched whichever way the load ends.
    try {
        loaded = LoadBoard(model, path, W, H, dialogs);
    } catch (const LoadError&) {
    }
    QCOMPARE(loaded, loads);

    // Collected before StateOf reads the file again; that read would also raise IN_OPEN and hide a
    // load that never opened it.
    const uint32_t events = watch.Events();
    QVERIFY2(events & IN_OPEN, "the watch saw the file never opened");
    // IN_CLOSE_WRITE shows a file that was opened for writing even if no byte was written. Plain
    // reads and read-only closes are allowed.
    QVERIFY2(!(events & (IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF)),
             qPrintable(QStringLiteral("the file was written to, touched or opened for writing (events %1)")
                            .arg(events, 0, 16)));
    QVERIFY(StateOf(path) == before);
}

void FileAndResourcesTest::hundredLoadsKeepMemoryAndDescriptors()
{
    const QString demo = QStringLiteral(QUILLON_DEMO_BOARD);
    BoardModel model;
    ScriptedDialogs dialogs;
    // A few loads first, so caches and pools that live for the process are in place.
    for (int i = 0; i < 5; ++i)
        QVERIFY(LoadBoard(model, demo, W, H, dialogs));
    const qint64 rssBefore = StatusField("VmRSS:");
    const int fdsBefore = OpenDescriptors();
    // Rules out the -1 of a failed reading, which would make the comparisons below meaningless.
    QVERIFY(rssBefore > 0 && fdsBefore > 0);
    for (int i = 0; i < 100; ++i)
        QVERIFY(LoadBoard(model, demo, W, H, dialogs));
    const qint64 rssAfter = StatusField("VmRSS:");
    const int fdsAfter = OpenDescriptors();
    qInfo("VmRSS %lld kB -> %lld kB, descriptors %d -> %d", rssBefore, rssAfter, fdsBefore, fdsAfter);
    // Descriptors must match exactly, with or without AddressSanitizer; only memory is given some
    // slack.
    QCOMPARE(fdsAfter, fdsBefore);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine: resident size says nothing here.
#else
    // One demo board is about 2 MB in memory; 100 leaked loads would be 200 MB.
    constexpr qint64 SlackKb = 8 * 1024;
    // The slack is 8192 kB, about four demo boards, so a leak of one board per load goes far past
    // it. A process that shrinks gives a negative difference and passes.
    QVERIFY2(rssAfter - rssBefore <= SlackKb,
             qPrintable(QStringLiteral("VmRSS grew by %1 kB over 100 loads").arg(rssAfter - rssBefore)));
#endif
}

QTEST_GUILESS_MAIN(FileAndResourcesTest)
#include "file_and_resources_test.moc"
