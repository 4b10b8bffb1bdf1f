// Event sounds: the desktop's sound theme through libcanberra, loaded at the first sound.
#include <cstdint>

#include "platform/linux/runtime_library.h"
#include "platform/linux/services.h"

// The part of libcanberra's API (canberra.h) that is used here.
extern "C" {
struct ca_context;
using ca_context_create_t = int (*)(ca_context**);
using ca_context_change_props_t = int (*)(ca_context*, ...);
using ca_context_play_t = int (*)(ca_context*, std::uint32_t, ...);
using ca_context_destroy_t = int (*)(ca_context*);
}

#if __has_include(<canberra.h>)
#include <canberra.h>

// Where canberra.h is installed, a declaration above that differs from it does not compile.
namespace {
static_assert(sizeof(ca_context_create_t{&ca_context_create}) != 0);
static_assert(sizeof(ca_context_change_props_t{&ca_context_change_props}) != 0);
static_assert(sizeof(ca_context_play_t{&ca_context_play}) != 0);
static_assert(sizeof(ca_context_destroy_t{&ca_context_destroy}) != 0);
static_assert(CA_SUCCESS == 0);
}  // namespace
#endif

namespace vatro::platform::linux_desktop {
namespace {

constexpr int kCanberraSuccess = 0;

// libcanberra brings its audio drivers and decoders along; most runs never beep (the
// hourly beep is one tick in 3600), so it is loaded at the first sound and stays loaded.
struct Canberra {
    ca_context_create_t create = nullptr;
    ca_context_change_props_t changeProps = nullptr;
    ca_context_play_t play = nullptr;
    ca_context_destroy_t destroy = nullptr;
};

const Canberra* CanberraApi() {
    static const Canberra* loaded = []() -> const Canberra* {
        static Canberra api;
        if (LoadRuntimeLibrary("libcanberra.so.0", LibrarySymbol{"ca_context_create", api.create},
                               LibrarySymbol{"ca_context_change_props", api.changeProps},
                               LibrarySymbol{"ca_context_play", api.play},
                               LibrarySymbol{"ca_context_destroy", api.destroy}))
            return &api;
        return nullptr;
    }();
    return loaded;
}

}  // namespace

bool DesktopServices::playEventSound(const char* eventId) {
    const Canberra* api = CanberraApi();
    if (!api) return false;
    if (!sound_) {
        if (api->create(&sound_) < 0) {
            sound_ = nullptr;
            return false;
        }
        api->changeProps(sound_, "application.name", "Vatro", "application.id", "vatro", nullptr);
    }
    // The drivers play on a thread of their own, so this returns once the sound has started;
    // no theme, no sound file, no audio device or sounds switched off all come back as errors.
    return api->play(sound_, 0, "event.id", eventId, nullptr) == kCanberraSuccess;
}

void DesktopServices::closeSound() {
    if (sound_) CanberraApi()->destroy(sound_);
    sound_ = nullptr;
}

}  // namespace vatro::platform::linux_desktop
