// File load jobs: reading a file as a job of the job system. A `FileLoadJob` runs on the disk pool,
// opens its path with `OpenFile` and inflates a compressed package entry itself; an `InflateJob` can
// take that inflation over on the worker pool. Nothing in the client makes these jobs yet: asset loads
// stay synchronous. The owner configures a job, submits it with `SubmitFileJob`, reads the result once
// the completion object was told or `IsFinished` answers true, and hands the object back with Release.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "assets/archive/file_layer.h"
#include "assets/jobs/job_system.h"

namespace QX::Jobs {

class FileJob;

/// Told, on the thread that ran the job, when a file job has done its work.
class FileJobCompletion {
public:
    virtual ~FileJobCompletion() = default;
    virtual void OnFileJobDone(FileJob& job) = 0;
};

/// The base of the file jobs: priority, pool, the embedded job, cancellation and the completion object.
class FileJob : public ClientJobObject {
public:
    FileJob(int32_t pool, int32_t priorityClass, int32_t priorityValue)
        : priorityClass(priorityClass), priorityValue(priorityValue), pool(pool) {}
    ~FileJob() override;

    /// Hands the object to the job system's finished-objects list, which deletes it once its job has
    /// ended (without a job system nothing can still run it, and it is deleted at once).
    virtual void Release();
    /// A cancelled job that has not started does not execute.
    virtual void Cancel() { cancelled_.store(true); }
    /// The job's work, on a pool thread; the base tells the completion object. False asks to be
    /// submitted again.
    virtual bool Execute();
    /// Clears the cancelled flag and the embedded job, for another submission.
    virtual void Reset();

    /// True when the job was never submitted or its back-end entry has ended.
    bool IsFinished() const override;
    void Resubmit() override;
    Job& GetJob() override { return job; }
    bool IsCancelled() const { return cancelled_.load(); }
    /// The completion object (may be null); with `owns` the job deletes it. The client never calls it: it
    /// makes no file job.
    void SetCompletion(FileJobCompletion* completion, bool owns);

    int32_t priorityClass;
    int32_t priorityValue;
    int32_t pool;
    Job job;

private:
    std::atomic<bool> cancelled_{false};
    FileJobCompletion* completion_ = nullptr;
    bool ownsCompletion_ = false;
};

class InflateJob;

/// Loads one path on the disk pool; the result is the file's whole content.
class FileLoadJob final : public FileJob {
public:
    FileLoadJob(std::string path, int32_t mode, int32_t priorityClass = 0, int32_t priorityValue = 0)
        : FileJob(1, priorityClass, priorityValue), mode_(mode), path_(std::move(path)) {}
    ~FileLoadJob() override;

    void Release() override;
    bool Execute() override;
    void Reset() override;

    /// Finished and holding a result.
    bool HasResult() const { return IsFinished() && result_ != nullptr; }
    /// Hands the result over (the caller owns it) and clears it here; null when there is none.
    std::unique_ptr<MemoryFile> TakeResult() { return std::move(result_); }
    /// Sets the path and the search mode of `OpenFile` for the next run.
    void Configure(std::string path, int32_t mode) {
        path_ = std::move(path);
        mode_ = mode;
    }
    const std::string& Path() const { return path_; }
    /// A compressed entry's stored bytes, recorded by `OpenFile` for the inflation.
    StoredEntryBytes& Stored() { return stored_; }
    /// Gives the job a child that inflates its stored bytes on the worker pool (the job owns it).
    /// The client never calls it: it makes no file job.
    void AttachInflateJob(InflateJob* child);

private:
    friend class InflateJob;
    void ReleaseChild();

    int32_t mode_;
    StoredEntryBytes stored_;
    std::unique_ptr<MemoryFile> result_;
    InflateJob* child_ = nullptr;
    std::string path_;
};

/// Inflates a `FileLoadJob`'s stored bytes on the worker pool into the parent's result, marking the
/// result with its first flag byte.
class InflateJob final : public FileJob {
public:
    explicit InflateJob(FileLoadJob& parent, int32_t priorityClass = 0, int32_t priorityValue = 0)
        : FileJob(0, priorityClass, priorityValue), parent_(parent) {}
    bool Execute() override;

private:
    FileLoadJob& parent_;
};

/// Submits a file job: its pool, the file job entry, affinity 2, the priority of its class and value,
/// and the object itself in the first user word. Answers the handle (empty without a job system).
JobHandle SubmitFileJob(FileJob& job);

/// Inflates stored zlib bytes into a new memory file of exactly `size` bytes; null when the bytes do
/// not inflate to that size.
std::unique_ptr<MemoryFile> InflateStoredBytes(const StoredEntryBytes& stored);

/// A read of a byte range of a path, done by a job: set it up, run it, reset it. It is a plain record
/// with three operations (no object of a job class). The client never calls them: it reads files whole.
struct RangeRead {
    uint8_t* buffer = nullptr;
    uint32_t offset = 0;
    uint32_t count = 0;
    int32_t mode = 0;            ///< 0: archives only, as `ReadFileRange` takes it
    bool callerGaveBuffer = false;
    bool succeeded = false;
    char path[128] = {};          ///< cut to 127 bytes
};
void SetUpRangeRead(RangeRead& read, void* buffer, uint32_t offset, uint32_t count, const char* path);
/// Reads the range into the buffer (allocating `count` bytes when the caller gave none); the answer and
/// `succeeded` say whether all of it was read. A buffer the read allocated is freed on failure.
bool ExecuteRangeRead(RangeRead& read);
/// Frees a buffer the read allocated and clears the record.
void ResetRangeRead(RangeRead& read);
/// Where a range read without a buffer takes one (size and path); it must come from the heap
/// (std::malloc), which frees it. Null: std::malloc.
using RangeReadAllocationHook = void* (*)(size_t size, const char* path);
void SetRangeReadAllocationHook(RangeReadAllocationHook hook);

}  // namespace QX::Jobs
