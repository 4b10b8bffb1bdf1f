// Shared-memory buffers (one memfd each) and the canvas that paints into them.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/wayland/wayland_internal.h"

namespace vatro::platform::wayland {
namespace {

// The data pointer is the ShmBuffer that create registered, or the one moveTo put in its place.
void BufferReleased(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener = {BufferReleased};

}  // namespace

// Clearing the fields makes a second reset do nothing; size keeps its old value.
void ShmBuffer::reset() {
    if (buffer) wl_buffer_destroy(buffer);
    if (pixels) munmap(pixels, bytes);
    buffer = nullptr;
    pixels = nullptr;
    bytes = 0;
    busy = false;
}

// Ownership passes to other, whose own buffer is freed first, so other must be a different object.
// This one is left empty.
void ShmBuffer::moveTo(ShmBuffer& other) {
    other.reset();
    other.buffer = std::exchange(buffer, nullptr);
    other.pixels = std::exchange(pixels, nullptr);
    other.bytes = std::exchange(bytes, 0);
    other.size = size;
    other.busy = std::exchange(busy, false);
    // The listener still carries the old address; without this a later release would clear busy on
    // the wrong object.
    if (other.buffer) wl_buffer_set_user_data(other.buffer, &other);
}

// Expects an empty object, since the fields are overwritten without being freed. On false they are
// unchanged. A 100 by 30 buffer has a stride of 400 bytes and a length of 12000.
bool ShmBuffer::create(wl_shm* shm, Size wanted) {
    int stride = wanted.width * 4;
    std::size_t length = static_cast<std::size_t>(stride) * static_cast<std::size_t>(wanted.height);
    int fd = memfd_create("vatro-buffer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(length)) != 0) {
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return false;
    }
    // The compositor may map it but never shrink it under us.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int>(length));
    buffer = wl_shm_pool_create_buffer(pool, 0, wanted.width, wanted.height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so both
    // can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer, &kBufferListener, this);
    pixels = static_cast<std::uint32_t*>(memory);
    bytes = length;
    size = wanted;
    std::fill_n(pixels, length / 4, 0xffc0c0c0u);
    return true;
}

// Pixel 0, 0 of the canvas is origin in the buffer, while rows stay a full buffer width apart:
// origin 10, 5 in a buffer 200 wide starts 1010 pixels in. An area without width means the
// buffer's whole size.
ShmCanvas::ShmCanvas(Fonts& fonts, std::uint32_t* pixels, Size buffer, Point origin, Size area)
    : PixelCanvas(pixels + static_cast<std::ptrdiff_t>(origin.y) * buffer.width + origin.x, buffer.width,
                  area.width > 0 ? area : buffer, 0xff000000u),
      fonts_(fonts) {}

void ShmCanvas::text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) {
    if (utf8.empty() || clip().empty()) return;
    fonts_.draw(pixels(), stride(), clip(), at, utf8, font, color);
}

}  // namespace vatro::platform::wayland
