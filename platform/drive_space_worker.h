// Asks drives for their space off the event loop: a drive on a network or a stalled mount
// may take seconds to answer, or never answer, and the loop must not wait for it.
//
// Each drive has a thread of its own, started at its first query and kept for the next
// ones, so a drive that hangs holds only its own thread while the others answer, and a
// refresh costs no thread's start and end.
//
// Hook for a backend: give the worker a wake function; it is called on a worker thread
// whenever an answer is ready that nobody waits for, and must only make the loop return
// from its wait (write an eventfd that the loop polls, post a window message). The loop
// then calls takeAnswers() and hands each answer to AppEvents::driveSpaceAnswered.
//
// A backend whose start is measured to the first map holds the threads back until the map
// has gone out: a thread's start (its stack's mapping, the clone, its first run) competes
// with the main thread for the CPU and the memory map, and a query asked meanwhile waits
// in its lane.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace vatro::platform {

struct DriveAnswer {
    int drive = 0;
    DriveSpace space;
};

enum class WorkerThreads { AtFirstQuery, Held };

class DriveSpaceWorker {
public:
    // query runs on a worker thread and may block for ever; it must not touch the loop's state.
    using Query = std::function<DriveSpace(int drive)>;
    DriveSpaceWorker(Query query, std::function<void()> wake, WorkerThreads threads = WorkerThreads::AtFirstQuery);
    // Returns at once: a query still blocked keeps its thread, which ends with the process.
    ~DriveSpaceWorker();
    DriveSpaceWorker(const DriveSpaceWorker&) = delete;
    DriveSpaceWorker& operator=(const DriveSpaceWorker&) = delete;

    // Hands the drive a query unless one is still outstanding, and waits at most quickWait
    // for it (zero: not at all). The answer when it came that soon; otherwise nullopt, and
    // the answer (of this query or of the one outstanding) comes through takeAnswers().
    // While the threads are held it never waits: the answer comes once they run.
    std::optional<DriveSpace> ask(int drive, std::chrono::milliseconds quickWait);
    // Starts the threads of the drives asked while held, and each later drive's at its
    // first query. Only the first call does anything.
    void startThreads();
    // The answers that have come since the last call, oldest first.
    std::vector<DriveAnswer> takeAnswers();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace vatro::platform
