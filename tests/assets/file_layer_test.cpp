// Tests of the file layer: path forms, mounting, whole-file opens by mode and the further queries.
#include "assets/archive/file_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/archive/lookup3.h"
#include "support/kzp_writer.h"
#include "support/test_support.h"

namespace {

using TestSupport::KzpEntry;
using TestSupport::KzpOptions;
using TestSupport::TempDir;
using TestSupport::WriteKzp;

// Checks the path helpers on plain text, then the file layer on real archives and disk files
// written into a temporary folder. The fixture's tests build an archive, mount it and open paths
// through a mode number that chooses between disk and archives. Mounted archives are shared by the
// whole process, so they are unmounted after each test. A null result is turned into the text
// "<null>", so that one table of expected strings can cover both content and failure.
std::string Content(const MemoryFile* file) {
    if (file == nullptr) return "<null>";
    return std::string(reinterpret_cast<const char*>(file->GetBuffer()), file->Size32());
}

TEST(FilePath, FormsForDiskAndArchives) {
    struct Case {
        const char* path;
        const char* packed;
        const char* disk;
    };
    // Only a leading pair of backslashes survives as a pair; a leading pair of forward slashes
    // shrinks to one, like doubled separators further in. Lowering touches ASCII letters alone: in
    // the fourth path B becomes b and Ä stays.
    const Case cases[] = {
        {"Data\\\\Facet0//MAP.bin", "data/facet0/map.bin", "Data\\Facet0\\MAP.bin"},
        {"\\\\server\\share\\\\A.kzp", "//server/share/a.kzp", "\\\\server\\share\\A.kzp"},
        {"//server/x", "/server/x", "\\server\\x"},
        {"plain/ÄB.def", "plain/Äb.def", "plain\\ÄB.def"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakePackedPath(c.path), c.packed);
        EXPECT_EQ(MakeDiskPath(c.path), c.disk);
    }
}

TEST(FilePath, PathTexts) {
    EXPECT_EQ(GetPathFolder("a/b\\c.txt"), "a/b\\");
    EXPECT_EQ(GetPathFolder("a\\b/c.txt"), "a\\b/");
    EXPECT_EQ(GetPathFolder("c.txt"), "");
    EXPECT_EQ(GetPathFolderOnly("a\\b/c.txt"), "a");  // the last backslash wins over a later slash
    EXPECT_EQ(GetPathFolderOnly("a/b/c.txt"), "a/b");
    // The file name is cut at the last backslash too, even when a slash follows it, so "b/" stays
    // part of the name here.
    EXPECT_EQ(GetPathFileName("a\\b/c.txt"), "b/c.txt");
    EXPECT_EQ(GetPathFileName("c.txt"), "c.txt");
    EXPECT_EQ(StripPathExtension("dir.v2/file.tar.gz"), "dir.v2/file.tar");
    EXPECT_EQ(StripPathExtension("noext"), "noext");
    // The extension comes back without its dot. A path without a dot gives null, not an empty
    // string, so callers must check before comparing.
    EXPECT_STREQ(GetPathExtension("file.tar.gz"), "gz");
    EXPECT_EQ(GetPathExtension("noext"), nullptr);
    EXPECT_EQ(GetPathExtension(nullptr), nullptr);
}

class FileLayerTest : public ::testing::Test {
protected:
    void TearDown() override { UnmountAllArchives(); }

    /// Writes an archive with the entries and returns its path.
    std::string Package(const std::string& name, const std::vector<KzpEntry>& entries, const KzpOptions& options = {}) {
        const auto path = dir_.Path() / name;
        // An EXPECT is used because the ASSERT macros return without a value and so do not compile
        // in a function that returns a string.
        EXPECT_TRUE(WriteKzp(path, entries, options));
        return path.string();
    }

