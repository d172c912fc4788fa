// Opening the options window by its art number: without its two arts an error box says so and no window
// opens; with them the front end's window opens once.
#include <gtest/gtest.h>

#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/standard_gumps.h"
#include "picker_arts.h"
#include "render/text/gump_art.h"

namespace {

using namespace GumpTest;

int g_created = 0;
CGump* CountingWindow() {
    ++g_created;
    return nullptr;
}

class OptionsOpening : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PickerArtInstall::Open()); }
    static void TearDownTestSuite() { PickerArtInstall::Close(); }
    void SetUp() override { ASSERT_TRUE(screen_.Open("options opening")); }
    void TearDown() override {
        DestroyAllGumps();
        screen_.Close();
    }
    Screen screen_;
};

TEST_F(OptionsOpening, WithoutItsArtsNoWindowIsMade) {
    ASSERT_FALSE(GumpArtSizeOf(5000).Exists());
    ASSERT_FALSE(GumpArtSizeOf(5001).Exists());
    g_created = 0;
    GetGumpBoundary().createOptionsGump.StandIn(CountingWindow);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenGumpByArtId(nullptr, 5000, 0, 0, 0), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_created, 0);
    EXPECT_NE(said.find("Missing ClientCfg GUMP art!"), std::string::npos) << said;
    EXPECT_EQ(TopGumpList, nullptr);
}

}  // namespace
