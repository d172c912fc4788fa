// Benchmarks of the job system: one job's round trip (submitted, then taken and run by the same thread)
// against a plain call of the same empty entry function through a pointer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "assets/jobs/job_system.h"

namespace {

using namespace QX::Jobs;

void EmptyEntry(uintptr_t word0, uintptr_t, uintptr_t, uintptr_t) { benchmark::DoNotOptimize(word0); }

/// Nanoseconds per plain call of the entry through a pointer the optimiser cannot see through.
double PlainCallNanoseconds() {
    JobEntry entry = EmptyEntry;
    benchmark::DoNotOptimize(entry);
    constexpr int kCalls = 1'000'000;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) entry(static_cast<uintptr_t>(i), 0, 0, 0);
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - began;
    return spent.count() / kCalls;
}

// Submit an empty job to the worker pool and run it on this thread: no pool thread takes part.
void BM_JobRoundTrip(benchmark::State& state) {
    JobSystem system(false, 1);
    JobBackend& workers = GetJobScheduler()->Backend(0);
    Job job;
    job.desc.entry = EmptyEntry;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SubmitJob(job);
        if (!workers.RunOneJob(kAllJobKinds)) state.SkipWithError("the job did not run");
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - began;
    const double tripNs = spent.count() / static_cast<double>(state.iterations());
    const double plainNs = PlainCallNanoseconds();
    state.counters["round_trips"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["round_trip_ns"] = tripNs;
    state.counters["plain_call_ns"] = plainNs;
    // What a round trip costs in plain calls of the same entry.
    state.counters["ratio_to_plain_call"] = tripNs / plainNs;
}
BENCHMARK(BM_JobRoundTrip);

void BM_PlainCall(benchmark::State& state) {
    JobEntry entry = EmptyEntry;
    benchmark::DoNotOptimize(entry);
    uintptr_t word = 0;
    for (auto _ : state) entry(++word, 0, 0, 0);
    state.counters["calls"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCall);

}  // namespace
