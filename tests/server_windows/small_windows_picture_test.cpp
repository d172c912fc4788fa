// The small fixed windows drawn headless from the sample install: the agreement in its short and long
// forms, a tip, a notice, a minimised tip, the fighting-style window and three dice; checked by chosen
// pixels and against the pictures that were looked at (KZ_SMALL_WINDOWS_PPM names a file for the scene a
// test draws).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gump_fixture.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump_manager.h"
#include "net/fighting_style.h"
#include "platform/locale.h"
#include "render/frame_drawing.h"
#include "server_windows/dice_gump.h"
#include "server_windows/eula_gump.h"
#include "server_windows/fighting_gump.h"
#include "server_windows/tips_gump.h"
#include "selection_screen_data.h"
#include "small_windows_data.h"

namespace {

using namespace GumpTest;

/// The sample install as written, with its texts.
class SampleInstall : public SharedInstall {
public:
    static bool Open() {
        return OpenWith([](const std::filesystem::path&) { return true; }, true);
    }
};

std::string g_locale;
std::string InjectedLocale() { return g_locale; }

/// The pictures that were checked by eye (FNV-1a over the pixels, low byte first).
struct Expected {
    const char* scene;
    uint64_t hash;
};
constexpr Expected kExpected[] = {
    {"agreement short", 0x30D84E2F78EF2999ULL},
    {"agreement long", 0x5F6F23062FDE96FEULL},
    {"tip", 0xA89D4E7F974A0835ULL},
    {"notice", 0x7369D36058E1DF8DULL},
    {"fighting style", 0xD4634382871F0529ULL},
    {"three dice", 0xC5E36F9822A4000AULL},
};

uint64_t ExpectedHash(const std::string& scene) {
    for (const Expected& e : kExpected)
        if (scene == e.scene) return e.hash;
    return 0;
}

class SmallWindowsPicture : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SampleInstall::Open()); }
    static void TearDownTestSuite() { SampleInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("small windows picture"));
        Platform::SetLocaleNameSource(InjectedLocale);
        InitFightingStyle();
    }
    void TearDown() override {
        DestroyAllGumps();
        Platform::SetLocaleNameSource(nullptr);
        screen_.Close();
    }
    /// Draws the frame, keeps its picture when asked, and checks it against the one looked at.
    std::vector<uint16_t> Draw(const std::string& scene, bool compareHash = true) {
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        const std::string variable = "KZ_SMALL_WINDOWS_PPM";
        if (const char* prefix = std::getenv(variable.c_str()); prefix != nullptr) {
            std::string name = std::string(prefix) + "-" + scene + ".ppm";
            for (char& c : name)
                if (c == ' ') c = '_';
            setenv("KZ_SMALL_WINDOWS_ONE", name.c_str(), 1);
            WorldTest::SaveFramePpm(frame, "KZ_SMALL_WINDOWS_ONE");
        }
        const uint64_t hash = HashFrame(frame);
        if (compareHash) {
            EXPECT_EQ(hash, ExpectedHash(scene)) << scene << " hash 0x" << std::hex << hash;
        }
        return frame;
    }
    static uint16_t At(const std::vector<uint16_t>& frame, int x, int y) {
        return frame[static_cast<size_t>(y) * kW + x];
    }
    /// Pixels in a rectangle that differ from a colour.
    static int Differing(const std::vector<uint16_t>& frame, int left, int top, int right, int bottom, uint16_t colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(frame, x, y) != colour ? 1 : 0;
        return n;
    }
    Screen screen_;
};

TEST_F(SmallWindowsPicture, AgreementShortAndLong) {
    for (const char* locale : {"fr_FR.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(locale);
        g_locale = locale;
        // The agreement stands over the front end's backdrop: a light one here, for its dark text.
        auto* backdrop = new SolidGump(0, 0, 640, 480, Rgb(24, 24, 22));
        CGump::Attach(backdrop, nullptr);
        auto* window = new CEULAGump();
        CGump::Attach(window, nullptr);
        const bool shortForm = window->shortForm;
        const std::vector<uint16_t> frame = Draw(shortForm ? "agreement short" : "agreement long");
        // The check box's face, the buttons' faces, text in the boxes.
        EXPECT_NE(At(frame, 125 + 8, 413 + 8), 0) << "the check box";
        EXPECT_NE(At(frame, 610 + 12, 435 + 20), At(frame, 586 + 12, 435 + 20)) << "accept greyed, back not";
        EXPECT_GT(Differing(frame, 160, 100, 540, 200, Rgb(24, 24, 22)), 100) << "the agreement's text";
        EXPECT_GT(Differing(frame, 160, 420, 540, 470, Rgb(24, 24, 22)), 50) << "the note";
        // The long form's middle part: ink (colour 1) below where the short form's text ends.
        int ink = 0;
        for (int y = 240; y < 300; ++y)
            for (int x = 152; x < 530; ++x) ink += At(frame, x, y) == 1 ? 1 : 0;
        EXPECT_EQ(ink > 0, !shortForm) << "the long form's middle part";
        delete window;
        delete backdrop;
    }
}

TEST_F(SmallWindowsPicture, TipNoticeAndMinimisedTip) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 20; ++n) lines.push_back("Tip line number " + std::to_string(n) + ".");
    OpenTipsGump(200, 100, 0, 3, lines);
    auto* tip = static_cast<CTipsGump*>(TopGumpList);
    const std::vector<uint16_t> open = Draw("tip");
    EXPECT_GT(Differing(open, 200 + tip->textLeft, 100 + tip->textTop, 200 + tip->textRight, 100 + tip->textBottom,
                        At(open, 200 + tip->textLeft, 100 + tip->textBottom)),
              300)
        << "the lines";
    tip->Minimize();
    tip->currentSurface = 1;
    // Where it goes depends on the minimised windows' grid: its own pixels are checked, not the frame.
    const std::vector<uint16_t> small = Draw("tip minimised", false);
    EXPECT_EQ(At(small, tip->x + 5, tip->y + 5), SampleData::kTipMinimizedCover);
    delete tip;

    // The lines as the tip handler splits them: at each CR, and wrapped at 214 pixels of font 6.
    OpenTipsGump(200, 100, 2, 3, {"A notice from the", "shard.", "It has no buttons."});
    auto* notice = static_cast<CTipsGump*>(TopGumpList);
    EXPECT_EQ(notice->x, 20);
    Draw("notice");
}

TEST_F(SmallWindowsPicture, FightingStyleAndThreeDice) {
    SetFightingStyleBytes(1, 30, 80);
    CGump* fighting = OpenFightingStyleGump();
    auto* dice = new CDiceGump(450, 400, 3);
    CGump::Attach(dice, nullptr);
    dice->SetDie(1, 4, false);
    dice->SetDie(2, 6, true);
    const std::vector<uint16_t> frame = Draw("fighting style");
    EXPECT_EQ(At(frame, fighting->x + 151 + 5, fighting->y + 64 + 5), SampleData::kModeOn);
    EXPECT_EQ(At(frame, fighting->x + 85 + 5, fighting->y + 64 + 5), SampleData::kModeOff);
    EXPECT_EQ(At(frame, 450 + 2, 400 + 2), SampleData::kDieFace);
    EXPECT_EQ(At(frame, 450 + 10, 400 + 10), SampleData::kDiePip) << "the one";
    EXPECT_EQ(At(frame, 450 + 20 + 10, 400 + 10), SampleData::kDieFace) << "four has no middle pip";
    EXPECT_EQ(At(frame, 450 + 40 + 5, 400 + 10), SampleData::kDiePip) << "six";
    delete fighting;
    Draw("three dice");
}

}  // namespace