    TempDir dir_;
};

TEST_F(FileLayerTest, MountsOnlyArchivesThatOpen) {
    KzpOptions version6;
    version6.version = 6;
    EXPECT_FALSE(MountArchive((dir_.Path() / "missing.kzp").string()));
    EXPECT_FALSE(MountArchive(Package("six.kzp", {{"data/a.txt", "six"}}, version6)));
    EXPECT_EQ(GetMountedArchiveCount(), 0u);
    EXPECT_EQ(OpenFile(0, "data/a.txt"), nullptr);
    // The same kind of package mounts with the default options, so the refusal above comes from
    // the version alone.
    EXPECT_TRUE(MountArchive(Package("five.kzp", {{"data/a.txt", "five"}})));
    EXPECT_EQ(GetMountedArchiveCount(), 1u);
    EXPECT_FALSE(MountOpenArchive(nullptr));
}

TEST_F(FileLayerTest, LaterArchivesOverrideEarlierOnes) {
    const std::string older = Package("older.kzp", {{"data/shared.xml", "old"}, {"data/only-old.xml", "kept"}});
    // The newer copy is compressed and differs in length, so the check on its 500 characters also
    // covers inflation.
    const std::string newer = Package("newer.kzp", {{"data/shared.xml", std::string(500, 'n'), 1}});
    ASSERT_TRUE(MountArchive(older));
    ASSERT_TRUE(MountArchive(newer));
    EXPECT_EQ(Content(OpenFile(0, "Data\\\\Shared.XML").get()), std::string(500, 'n'));
    // The newer archive lacks this entry, so the search goes on to the older one.
    EXPECT_EQ(Content(OpenFile(2, "data//only-old.xml").get()), "kept");
    UnmountArchive(newer);
    EXPECT_EQ(Content(OpenFile(0, "data/shared.xml").get()), "old");
    EXPECT_EQ(Content(OpenFile(0, "data/absent.xml").get()), "<null>");
}

TEST_F(FileLayerTest, ModesChooseDiskOrArchives) {
    dir_.WriteFile("disk/both.txt", "from disk");
    dir_.WriteFile("disk/empty.txt", "");
    const std::string root = dir_.Path().string();
    // Entries are named by the packed form of the full disk path, so one path can reach both the
    // disk file and the archive entry.
    ASSERT_TRUE(MountArchive(Package("p.kzp", {{MakePackedPath(root + "/disk/both.txt"), "from archive"},
                                               {MakePackedPath(root + "/disk/empty.txt"), "archived"}})));
    struct Case {
        int mode;
        const char* path;
        const char* want;
    };
    // Mode 1 reads the disk alone and mode 2 the archives. With both copies present, mode 0 takes
    // the archive's and mode 3 the disk's. An empty disk file counts as not found: mode 1 gives
    // null and mode 3 falls back to the archive.
    const Case cases[] = {
        {1, "/disk/both.txt", "from disk"},  {2, "/disk/both.txt", "from archive"},
        {0, "/disk/both.txt", "from archive"}, {3, "/disk/both.txt", "from disk"},
        {1, "/disk/empty.txt", "<null>"},    {3, "/disk/empty.txt", "archived"},
        {1, "/DISK/Both.TXT", "from disk"},  // the path layer matches disk names without case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.path);
        EXPECT_EQ(Content(OpenFile(c.mode, root + c.path).get()), c.want);
    }
}

TEST_F(FileLayerTest, AnEntryThatCannotBeReadIsNotServed) {
    KzpOptions options;
    // The third value is the storage method. With 9 the archive still mounts, and the failure
    // shows only when that entry is opened.
    std::vector<KzpEntry> entries = {{"data/odd.bin", "bytes", 9}, {"data/empty.bin", "", 0}};
    ASSERT_TRUE(MountArchive(Package("odd.kzp", entries, options)));
    EXPECT_EQ(OpenFile(0, "data/odd.bin"), nullptr);
    const auto empty = OpenFile(0, "data/empty.bin");
    ASSERT_NE(empty, nullptr);  // an empty entry is empty content, not a failure
    EXPECT_EQ(empty->Size(), 0u);
}

TEST_F(FileLayerTest, QueriesOfSizeHashTimeAndRanges) {
    const std::string root = dir_.Path().string();
    dir_.WriteFile("d.txt", "disk text");
    const std::string packedContent(300, 'q');
    ASSERT_TRUE(MountArchive(Package("q.kzp", {{"data/q.bin", packedContent, 1, 0x01D9000000000000ull}})));

    // The size is that of the inflated content, 300, not of the stored bytes.
    EXPECT_EQ(GetPathSize("data/q.bin", 0), 300u);
    EXPECT_EQ(GetPathSize(root + "/d.txt", 1), 9u);
    EXPECT_EQ(GetPathSize("data/none", 0), 0u);
    // The hash also covers the inflated content and uses the same start value for disk files, so
    // equal content gives equal hashes from either source.
    EXPECT_EQ(GetPathContentHash("data/q.bin", 2), HashLookup3(packedContent.data(), 300, kContentHashInitval));
    EXPECT_EQ(GetPathContentHash(root + "/d.txt", 1), HashLookup3("disk text", 9, kContentHashInitval));
    EXPECT_EQ(GetPathWriteTime(2, "data/q.bin"), 0x01D9000000000000ull);
    EXPECT_GT(GetPathWriteTime(1, root + "/d.txt"), 0x01D0000000000000ull);  // after 2014

    char range[4] = {};
    // The text has 9 bytes: offset 5 plus 4 ends exactly at the end, while offset 6 plus 4 needs a
    // tenth byte and fails.
    EXPECT_TRUE(ReadFileRange(root + "/d.txt", 5, 4, 1, range));
    EXPECT_EQ(std::string(range, 4), "text");
    EXPECT_FALSE(ReadFileRange(root + "/d.txt", 6, 4, 1, range));
    // Ranges in an archive count stored, still compressed bytes, so the limit has to come from the
    // archive entry.
    const uint32_t stored = [] {
        ZanArchive* archive = nullptr;
        int32_t index = 0;
        return FindArchiveEntry("data/q.bin", &archive, &index) ? archive->GetStoredSize(index) : 0u;
    }();
    // Stops the test before the unsigned subtraction below could wrap round.
    ASSERT_GT(stored, 2u);
    EXPECT_TRUE(ReadFileRange("data/q.bin", stored - 2, 2, 0, range));
    EXPECT_FALSE(ReadFileRange("data/q.bin", stored - 1, 2, 0, range));
}

TEST_F(FileLayerTest, FoldersAndWriteStreams) {
    const std::string root = dir_.Path().string();
    // The last argument asks for missing folders to be made; with false, the open further down
    // gives null.
    auto stream = OpenWriteStream(root + "/made/deeper/out.txt", false, true);
    ASSERT_NE(stream, nullptr);
    stream->Printf("%s=%d", "value", 7);
    // Destroying the stream closes the file, so its text is complete before it is read back.
    stream.reset();
    EXPECT_EQ(TestSupport::ReadFile(dir_.Path() / "made/deeper/out.txt"), "value=7");
    EXPECT_EQ(OpenWriteStream(root + "/absent/out.txt", false, false), nullptr);

    CreateFolders(root + "/x/y");
    dir_.WriteFile("x/y/a.KZP", "1");
    dir_.WriteFile("x/b.kzp", "2");
    dir_.WriteFile("x/.hidden.kzp", "3");
    dir_.WriteFile("x/c.txt", "4");
    std::vector<std::string> found;
    FindFilesByExtension(root + "/x", "kzp", found);
    // The search goes into subfolders, ignores the case of the extension and skips names that
    // begin with a dot. The folder's own files come before those of its subfolder, and found parts
    // are joined with backslashes.
    EXPECT_EQ(found, (std::vector<std::string>{root + "/x\\b.kzp", root + "/x\\y\\a.KZP"}));
    // The old element shows that the list is replaced, not extended. Unlike the search, it holds
    // bare names, includes the subfolder y and does not descend into it.
    std::vector<std::string> listed = {"stale"};
    ListFolder(root + "/x", listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"b.kzp", "c.txt", "y"}));
}

}  // namespace
