// Tests of the named markers, within one process and across real child processes.
#include "platform/named_object.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks that a named marker exists exactly as long as some holder in some process keeps it, and
// that Create reports whether it was there before. SetUp points KZ_RUNTIME_DIR at a temporary
// folder before a marker is touched, and forked children inherit that setting together with the
// name, so parent and child look at the same marker. Short questions go to a child through
// ChildView and come back as an exit code; the tests that need a child to keep holding use pipes
// to order the steps.
class NamedObjectTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("KZ_RUNTIME_DIR", folder_.Path().c_str(), 1);
        name_ = "KzTestMarker" + std::to_string(getpid());
    }
    void TearDown() override { unsetenv("KZ_RUNTIME_DIR"); }

    // Runs body in a forked child and returns its exit code (-1 when it did not exit normally).
    static int RunChild(const std::function<int()>& body) {
        // The child leaves through _exit, so it runs neither the fixture's teardown nor the exit
        // handlers copied from the parent. Only the low 8 bits of the body's result reach the
        // parent, so bodies must return 0 to 255.
        pid_t pid = fork();
        if (pid == 0) _exit(body());
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    // A child's view of the marker: 1 exists / 0 not, plus 2 when its own Create found it existing.
    int ChildView() const {
        // Existence is asked before Create, because the child's own marker would otherwise answer
        // the question. A marker seen both ways gives 1 | 2 = 3, none gives 0, and a failed Create
        // gives 100, which no valid view can equal.
        return RunChild([name = name_] {
            int view = Platform::NamedObjectExists(name) ? 1 : 0;
            Platform::NamedObject marker;
            bool existed = false;
            if (!marker.Create(name, existed)) return 100;
            return view | (existed ? 2 : 0);
        });
    }

    TestSupport::TempDir folder_;
    std::string name_;
};

TEST_F(NamedObjectTest, HolderInThisProcessIsSeenHereAndByOthersUntilClosed) {
    EXPECT_FALSE(Platform::NamedObjectExists(name_));
    // The child creates the marker itself here; it must be gone once the child ends, or the first
    // Create below would report it as existing.
    EXPECT_EQ(ChildView(), 0);

    Platform::NamedObject first;
    // Starts as true so that the check below proves Create wrote false.
    bool existed = true;
    ASSERT_TRUE(first.Create(name_, existed));
    EXPECT_FALSE(existed);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(Platform::NamedObjectExists(name_));
    EXPECT_EQ(ChildView(), 1 | 2);

    // A second holder in the same process sees the first; the marker lives while either holds it.
    Platform::NamedObject second;
    ASSERT_TRUE(second.Create(name_, existed));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(first.Close());
    // A second Close has nothing left to release and returns false; the marker still lives through
    // the second holder.
    EXPECT_FALSE(first.Close());
    EXPECT_TRUE(Platform::NamedObjectExists(name_));

    // Moving hands the hold over without a gap: the source holds nothing, and closing the new
    // owner is what ends the marker.
    Platform::NamedObject moved(std::move(second));
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(Platform::NamedObjectExists(name_));
    moved.Close();
    EXPECT_FALSE(Platform::NamedObjectExists(name_));
    EXPECT_EQ(ChildView(), 0);
}

TEST_F(NamedObjectTest, MarkerOfAnotherProcessIsReleasedWhenItExits) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child must drop its copy of this write end. Its read below is ended by end of file,
        // which comes only when no process has the write end open.
        close(toChild[1]);
        close(fromChild[0]);
        Platform::NamedObject marker;
        bool existed = false;
        char report = marker.Create(name_, existed) && !existed ? 'y' : 'n';
        (void)!write(fromChild[1], &report, 1);
        char ignored;
        (void)!read(toChild[0], &ignored, 1);  // wait until the parent has looked
        _exit(0);                            // ends without closing: the system releases the marker
    }
    close(toChild[0]);
    close(fromChild[1]);
    char report = 0;
    ASSERT_EQ(read(fromChild[0], &report, 1), 1);
    EXPECT_EQ(report, 'y');

    EXPECT_TRUE(Platform::NamedObjectExists(name_));
    {
        // This holder ends with its block, so the last check depends on the child's hold alone.
        Platform::NamedObject mine;
        bool existed = false;
        ASSERT_TRUE(mine.Create(name_, existed));
        EXPECT_TRUE(existed);
    }
    // Closing the last write end wakes the child. Waiting for its exit before looking again
    // ensures that its marker has been released.
    close(toChild[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fromChild[0]);
    EXPECT_FALSE(Platform::NamedObjectExists(name_));
}

TEST_F(NamedObjectTest, ExactlyOneOfManyConcurrentCreatorsComesFirst) {
    // All children must hold at once: if one left early, the marker could vanish and a later child
    // would rightly come first as well.
    constexpr int kChildren = 8;
    int results[2], release[2];
    ASSERT_EQ(pipe(results), 0);
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kChildren; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(results[0]);
            close(release[1]);
            Platform::NamedObject marker;
            bool existed = false;
            // One byte per child: f for first, a for already there, e for a failed Create.
            char report = !marker.Create(name_, existed) ? 'e' : (existed ? 'a' : 'f');
            (void)!write(results[1], &report, 1);
            char ignored;
            (void)!read(release[0], &ignored, 1);  // hold until every child has reported
            _exit(0);
        }
        children.push_back(pid);
    }
    close(results[1]);
    close(release[0]);
    int first = 0, already = 0;
    for (int i = 0; i < kChildren; ++i) {
        char report = 0;
        // The bytes may arrive in any order, since only the totals count. With 8 children the
        // result must be one f and seven a; a single e leaves the second total short.
        ASSERT_EQ(read(results[0], &report, 1), 1);
        first += report == 'f';
        already += report == 'a';
    }
    // One close releases all waiting children, as each closed its own copy of this write end.
    close(release[1]);
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    close(results[0]);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(already, kChildren - 1);
}

TEST_F(NamedObjectTest, NamesStayInsideTheRuntimeFolder) {
    Platform::NamedObject marker;
    bool existed = false;
    // A name with path parts is accepted, and the lookup must map it to the same marker, yet
    // nothing may appear beside the runtime folder. An empty name is refused.
    ASSERT_TRUE(marker.Create("../escape/" + name_, existed));
    EXPECT_TRUE(Platform::NamedObjectExists("../escape/" + name_));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path().parent_path() / "escape"));
    EXPECT_FALSE(marker.Create("", existed));
}

}  // namespace
