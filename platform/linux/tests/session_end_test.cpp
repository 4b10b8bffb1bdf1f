#include "platform/linux/session_end.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/linux/tests/recording_app_events.h"

namespace vatro::platform::linux_desktop {
namespace {

// The signals a session manager sends come as one request, however many arrive together, and
// every one after it (of any kind, the display's loss too) is absorbed: the process is still
// here to write its settings.
TEST(SessionEnd, ABurstIsOneRequestAndLaterSignalsAreAbsorbed) {
    SessionEnd end;
    end.start();
    ASSERT_GE(end.signalFd(), 0);
    RecordingAppEvents events;
    raise(SIGTERM);
    raise(SIGHUP);
    raise(SIGINT);
    end.readSignals();
    EXPECT_TRUE(end.pending());
    end.tell(&events);
    EXPECT_EQ(events.endings, 1);
    EXPECT_TRUE(end.ended());

    raise(SIGHUP);
    raise(SIGTERM);
    end.readSignals();
    end.ask();
    EXPECT_FALSE(end.pending());
    end.tell(&events);
    EXPECT_EQ(events.endings, 1);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
