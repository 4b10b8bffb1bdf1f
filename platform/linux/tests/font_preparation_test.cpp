// The fonts' start on its thread: the caller goes on while the libraries load, a descriptor
// says when they are ready, a caller that needs them first does the work itself, and a
// library that cannot be loaded ends the program with its line.
#include "platform/linux/font_preparation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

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

// With every descriptor taken, no eventfd can tell the thread's end to the loop, which would
// then sleep past it: the work is done by the caller at the start.
TEST(LinuxFontPreparation, WithoutADescriptorTheStartDoesTheWorkItself) {
    std::thread::id loadedOn;
    FontPreparation fonts([&] { loadedOn = std::this_thread::get_id(); });
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowest, 0);
    close(lowest);
    rlimit full = saved;
    full.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &full), 0);
    fonts.start();
    const int readyFd = fonts.readyFd();
    const bool ready = fonts.ready();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(readyFd, -1);
    EXPECT_TRUE(ready) << "the fonts are ready when start() returns";
    EXPECT_EQ(loadedOn, std::this_thread::get_id());
    fonts.wait();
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
