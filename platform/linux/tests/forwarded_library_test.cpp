// A display library loaded at run time: every function or none, and a line for the user
// that names the library and what went wrong when it cannot be had.
#include "platform/linux/forwarded_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vatro::platform::linux_desktop {
namespace {

// Turns the runtime_error of a failed load into its text; an exception of another type passes
// through and fails the test.
std::string LoadError(ForwardedLibrary& library) {
    try {
        LoadForwardedLibrary(library);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(LinuxForwardedLibrary, FillsEverySlotUntilUnloaded) {
    constexpr const char* kNames[] = {"strlen", "abs"};
    // Names and slots pair by index: strlen goes to slots[0], abs to slots[1].
    void* slots[2] = {};
    ForwardedLibrary library{"libc.so.6", kNames, slots};
    LoadForwardedLibrary(library);
    ASSERT_NE(library.handle, nullptr);
    // A slot holds a bare address, so it is cast back to the function's exact signature before the
    // call.
    EXPECT_EQ(reinterpret_cast<std::size_t (*)(const char*)>(slots[0])("Vatro"), 5u);
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(slots[1])(-7), 7);
    void* handle = library.handle;
    LoadForwardedLibrary(library);
    EXPECT_EQ(library.handle, handle) << "a second load finds the library open";
    UnloadForwardedLibrary(library);
    EXPECT_EQ(library.handle, nullptr);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], nullptr);
}

TEST(LinuxForwardedLibrary, AMissingLibraryOrFunctionIsOneLineForTheUser) {
    // The first name exists in libc and the second does not, so the load can fail with one
    // function already found.
    constexpr const char* kNames[] = {"strlen", "vatro_no_such_function"};
    void* slots[2] = {};
    ForwardedLibrary missing{"libvatro-not-installed.so.0", kNames, slots};
    // The loader's own message also begins with the library's name, yet the user's line gives it
    // once.
    EXPECT_EQ(LoadError(missing),
              "vatro: cannot load libvatro-not-installed.so.0: cannot open shared object file: No such file or directory");
    EXPECT_EQ(missing.handle, nullptr);

    ForwardedLibrary lacking{"libc.so.6", kNames, slots};
    EXPECT_EQ(LoadError(lacking), "vatro: cannot load libc.so.6: undefined symbol: vatro_no_such_function");
    EXPECT_EQ(lacking.handle, nullptr);
    // A kept address would point into a library this load no longer holds open.
    EXPECT_EQ(slots[0], nullptr) << "no address is kept from a library that is closed again";
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
