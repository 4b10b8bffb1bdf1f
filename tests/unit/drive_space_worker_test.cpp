// The space queries' worker with real threads: a drive that blocks holds up neither the
// caller nor the other drives, is asked once however often the caller asks, its late
// answer wakes the loop, and each drive keeps one thread for all its queries.
#include "platform/drive_space_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace vatro::platform {
namespace {

using namespace std::chrono_literals;

// Drives that answer at once unless held; a held drive answers when released.
struct FakeDrives {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, bool> held;
    std::map<int, int> asked;
    std::map<int, std::set<std::thread::id>> threads;
    int wakes = 0;

    DriveSpace query(int drive) {
        std::unique_lock lock(mutex);
        ++asked[drive];
        threads[drive].insert(std::this_thread::get_id());
        changed.notify_all();
        changed.wait(lock, [&] { return !held[drive]; });
        return {drive * 100LL, drive * 1000LL};
    }
    void release(int drive) {
        std::lock_guard lock(mutex);
        held[drive] = false;
        changed.notify_all();
    }
    void wake() {
        std::lock_guard lock(mutex);
        ++wakes;
        changed.notify_all();
    }
    // Generous: the machine may be loaded, and the awaited thing happens in any case.
    template <class Condition>
    bool waitUntil(Condition condition) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 20s, condition);
    }
};

TEST(DriveSpaceWorker, AFastDriveAnswersWithinTheRequest) {
    FakeDrives drives;
    DriveSpaceWorker worker([&](int d) { return drives.query(d); }, [&] { drives.wake(); });
    // Long enough that even a loaded machine starts the thread within it.
    EXPECT_EQ(worker.ask(3, 10s), (DriveSpace{300, 3000}));
    EXPECT_TRUE(worker.takeAnswers().empty());
    EXPECT_EQ(drives.wakes, 0);
}

TEST(DriveSpaceWorker, AHeldDriveIsAskedOnceAndItsLateAnswerWakesTheLoop) {
    FakeDrives drives;
    drives.held[4] = true;
    DriveSpaceWorker worker([&](int d) { return drives.query(d); }, [&] { drives.wake(); });
    EXPECT_EQ(worker.ask(4, 1ms), std::nullopt);
    ASSERT_TRUE(drives.waitUntil([&] { return drives.asked[4] == 1; }));
    EXPECT_EQ(worker.ask(4, 1ms), std::nullopt);
    EXPECT_EQ(worker.ask(4, 1ms), std::nullopt);

    // Another drive still answers while drive 4 hangs.
    EXPECT_EQ(worker.ask(5, 10s), (DriveSpace{500, 5000}));

    drives.release(4);
    ASSERT_TRUE(drives.waitUntil([&] { return drives.wakes > 0; }));
    auto answers = worker.takeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].drive, 4);
    EXPECT_EQ(answers[0].space, (DriveSpace{400, 4000}));
    EXPECT_EQ(drives.asked[4], 1);
    // Answered, so the next request asks again.
    EXPECT_EQ(worker.ask(4, 10s), (DriveSpace{400, 4000}));
    EXPECT_EQ(drives.asked[4], 2);
}

TEST(DriveSpaceWorker, EachDriveKeepsOneThreadAndAnAnswerNotWaitedForWakesTheLoop) {
    FakeDrives drives;
    DriveSpaceWorker worker([&](int d) { return drives.query(d); }, [&] { drives.wake(); });
    for (int round = 1; round <= 3; ++round) {
        // The periodic refresh: handed over without waiting, taken when the loop wakes.
        EXPECT_EQ(worker.ask(3, 0ms), std::nullopt);
        ASSERT_TRUE(drives.waitUntil([&] { return drives.wakes == round; }));
        auto answers = worker.takeAnswers();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].space, (DriveSpace{300, 3000}));
    }
    EXPECT_EQ(worker.ask(3, 10s), (DriveSpace{300, 3000}));
    EXPECT_EQ(worker.ask(4, 10s), (DriveSpace{400, 4000}));
    std::lock_guard lock(drives.mutex);
    EXPECT_EQ(drives.asked[3], 4);
    EXPECT_EQ(drives.threads[3].size(), 1u) << "drive 3 was served by more than one thread";
    ASSERT_EQ(drives.threads[4].size(), 1u);
    EXPECT_NE(*drives.threads[3].begin(), *drives.threads[4].begin());
}

TEST(DriveSpaceWorker, HeldThreadsRunNoQueryUntilStartedThenAnswerWhatWasAsked) {
    FakeDrives drives;
    DriveSpaceWorker worker([&](int d) { return drives.query(d); }, [&] { drives.wake(); }, WorkerThreads::Held);
    // Not waited for while held, however long the caller would wait: no thread runs it yet.
    EXPECT_EQ(worker.ask(3, 10s), std::nullopt);
    EXPECT_EQ(worker.ask(3, 10s), std::nullopt);
    EXPECT_EQ(worker.ask(5, 0ms), std::nullopt);
    std::this_thread::sleep_for(50ms);
    {
        std::lock_guard lock(drives.mutex);
        EXPECT_TRUE(drives.asked.empty());
    }
    EXPECT_TRUE(worker.takeAnswers().empty());

    worker.startThreads();
    worker.startThreads();
    // Each answer wakes the loop after it is stored.
    ASSERT_TRUE(drives.waitUntil([&] { return drives.wakes == 2; }));
    std::vector<DriveAnswer> answers = worker.takeAnswers();
    ASSERT_EQ(answers.size(), 2u);
    std::sort(answers.begin(), answers.end(), [](const DriveAnswer& a, const DriveAnswer& b) { return a.drive < b.drive; });
    EXPECT_EQ(answers[0].drive, 3);
    EXPECT_EQ(answers[0].space, (DriveSpace{300, 3000}));
    EXPECT_EQ(answers[1].drive, 5);
    EXPECT_EQ(answers[1].space, (DriveSpace{500, 5000}));
    // Started: a drive asked only now, and an old one asked again, answer within the request.
    EXPECT_EQ(worker.ask(6, 10s), (DriveSpace{600, 6000}));
    EXPECT_EQ(worker.ask(3, 10s), (DriveSpace{300, 3000}));
    std::lock_guard lock(drives.mutex);
    EXPECT_EQ(drives.asked[3], 2);
    EXPECT_EQ(drives.threads[3].size(), 1u);
}

TEST(DriveSpaceWorker, EndingDoesNotWaitForAHungDriveAndItsAnswerIsDropped) {
    auto drives = std::make_shared<FakeDrives>();
    drives->held[3] = true;
    {
        DriveSpaceWorker worker([drives](int d) { return drives->query(d); }, [drives] { drives->wake(); });
        EXPECT_EQ(worker.ask(3, 1ms), std::nullopt);
        ASSERT_TRUE(drives->waitUntil([&] { return drives->asked[3] == 1; }));
    }
    // The worker is gone; the drive answers now, and nobody may be woken for it.
    drives->release(3);
    std::this_thread::sleep_for(50ms);
    std::lock_guard lock(drives->mutex);
    EXPECT_EQ(drives->wakes, 0);
}

}  // namespace
}  // namespace vatro::platform
