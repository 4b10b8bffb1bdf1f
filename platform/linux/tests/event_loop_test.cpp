// The shared loop against a connection of the test's own: a pipe stands for the display's
// socket, and the hooks count what the loop asked of them.
#include "platform/linux/event_loop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "platform/linux/tests/recording_app_events.h"

namespace vatro::platform::linux_desktop {
namespace {

class PipeDisplay : public DisplayConnection {
public:
    PipeDisplay() { EXPECT_EQ(pipe(ends_), 0); }
    ~PipeDisplay() {
        close(ends_[0]);
        if (ends_[1] >= 0) close(ends_[1]);
    }

    void send() { EXPECT_EQ(write(ends_[1], "e", 1), 1); }
    void hangUp() {
        close(ends_[1]);
        ends_[1] = -1;
    }

    bool connected() const override { return connected_; }
    bool dispatchQueued() override {
        ++turns;
        if (queued == 0) return false;
        queued = 0;
        ++dispatched;
        return true;
    }
    std::optional<int> prepareWait() override {
        if (arriveWhilePreparing > 0) {
            --arriveWhilePreparing;
            ++queued;
            return std::nullopt;
        }
        ++prepared;
        return ends_[0];
    }
    void finishWait(short revents) override {
        ++finished;
        if (revents & POLLHUP) connected_ = false;
        char byte = 0;
        if (revents & POLLIN && read(ends_[0], &byte, 1) == 1) ++queued;
    }
    bool runOwnTimers() override {
        if (ownDue < 0 || MonotonicMs() < ownDue) return false;
        ownDue = -1;
        ++ownRuns;
        return true;
    }
    std::int64_t ownTimersDueMs() const override { return ownDue; }
    int ownWorkFd() const override { return workFd; }
    void ownWorkDone() override {
        char byte = 0;
        EXPECT_EQ(read(workFd, &byte, 1), 1);
        close(workFd);
        workFd = -1;
        turnsAtWorkDone = turns;
    }

    bool connected_ = true;
    int queued = 0;
    int arriveWhilePreparing = 0;
    int dispatched = 0, prepared = 0, finished = 0, ownRuns = 0, turns = 0;
    std::int64_t ownDue = -1;
    int workFd = -1;
    int turnsAtWorkDone = -1;

private:
    int ends_[2] = {-1, -1};
};

class EventLoopTest : public ::testing::Test {
protected:
    void wait(std::int64_t forMs) { WaitForEvents(MonotonicMs() + forMs, display, sources, &events); }

    SessionEnd sessionEnd;
    DesktopServices services;
    AtspiBus accessibility;
    LoopSources sources{sessionEnd, services, accessibility};
    PipeDisplay display;
    RecordingAppEvents events;
};

// A read readied for the wait is ended however the wait ends (Wayland's connection stays
// locked otherwise): at the deadline, by what the display sent, and by its hanging up.
TEST_F(EventLoopTest, EveryWaitReadiedIsFinished) {
    wait(20);
    EXPECT_EQ(display.prepared, 1);
    EXPECT_EQ(display.finished, 1);
    EXPECT_EQ(display.dispatched, 0);

    display.send();
    wait(5000);
    EXPECT_EQ(display.prepared, display.finished);
    EXPECT_EQ(display.dispatched, 1);

    display.hangUp();
    wait(5000);
    EXPECT_EQ(display.prepared, display.finished);
    EXPECT_EQ(events.endings, 1) << "a display gone ends the session";
}

// Events that came while the wait was readied are dispatched first, with no wait between.
TEST_F(EventLoopTest, EventsArrivedWhilePreparingAreDispatchedFirst) {
    display.arriveWhilePreparing = 1;
    wait(5000);
    EXPECT_EQ(display.dispatched, 1);
    EXPECT_EQ(display.prepared, 0);
    EXPECT_EQ(display.finished, 0);
}

// The backend's own timer wakes the wait when it falls before the deadline, and not after it.
TEST_F(EventLoopTest, OwnTimersWakeTheWaitOnlyBeforeTheDeadline) {
    display.ownDue = MonotonicMs() + 30;
    wait(5000);
    EXPECT_EQ(display.ownRuns, 1);

    display.ownDue = MonotonicMs() + 5000;
    wait(20);
    EXPECT_EQ(display.ownRuns, 1) << "a timer due after the deadline runs at a later wait";
    EXPECT_GE(display.ownDue, 0);
}

// Work the backend finished off the loop (the fonts) is taken as soon as it is done, and the
// next turn dispatches (paints) with it, before the wait's deadline.
TEST_F(EventLoopTest, OwnWorkDoneIsTakenAndATurnFollows) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    display.workFd = ends[0];
    ASSERT_EQ(write(ends[1], "w", 1), 1);
    wait(100);
    close(ends[1]);
    EXPECT_EQ(display.workFd, -1) << "the work was taken";
    ASSERT_GE(display.turnsAtWorkDone, 1);
    EXPECT_GT(display.turns, display.turnsAtWorkDone) << "a turn followed it";
}

// A display lost is one end of the session, told once; the loop then waits on the program's
// own descriptors alone and never readies the connection again.
TEST_F(EventLoopTest, ALostDisplayEndsTheSessionOnce) {
    display.connected_ = false;
    wait(5000);
    EXPECT_EQ(events.endings, 1);
    wait(20);
    EXPECT_EQ(events.endings, 1);
    EXPECT_EQ(display.prepared, 0);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
