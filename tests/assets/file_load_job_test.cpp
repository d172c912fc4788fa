// Tests of the file load jobs over a fixture archive: stored and compressed entries, disk files, a
// damaged entry, cancelling, taking the result, the inflation job and the range read.
#include "assets/jobs/file_load_job.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace {

using namespace QX::Jobs;
using TestSupport::KzpEntry;
using TestSupport::KzpLayout;

std::string Content(const MemoryFile* file) {
    if (file == nullptr) return "<null>";
    return std::string(reinterpret_cast<const char*>(file->GetBuffer()), file->Size32());
}

class CountingCompletion final : public FileJobCompletion {
public:
    void OnFileJobDone(FileJob&) override { ++calls; }
    int calls = 0;
};

class FileLoadJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string text(3000, 'k');
        const std::vector<KzpEntry> entries = {
            {"data/damaged.bin", text, 1},
            {"data/stored.txt", "hello world", 0},
            {"data/packed.txt", text, 1},
        };
        KzpLayout layout;
        std::string bytes = TestSupport::BuildKzp(entries, {}, &layout);
        // The last stored byte of the first entry (its zlib checksum) spoils its inflation.
        bytes[layout.dataOffsets[1] - 1] ^= 0x5A;
        const auto path = dir_.Path() / "jobs.kzp";
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_TRUE(MountArchive(path.string()));
        std::ofstream(dir_.Path() / "disk.txt") << "on disk";
        SetThreadingMode(2);
    }
    void TearDown() override {
        UnmountAllArchives();
        SetThreadingMode(2);
    }
    /// Runs every ready job of both pools on this thread.
    static void RunAll() {
        JobScheduler& scheduler = *GetJobScheduler();
        while (scheduler.Backend(0).RunOneJob(kAllJobKinds) || scheduler.Backend(1).RunOneJob(kAllJobKinds)) {
        }
    }

    TestSupport::TempDir dir_;
};

TEST_F(FileLoadJobTest, LoadsGiveWhatTheSynchronousOpenGives) {
    JobSystem system(false, 1);
    struct Case {
        const char* what;
        std::string path;
        int32_t mode;
        std::string content;
    };
    const Case cases[] = {
        {"a stored entry", "Data\\Stored.txt", 0, "hello world"},
        {"a compressed entry, inflated in the job", "data/packed.txt", 2, std::string(3000, 'k')},
        {"a disk file", (dir_.Path() / "disk.txt").string(), 1, "on disk"},
        {"a damaged compressed entry: no result", "data/damaged.bin", 0, "<null>"},
        {"a missing path: no result", "data/none.txt", 3, "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileLoadJob job(c.path, c.mode);
        auto* completion = new CountingCompletion();
        job.SetCompletion(completion, true);
        EXPECT_TRUE(job.IsFinished());  // never submitted
        EXPECT_TRUE(IsJobHandleSet(SubmitFileJob(job)));
        EXPECT_EQ(job.job.desc.pool, 1);
        EXPECT_EQ(job.job.desc.affinityMask, kFileJobKind);
        EXPECT_FALSE(job.IsFinished());
        RunAll();
        EXPECT_TRUE(job.IsFinished());
        EXPECT_EQ(completion->calls, 1);
        EXPECT_EQ(job.HasResult(), c.content != "<null>");
        EXPECT_EQ(job.Stored().bytes, nullptr);  // stored bytes are freed once inflated (or not)
        const auto result = job.TakeResult();
        EXPECT_EQ(Content(result.get()), c.content);
        EXPECT_EQ(Content(OpenFile(c.mode, c.path).get()), c.content);
        // The result was handed over once.
        EXPECT_EQ(job.TakeResult(), nullptr);
        EXPECT_FALSE(job.HasResult());
    }
}

TEST_F(FileLoadJobTest, ACancelledJobNeitherExecutesNorTells) {
    JobSystem system(false, 1);
    FileLoadJob job("data/stored.txt", 0);
    CountingCompletion completion;
    job.SetCompletion(&completion, false);
    SubmitFileJob(job);
    job.Cancel();
    RunAll();
    EXPECT_TRUE(job.IsFinished());
    EXPECT_EQ(completion.calls, 0);
    EXPECT_FALSE(job.HasResult());
    // Reset makes it usable again.
    job.Reset();
    job.Configure("data/stored.txt", 0);
    SubmitFileJob(job);
    RunAll();
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(Content(job.TakeResult().get()), "hello world");
}

TEST_F(FileLoadJobTest, AnInflateJobTakesOverOnTheWorkerPool) {
    JobSystem system(false, 1);
    FileLoadJob parent("data/packed.txt", 0);
    // The compressed entry's stored bytes go to the job and the open answers nothing.
    EXPECT_EQ(OpenFile(0, parent.Path(), &parent.Stored()), nullptr);
    ASSERT_NE(parent.Stored().bytes, nullptr);
    EXPECT_EQ(parent.Stored().size, 3000u);
    InflateJob child(parent);
    SubmitFileJob(child);
    EXPECT_EQ(child.job.desc.pool, 0);
    RunAll();
    ASSERT_TRUE(parent.HasResult());
    const auto result = parent.TakeResult();
    EXPECT_EQ(result->GetFlagByte(0), 1);
    EXPECT_EQ(result->GetFlagByte(1), 0);
    EXPECT_EQ(Content(result.get()), std::string(3000, 'k'));
    // Archives only: a stored entry is opened whole, a path no archive holds is not found.
    std::unique_ptr<MemoryFile> file;
    StoredEntryBytes stored;
    EXPECT_TRUE(OpenPackedFile("data/stored.txt", &stored, file));
    EXPECT_EQ(Content(file.get()), "hello world");
    EXPECT_FALSE(OpenPackedFile((dir_.Path() / "disk.txt").string(), nullptr, file));
    EXPECT_EQ(file, nullptr);
}

TEST_F(FileLoadJobTest, ReleasedJobsAreDeletedOnceEnded) {
    JobSystem system(false, 1);
    auto* job = new FileLoadJob("data/stored.txt", 0);
    SubmitFileJob(*job);
    job->Release();
    EXPECT_EQ(system.FinishedObjectCount(), 1u);  // not run yet: kept
    // The update steps the woken disk thread, which runs the job; then the ended job is deleted.
    system.UpdateJobThreads();
    EXPECT_EQ(system.FinishedObjectCount(), 0u);
}

TEST_F(FileLoadJobTest, RangeReads) {
    RangeRead read;
    SetUpRangeRead(read, nullptr, 6, 5, "data/stored.txt");
    EXPECT_TRUE(read.succeeded);
    EXPECT_TRUE(ExecuteRangeRead(read));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read.buffer), 5), "world");
    ResetRangeRead(read);
    EXPECT_EQ(read.buffer, nullptr);
    // A range past the entry fails and frees the buffer it took; a caller's buffer stays the caller's.
    SetUpRangeRead(read, nullptr, 8, 5, "data/stored.txt");
    EXPECT_FALSE(ExecuteRangeRead(read));
    EXPECT_EQ(read.buffer, nullptr);
    char mine[4] = {};
    SetUpRangeRead(read, mine, 0, 4, std::string(300, 'p').c_str());
    EXPECT_EQ(std::string(read.path).size(), 127u);
    EXPECT_FALSE(ExecuteRangeRead(read));
    EXPECT_EQ(read.buffer, reinterpret_cast<uint8_t*>(mine));
    ResetRangeRead(read);
}

}  // namespace
