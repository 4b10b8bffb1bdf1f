// The fonts' start on its thread: the caller goes on while the libraries load, a descriptor
// says when they are ready, a caller that needs them first does the work itself, and a
// library that cannot be loaded ends the program with its line.
#include "platform/linux/font_preparation.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <future>
#include <stdexcept>
#include <thread>


namespace vatro::platform::linux_desktop {
namespace {

bool Readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN);
}

TEST(LinuxFontPreparation, StartReturnsAtOnceAndTheDescriptorTellsTheEnd) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id loadedOn;
    bool more = false;
    FontPreparation fonts([&] {
        loadedOn = std::this_thread::get_id();
        released.wait();
    });
    EXPECT_EQ(fonts.readyFd(), -1) << "nothing to wait for before the start";
    fonts.start([&] { more = true; });
    ASSERT_GE(fonts.readyFd(), 0);
    EXPECT_FALSE(fonts.ready()) << "the libraries are still loading";
    EXPECT_FALSE(Readable(fonts.readyFd(), 50));

    release.set_value();
    EXPECT_TRUE(Readable(fonts.readyFd(), 10000));
    EXPECT_TRUE(fonts.ready());
    fonts.wait();
    EXPECT_EQ(fonts.readyFd(), -1) << "waited for, the descriptor is closed";
    EXPECT_NE(loadedOn, std::this_thread::get_id());
    EXPECT_TRUE(more);
    fonts.start();   // begun once only
    EXPECT_EQ(fonts.readyFd(), -1);
}

TEST(LinuxFontPreparation, AWaitBeforeTheStartDoesTheWorkOnItsOwnThread) {
    std::thread::id loadedOn;
    int loads = 0;
    FontPreparation fonts([&] {
        loadedOn = std::this_thread::get_id();
        ++loads;
    });
    fonts.wait();
    EXPECT_EQ(loadedOn, std::this_thread::get_id());
    EXPECT_TRUE(fonts.ready());
    fonts.start();
    fonts.wait();
    EXPECT_EQ(loads, 1) << "the work is done once";
    EXPECT_EQ(fonts.readyFd(), -1);
}

// Whether the failure was met on the thread or by the caller itself.
TEST(LinuxFontPreparationDeathTest, AMissingLibraryEndsTheProgramWithItsLine) {
    auto missing = [] { throw std::runtime_error("vatro: cannot load libfontconfig.so.1: no such file"); };
    EXPECT_EXIT(
        {
            FontPreparation fonts(missing);
            fonts.wait();
        },
        ::testing::ExitedWithCode(1), "^vatro: cannot load libfontconfig.so.1: no such file\n$");
    EXPECT_EXIT(
        {
            FontPreparation fonts(missing);
            fonts.start();
            Readable(fonts.readyFd(), 10000);
            fonts.wait();
        },
        ::testing::ExitedWithCode(1), "^vatro: cannot load libfontconfig.so.1: no such file\n$");
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
