#include "platform/linux/malloc_arenas.h"

#include <malloc.h>

namespace vatro::platform::linux_desktop {

void ShareOneMallocArena() {
    // glibc gives a thread that allocates an arena of its own, a heap mapped beside the
    // main one whose pages stay resident for the rest of the run; the program's few threads
    // (a drive's queries, every ten seconds) allocate too little to contend for one lock.
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace vatro::platform::linux_desktop
