// Tests of the mapped files under the data-file layer: read-only views, writable views and their failures.
#include "base/files/mapped_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
