// The spellbook and the ability books drawn headless from the sample install: the index of the sample
// book, Bless's page, the combat book's index and a racial ability page; checked by chosen pixels
// (KZ_SPELLBOOK_PPM names a file prefix for the pictures a person looks at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/boundary.h"
#include "frame/boundary_wiring.h"
#include "gump_fixture.h"
#include "gumps/gump_manager.h"
#include "net/feature_flags.h"
#include "render/frame_drawing.h"
#include "render/mount_tables.h"
#include "server_windows/ability_book_gump.h"
#include "server_windows/spellbook_gump.h"
#include "support/headless_world_view.h"
#include "world/spell_tables.h"
#include "world/spellbook.h"

namespace {

using namespace GumpTest;

class SampleInstall : public SharedInstall {
public:
    static bool Open() {
        return OpenWith([](const std::filesystem::path&) { return true; }, true);
    }
};

class SpellbookPictures : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(SampleInstall::Open()); }
    static void TearDownTestSuite() { SampleInstall::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("spellbook pictures"));
        WireSpellbookWindows();
        SetCharacterListFlags(0x20);
        SpellTable();
        SetRacialAbilityRace(1);
    }
    void TearDown() override {
        DestroyAllGumps();
        if (item_ != nullptr) item_->Release();
        SetCharacterListFlags(0);
        screen_.Close();
        ResetAllBoundaries();
    }
    /// Draws the frame and keeps the picture when asked.
    std::vector<uint16_t> Draw(const std::string& scene) {
        DrawFrame();
        std::vector<uint16_t> frame;
        EXPECT_TRUE(screen_.ReadBack(frame));
        if (const char* prefix = std::getenv("KZ_SPELLBOOK_PPM"); prefix != nullptr) {
            std::string name = std::string(prefix) + "-" + scene + ".ppm";
            for (char& c : name)
                if (c == ' ') c = '_';
            setenv("KZ_SPELLBOOK_ONE", name.c_str(), 1);
            WorldTest::SaveFramePpm(frame, "KZ_SPELLBOOK_ONE");
        }
        return frame;
    }
    /// Pixels of a rectangle that are not the colour of its top-left pixel: text or art over a plain page.
    static int Marked(const std::vector<uint16_t>& frame, int left, int top, int right, int bottom) {
        const uint16_t page = frame[static_cast<size_t>(top) * kW + left];
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += frame[static_cast<size_t>(y) * kW + x] != page ? 1 : 0;
        return n;
    }

    Screen screen_;
    CSpellbook* item_ = nullptr;
};

TEST_F(SpellbookPictures, TheSampleBookItsIndexAndBlessAndTheAbilityBooks) {
    item_ = new CSpellbook(0x40000A00, 3834, 0, true);
    item_->spells = {1, 2, 3, 4, 5, 6, 7, 8, 17};
    auto* book = static_cast<CSpellBookGump*>(OpenSpellbookGump(item_));
    book->x = 10;
    book->y = 10;
    std::vector<uint16_t> frame = Draw("index");
    EXPECT_GT(Marked(frame, 10 + 56, 10 + 46, 10 + 190, 10 + 46 + 8 * 12), 200) << "eight names on the left page";
    EXPECT_EQ(Marked(frame, 10 + 223, 10 + 46, 10 + 350, 10 + 160), 0) << "circle 2 is empty";
    book->ShowLeftPage(17);
    frame = Draw("bless");
    EXPECT_GT(Marked(frame, 10 + 100, 10 + 30, 10 + 190, 10 + 60), 20) << "the name beside the icon";
    EXPECT_EQ(Marked(frame, 10 + 223, 10 + 30, 10 + 350, 10 + 160), 0) << "nothing on the right page";
    delete book;

    auto* combat = static_cast<CAbilityBookGump*>(CreateAbilityBookGump(10, 10));
    frame = Draw("combat index");
    EXPECT_GT(Marked(frame, 10 + 56, 10 + 40, 10 + 190, 10 + 150), 300) << "nine ability names";
    delete combat;
    auto* racial = static_cast<CRacialBookGump*>(CreateRacialBookGump(10, 10));
    racial->ShowLeftPage(3);
    frame = Draw("racial page");
    EXPECT_GT(Marked(frame, 10 + 105, 10 + 30, 10 + 190, 10 + 60), 20) << "the ability's name";
}

}  // namespace
