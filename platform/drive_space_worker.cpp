#include "platform/drive_space_worker.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace vatro::platform {

// Outlives the worker object: a thread blocked in a query holds it until the query
// returns, then finds the worker closed and drops its answer.
struct DriveSpaceWorker::Shared : std::enable_shared_from_this<Shared> {
    // One drive's thread and its one query at a time.
    struct Lane {
        std::condition_variable asked;
        bool started = false;
        bool pending = false;       // handed to the thread, not yet begun
        bool outstanding = false;   // handed and not yet answered
    };

    std::mutex mutex;
    std::condition_variable answered;
    Query query;
    std::function<void()> wake;
    // Nodes stay where they are, so a thread keeps its lane by reference.
    std::map<int, Lane> lanes;
    std::vector<DriveAnswer> answers;
    // The drive the loop is waiting for briefly; its answer needs no wake.
    std::optional<int> awaited;
    bool held = false;
    bool closed = false;

    void startLane(int drive, Lane& lane) {
        std::thread([shared = shared_from_this(), drive] { shared->serve(drive); }).detach();
        lane.started = true;
    }

    void serve(int drive) {
        std::unique_lock lock(mutex);
        Lane& lane = lanes[drive];
        for (;;) {
            lane.asked.wait(lock, [&] { return lane.pending || closed; });
            if (closed) return;
            lane.pending = false;
            lock.unlock();
            DriveSpace space = query(drive);
            lock.lock();
            if (closed) return;
            lane.outstanding = false;
            answers.push_back({drive, space});
            if (awaited == drive)
                answered.notify_all();
            else if (wake)
                wake();
        }
    }
};

DriveSpaceWorker::DriveSpaceWorker(Query query, std::function<void()> wake, WorkerThreads threads)
    : shared_(std::make_shared<Shared>()) {
    shared_->query = std::move(query);
    shared_->wake = std::move(wake);
    shared_->held = threads == WorkerThreads::Held;
}

DriveSpaceWorker::~DriveSpaceWorker() {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    for (auto& [drive, lane] : shared_->lanes) lane.asked.notify_all();
}

std::optional<DriveSpace> DriveSpaceWorker::ask(int drive, std::chrono::milliseconds quickWait) {
    std::unique_lock lock(shared_->mutex);
    Shared::Lane& lane = shared_->lanes[drive];
    if (lane.outstanding) return std::nullopt;
    if (!lane.started && !shared_->held) shared_->startLane(drive, lane);
    lane.outstanding = true;
    lane.pending = true;
    lane.asked.notify_one();
    if (shared_->held || quickWait <= std::chrono::milliseconds::zero()) return std::nullopt;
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

void DriveSpaceWorker::startThreads() {
    std::lock_guard lock(shared_->mutex);
    if (!std::exchange(shared_->held, false)) return;
    // The thread finds its query pending and runs it without a notice.
    for (auto& [drive, lane] : shared_->lanes)
        if (!lane.started) shared_->startLane(drive, lane);
}

std::vector<DriveAnswer> DriveSpaceWorker::takeAnswers() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->answers, {});
}

}  // namespace vatro::platform
