// File load jobs: submission, the job entry, loading and inflating, and the range read.
#include "assets/jobs/file_load_job.h"

#include <cstdio>
#include <cstdlib>
#include <zlib.h>

namespace QX::Jobs {

namespace {

// Program lifetime.
std::atomic<RangeReadAllocationHook> g_rangeReadAllocationHook{nullptr};

/// The entry of every file job: user word 0 is the job object.
void RunFileJob(uintptr_t word0, uintptr_t, uintptr_t, uintptr_t) {
    auto* job = reinterpret_cast<FileJob*>(word0);
    // A job cancelled before this point ends without its completion object being told, and it is
    // not put on the resubmit list.
    if (job->IsCancelled()) return;
    if (!job->Execute()) {
        // Listed rather than submitted here, because SubmitFileJob resets the embedded job while
        // this entry is still running on its behalf.
        if (JobSystem* system = GetJobSystem()) system->AddToResubmitList(job);
    }
}

}  // namespace

// ---- FileJob ----

FileJob::~FileJob() {
    if (ownsCompletion_) delete completion_;
}

// Passing the current completion object again keeps it and changes only who owns it; a different
// one first deletes an owned predecessor.
void FileJob::SetCompletion(FileJobCompletion* completion, bool owns) {
    if (ownsCompletion_ && completion_ != completion) delete completion_;
    completion_ = completion;
    ownsCompletion_ = owns;
}

void FileJob::Release() {
    if (JobSystem* system = GetJobSystem()) system->AddToFinishedObjects(this);
    else delete this;
}

bool FileJob::Execute() {
    // The completion object is told from inside the job's entry, so IsFinished still answers false
    // during the call. A FileLoadJob has stored its result by then, so TakeResult can already
    // fetch it.
    if (completion_ != nullptr) completion_->OnFileJobDone(*this);
    return true;
}

void FileJob::Reset() {
    cancelled_.store(false);
    job.Reset();
}

bool FileJob::IsFinished() const { return IsJobDone(job.handle); }

void FileJob::Resubmit() { SubmitFileJob(*this); }

JobHandle SubmitFileJob(FileJob& fileJob) {
    Job& job = fileJob.job;
    // The reset drops prerequisites, tokens and the old handle, so whatever was put into the
    // embedded job beforehand is lost. The cancelled flag lies outside it and stays: a cancelled
    // job submitted again is skipped by RunFileJob until FileJob::Reset clears the flag.
    job.Reset();
    job.desc.pool = fileJob.pool;
    if (fileJob.pool == 0 || fileJob.pool == 1) job.desc.entry = RunFileJob;
    job.desc.affinityMask = kFileJobKind;
    if (const JobSystem* system = GetJobSystem()) {
        job.desc.priority = system->JobPriority(fileJob.priorityClass, fileJob.priorityValue);
    }
    job.userData[0] = reinterpret_cast<uintptr_t>(&fileJob);
    return SubmitJob(job);
}

std::unique_ptr<MemoryFile> InflateStoredBytes(const StoredEntryBytes& stored) {
    if (!stored.bytes || stored.size == 0) return nullptr;
    HeapBytes content(static_cast<uint8_t*>(std::malloc(stored.size)));  // "Decompress"
    if (!content) return nullptr;
    uLongf produced = stored.size;
    // `produced` goes in as the buffer's capacity and comes out as the bytes written. With a
    // recorded size of 1000, a stream of 1200 bytes fails for want of room, and one of 900 returns
    // Z_OK but is turned down by the size check.
    const int result = uncompress(content.get(), &produced, stored.bytes.get(), stored.storedSize);
    // Bytes that do not inflate to exactly the recorded size are no content at all.
    if (result != Z_OK || produced != stored.size) return nullptr;
    return std::make_unique<MemoryFile>(std::move(content), stored.size);
}

// ---- FileLoadJob ----

FileLoadJob::~FileLoadJob() { ReleaseChild(); }

void FileLoadJob::ReleaseChild() {
    if (child_ == nullptr) return;
    // Cancelled before it is released, so that a child that has not started skips Execute, which
    // works through its parent reference.
    child_->Cancel();
    child_->Release();
    child_ = nullptr;
}

void FileLoadJob::AttachInflateJob(InflateJob* child) {
    ReleaseChild();
    child_ = child;
}

void FileLoadJob::Release() {
    ReleaseChild();
    FileJob::Release();
}

bool FileLoadJob::Execute() {
    // 1. The file, or a compressed entry's stored bytes.
    result_ = OpenFile(mode_, path_, &stored_);
    // 2. Inflated here, outside the disk lock; stored bytes that do not inflate leave no result.
    if (!result_ && stored_.bytes) {
        result_ = InflateStoredBytes(stored_);
        // The compressed bytes go whether or not they inflated; an InflateJob that runs after this
        // finds none and leaves result_ as it is.
        stored_ = StoredEntryBytes{};
    }
    // 3.
    return FileJob::Execute();
}

void FileLoadJob::Reset() {
    FileJob::Reset();
    result_.reset();
    path_.clear();
    mode_ = 0;
    ReleaseChild();
    stored_ = StoredEntryBytes{};
}

// ---- InflateJob ----

bool InflateJob::Execute() {
    std::unique_ptr<MemoryFile> inflated = InflateStoredBytes(parent_.stored_);
    if (inflated) {
        inflated->SetFlagByte(0, 1);
        parent_.result_ = std::move(inflated);
    }
    return FileJob::Execute();
}

// ---- The range read ----

void SetUpRangeRead(RangeRead& read, void* buffer, uint32_t offset, uint32_t count, const char* path) {
    read.buffer = static_cast<uint8_t*>(buffer);
    read.callerGaveBuffer = buffer != nullptr;
    read.offset = offset;
    read.count = count;
    std::snprintf(read.path, sizeof read.path, "%s", path != nullptr ? path : "");
    read.succeeded = true;
}

bool ExecuteRangeRead(RangeRead& read) {
    // Cleared first, because SetUpRangeRead leaves it true and a failed allocation returns early.
    read.succeeded = false;
    if (read.count > 0 && read.buffer == nullptr) {
        const RangeReadAllocationHook hook = g_rangeReadAllocationHook.load();
        read.buffer = static_cast<uint8_t*>(hook != nullptr ? hook(read.count, read.path) : std::malloc(read.count));
        if (read.buffer == nullptr) return false;
    }
    read.succeeded = ReadFileRange(read.path, read.offset, read.count, read.mode, read.buffer);
    if (!read.succeeded && !read.callerGaveBuffer) {
        std::free(read.buffer);
        read.buffer = nullptr;
    }
    return read.succeeded;
}

void ResetRangeRead(RangeRead& read) {
    // The flag has to be read before the record is overwritten; a caller's buffer is left alone.
    if (!read.callerGaveBuffer) std::free(read.buffer);
    read = RangeRead{};
}

void SetRangeReadAllocationHook(RangeReadAllocationHook hook) { g_rangeReadAllocationHook.store(hook); }

}  // namespace QX::Jobs
