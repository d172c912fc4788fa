// A frame drawn headless from the sample install: a backdrop window, the amount splitter with a typed amount,
// and the tooltip the pass shows for the backdrop; checked by chosen pixels and against the picture that was
// looked at (written as a PPM when KZ_WORLD_WINDOWS_PPM names a path).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game_windows/stack_gump.h"
#include "game_windows/status_gump.h"
#include "game_windows_fixture.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/thumb_gump.h"
#include "platform/clock.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/surface.h"
#include "support/world_list_check.h"
#include "world/item.h"
#include "world/mobile.h"
#include "status_party_data.h"
#include "front_end_data.h"
#include "world_window_data.h"

namespace {

using namespace WindowTest;

/// The picture the frame was checked against by eye (FNV-1a over the pixels, low byte first).
constexpr uint64_t kExpectedFrameHash = 0xB8B69AF75E001B27ULL;

constexpr uint16_t kBackdrop = 5 << 10 | 9 << 5 | 6;

uint32_t g_now = 50000;
uint32_t TestNow() { return g_now; }
const Platform::ClockOverride kTestClock{TestNow, nullptr, nullptr};

/// A window over the whole screen in one colour, with a tooltip.
class Backdrop : public CGump {
public:
    Backdrop() : CGump(0, 0, 0, nullptr, 1, kW, kH) {
        MakeSurface(0, kW, kH);
        std::fill(surfaces[0].surface->pixels.begin(), surfaces[0].surface->pixels.end(), kBackdrop);
    }
    CWideString GetTooltipText(int, int) override { return CWideString(u"Drag the slider or type an amount, then OK"); }
};

class WorldWindowsFrame : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override { ASSERT_TRUE(screen_.Open("world windows")); }
    void TearDown() override {
        Platform::SetClockOverride(nullptr);
        screen_.Close();
        // The splitter's item leaves with the world, so that later tests of this binary start without it.
        TestSupport::TearDownWorld();
    }
    Screen screen_;
};

TEST_F(WorldWindowsFrame, ASplitterAndATooltipDrawTheKnownFrame) {
    Platform::SetClockOverride(&kTestClock);
    CGump::Attach(new Backdrop(), nullptr);
    CItem* item = AllocItem(0x40000777, 0x0EED, 0, 0);
    item->amount = 100;
    auto* splitter = new CStackGump(200, 150, item);
    CGump::Attach(splitter, nullptr);
    splitter->OnKey('2');
    splitter->OnKey('5');

    UseToolTips = true;
    ToolTipPreDelay = 200;
    ToolTipTextColor = 0x7FFF;
    ToolTipFont = 1;
    MoveCursorTo(500, 400);
    int px = 0;
    int py = 0;
    GetMousePosition(&px, &py);
    const GumpRect all{0, 0, kW, kH};
    DrawGumpLayer(all, true);
    g_now += 201;
    g_checkerboardPhase = 0;
    // The tooltip's place and size, seen before the pass deletes it: the first gump the pass attaches.
    DrawGumpLayer(all, true);
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_WORLD_WINDOWS_PPM");
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };

    // The splitter: its rim and fill, the thumb a quarter along (drawn one pixel right), the OK face.
    EXPECT_EQ(at(200, 150), SampleData::kSplitterRim);
    EXPECT_EQ(at(200 + 60, 150 + 8), SampleData::kSplitterFill);
    EXPECT_EQ(splitter->slider->x, 28 + 95 * 25 / 100);
    EXPECT_EQ(at(200 + splitter->slider->x + 1 + 6, 150 + 16 + 6), SampleData::kSplitterThumbFills[0]);
    EXPECT_EQ(at(200 + 102 + 4, 150 + 37 + 4), SampleData::kSplitterOkFills[0]);
    // Its words: the caption in the rim's colour, "OK" in white on the button.
    const auto shows = [&](const std::string& word, int left, int top, uint16_t colour) {
        int wrong = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < static_cast<int>(word.size()) * 6; ++x)
                if (SampleData::PatternTextPixel(word, 0, 0, 1, x, y)) wrong += at(left + x, top + y) != colour ? 1 : 0;
        return wrong == 0;
    };
    EXPECT_TRUE(shows(SampleData::kSplitterCaption, 200 + SampleData::kSplitterCaptionLeft,
                      150 + SampleData::kSplitterCaptionTop, SampleData::kSplitterRim));
    EXPECT_TRUE(shows(SampleData::kSplitterOkWord,
                      200 + 102 + SampleData::LabelLeft(SampleData::kSplitterOkWord, SampleData::kSplitterOkWidth),
                      150 + 37 + (SampleData::kSplitterOkHeight - 7) / 2, SampleData::kLabelColour));
    // The typed "25" and its caret: pixels of neither the fill nor the track between x 29 and 60 from y 42.
    int textPixels = 0;
    for (int y = 42; y < 58; ++y)
        for (int x = 29; x < 60; ++x) {
            const uint16_t p = at(200 + x, 150 + y);
            textPixels += p != SampleData::kSplitterFill && p != SampleData::kSplitterTrack ? 1 : 0;
        }
    EXPECT_GT(textPixels, 10);

    // The tooltip ends at the pointer (left of and above it): its bottom-right corner pixel lies one left
    // and one above the pointer. Its background shows on every other pixel; its text is white.
    int tipLeft = px;
    while (tipLeft > 0 && (at(tipLeft - 1, py - 1) != kBackdrop || at(tipLeft - 2, py - 1) != kBackdrop)) --tipLeft;
    int tipTop = py;
    while (tipTop > 0 && (at(px - 1, tipTop - 1) != kBackdrop || at(px - 2, tipTop - 1) != kBackdrop)) --tipTop;
    const int tipWidth = px - tipLeft;
    const int tipHeight = py - tipTop;
    EXPECT_GE(tipWidth, 65 + 6 - 16) << "at least about the first trial width";
    EXPECT_GE(tipWidth, 2 * (tipHeight - 2)) << "about twice as wide as high";
    int background = 0;
    int white = 0;
    for (int y = tipTop; y < py; ++y)
        for (int x = tipLeft; x < px; ++x) {
            background += at(x, y) == SampleData::kToolTipBackgroundFill ? 1 : 0;
            white += at(x, y) == 0x7FFF ? 1 : 0;
        }
    EXPECT_GT(background, tipWidth * tipHeight / 4);
    EXPECT_LT(background, tipWidth * tipHeight / 2 + 1);
    EXPECT_GT(white, 20);
    EXPECT_EQ(FrameToolTipGump, nullptr);

    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedFrameHash) << "frame hash 0x" << std::hex << hash;
}

