// A race stress test of the job system: eight threads submit 200,000 jobs in prerequisite chains with
// random pools, priorities and affinity masks, while the pool threads run them.
#include "assets/jobs/job_system.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace QX::Jobs;

constexpr int kSubmitters = 8;
constexpr int kJobs = 200'000;
constexpr int kJobsPerSubmitter = kJobs / kSubmitters;
constexpr int kChainsInFlight = 16;
constexpr int kLongestChain = 4;

// Per job id: started, ended and run counts, and order faults seen.
struct Tally {
    std::unique_ptr<std::atomic<uint8_t>[]> started{new std::atomic<uint8_t>[kJobs]()};
    std::unique_ptr<std::atomic<uint8_t>[]> ended{new std::atomic<uint8_t>[kJobs]()};
    std::unique_ptr<std::atomic<uint32_t>[]> runs{new std::atomic<uint32_t>[kJobs]()};
    std::atomic<int> orderFaults{0};
};
Tally* g_tally = nullptr;

/// True once the back-end has taken the job to run it: its start notifications go out just before its
/// entry function is called, so the entry's own first store may still lie ahead.
bool HasStarted(const Job& job) {
    const JobHandle& handle = job.handle;
    const uint64_t word = static_cast<LocalBackend*>(handle.backend)->EntryWordAt(handle.entryIndex);
    if (EntryWords::LowOf(word) != handle.sequenceLow || word == EntryWords::kFree) return true;  // gone: ran
    const uint32_t state = EntryWords::KeyOf(word) & EntryWords::kStateMask;
    return state != EntryWords::kStateReady && state != EntryWords::kStateWaiting;
}

/// Word 0: the job's id; word 1: its prerequisite's id + 1 (0: none); word 2: the phase it waits for;
/// word 3: the prerequisite job.
void StressEntry(uintptr_t id, uintptr_t prerequisite, uintptr_t phase, uintptr_t prerequisiteJob) {
    g_tally->started[id].store(1);
    if (prerequisite != 0) {
        const bool reached = phase == kPhaseStart ? HasStarted(*reinterpret_cast<const Job*>(prerequisiteJob))
                                                  : g_tally->ended[prerequisite - 1].load() != 0;
        if (!reached) g_tally->orderFaults.fetch_add(1);
    }
    g_tally->runs[id].fetch_add(1);
    g_tally->ended[id].store(1);
}

struct Chain {
    std::array<Job, kLongestChain> jobs;
    int length = 0;
};

void Submitter(int index, std::vector<JobHandle>& staleHandles) {
    std::mt19937 random(static_cast<uint32_t>(1234 + index));
    std::vector<std::unique_ptr<Chain>> chains;
    for (int i = 0; i < kChainsInFlight; ++i) chains.push_back(std::make_unique<Chain>());
    int next = index * kJobsPerSubmitter;
    const int end = next + kJobsPerSubmitter;
    for (int round = 0; next < end; ++round) {
        Chain& chain = *chains[static_cast<size_t>(round % kChainsInFlight)];
        // A slot is reused once every job of its chain is done; its handles are then stale.
        for (int i = 0; i < chain.length; ++i) WaitForHandle(chain.jobs[static_cast<size_t>(i)].handle);
        for (int i = 0; i < chain.length; ++i) {
            Job& job = chain.jobs[static_cast<size_t>(i)];
            if (round % 97 == 0) staleHandles.push_back(job.handle);
            job.Reset();
        }
        chain.length = std::min(1 + static_cast<int>(random() % kLongestChain), end - next);
        for (int i = 0; i < chain.length; ++i) {
            Job& job = chain.jobs[static_cast<size_t>(i)];
            job.desc.entry = StressEntry;
            job.desc.pool = static_cast<int32_t>(random() % 2);
            job.desc.priority = static_cast<uint8_t>(random());
            job.desc.affinityMask = static_cast<uint8_t>(1 + random() % 63);
            job.userData[0] = static_cast<uintptr_t>(next + i);
            if (i > 0) {
                const int32_t phase = static_cast<int32_t>(random() % 2);
                job.AddPrerequisite(chain.jobs[static_cast<size_t>(i - 1)], phase);
                job.userData[1] = static_cast<uintptr_t>(next + i);  // the previous id + 1
                job.userData[2] = static_cast<uintptr_t>(phase);
                job.userData[3] = reinterpret_cast<uintptr_t>(&chain.jobs[static_cast<size_t>(i - 1)]);
            }
        }
        // Either end of the chain reaches the whole chain.
        SubmitJobGraph(chain.jobs[static_cast<size_t>(random() % 2 == 0 ? 0 : chain.length - 1)]);
        next += chain.length;
    }
    for (auto& chain : chains) {
        for (int i = 0; i < chain->length; ++i) WaitForHandle(chain->jobs[static_cast<size_t>(i)].handle);
    }
}

TEST(JobStress, EveryJobRunsOnceAfterItsPrerequisitesPhase) {
    Tally tally;
    g_tally = &tally;
    SetThreadingMode(2);
    {
        JobSystem system(true, 2);
        std::vector<std::vector<JobHandle>> stale(kSubmitters);
        std::vector<std::thread> submitters;
        for (int i = 0; i < kSubmitters; ++i) submitters.emplace_back(Submitter, i, std::ref(stale[static_cast<size_t>(i)]));
        for (std::thread& thread : submitters) thread.join();
        system.WaitForAllJobs();
        EXPECT_EQ(tally.orderFaults.load(), 0);
        int lost = 0;
        int twice = 0;
        for (int id = 0; id < kJobs; ++id) {
            lost += tally.runs[id].load() == 0;
            twice += tally.runs[id].load() > 1;
        }
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(twice, 0);
        size_t checked = 0;
        for (const auto& handles : stale) {
            for (const JobHandle& handle : handles) {
                EXPECT_TRUE(IsJobDone(handle));
                ++checked;
            }
        }
        EXPECT_GT(checked, 100u);
        EXPECT_EQ(GetJobScheduler()->Backend(0).PendingCount() + GetJobScheduler()->Backend(1).PendingCount(), 0);
    }
    g_tally = nullptr;
}

}  // namespace
