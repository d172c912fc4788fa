// The job system's threads: the loop, starting and joining, pool steps and the main thread's queues.
#include "assets/jobs/job_threads.h"

#include <algorithm>

#include "base/threads/deadline.h"

namespace QX::Jobs {

JobThread::JobThread(int32_t number, std::string name, bool ownThread)
    : ownThread_(ownThread), name_(std::move(name)), number_(number) {
    if (!ownThread_) status_.store(kJobThreadRunning);
}

JobThread::~JobThread() = default;

void JobThread::Start() {
    if (ownThread_) {
        if (started_.load() || status_.load() == kJobThreadRunning) return;
        started_.store(true);
        const CThreadParameters parameters{0, 0, idealProcessor_, name_.c_str()};
        thread_.Begin(&JobThread::Loop, this, &parameters, GetThreadRunWrapper());
        return;
    }
    if (!idle_.load() && Step()) status_.store(kJobThreadFinished);
}

int32_t JobThread::Loop(void* self) {
    auto* thread = static_cast<JobThread*>(self);
    thread->status_.store(kJobThreadRunning);
    while (!thread->stop_.load()) {
        thread->wake_.Wait(ThreadTickCount() + kLoopWaitMs);
        if (thread->stop_.load() || thread->Step()) thread->stop_.store(true);
    }
    thread->status_.store(kJobThreadFinished);
    thread->stopped_.Set();
    return 0;
}

void JobThread::Join() {
    if (!ownThread_ || !started_.load()) return;
    stop_.store(true);
    wake_.Set();  // ends the loop's wait at once rather than within 250 ms
    stopped_.Wait(kNoDeadline);
    // The loop still returns through the stopped event after setting it: wait for the thread itself.
    thread_.WaitForEnd(nullptr);
}

void JobThread::Wake() {
    idle_.store(false);
    wake_.Set();
}

void JobThread::GoIdle() {
    wake_.Reset();
    idle_.store(true);
}

bool PoolThread::Step() {
    if (backend_.RunOneJob(kAllJobKinds)) return false;
    GoIdle();
    // A job added between the empty scan and going idle would otherwise wait for the next wake-up.
    if (backend_.RunOneJob(kAllJobKinds)) Wake();
    return false;
}

bool MainJobThread::Step() {
    ProcessMainThreadJob();
    return false;  // the main thread's job thread lives as long as the job system
}

int32_t MainJobThread::AddJob(MainThreadJob& job, bool urgent, bool wake) {
    int32_t total = 0;
    {
        const ScopedCriticalSection hold(queueLock_);
        job.urgent_ = urgent;
        job.state.store(kMainJobQueued);
        QueueOf(job).push_back(&job);
        total = static_cast<int32_t>(normal_.size() + urgent_.size());
    }
    if (wake) Wake();
    return total;
}

void MainJobThread::RemoveQueued(MainThreadJob& job) {
    auto& queue = QueueOf(job);
    queue.erase(std::remove(queue.begin(), queue.end(), &job), queue.end());
}

bool MainJobThread::ProcessMainThreadJob() {
    MainThreadJob* job = nullptr;
    {
        const ScopedCriticalSection hold(queueLock_);
        if (normal_.empty() && urgent_.empty()) {
            busy_.store(false);
            GoIdle();
            return false;
        }
        busy_.store(true);
        auto& queue = urgent_.empty() ? normal_ : urgent_;
        job = queue.front();
        queue.pop_front();
        if (job->state.load() == kMainJobFinished) return true;
        job->state.store(kMainJobRunning);
    }
    int32_t result = 0;
    {
        const ScopedCriticalSection run(executionLock_);
        result = job->Step();
        const ScopedCriticalSection hold(queueLock_);
        if (result == 1) {
            job->state.store(kMainJobFinished);
        } else {
            job->state.store(kMainJobRequeued);
            QueueOf(*job).push_back(job);
        }
    }
    if (result == 1 && job->completion != nullptr) job->completion->OnJobDone(*job);
    return true;
}

void MainJobThread::FinishOrRemoveJob(MainThreadJob& job) {
    {
        queueLock_.Enter();
        const int32_t state = job.state.load();
        if (state == kMainJobQueued) {
            RemoveQueued(job);
            job.state.store(kMainJobRemoved);
            queueLock_.Leave();
            return;
        }
        if (state == kMainJobRunning) {
            // Wait for the step under way; then it has finished or been queued again.
            queueLock_.Leave();
            const ScopedCriticalSection run(executionLock_);
            const ScopedCriticalSection hold(queueLock_);
            if (job.state.load() == kMainJobFinished) return;
            if (job.state.load() == kMainJobRequeued) RemoveQueued(job);
        } else if (state == kMainJobRequeued) {
            RemoveQueued(job);
            queueLock_.Leave();
        } else {
            queueLock_.Leave();
            return;
        }
    }
    while (job.Step() != 1) {
    }
    if (job.completion != nullptr) job.completion->OnJobDone(job);
    job.state.store(kMainJobFinished);
}

}  // namespace QX::Jobs
