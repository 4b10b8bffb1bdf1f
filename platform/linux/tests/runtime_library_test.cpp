// A library loaded at run time: every symbol or none, so a caller never holds half an API.
#include "platform/linux/runtime_library.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace vatro::platform::linux_desktop {
namespace {

using Strlen = std::size_t (*)(const char*);
using Abs = int (*)(int);

TEST(LinuxRuntimeLibrary, ResolvesEverySymbolOfALibraryThatHasThem) {
    Strlen length = nullptr;
    Abs absolute = nullptr;
    // LibrarySymbol refers to the caller's own pointer, so a successful load fills length and
    // absolute themselves. The pointer's declared type is the signature it is called through, and
    // must match the library's function.
    ASSERT_TRUE(LoadRuntimeLibrary("libc.so.6", LibrarySymbol{"strlen", length}, LibrarySymbol{"abs", absolute}));
    EXPECT_EQ(length("Vatro"), 5u);
    EXPECT_EQ(absolute(-7), 7);
}

TEST(LinuxRuntimeLibrary, AMissingLibraryOrSymbolIsNoAPI) {
    Strlen length = nullptr;
    EXPECT_FALSE(LoadRuntimeLibrary("libvatro-not-installed.so.0", LibrarySymbol{"strlen", length}));
    EXPECT_EQ(length, nullptr);
    Abs absolute = nullptr;
    // strlen exists and is named first, the second symbol does not exist: the failure has to leave
    // both pointers null, not only the one that was not found.
    EXPECT_FALSE(LoadRuntimeLibrary("libc.so.6", LibrarySymbol{"strlen", length},
                                    LibrarySymbol{"vatro_no_such_function", absolute}));
    EXPECT_EQ(length, nullptr) << "a symbol found is not kept from a library that is closed again";
    EXPECT_EQ(absolute, nullptr);
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
