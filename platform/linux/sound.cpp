// Event sounds: the desktop's sound theme through libcanberra, loaded at the first sound.
#include <canberra.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {
namespace {

// libcanberra brings its audio drivers and decoders along; most runs never beep (the
// hourly beep is one tick in 3600), so it is loaded at the first sound and stays loaded.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const Canberra* CanberraApi() {
    static const Canberra* loaded = []() -> const Canberra* {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static Canberra api;
        if (Resolve(library, "ca_context_create", api.create) &&
            Resolve(library, "ca_context_change_props", api.changeProps) &&
            Resolve(library, "ca_context_play", api.play) && Resolve(library, "ca_context_destroy", api.destroy))
            return &api;
        dlclose(library);
        return nullptr;
    }();
    return loaded;
}

}  // namespace

bool Services::playEventSound(const char* eventId) {
    const Canberra* api = CanberraApi();
    if (!api) return false;
    if (!sound_) {
        if (api->create(&sound_) < 0) {
            sound_ = nullptr;
            return false;
        }
        api->changeProps(sound_, CA_PROP_APPLICATION_NAME, "Vatro", CA_PROP_APPLICATION_ID, "vatro", nullptr);
    }
    // The drivers play on a thread of their own, so this returns once the sound has started;
    // no theme, no sound file, no audio device or sounds switched off all come back as errors.
    return api->play(sound_, 0, CA_PROP_EVENT_ID, eventId, nullptr) == CA_SUCCESS;
}

void Services::closeSound() {
    if (sound_) CanberraApi()->destroy(sound_);
    sound_ = nullptr;
}

void NoteBeepForTests(std::string_view how) {
    // Only the tests set this: they cannot hear which way a beep went. The line is appended
    // to a file the test owns; nothing about the beep itself depends on it.
    const char* path = getenv("VATRO_TEST_BEEP_LOG");
    if (!path || !*path) return;
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    std::string line(how);
    line += '\n';
    ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

}  // namespace vatro::platform::linux_desktop