// The status sheet of a mobile with wide values: its heading and every caption stand whole beside the fields,
// no value drawn over a letter of them, and the values show.
TEST_F(WorldWindowsFrame, TheStatusSheetsCaptionsStandClearOfItsValues) {
    auto* orla = new CMobile(0x302, 400, 0);
    auto* sheet = new CStatusGump(orla, false);
    MobileStatusRecord& r = sheet->record;
    std::snprintf(r.name, sizeof r.name, "%s", "Orla the Trader of Veloria");
    r.strength = r.dexterity = r.intelligence = 125;
    r.hits = r.maxHits = r.stamina = r.maxStamina = r.mana = r.maxMana = 150;
    r.gold = 1234567;
    r.weight = 450;
    r.maxWeight = 500;
    r.armour = 70;
    r.fireResistance = -5;
    r.coldResistance = r.poisonResistance = r.energyResistance = 70;
    r.statCap = 225;
    r.luck = 1200;
    r.damageMinimum = 11;
    r.damageMaximum = 13;
    r.followers = 2;
    r.maxFollowers = 5;
    r.extended1 = 70;
    for (int16_t& value : r.extended2to5) value = 70;
    for (int16_t& value : r.extended7698) value = 100;
    for (int16_t& value : r.extended10to14) value = 100;
    r.extended15 = 100;
    sheet->x = 0;
    sheet->y = 0;
    sheet->UpdateFields();
    CGump::Attach(sheet, nullptr);
    DrawGumpLayer(GumpRect{0, 0, kW, kH}, true);
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };

    // A word's box and a pixel round it: its letters in the caption colour, the rest bare parchment.
    const uint16_t parchment = at(SampleData::kStatusSheetWidth - 10, 10);
    const auto whole = [&](const char* word, int left, int top, int scale) {
        int wrong = 0;
        for (int y = -1; y <= 7 * scale; ++y)
            for (int x = -1; x <= static_cast<int>(std::string(word).size()) * 6 * scale - scale; ++x) {
                const bool letter = SampleData::PatternTextPixel(word, 0, 0, scale, x, y);
                wrong += at(left + x, top + y) != (letter ? SampleData::kStatusCaptionColour : parchment) ? 1 : 0;
            }
        return wrong;
    };
    EXPECT_EQ(whole(SampleData::kStatusSheetHeading, SampleData::kStatusHeadingLeft, SampleData::kStatusHeadingTop, 2),
              0);
    for (const SampleData::StatusSheetCaption& caption : SampleData::kStatusSheetCaptions)
        EXPECT_EQ(whole(caption.word, SampleData::StatusCaptionLeft(caption), caption.top, 1), 0) << caption.word;
    // The strength's value beside its caption: text pixels on the parchment.
    int valuePixels = 0;
    for (int y = 80; y < 90; ++y)
        for (int x = 75; x < 100; ++x) valuePixels += at(x, y) != parchment ? 1 : 0;
    EXPECT_GT(valuePixels, 10);
    delete sheet;
    orla->Release();
}

}  // namespace
