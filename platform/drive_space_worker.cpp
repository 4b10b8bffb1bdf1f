#include "platform/drive_space_worker.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace vatro::platform {

// Outlives the worker object: a thread blocked in a query holds it until the query
// returns, then finds the worker closed and drops its answer.
struct DriveSpaceWorker::Shared {
    std::mutex mutex;
    std::condition_variable answered;
    Query query;
    std::function<void()> wake;
    std::set<int> outstanding;
    std::vector<DriveAnswer> answers;
    // The drive the loop is waiting for briefly; its answer needs no wake.
    std::optional<int> awaited;
    bool closed = false;
};

DriveSpaceWorker::DriveSpaceWorker(Query query, std::function<void()> wake) : shared_(std::make_shared<Shared>()) {
    shared_->query = std::move(query);
    shared_->wake = std::move(wake);
}

DriveSpaceWorker::~DriveSpaceWorker() {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
}

void DriveSpaceWorker::startQuery(int drive) {
    // One thread per query: a drive that hangs holds only its own thread, so the other
    // drives keep answering.
    std::thread([shared = shared_, drive] {
        DriveSpace space = shared->query(drive);
        std::lock_guard lock(shared->mutex);
        if (shared->closed) return;
        shared->outstanding.erase(drive);
        shared->answers.push_back({drive, space});
        if (shared->awaited == drive)
            shared->answered.notify_all();
        else if (shared->wake)
            shared->wake();
    }).detach();
}

std::optional<DriveSpace> DriveSpaceWorker::ask(int drive, std::chrono::milliseconds quickWait) {
    std::unique_lock lock(shared_->mutex);
    if (shared_->outstanding.count(drive)) return std::nullopt;
    shared_->outstanding.insert(drive);
    try {
        startQuery(drive);
    } catch (...) {
        shared_->outstanding.erase(drive);
        throw;
    }
    auto mine = [&] {
        return std::find_if(shared_->answers.begin(), shared_->answers.end(),
                            [&](const DriveAnswer& a) { return a.drive == drive; });
    };
    shared_->awaited = drive;
    bool came = shared_->answered.wait_for(lock, quickWait, [&] { return mine() != shared_->answers.end(); });
    shared_->awaited.reset();
    // Later, it wakes the loop like any other answer.
    if (!came) return std::nullopt;
    auto it = mine();
    DriveSpace space = it->space;
    shared_->answers.erase(it);
    return space;
}

std::vector<DriveAnswer> DriveSpaceWorker::takeAnswers() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->answers, {});
}

}  // namespace vatro::platform
