// SPDX-License-Identifier: GPL-3.0-or-later
// The pool every routine shares its work on: each part runs once, on the thread that runs
// that part every time; a failing part's exception reaches the caller, the lowest part's
// whichever thread threw first; a run asked for inside a part does not wait on the pool;
// and a thread the system will not start leaves a smaller pool, not a crash.
#include "platform/thread_pool.h"
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

namespace {
// Unused under AddressSanitizer, whose test is skipped.
[[maybe_unused]] long VirtualMemoryKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    return 0;
}
} // namespace

class ThreadPoolTest : public QObject
{
    Q_OBJECT
private slots:
    void everyPartOnceOnItsThread_data();
    void everyPartOnceOnItsThread();
    void lowestFailingPartIsThrown_data();
    void lowestFailingPartIsThrown();
    void runInsideAPartRunsInPlace();
    void threadsTheSystemRefusesAreDoneWithout();
};

void ThreadPoolTest::everyPartOnceOnItsThread_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("parts");
    for (int threads : {1, 2, 3, 8})
        for (int parts : {0, 1, 2, 3, 17})
            QTest::addRow("%d threads, %d parts", threads, parts) << threads << parts;
}

void ThreadPoolTest::everyPartOnceOnItsThread()
{
    QFETCH(int, threads);
    QFETCH(int, parts);
    ThreadPool pool(threads);
    QCOMPARE(pool.Size(), threads);
    std::map<int, std::thread::id> firstRun;
    for (int run = 0; run < 3; ++run) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(parts) + 1);
        std::vector<std::thread::id> ranOn(static_cast<size_t>(parts));
        pool.Run(parts, [&](int part) {
            ++runs[size_t(part)];
            ranOn[size_t(part)] = std::this_thread::get_id();
        });
        for (int part = 0; part < parts; ++part) {
            QCOMPARE(runs[size_t(part)].load(), 1);
            // Part i on thread i % Size(), the caller's being the first: the same every run.
            QCOMPARE(ranOn[size_t(part)], ranOn[size_t(part % threads)]);
            if (run == 0)
                firstRun[part] = ranOn[size_t(part)];
            QCOMPARE(ranOn[size_t(part)], firstRun[part]);
        }
        if (parts > 0)
            QCOMPARE(ranOn[0], std::this_thread::get_id());
        for (int part = 1; part < std::min(parts, threads); ++part)
            QVERIFY(ranOn[size_t(part)] != ranOn[0]);
    }
}

void ThreadPoolTest::lowestFailingPartIsThrown_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<int>("thrown");
    QTest::newRow("one thread") << 1 << QList<int>{4, 2} << 2;
    QTest::newRow("on the pool's threads") << 3 << QList<int>{4, 2, 5} << 2;
    QTest::newRow("the caller's part and others") << 3 << QList<int>{5, 0} << 0;
    QTest::newRow("the last part alone") << 4 << QList<int>{6} << 6;
}

void ThreadPoolTest::lowestFailingPartIsThrown()
{
    QFETCH(int, threads);
    QFETCH(QList<int>, failing);
    QFETCH(int, thrown);
    ThreadPool pool(threads);
    for (int run = 0; run < 2; ++run) { // the pool serves again after a failure
        std::atomic<int> ran = 0;
        QString message;
        try {
            pool.Run(7, [&](int part) {
                ++ran;
                if (failing.contains(part)) {
                    // The higher parts throw first, so the first to throw is not the one wanted.
                    if (part == *std::min_element(failing.cbegin(), failing.cend()))
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    throw std::runtime_error("part " + std::to_string(part));
                }
            });
        } catch (const std::runtime_error& error) {
            message = QString::fromLatin1(error.what());
        }
        QCOMPARE(message, QStringLiteral("part %1").arg(thrown));
        QCOMPARE(ran.load(), 7);
    }
}

void ThreadPoolTest::runInsideAPartRunsInPlace()
{
    ThreadPool pool(3);
    std::atomic<int> inner = 0, elsewhere = 0;
    pool.Run(3, [&](int) {
        const std::thread::id here = std::this_thread::get_id();
        pool.Run(4, [&](int) {
            ++inner;
            elsewhere += std::this_thread::get_id() != here;
        });
    });
    QCOMPARE(inner.load(), 12);
    QCOMPARE(elsewhere.load(), 0);
}

void ThreadPoolTest::threadsTheSystemRefusesAreDoneWithout()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer cannot run under a limit on address space");
#else
    // Room for a thread's stack or two, not for seven.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(VirtualMemoryKb() + 20 * 1024) * 1024;
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    std::optional<ThreadPool> pool;
    pool.emplace(8);
    QCOMPARE(setrlimit(RLIMIT_AS, &saved), 0);
    QVERIFY2(pool->Size() < 8, "the limit let every thread start: the test shows nothing");
    QVERIFY(pool->Size() >= 1);
    std::atomic<int> ran = 0;
    pool->Run(20, [&](int) { ++ran; });
    QCOMPARE(ran.load(), 20);
    pool.reset(); // the threads that did start are joined
#endif
}

QTEST_APPLESS_MAIN(ThreadPoolTest)
#include "thread_pool_test.moc"
