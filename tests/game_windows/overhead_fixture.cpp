// Shared pieces of the overhead text tests.
#include "overhead_fixture.h"

#include "assets/asset_options.h"
#include "chat/chat_options.h"
#include "frame/boundary_wiring.h"
#include "game_windows/bark_gump.h"
#include "game_windows/bark_seams.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/input_gump.h"
#include "platform/clock.h"
#include "render/game_view.h"
#include "render/render_options.h"
#include "render/text/unicode_speech.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/system_message.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/overhead_text.h"
#include "world/world_boundary.h"

namespace OverheadTest {

namespace {

// Time in milliseconds that the injected clock returns. It stands still until a test calls SetNow,
// so label ages are exact and don't depend on how fast the test runs.
uint32_t g_now = 1000;
uint32_t ReadNow() { return g_now; }
// Handed to the platform by address, so it needs static lifetime: it stays installed from SetUp
// until TearDown sets the override back to null.
const Platform::ClockOverride kClock{ReadNow, nullptr, nullptr};

std::vector<CallReport> g_calls;
void Record(const CallReport& call) { g_calls.push_back(call); }

// Hue numbers count from one while the table counts from zero, so hue 34 lives in slot 33. The two
// arrays run in parallel: slot i is filled with colour i.
constexpr int kHueSlots[2] = {kLabelHue - 1, CBarkGump::kHighlightHue - 1};
constexpr uint16_t kHueColours[2] = {kLabelColour, kHighlightColour};

}  // namespace

void OverheadFixture::SetUpTestSuite() { ASSERT_TRUE(GumpTest::ArtInstall::Open()); }
void OverheadFixture::TearDownTestSuite() { GumpTest::ArtInstall::Close(); }

// Installs the wiring, clock and call observer before the journal starts, then saves each global
// option before giving it the value the tests count on. An option added here needs a saved copy
// and a line in TearDown, or it leaks into the next test.
void OverheadFixture::SetUp() {
    ASSERT_TRUE(screen_.Open("overhead text"));
    SetGameViewSize(640, 480);
    WireOverheadTexts();
    WireSystemMessages();
    WireChat();
    Platform::SetClockOverride(&kClock);
    g_now = 1000;
    g_calls.clear();
    SetCallReportObserver(Record);
    InitJournal();
    for (int i = 0; i < 2; ++i) {
        savedHues_[i] = g_hueTable[kHueSlots[i]];
        // With the whole ramp in one colour, text comes out in the same value whatever shade a
        // glyph pixel asks for. Tests can then look for kLabelColour or kHighlightColour exactly.
        for (uint16_t& colour : g_hueTable[kHueSlots[i]].colours) colour = kHueColours[i];
    }
    savedCorner_ = ViewCorner;
    ViewCorner = {0, 0};
    savedModifier_ = BarkTimeModifier;
    savedScale_ = ScaleBarkTimes;
    savedFlying_ = FlyingAnimations;
    savedCounter_ = FrameCounter;
    savedQuery_ = NotorietyQuery;
    savedBarkFont_ = BarkFontNumber;
    BarkTimeModifier = 100;
    ScaleBarkTimes = false;
    FlyingAnimations = false;
    FrameCounter = false;
    NotorietyQuery = false;
    BarkFontNumber = 1;
    // Kind 1 means no prefix, so a speaker name left pending by an earlier test can't show up in
    // this one's journal.
    SetJournalPrefix(1, nullptr);
    ResetInputGumpFrameClock();
}

void OverheadFixture::TearDown() {
    // The objects go first: each takes its labels with it.
    for (CItem* object : objects_) object->Release();
    // Whatever is still listed has just been released once. A test that releases an object itself
    // must take it off the list first.
    objects_.clear();
    screen_.Close();
    // System lines have no speaker to take them along, so this checks that closing the screen
    // removed them and left the chain empty.
    EXPECT_EQ(SystemBarkChain, nullptr);
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    GetWorldBoundary().Reset();
    GetServerWindowBoundary().Reset();
    ResetBarkSeams();
    GetGameWindowBoundary().Reset();
    UnicodeSpeechInternal::ResetForTests();
    SetDesktopHeightSource(nullptr);
    Platform::SetClockOverride(nullptr);
    SetCallReportObserver(nullptr);
    for (int i = 0; i < 2; ++i) g_hueTable[kHueSlots[i]] = savedHues_[i];
    ViewCorner = savedCorner_;
    BarkTimeModifier = savedModifier_;
    ScaleBarkTimes = savedScale_;
    FlyingAnimations = savedFlying_;
    FrameCounter = savedCounter_;
    NotorietyQuery = savedQuery_;
    BarkFontNumber = savedBarkFont_;
}

void OverheadFixture::SetNow(uint32_t now) { g_now = now; }
uint32_t OverheadFixture::Now() { return g_now; }

// The returned pointer is borrowed: objects_ holds the reference that TearDown releases.
CMobile* OverheadFixture::MakeMobile(uint32_t serial, uint16_t body, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom) {
    auto* mobile = new CMobile(serial, body, 0);
    mobile->screenRect = {left, top, right, bottom};
    objects_.push_back(mobile);
    return mobile;
}

CItem* OverheadFixture::MakeItem(uint32_t serial, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto* item = new CItem(serial, 0x0EED, 0);
    item->screenRect = {left, top, right, bottom};
    objects_.push_back(item);
    return item;
}

std::vector<CallReport>& OverheadFixture::Calls() { return g_calls; }

std::vector<CallReport> OverheadFixture::CallsNamed(const std::string& name) const {
    std::vector<CallReport> named;
    for (const CallReport& call : g_calls)
        if (call.name == name) named.push_back(call);
    return named;
}

std::vector<CallReport> OverheadFixture::JournalLines(bool wide) {
    std::vector<CallReport> lines;
    for (const JournalEntry* e = GetJournal().head; e != nullptr; e = e->next) {
        // The entry's flag is reduced to a bool before the comparison. It also decides which
        // member of the entry's text may be read below.
        if ((e->wide != 0) != wide) continue;
        CallReport line{wide ? "AddJournalText" : "AddJournalTextA", {e->hue}, {}};
        if (wide) {
            for (const char16_t* unit = e->text.wide; *unit != 0; ++unit)
                line.text.push_back(static_cast<char>(*unit < 256 ? *unit : '?'));
        } else {
            line.text = e->text.narrow;
        }
        lines.push_back(line);
    }
    return lines;
}

// Returns a copy, so a picture taken before a redraw can be compared with one taken after it. A
// label without a surface gives an empty vector.
std::vector<uint16_t> OverheadFixture::Pixels(CGump* gump) {
    GumpSurface* surface = gump->CurrentSurface();
    return surface != nullptr ? surface->pixels : std::vector<uint16_t>{};
}

}  // namespace OverheadTest
