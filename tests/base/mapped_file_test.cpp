// Tests of the mapped files under the data-file layer: read-only views, writable views and their failures.
#include "base/files/mapped_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace fs = std::filesystem;
using TestSupport::TempDir;

namespace {

std::string Contents(const CMappedFile& file) {
    return file.GetData() == nullptr ? std::string("<null>")
                                     : std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }  // message boxes go to stderr

    /// The client's form of a path in the folder: "\" before the name, letters in another case.
    std::string ClientPath(const std::string& name) const { return dir_.Path().string() + "\\" + name; }

    TempDir dir_;
};

TEST_F(MappedFileTest, ReadOnlyViewHoldsTheWholeFileUntilClosed) {
    dir_.WriteFile("Data.mul", "0123456789");
    CMappedFile file(ClientPath("DATA.MUL").c_str());
    EXPECT_EQ(file.GetData(), nullptr);
    ASSERT_NE(file.Open(false), nullptr);
    EXPECT_EQ(Contents(file), "0123456789");
    EXPECT_FALSE(file.IsHeapCopy());

    char copy[4] = {};
    EXPECT_TRUE(file.CopyAt(6, 4, copy));
    EXPECT_EQ(std::string(copy, 4), "6789");
    EXPECT_FALSE(file.CopyAt(7, 4, copy));

    file.Close();
    EXPECT_EQ(Contents(file), "<null>");
    file.Close();  // closing twice is harmless
    ASSERT_NE(file.Open(false), nullptr);  // and it opens again
    EXPECT_EQ(Contents(file), "0123456789");
}

TEST_F(MappedFileTest, MissingOrEmptyFilesGiveNullAndTheBoxOnlyWhenAsked) {
    dir_.WriteFile("empty.mul", "");
    fs::create_directory(dir_.Path() / "art.kzp");
    const struct {
        const char* name;
        bool showError;
        const char* box;  ///< the box's text after the path; null: no box
    } cases[] = {{"missing.mul", false, nullptr},
                 {"missing.mul", true, ": No such file or directory (error 2)."},
                 {"empty.mul", true, ": the file is empty."},
                 {"art.kzp", true, ": is a folder."},  // opens for reading, but holds no data
                 {"empty.mul", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.showError ? " with box" : ""));
        CMappedFile file(ClientPath(c.name).c_str());
        testing::internal::CaptureStderr();
        EXPECT_EQ(file.Open(c.showError), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.box != nullptr) {
            // The path is shown with "/" throughout.
            EXPECT_NE(err.find("File Error: Failed to open file " + (dir_.Path() / c.name).string() + c.box),
                      std::string::npos)
                << err;
        } else {
            EXPECT_EQ(err, "");
        }
        EXPECT_EQ(file.GetSize(), 0);
    }
    CMappedFile noPath("");
    EXPECT_EQ(noPath.Open(true), nullptr);
}

/// True while the descriptor names an open file of this process.
bool IsOpenDescriptor(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }

TEST_F(MappedFileTest, HandedDataFilesAndViewsReplaceTheirFieldsAndCloseReleasesWhatIsOwned) {
    dir_.WriteFile("own.mul", "0123456789");
    dir_.WriteFile("other.mul", "abcdef");
    const std::string ownPath = (dir_.Path() / "own.mul").string();
    const std::string otherPath = (dir_.Path() / "other.mul").string();
    uint8_t block[4] = {'w', 'x', 'y', 'z'};

    struct Case {
        const char* what;
        bool openFirst;  ///< the object maps "own.mul" before it is handed anything
        /// Hands the object its data, file or view; `other` holds "other.mul" mapped.
        void (*hand)(CMappedFile& file, Platform::FileMapping& other, uint8_t* block);
        const char* contents;  ///< afterwards
    };
    const Case cases[] = {
        {"a caller's block on a closed object", false,
         [](CMappedFile& f, Platform::FileMapping&, uint8_t* b) { f.SetData(b, 4); }, "wxyz"},
        {"a caller's block over the object's own view", true,
         [](CMappedFile& f, Platform::FileMapping&, uint8_t* b) { f.SetData(b, 4); }, "wxyz"},
        {"a negative size", false,
         [](CMappedFile& f, Platform::FileMapping&, uint8_t* b) { f.SetData(b, -5); }, ""},
        {"a null block with a size", false,
         [](CMappedFile& f, Platform::FileMapping&, uint8_t*) { f.SetData(nullptr, 8); }, "<null>"},
        {"another file's view and its data", false,
         [](CMappedFile& f, Platform::FileMapping& other, uint8_t*) {
             uint8_t* view = other.Data();
             f.SetMappingHandle(other.TakeMappingHandle());
             f.SetData(view, 6);
         },
         "abcdef"},
        {"a new view while the data lies in the old one takes the data with it", true,
         [](CMappedFile& f, Platform::FileMapping& other, uint8_t*) {
             f.SetMappingHandle(other.TakeMappingHandle());
         },
         "<null>"},
        {"a new view while the data is a caller's block leaves the data", false,
         [](CMappedFile& f, Platform::FileMapping& other, uint8_t* b) {
             f.SetData(b, 4);
             f.SetMappingHandle(other.TakeMappingHandle());
         },
         "wxyz"},
        {"another file's handle over the object's own", true,
         [](CMappedFile& f, Platform::FileMapping& other, uint8_t*) {
             f.SetFileHandle(other.TakeFileHandle());
         },
         "0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Platform::FileMapping other;
        ASSERT_TRUE(other.MapReadOnly(otherPath));
        const int otherFd = other.File().Descriptor();
        CMappedFile file(ownPath.c_str());
        if (c.openFirst) {
            ASSERT_NE(file.Open(false), nullptr);
        }
        c.hand(file, other, block);
        EXPECT_EQ(Contents(file), c.contents);

        char copy[16] = {};
        const size_t size = static_cast<size_t>(file.GetSize());
        ASSERT_LT(size, sizeof copy);
        EXPECT_EQ(file.CopyAt(0, size, copy), file.GetData() != nullptr);
        EXPECT_FALSE(file.CopyAt(0, size + 1, copy)) << "reads stop at the size handed in";

        // Whatever the object was handed it now owns; a caller's block it never frees (the sanitizer
        // would catch a free of this stack block).
        file.Close();
        EXPECT_EQ(Contents(file), "<null>");
        if (!other.File().IsOpen()) {
            EXPECT_FALSE(IsOpenDescriptor(otherFd)) << "the handed file is closed";
        }
        EXPECT_EQ(std::string(block, block + 4), "wxyz");
    }
}

TEST_F(MappedFileTest, WritableFileIsCreatedAndMappedAtItsMeasuredSize) {
    // A missing file is created, but being empty it is not mapped, and nothing is shown.
    {
        CWritableMappedFile created(ClientPath("new.mul").c_str());
        testing::internal::CaptureStderr();
        EXPECT_EQ(created.Open(true), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(fs::exists(dir_.Path() / "new.mul"));
    }

    const fs::path path = dir_.WriteFile("art.kzp", "abcdef");
    CWritableMappedFile file(ClientPath("art.kzp").c_str());
    EXPECT_EQ(file.GetSize(), 6);
    dir_.WriteFile("art.kzp", "abcdefGROWN");  // grows after construction
    ASSERT_NE(file.Open(false), nullptr);
    EXPECT_EQ(Contents(file), "abcdef");

    file.GetWritableData()[0] = 'X';
    EXPECT_TRUE(file.Flush());
    file.Close();
    EXPECT_EQ(TestSupport::ReadFile(path), "XbcdefGROWN");
}

}  // namespace
