// A job as its owner holds it: description, user words, prerequisites, dependents and tokens.
#pragma once

#include <cstdint>

#include "assets/jobs/bucket_list.h"
#include "assets/jobs/job_types.h"

namespace QX::Jobs {

struct Job;

/// A job this one waits for, until it has reached a phase (0 start, 1 end). A record may name a job,
/// hold a handle, or both (two tokens then).
struct PrerequisiteRecord {
    Job* job = nullptr;
    JobHandle handle;
    int32_t phase = 1;
};

/// A unit of work. Its owner fills it, submits it (job_system.h) and keeps it alive until it is done;
/// one submission at a time. Not thread-safe before it is submitted.
struct Job {
    uint8_t visited = 0;
    JobDesc desc;
    uintptr_t userData[4] = {};
    JobHandle handle;
    int32_t prerequisiteEntered = 0;
    BucketList<PrerequisiteRecord, 10> prerequisites;
    BucketList<Job*, 6> dependents;
    BucketList<JobToken, 10> startTokens;
    BucketList<JobToken, 10> endTokens;
    JobToken readyToken;

    /// This job waits until `other` has reached the phase; `other` lists this job among its dependents,
    /// so a submission of either reaches both.
    void AddPrerequisite(Job& other, int32_t phase) {
        prerequisites.Add({&other, {}, phase});
        other.dependents.Add(this);
    }
    /// This job waits until the job behind the handle has reached the phase.
    void AddPrerequisite(const JobHandle& other, int32_t phase) { prerequisites.Add({nullptr, other, phase}); }
    /// Back to a fresh job with the default description (for reuse).
    void Reset() {
        visited = 0;
        desc = JobDesc{};
        for (uintptr_t& word : userData) word = 0;
        handle = JobHandle{};
        prerequisiteEntered = 0;
        prerequisites.Clear();
        dependents.Clear();
        startTokens.Clear();
        endTokens.Clear();
        readyToken = JobToken{};
    }
};

}  // namespace QX::Jobs
