#include "platform/linux/batch_notices.h"

#include <gtest/gtest.h>

#include "platform/linux/tests/recording_app_events.h"

namespace vatro::platform::linux_desktop {
namespace {

// The keyboard going from one of the program's windows to another is no new activation; going
// to another program and coming back is.
TEST(BatchNotices, ActivatedOnlyWhenTheKeyboardComesFromOutside) {
    BatchNotices notices;
    RecordingAppEvents events;
    notices.focusEntered();
    notices.tell(&events);
    EXPECT_EQ(events.told, "activated ");

    notices.focusLeft();
    notices.focusEntered();
    ASSERT_TRUE(notices.focusLeftPending());
    notices.settleFocus(true);
    EXPECT_FALSE(notices.focusLeftPending());
    notices.tell(&events);
    EXPECT_EQ(events.told, "activated ");

    notices.focusLeft();
    notices.settleFocus(false);
    notices.tell(&events);
    notices.focusEntered();
    notices.tell(&events);
    EXPECT_EQ(events.told, "activated activated ");
}

// A burst of notices is told once, in a fixed order, with the backend's own step just before
// the screen's change; a batch that gathered nothing tells nothing.
TEST(BatchNotices, EachNoticeOnceAfterTheBatch) {
    BatchNotices notices;
    RecordingAppEvents events;
    notices.screenChanged();
    notices.restored();
    notices.screenChanged();
    notices.focusEntered();
    notices.restored();
    notices.tell(&events, [&] { events.told += "(scale) "; });
    EXPECT_EQ(events.told, "activated restored (scale) screen ");

    events.told.clear();
    notices.tell(&events, [&] { events.told += "(scale) "; });
    EXPECT_EQ(events.told, "");

    // Before the program listens, what was gathered is dropped, not told later.
    notices.screenChanged();
    notices.tell(nullptr);
    notices.tell(&events);
    EXPECT_EQ(events.told, "");
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
