/*
 * Tests the runner that does a command's work away from the calling thread and hands the result
 * back to it. The Gate holds the work in progress until a test opens it, so the busy state, a
 * refused second start, a stop and the progress can be looked at midway. Results arrive through
 * the event loop, which the QTRY macros and qWait() keep turning.
 */
#include "apptest.h"
#include "commands/commandrunner.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <new>

using namespace brevlin;
using namespace brevlin::test;

class TestCommandRunner : public QObject
{
    Q_OBJECT

private slots:
    void theResultIsFinishedOnTheRunnersThreadAndOneCommandRunsAtATime()
    {
        CommandRunner runner;
        QSignalSpy busy(&runner, &CommandRunner::busyChanged);
        Gate gate;
        QThread *finishedOn = nullptr;
        int finished = 0;
        QVERIFY(runner.start(gate.work(42), [&](int result) {
            finishedOn = QThread::currentThread();
            finished = result;
        }));
        QVERIFY(runner.isBusy());
        // A refused start returns false, never calls its finishing function and sends no
        // busyChanged, so the count below stays at 1.
        QVERIFY(!runner.start(gate.work(7), [&](int) { QFAIL("a second command ran"); }));
        QCOMPARE(busy.size(), 1);
        QCOMPARE(busy[0][0].toBool(), true);

        gate.open = true;
        QTRY_VERIFY(!runner.isBusy());
        QCOMPARE(finished, 42);
        QCOMPARE(finishedOn, QThread::currentThread());
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy[1][0].toBool(), false);
    }

    void aStoppedCommandIsDroppedAtOnceAndNeverFinished()
    {
        CommandRunner runner;
        Gate gate;
        bool finished = false;
        CommandRunner::Options options;
        options.stoppable = true;
        runner.start(
            gate.work(1), [&](int) { finished = true; }, options);
        QVERIFY(runner.isStoppable());
        runner.stop();
        // No events are handled between the stop and this line, so the runner must be free at
        // once, without waiting for the work to end.
        QVERIFY(!runner.isBusy());
        // Its work ends and is not delivered; the next command runs as usual.
        QTest::qWait(50);
        QVERIFY(!finished);
        gate.open = true;
        int next = 0;
        QVERIFY(runner.start(gate.work(2), [&](int result) { next = result; }));
        QTRY_COMPARE(next, 2);
        QVERIFY(!finished);
    }

    void runningOutOfMemoryShowsTheCommandsMessageAndFinishesNothing()
    {
        CommandRunner runner;
        QSignalSpy failed(&runner, &CommandRunner::failed);
        bool finished = false;
        CommandRunner::Options options;
        options.tooLarge = "too large";
        // The return type is spelt out because a body that only throws would make it void, while
        // the finishing function takes an int.
        runner.start([](std::stop_token, ProgressCounter &) -> int { throw std::bad_alloc(); },
                     [&](int) { finished = true; }, options);
        QTRY_VERIFY(!runner.isBusy());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), QString("too large"));
        QVERIFY(!finished);
    }

    void progressIsFollowedWhileTheWorkRuns()
    {
        CommandRunner runner;
        Gate gate;
        QList<int> shown;
        CommandRunner::Options options;
        options.showProgress = [&](int percent) { shown << percent; };
        runner.start(
            gate.work(0), [](int) {}, options);
        gate.percent = 30;
        // The 30 must be seen before 60 is set, or it could be overwritten between two looks.
        QTRY_VERIFY(shown.contains(30));
        gate.percent = 60;
        QTRY_VERIFY(shown.contains(60));
        gate.open = true;
        QTRY_VERIFY(!runner.isBusy());
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
        // The work reports 60 again about every 2 milliseconds until the gate opens, yet it may be
        // shown only once.
        QCOMPARE(shown.count(60), 1); // shown when it changes, not at every look
    }

    void aRunnerDyingWhileWorkRunsDoesNotHang()
    {
        // Outlives the test: the work that ignores the stop is left running.
        static std::atomic<bool> ignoresStop{true};
        // Declared outside the block so that it outlives the runner, whose work reads it.
        Gate gate;
        {
            CommandRunner runner;
            // Work that stops when asked, and work that does not (libxml2 in a long stretch).
            runner.start(gate.work(1), [](int) {});
            // Frees the runner, so the next start is accepted.
            runner.stop();
            runner.start(
                [](std::stop_token, ProgressCounter &progress) {
                    while (ignoresStop)
                        progress.step(1);
                    return 0;
                },
                [](int) {});
        }
        // Reached only if the runner's destructor returned while the second work was still
        // looping. Clearing the flag lets that work end.
        ignoresStop = false;
    }
};

QTEST_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
