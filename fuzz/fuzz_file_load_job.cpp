// Fuzz target: a ".kzp" package archive made of arbitrary bytes, every entry it lists loaded by a file
// load job: the job's result must equal what the synchronous open gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/archive/file_layer.h"
#include "assets/archive/zan_archive.h"
#include "assets/jobs/file_load_job.h"
#include "fuzz_folder.h"

namespace {

using namespace QX::Jobs;

bool SameContent(const MemoryFile* a, const MemoryFile* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a->Size() != b->Size()) return false;
    return a->Size() == 0 || std::memcmp(a->GetBuffer(), b->GetBuffer(), a->Size32()) == 0;
}

void RunAll() {
    JobScheduler& scheduler = *GetJobScheduler();
    while (scheduler.Backend(0).RunOneJob(kAllJobKinds) || scheduler.Backend(1).RunOneJob(kAllJobKinds)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-file-job");
    // One job system for the whole run, without threads: this thread runs the jobs.
    static JobSystem g_jobs(false, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = Fuzz::BytesAsFile(data, size);
    if (file == nullptr) return 0;
    auto archive = std::make_unique<ZanArchive>("fuzz.kzp", file, false);
    if (!archive->IsOpen()) return 0;
    std::vector<std::string> names = archive->GetEntryNames();
    names.emplace_back("not/there.bin");
    MountOpenArchive(std::move(archive));
    for (const std::string& name : names) {
        FileLoadJob job(name, 0);
        SubmitFileJob(job);
        RunAll();
        if (!job.IsFinished()) __builtin_trap();
        const std::unique_ptr<MemoryFile> loaded = job.TakeResult();
        const std::unique_ptr<MemoryFile> opened = OpenFile(0, name);
        if (!SameContent(loaded.get(), opened.get())) __builtin_trap();
    }
    UnmountAllArchives();
    return 0;
}
