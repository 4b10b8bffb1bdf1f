/*
 * Simulates a whole machine in memory: clock, screen, windows, files and drives. Time is the
 * counter now_, which waitForEvents and runForeignLoop move forward without sleeping, so timers
 * and delayed drive answers come in a repeatable order. Drive queries with a delay wait in
 * outstandingQueries_ until deliverDueAnswer finds them due. Windows paint into their own pixels,
 * and screenPixels composes these bottom-up on demand.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cctype>

#include "platform/classic_frame.h"
#include "platform/headless/bitmap_font.h"
#include "platform/headless/bitmap_font_canvas.h"
#include "platform/headless/headless_window.h"

namespace vatro::platform::headless {

namespace {
// tolower is undefined for negative values other than EOF, hence the step through unsigned char.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
constexpr std::int64_t kMsPerDay = 86400000;
}  // namespace

// Counts days from 1970-01-01, which gives 0. Years are taken to begin in March, so a leap day
// falls at the end of a year and the month lengths follow one formula. January 1970 thus belongs
// to year 1969: era 4, year 369 of the era, day 306 of the year, and 4 * 146097 + 135080 - 719468
// = 0.
std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    // Rounds down for negative years too, so yoe stays within 0..399: year -1 gives era -1 and yoe
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras of 146097 days;
// the last lines turn the month back to 1..12 and move January and February into the next year.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
    // doe 146096 would give year 400 without it and gives 399 with it.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

HeadlessPlatform::HeadlessPlatform() {
    setLocalTime({2026, 6, 15, 12, 0, 0, 250});
    drives_['c'] = {VirtualDrive::State::Readable, 1536LL << 20, 2000LL << 20};
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::setLocalTime(const platform::LocalTime& t) {
    std::int64_t ms = DaysFromCivil(t.year, t.month, t.day) * kMsPerDay +
                      ((t.hour * 60LL + t.minute) * 60LL + t.second) * 1000LL + t.millisecond;
    // Only the offset from now_ is stored, so localTime() returns the set time at this moment and
    // then runs on with now_.
    clockBaseMs_ = ms - now_;
}

platform::LocalTime HeadlessPlatform::localTime() {
    std::int64_t ms = clockBaseMs_ + now_;
    // Rounds down before 1970 as well: -1 ms is day -1 with 86399999 ms in the day, thus
    // 23:59:59.999.
    std::int64_t days = ms >= 0 ? ms / kMsPerDay : (ms - kMsPerDay + 1) / kMsPerDay;
    std::int64_t inDay = ms - days * kMsPerDay;
    platform::LocalTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(inDay / 3600000);
    t.minute = static_cast<int>(inDay / 60000 % 60);
    t.second = static_cast<int>(inDay / 1000 % 60);
    t.millisecond = static_cast<int>(inDay % 1000);
    return t;
}

void HeadlessPlatform::setDrive(char letter, std::optional<VirtualDrive> drive) {
    if (drive)
        drives_[Lower(letter)] = *drive;
    else
        drives_.erase(Lower(letter));
}

void HeadlessPlatform::setCurrentDrive(char letter) { cwd_ = Lower(letter); }

void HeadlessPlatform::setDriveLabel(char letter, std::string label) { driveLabels_[Lower(letter)] = std::move(label); }

void HeadlessPlatform::setFile(const std::string& path, std::optional<std::string> content) {
    if (content)
        files_[path] = std::move(*content);
    else
        files_.erase(path);
}

std::optional<std::string> HeadlessPlatform::file(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

// Looks from the top down, so of several visible grabbing windows the uppermost holds the pointer.
HeadlessWindow* HeadlessPlatform::pointerGrab() const {
    auto order = windowsBottomUp();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->visible() && (*it)->options().grabPointer) return *it;
    return nullptr;
}

std::vector<HeadlessWindow*> HeadlessPlatform::windowsBottomUp() const {
    std::vector<HeadlessWindow*> order = windows_;
    // Sorts a copy, by layer first and stackOrder() second; windows_ itself keeps the order of
    // registration.
    std::stable_sort(order.begin(), order.end(), [](const HeadlessWindow* a, const HeadlessWindow* b) {
        // Popups stand above topmost windows, which stand above the rest.
        auto layer = [](const HeadlessWindow* w) {
            return w->options().kind == platform::WindowKind::Popup ? 2 : w->topmost() ? 1 : 0;
        };
        if (layer(a) != layer(b)) return layer(a) < layer(b);
        return a->stackOrder() < b->stackOrder();
    });
    return order;
}

HeadlessWindow* HeadlessPlatform::windowFor(const platform::WindowEvents& events) const {
    for (HeadlessWindow* w : windows_)
        if (&w->events() == &events) return w;
    return nullptr;
}

bool HeadlessPlatform::takesInput(const platform::WindowEvents& events, InputKind kind) {
    HeadlessWindow* window = windowFor(events);
    // Under the OnRequest policy a key is refused unless the window wants keys or some visible
    // window holds a pointer grab.
    if (window && kind == InputKind::Key && keyboard_ == KeyboardPolicy::OnRequest && !pointerGrab() &&
        !window->events().wantsKeys())
        return false;
    // Events that belong to no registered window are let through. A disabled window refuses its
    // input, and a press on it also raises the modal window.
    if (!window || window->inputEnabled()) return true;
    if (kind != InputKind::Press) return false;
    HeadlessWindow* modal = nullptr;
    // There is no break: the list runs bottom-up, so the last match is the topmost modal window.
    for (HeadlessWindow* w : windowsBottomUp())
        if (w->visible() && w->inputEnabled() && w->modality() == platform::Modality::Modal) modal = w;
    if (modal) modal->bringToFront();
    return false;
}

// Moves time on in ticks, the last one cut short to end exactly at `end`. At each tick the due
// drive answers go out before the timers; queued events are not taken and nothing is painted here.
void HeadlessPlatform::runForeignLoop(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    while (now_ < end) {
        now_ = std::min(end, now_ + kForeignLoopTickMs);
        while (deliverDueAnswer()) {
        }
        if (appEvents_) appEvents_->runDueTimers();
    }
}

void HeadlessPlatform::paintAll() {
    for (HeadlessWindow* w : windowsBottomUp()) w->paintDamage();
}

std::vector<platform::Rect> HeadlessPlatform::monitors() {
    std::vector<platform::Rect> all{{0, 0, screen_.width, screen_.height}};
    all.insert(all.end(), extraMonitors_.begin(), extraMonitors_.end());
    return all;
}

platform::Rect HeadlessPlatform::workArea() {
    // A work area is a part of the primary screen: one left from before a smaller screen is
    // cut to it, and one beside the screen means none is left out.
    const platform::Rect screen{0, 0, screen_.width, screen_.height};
    if (!workArea_) return screen;
    platform::Rect area = workArea_->intersected(screen);
    return area.empty() ? screen : area;
}

void HeadlessPlatform::announceScreenChange() {
    // appEvents_ is tested when the posted function runs, not when the change is announced.
    post([this] {
        if (appEvents_) appEvents_->screenChanged();
    });
}

std::vector<std::uint32_t> HeadlessPlatform::screenPixels() const {
    const int width = screen_.width, height = screen_.height;
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x008080);
    BitmapFontCanvas canvas(screen, width, height);
    // Bottom-up order lets higher windows cover lower ones; hidden and minimized windows are left
    // out.
    for (HeadlessWindow* w : windowsBottomUp()) {
        if (!w->visible() || w->minimized()) continue;
        platform::FrameExtents f = w->frame();
        platform::Point p = w->position();
        platform::Size s = w->clientSize();
        platform::Rect outer{p.x, p.y, s.width + f.left + f.right, s.height + f.top + f.bottom};
        canvas.setClip({0, 0, width, height});
        // Extents without a top, as ClassicFrame gives for popups and borderless windows, mean
        // there is no frame to paint.
        if (f.top > 0) {
            const platform::FontSpec caption = platform::ClassicCaptionFont(w->dpi());
            const int lineHeight = BitmapFont::lineHeight(caption.height, caption.dpi);
            platform::PaintClassicFrame(canvas, outer, f, {w->title(), w->options().closeBox, w->dpi(), lineHeight});
        }
        platform::Rect client{p.x + f.left, p.y + f.top, s.width, s.height};
        canvas.setClip({0, 0, width, height});
        const auto& pixels = w->pixels();
        platform::Image image{s.width, s.height, nullptr};
        // A 0xRRGGBB colour has a zero top byte; the copy sets it to 0xFF and leaves the window's
        // own pixels alone. The copy must live until canvas.image has read it, as the image only
        // points to it.
        std::vector<std::uint32_t> opaque(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) opaque[i] = pixels[i] | 0xFF000000u;
        image.pixels = opaque.data();
        canvas.image(client, image);
    }
    return screen;
}

int HeadlessPlatform::textWidth(std::string_view utf8, const platform::FontSpec& font) {
    return BitmapFont::textWidth(utf8, font.bold, font.height, font.dpi);
}

int HeadlessPlatform::lineHeight(const platform::FontSpec& font) { return BitmapFont::lineHeight(font.height, font.dpi); }

std::optional<std::string> HeadlessPlatform::readFile(const std::string& path) { return file(path); }

bool HeadlessPlatform::fileExists(const std::string& path) { return files_.count(path) != 0; }

void HeadlessPlatform::setDirectoryWritable(const std::string& directory, bool writable) {
    if (writable) readOnlyDirectories_.erase(directory);
    else readOnlyDirectories_.insert(directory);
}

bool HeadlessPlatform::replaceFile(const std::string& path, std::string_view content) {
    // The folder is the path up to and including its last slash. Without a slash, npos + 1 wraps
    // to 0 and the folder is the empty string.
    if (refuseWrites_ || !directoryWritable(path.substr(0, path.find_last_of('/') + 1))) return false;
    files_[path] = std::string(content);
    return true;
}

std::unique_ptr<platform::Window> HeadlessPlatform::createWindow(const platform::WindowOptions& options,
                                                                 platform::WindowEvents& events) {
    return std::make_unique<HeadlessWindow>(*this, options, events);
}

void HeadlessPlatform::registerWindow(HeadlessWindow* window) { windows_.push_back(window); }

// Clears moving_ and active_ as well, so neither is left pointing to a window that has gone.
void HeadlessPlatform::unregisterWindow(HeadlessWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (moving_ == window) moving_ = nullptr;
    if (active_ == window) active_ = nullptr;
}

bool HeadlessPlatform::hideOwnWindow(std::string_view title) {
    if (title != appTitle_) return false;
    appWindowVisible_ = false;
    return true;
}

// Paints, then handles at most one event before returning: a due drive answer first, then the
// front of the queue. A negative deadline means none.
void HeadlessPlatform::waitForEvents(std::int64_t deadlineMs) {
    paintAll();
    for (;;) {
        if (deliverDueAnswer()) return;
        if (!queue_.empty()) {
            auto event = std::move(queue_.front());
            queue_.pop_front();
            event();
            return;
        }
        if (deadlineMs >= 0 && deadlineMs <= now_) return;
        // With nothing to do now, time jumps to the earliest of deadline, waitTarget_ and next
        // answer. At time 0 with a target of 1000, a deadline of 300 and an answer due at 200, it
        // stops at 200 and delivers. An answer due exactly at the deadline still goes first.
        if (waitTarget_ > now_) {
            std::int64_t until = deadlineMs >= 0 ? std::min(deadlineMs, waitTarget_) : waitTarget_;
            // A drive's late answer is an event like any input, in time order with the timers.
            std::int64_t answer = nextAnswerDue();
            if (answer >= 0 && answer <= until) {
                now_ = answer;
                deliverDueAnswer();
                return;
            }
            now_ = until;
            return;
        }
        // OnIdle may queue events or move waitTarget_ on, so the loop looks again afterwards.
        // Without it, nothing could change and the wait ends.
        if (OnIdle) OnIdle();
        paintAll();
        if (queue_.empty() && waitTarget_ <= now_ && !OnIdle) return;
    }
}

// Returns -1 when nothing will come due; queries whose own due time is -1 never answer and are
// skipped.
std::int64_t HeadlessPlatform::nextAnswerDue() const {
    std::int64_t due = -1;
    for (const auto& [drive, query] : outstandingQueries_)
        if (query.due >= 0 && (due < 0 || query.due < due)) due = query.due;
    return due;
}

bool HeadlessPlatform::deliverDueAnswer() {
    std::int64_t due = nextAnswerDue();
    if (due < 0 || due > now_) return false;
    auto it = std::find_if(outstandingQueries_.begin(), outstandingQueries_.end(),
                           [&](const auto& query) { return query.second.due == due; });
    // The entry is copied and erased before the callback, so a handler that asks for the same
    // drive again does not find its query still outstanding.
    int drive = it->first;
    platform::DriveSpace space = it->second.space;
    outstandingQueries_.erase(it);
    if (appEvents_) appEvents_->driveSpaceAnswered(drive, space);
    return true;
}

std::vector<platform::Drive> HeadlessPlatform::drives() {
    std::vector<platform::Drive> list;
    for (const auto& [letter, drive] : drives_) {
        auto label = driveLabels_.find(letter);
        list.push_back({letter, label != driveLabels_.end() ? label->second : std::string(1, letter) + ":"});
    }
    return list;
}

char HeadlessPlatform::letterOf(int drive) const {
    return drive == 0 ? cwd_ : static_cast<char>('a' + drive - 1);
}

platform::DriveSpace HeadlessPlatform::driveSpace(int drive) const {
    // An out-of-range number, a missing drive and an unreadable one look the same to the caller:
    // -1 for both figures.
    if (drive < 0 || drive > 26) return {};
    auto it = drives_.find(letterOf(drive));
    if (it == drives_.end() || it->second.state == VirtualDrive::State::Unreadable) return {};
    return {it->second.freeBytes, it->second.totalBytes};
}

void HeadlessPlatform::setDriveDelay(char letter, std::optional<std::int64_t> delayMs) {
    letter = Lower(letter);
    driveDelays_[letter] = delayMs;
    // Queries already outstanding are rescheduled from now, not from when they were asked; no
    // delay value means they never answer. Drive 0 is included when the current drive has this
    // letter.
    for (auto& [drive, query] : outstandingQueries_)
        if (drive >= 0 && drive <= 26 && letterOf(drive) == letter) query.due = delayMs ? now_ + *delayMs : -1;
}

char HeadlessPlatform::driveOfDirectory(const std::string& directory) {
    return directory.empty() ? 'c' : Lower(directory.front());
}

std::optional<platform::DriveSpace> HeadlessPlatform::requestDriveSpace(int drive, platform::AnswerWait) {
    // A delay of 0 answers at once, a positive one later, and nullopt never, stored as due -1.
    // Out-of-range drives keep 0 and get the unreadable figures immediately.
    std::optional<std::int64_t> delay = 0;
    if (drive >= 0 && drive <= 26) {
        auto it = driveDelays_.find(letterOf(drive));
        if (it != driveDelays_.end()) delay = it->second;
    }
    // Tested before the immediate answer, so a drive whose delay has since become 0 still gives
    // its one pending answer through deliverDueAnswer.
    if (outstandingQueries_.count(drive)) return std::nullopt;
    if (delay == 0) return driveSpace(drive);
    // The answer tells what the drive held when it was asked.
    outstandingQueries_[drive] = {driveSpace(drive), delay ? now_ + *delay : -1};
    return std::nullopt;
}

void HeadlessPlatform::requestPower(platform::PowerRequest request) {
    // The request is only recorded, under the words "reboot" or "shutdown".
    record({"power", request == platform::PowerRequest::Restart ? "reboot" : "shutdown"});
}

std::string HeadlessPlatform::executableDirectory() {
    auto slash = exePath_.find_last_of('/');
    // Keeps the trailing slash; a path without one gives an empty directory.
    return slash == std::string::npos ? std::string() : exePath_.substr(0, slash + 1);
}

}  // namespace vatro::platform::headless
