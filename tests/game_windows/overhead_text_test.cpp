// Overhead text labels: lifetimes, placement over speakers and as system lines, stacks, journal lines,
// clicks and hover, the pixel routines, the wiring with windows, objects and speech, and the faults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_options.h"
#include "game_windows/bark_gump.h"
#include "game_windows/bark_seams.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/label_pixels.h"
#include "game_windows/map_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "net/game_connection.h"
#include "net/handlers/status_handlers.h"
#include "overhead_fixture.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_text.h"
#include "render/text/unicode_speech.h"
#include "server_windows/journal.h"
#include "support/test_peer.h"
#include "server_windows/system_message.h"
#include "world/container.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/overhead_text.h"
#include "world/world_boundary.h"

namespace {

using namespace OverheadTest;

// Drives labels through their public entry points and checks the fields, stack links and journal
// lines that result. Labels of one speaker form a chain through older and newer, with the
// speaker's overheadTexts at the newest end; labels without a speaker hang on SystemBarkChain in
// the same way. Time moves only through SetNow, so expiry and clicks are stepped by hand. Labels
// can be deleted by a trim, an expiry or a click, so tests hold a GumpHandle where a raw address
// might be used again.
class OverheadText : public OverheadFixture {
protected:
    /// The height of a text as a label over a speaker measures it.
    static int32_t SpeakerHeight(const char* text, uint16_t font) {
        int w = 0;
        int h = 0;
        int ascent = 0;
        // The wrap width of 200 has to match the one labels over speakers use, or the positions
        // worked out from this height would be off. The width and ascent are measured too but not
        // needed.
        MeasureTextWrapped(font, text, 200, &w, &h, &ascent, 0);
        return h;
    }
    /// Checks that each stack's links are symmetric and its newest has no newer label.
    static void ExpectStack(CBarkGump* newest, std::vector<CBarkGump*> newestFirst) {
        std::vector<CBarkGump*> seen;
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(newest == nullptr || newest->newer == nullptr);
        for (CBarkGump* label = newest; label != nullptr; label = label->older) {
            seen.push_back(label);
            if (label->older != nullptr) {
                EXPECT_EQ(label->older->newer, label);
            }
        }
        // Comparing the whole walk catches a missing, extra or misplaced label, which the link
        // check alone would let through. A null newest matches an empty list.
        EXPECT_EQ(seen, newestFirst);
    }
};

// ---- Lifetime and expiry ----

TEST_F(OverheadText, LifetimeFollowsTheModifierAndWithScalingTheLineCount) {
    struct Case {
        int32_t modifier;
        bool scale;
        int32_t height;
        uint32_t expected;
    };
    // One line counts as 15 pixels and lives 4000 ms at modifier 100. With scaling, 45 / 15 gives
    // 3 lines and 12000 ms, 44 rounds down to 2 lines and 8000 ms, and 59 still counts as 3.
    // Modifier 50 halves the single line to 2000 ms. Without scaling the height has no effect.
    const Case cases[] = {
        {100, false, 45, 4000}, {100, true, 45, 12000}, {100, true, 44, 8000}, {100, true, 59, 12000},
        {50, true, 15, 2000},   {100, true, 10, 4000},  // lower than a line still lives one line's time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modifier << " " << c.scale << " " << c.height);
        BarkTimeModifier = c.modifier;
        ScaleBarkTimes = c.scale;
        EXPECT_EQ(BarkDurationMs(c.height), c.expected);
    }
}

TEST_F(OverheadText, ALabelExpiresOnlyOnceItsAgePassesItsDuration) {
    SetNow(0xFFFFF000u);  // the clock wraps during the label's life
    CGump* label = ShowSystemMessage(kLabelHue, kFont, "ageing");
    ASSERT_NE(label, nullptr);
    // The fixture's modifier of 100 with scaling off gives a life of 4000 ms, so this time and the
    // next sit on the two sides of the limit.
    SetNow(0xFFFFF000u + 4000);
    ExpireTimedGumps();
    EXPECT_TRUE(IsValidObject(label)) << "age 4000 stays";
    SetNow(0xFFFFF000u + 4001);
    ExpireTimedGumps();
    EXPECT_FALSE(IsValidObject(label)) << "age 4001 expires";
    EXPECT_EQ(SystemBarkChain, nullptr);
}

// ---- Placement ----

TEST_F(OverheadText, SystemLinesStandAtTheBottomLeftOfTheView) {
    CGump* narrow = ShowSystemMessage(kLabelHue, kFont, "Welcome");
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->x, 0);
    // An 8-bit system line ends 45 pixels above the bottom of the 480 pixel view, at y 435,
    // whatever its height. The Unicode one below ends 48 above it, at y 432.
    EXPECT_EQ(narrow->y, 480 - 45 - narrow->height);
    EXPECT_STREQ(narrow->kindName, "bark gump");
    EXPECT_EQ(narrow->owner, nullptr);
    EXPECT_TRUE(narrow->IsGameViewRelative());
    // A null language falls back to "enu", as checked below.
    CBarkGump* wide = ShowUnicodeBarkGump(u"Welcome", kLabelHue, 3, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->y, 480 - 48 - wide->height);
    EXPECT_STREQ(wide->kindName, "unicode bark gump");
    EXPECT_STREQ(wide->language, "enu");
    EXPECT_EQ(SystemBarkChain, wide);
    // Both kinds of label share the one system chain, so the Unicode line links to the older 8-bit
    // one.
    EXPECT_EQ(wide->older, narrow);
}

TEST_F(OverheadText, AMobileAnchorsOnItsFigureTopOrAtItsBodysLift) {
    struct Case {
        uint16_t body;
        bool flying;
        bool flyingAnimations;
        int32_t anchorY;
    };
    // The figure spans x 100 to 140 and y 40 to 100, so the anchor's x is 120. A body with no lift
    // anchors 4 below the figure's top: 40 + 4 = 44. A lifted body counts from the bottom instead:
    // 100 + 4 - 150 = -46 for body 47, 104 - 125 = -21 for a flying 666 and 104 - 80 = 24 for the
    // last two.
    const Case cases[] = {
        {400, false, false, 44}, {47, false, false, -46}, {666, true, true, -21},
        {666, true, false, 24},  {667, false, true, 24},
    };
    uint32_t serial = 0x100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        FlyingAnimations = c.flyingAnimations;
        CMobile* mobile = MakeMobile(serial++, c.body, 100, 40, 140, 100);
        if (c.flying) mobile->statusFlags |= CItem::kStatusFlying;
        CBarkGump* label = CreateBarkGump(mobile, "hi", kLabelHue, kFont, nullptr, 0);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->anchorX, 120);
        EXPECT_EQ(label->anchorY, c.anchorY);
        // The lift of 125 needs both the mobile's flying flag and the FlyingAnimations option.
        // Body 666 with the option off and body 667 without the flag both fall back to 80.
        EXPECT_EQ(GetBodyLabelLift(c.body, c.flying),
                  c.body == 47 ? 150 : c.body == 400 ? 0 : c.flying && c.flyingAnimations ? 125 : 80);
    }
}

TEST_F(OverheadText, NewerLabelsPushOlderOnesUpAndAStackLeavingTheTopIsLaidDownFromZero) {
    // An item whose anchor is y 100: three labels of one height H stack upwards from it.
    CItem* item = MakeItem(0x40000001, 300, 96, 340, 120);
    const char* text = "abcdefghij klmnopqrst";
    const int32_t h = SpeakerHeight(text, kTallFont);
    // Without this the stack would fit below the top edge and the laying down from zero would not
    // be exercised.
    ASSERT_GT(3 * h, 100) << "the stack must reach above the view";
    CBarkGump* first = CreateBarkGump(item, text, kLabelHue, kTallFont, nullptr, 0);
    CBarkGump* second = CreateBarkGump(item, text, kLabelHue, kTallFont, nullptr, 0);
    CBarkGump* third = CreateBarkGump(item, text, kLabelHue, kTallFont, nullptr, 0);
    ExpectStack(third, {third, second, first});
    // desiredY keeps the place the label would have without the view's limit, while y is where it
    // stands. With h at 40, the oldest wants 100 - 120 = -20, so the stack is laid from the top at
    // 0, 40 and 80.
    EXPECT_EQ(first->desiredY, 100 - 3 * h);
    EXPECT_EQ(first->y, 0);
    EXPECT_EQ(second->y, h);
    EXPECT_EQ(third->y, 2 * h);
    EXPECT_EQ(static_cast<CGump*>(third), item->overheadTexts);
}

TEST_F(OverheadText, AStackTallerThanTheViewLosesItsOldestButNeverTheNewest) {
    CItem* item = MakeItem(0x40000002, 300, 300, 340, 320);
    // Seven lines of the tall font per label.
    const char* text = "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee fffffffff ggggggggg";
    const int32_t h = SpeakerHeight(text, kTallFont);
    // Together the two bounds make two labels fit and three not, so exactly one has to go. With h
    // at 200, 400 fits within 479 and 600 does not.
    ASSERT_GT(3 * h, 479);
    ASSERT_LE(2 * h, 479);
    CBarkGump* first = CreateBarkGump(item, text, kLabelHue, kTallFont, nullptr, 0);
    CBarkGump* second = CreateBarkGump(item, text, kLabelHue, kTallFont, nullptr, 0);
    CBarkGump* third = CreateBarkGump(item, text, kLabelHue, kTallFont, nullptr, 0);
    EXPECT_FALSE(IsValidObject(first)) << "the oldest went";
    ExpectStack(third, {third, second});
    // A lone label taller than the view stays, at the top.
    std::string tall;
    // This makes 30 * 11 = 330 characters, well below the 1023 a label's text holds, so the height
    // comes from the wrapping of the whole text.
    for (int i = 0; i < 30; ++i) tall += "wwwwwwwwww ";
    CItem* other = MakeItem(0x40000003, 300, 300, 340, 320);
    CBarkGump* lone = CreateBarkGump(other, tall.c_str(), kLabelHue, kTallFont, nullptr, 0);
    ASSERT_GT(lone->height, 480);
    EXPECT_TRUE(IsValidObject(lone));
    EXPECT_EQ(lone->y, 0);
}

TEST_F(OverheadText, ALabelNearTheRightEdgeIsClampedAndKeepsItsDesiredPlace) {
    CItem* item = MakeItem(0x40000004, 600, 200, 640, 220);  // centre x 620
    CBarkGump* label = CreateBarkGump(item, "abcdefghij", kLabelHue, kFont, nullptr, 0);
    const int32_t w = label->width;
    // The label is centred on x 620, so it only crosses the limit when its half width exceeds the
    // 19 pixels left up to 639. A width of 60 would want x 590 and be held at 639 - 60 = 579.
    ASSERT_GT(w / 2, 19) << "wide enough to reach past x 639";
    EXPECT_EQ(label->desiredX, 620 - w / 2);
    EXPECT_EQ(label->x, 639 - w);
    // The speaker 40 pixels left after a step of the player: the label follows back into the view,
    // unclamped.
    item->screenRect.left -= 40;
    // Both edges move, so the rectangle keeps its width and its centre goes from 620 to 580.
    item->screenRect.right -= 40;
    // Makes sure the fixture's wiring has filled this hook, so that the call below reaches the
    // label code.
    ASSERT_NE(GetWorldBoundary().playerScreenMoved.Owner(), nullptr);
    GetWorldBoundary().playerScreenMoved(-40, 0);
    // The new place is worked out from the speaker's rectangle and not from the clamped x. For a
    // width of 60 it is 580 - 30 = 550, whereas shifting the old x would give 579 - 40 = 539.
    EXPECT_EQ(label->x, 580 - w / 2);
    EXPECT_EQ(label->desiredX, 580 - w / 2);
}

TEST_F(OverheadText, ALookAtAnItemStandsWhereTheWorldViewWasPressed) {
    GetGameWindowBoundary().allowWindowResize.StandIn([] { return false; });
    CreateWorldViewGump();
    CMapGump* view = GetWorldViewGump();
    ASSERT_NE(view, nullptr);
    view->OnLeftDown(250, 150);
    CItem* item = MakeItem(0x40000010, 500, 300, 540, 320);
    // Kind 3 is the look prefix, the one written to the journal as "You see: ".
    SetJournalPrefix(3, nullptr);
    CBarkGump* look = CreateBarkGump(item, "a chest", kLabelHue, kFont, nullptr, 0);
    // The label is centred on the pressed point with its bottom edge there. The item's own centre
    // is x 520 and its top y 300, so a label placed over the item would fail both checks.
    EXPECT_EQ(look->desiredX, 250 - look->width / 2);
    EXPECT_EQ(look->desiredY, 150 - look->height);
    // The fixture's TearDown does not reset the map window's seams, so a test that creates the
    // world view has to do it itself.
    ResetMapGumpSeams();
    GetGameWindowBoundary().openYesNoBox.Reset();
    GetGameWindowBoundary().allowWindowResize.Reset();
}

// A mobile with a kept label and four more: the entry point trims to three, the step moves them, a
// scroll leaves a mobile's labels alone (its action did not change) and expiry takes the old ones.
TEST_F(OverheadText, AMobilesLabelsTrimFollowItsStepsAndExpire) {
    CMobile* mobile = MakeMobile(0x200, 400, 300, 200, 340, 260);  // anchor (320, 204)
    SetNow(1000);
    // The last argument of 1 marks the label as kept: trimming passes over it even though it is
    // the oldest.
    CGump* kept = mobile->ShowOverheadText("kept", kLabelHue, kFont, nullptr, 1);
    std::vector<GumpHandle> made;
    // The times are chosen for the expiry at the end. They also show the trimming: the labels of
    // 1100 and 1200 give way, leaving those of 1300 and 3000 beside the kept one.
    for (uint32_t at : {1100u, 1200u, 1300u, 3000u}) {
        SetNow(at);
        made.emplace_back(mobile->ShowOverheadText("line", kLabelHue, kFont, nullptr, 0));
    }
    // A trimmed label's address may already hold a newer one: the ids tell them apart.
    EXPECT_EQ(made[0].Get(), nullptr);
    EXPECT_EQ(made[1].Get(), nullptr);
    auto* c = static_cast<CBarkGump*>(made[2].Get());
    auto* d = static_cast<CBarkGump*>(made[3].Get());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(d, nullptr);
    auto* k = static_cast<CBarkGump*>(kept);
    ExpectStack(d, {d, c, k});
    // Every newer label pushed the kept one up, the trimmed ones too: their room stays.
    const int32_t h = d->height;
    EXPECT_EQ(d->y, 204 - h);
    EXPECT_EQ(c->y, 204 - 2 * h);
    // Five labels were made in all, so the kept one stands five heights above the anchor although
    // only three remain. c was pushed up just once, by d, and stands at two heights.
    EXPECT_EQ(k->y, 204 - 5 * h);
    // A step: the figure moves by (22, 22) and its labels with it.
    mobile->screenRect = {322, 222, 362, 282};
    GetWorldBoundary().moveAttachedTexts(*mobile, true);
    EXPECT_EQ(d->x, 342 - d->width / 2);
    EXPECT_EQ(d->y, 226 - h);
    EXPECT_EQ(c->y, 226 - 2 * h);
    EXPECT_EQ(k->y, 226 - 5 * h);
    // A scroll of one tile: the view moves, the mobile's labels stay where they are.
    ViewCorner = {22, 22};
    // The figure's rectangle is left unchanged on purpose, so a label that followed the view's
    // corner would show up as a changed y.
    RefreshTextGumps();
    EXPECT_EQ(d->y, 226 - h);
    EXPECT_EQ(d->anchorY, 226);
    // Expiry: the kept label and c are over 4000 ms old at 5301, d is not.
    SetNow(5301);
    // Taken while the label still exists, because k itself must not be followed once the expiry
    // has run.
    const GumpHandle keptHandle(k);
    ExpireTimedGumps();
    EXPECT_EQ(keptHandle.Get(), nullptr);
    EXPECT_EQ(made[2].Get(), nullptr);
    ExpectStack(d, {d});
    EXPECT_EQ(mobile->overheadTexts, static_cast<CGump*>(d));
}

// ---- Journal lines ----

TEST_F(OverheadText, JournalLinesCarryThePendingPrefixOnce) {
    struct Case {
        uint8_t kind;
        const char* name;
        uint16_t font;
        const char* line;  // null: no line
    };
    // Kind 2 puts the name and a colon before the text, kind 3 puts "You see: " and kind 1 adds
    // nothing. A label in font 8 writes no line, whatever prefix is pending.
    const Case cases[] = {
        {2, "Bob", kFont, "Bob: hi"}, {3, "", kFont, "You see: hi"}, {1, "", kFont, "hi"}, {2, "Bob", 8, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // An empty journal for each case lets the checks count exactly one line, or none.
        InitJournal();
        SetJournalPrefix(c.kind, c.name);
        CreateBarkGump(nullptr, "hi", kLabelHue, c.font, nullptr, 0);
        const std::vector<CallReport> lines = JournalLines(false);
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1U);
            EXPECT_EQ(lines[0].text, c.line);
            EXPECT_EQ(lines[0].args, (std::vector<int64_t>{kLabelHue}));
        }
        // Making the label uses up the prefix even when no line was written, as with font 8.
        // Otherwise the name would end up in front of the next, unrelated line.
        EXPECT_EQ(JournalPrefixMode, 1) << "the prefix is used once";
        EXPECT_STREQ(JournalSpeakerName, "");
    }
    // A Unicode look label of blanks writes nothing but still shows; the next one is plain again.
    InitJournal();
    // The pending look prefix must not turn blanks into a line of their own, and it must be gone
    // before the next label.
    SetJournalPrefix(3, nullptr);
    EXPECT_NE(ShowUnicodeBarkGump(u"   ", kLabelHue, 3, "deu"), nullptr);
    EXPECT_TRUE(JournalLines(true).empty());
    ShowUnicodeBarkGump(u"Hallo", kLabelHue, 3, "deu");
    ASSERT_EQ(JournalLines(true).size(), 1U);
    EXPECT_EQ(JournalLines(true)[0].text, "Hallo");
    // An unloaded font shows no system line.
    EXPECT_EQ(ShowSystemMessage(kLabelHue, 30, "none"), nullptr);
    EXPECT_EQ(ShowSystemMessage(kLabelHue, 4, "none"), nullptr);
}

TEST_F(OverheadText, ASpeakerNameOfMoreThanThirtyCharactersIsHeldToThirty) {
    const std::string longName(40, 'N');
    SetJournalPrefix(2, longName.c_str());
    // The cut happens when the prefix is set, not when the line is written. The journal line then
    // has 30 characters of name and 4 of ": hi".
    EXPECT_EQ(std::strlen(JournalSpeakerName), 30U);
    CreateBarkGump(nullptr, "hi", kLabelHue, kFont, nullptr, 0);
    ASSERT_EQ(JournalLines(false).size(), 1U);
    std::string expected(30, 'N');
    expected += ": hi";
    EXPECT_EQ(JournalLines(false)[0].text, expected);
}

TEST_F(OverheadText, ReceivedSpeechShowsOverItsSpeakerWithTheNameInTheJournal) {
    CMobile* mobile = MakeMobile(0x300, 400, 300, 200, 340, 260);
    // Only serial 0x300 counts as existing, so the second message below, from 0x301, finds no
    // speaker and becomes a system line without the name.
    GetRenderBoundary().objectExists.StandIn([](uint32_t serial) { return serial == 0x300; });
    HandleUnicodeSpeech(0x300, 400, 0, kLabelHue, 3, "enu", "Rowan", u"well met");
    ASSERT_NE(mobile->overheadTexts, nullptr);
    EXPECT_STREQ(mobile->overheadTexts->kindName, "unicode bark gump");
    ASSERT_EQ(JournalLines(true).size(), 1U);
    EXPECT_EQ(JournalLines(true)[0].text, "Rowan: well met");
    // Nobody there: a system line without prefix.
    HandleUnicodeSpeech(0x301, 400, 0, kLabelHue, 3, "enu", "Ghost", u"boo");
    ASSERT_NE(SystemBarkChain, nullptr);
    // Lines come oldest first, so the last one is the message just received.
    EXPECT_EQ(JournalLines(true).back().text, "boo");
}

// ---- Clicks and hover ----

struct ClickLog {
    // The members are static so that the handlers can be passed to the seams as plain functions.
    // Their contents outlast a test, so each test clears those it reads before it acts.
    static inline int answers = 0;
    static void Answer(CObj*) { ++answers; }
    /// The objects handed to the world view's double-click action, and the serials warned about.
    static inline std::vector<CObj*> activated;
    static void Activate(CObj* object) { activated.push_back(object); }
    static inline std::vector<uint32_t> warned;
    static void Warn(uint32_t serial) { warned.push_back(serial); }
};

TEST_F(OverheadText, ClicksActivateOnceOrFireAloneAfterTheDoubleClickTime) {
    // With a target cursor up, a single click is passed to the cursor's answer, which is what the
    // log counts.
    GetBarkSeams().targetCursorUp = [] { return true; };
    GetBarkSeams().targetCursorAnswer = []() -> BarkTargetAnswer { return ClickLog::Answer; };
    GetBarkSeams().doubleClickObject = ClickLog::Activate;
    CMobile* mobile = MakeMobile(0x400, 400, 300, 200, 340, 260);
    struct Step {
        char what;  // d down, u up, h hover
        uint32_t at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int activations;
        int singles;
    };
    // In "double" the second press comes 200 ms after the first and activates the mobile, and the
    // later hover must not add a single click. In "single" the click is answered during the
    // hovers, once however many follow. In "held" the button is still down at the first late
    // hover, so neither the hold nor the release after it counts as a click.
    const std::vector<Case> cases = {
        {"double", {{'d', 0}, {'u', 50}, {'d', 200}, {'u', 250}, {'h', 1000}}, 1, 0},
        {"single", {{'d', 0}, {'u', 50}, {'h', 500}, {'h', 501}, {'h', 2000}}, 0, 1},
        {"held", {{'d', 0}, {'h', 501}, {'u', 900}, {'h', 1500}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBarkGump* label = CreateBarkGump(mobile, "click", kLabelHue, kFont, nullptr, 0);
        ClickLog::answers = 0;
        ClickLog::activated.clear();
        for (const Step& step : c.steps) {
            // Step times are offsets from 10000, so the clock goes back for each case. That works
            // because each case has a label of its own with no earlier click to compare with.
            SetNow(10000 + step.at);
            if (step.what == 'd') label->OnLeftDown(1, 1);
            if (step.what == 'u') label->OnLeftUp(1, 1);
            if (step.what == 'h') label->OnHover();
        }
        EXPECT_EQ(ClickLog::activated, std::vector<CObj*>(c.activations, mobile));
        EXPECT_EQ(ClickLog::answers, c.singles);
        // Takes the label and its click state away, so the next case starts with a mobile that has
        // no labels.
        delete label;
    }
}

// The warning is set up through the harmful cursor type, the facet flag, the notoriety option and
// a target of notoriety 1. It then takes the place of the answer and ends the target cursor. Only
// the notoriety changes for the second click, which shows that it decides between the two.
TEST_F(OverheadText, ASingleClickOnAnInnocentWithAHarmfulCursorWarnsInstead) {
    GetBarkSeams().targetCursorUp = [] { return true; };
    GetBarkSeams().targetCursorAnswer = []() -> BarkTargetAnswer { return ClickLog::Answer; };
    GetBarkSeams().targetCursorType = [] { return int32_t{1}; };
    GetBarkSeams().facetWarningFlag = [] { return true; };
    // ReportCall goes through the fixture's observer, so the call can be counted with CallsNamed.
    GetBarkSeams().endTargetCursor = [] { ReportCall("EndTargetCursor"); };
    GetBarkSeams().showCriminalTargetWarning = ClickLog::Warn;
    NotorietyQuery = true;
    CMobile* innocent = MakeMobile(0x500, 400, 300, 200, 340, 260);
    innocent->notoriety = 1;
    CBarkGump* label = CreateBarkGump(innocent, "x", kLabelHue, kFont, nullptr, 0);
    ClickLog::answers = 0;
    ClickLog::warned.clear();
    label->OnSingleClick(0, 0);
    EXPECT_EQ(ClickLog::answers, 0);
    EXPECT_EQ(ClickLog::warned, std::vector<uint32_t>{0x500});
    EXPECT_EQ(CallsNamed("EndTargetCursor").size(), 1U);
    // A hostile one is answered.
    innocent->notoriety = 5;
    // The logs are not cleared in between: one answer and still one warning mean that this click
    // was answered and did not warn again.
    label->OnSingleClick(0, 0);
    EXPECT_EQ(ClickLog::answers, 1);
    EXPECT_EQ(ClickLog::warned.size(), 1U);
}

TEST_F(OverheadText, HoverLightsAMobilesLabelAndNotAnItems) {
    CMobile* mobile = MakeMobile(0x600, 400, 300, 200, 340, 260);
    CItem* item = MakeItem(0x40000600, 100, 200, 140, 260);
    for (CObj* speaker : {static_cast<CObj*>(mobile), static_cast<CObj*>(item)}) {
        const bool lights = speaker == mobile;
        SCOPED_TRACE(lights ? "mobile" : "item");
        CBarkGump* label = CreateBarkGump(speaker, "light", kLabelHue, kFont, nullptr, 0);
        const std::vector<uint16_t> before = Pixels(label);
        // Without text pixels in the label colour at the start, the checks for an unchanged
        // picture would pass on an empty label.
        ASSERT_NE(std::count(before.begin(), before.end(), kLabelColour), 0);
        label->OnMouseOver(0, 0);
        const std::vector<uint16_t> lit = Pixels(label);
        // The highlight colour can be told apart because the fixture filled that hue's ramp with
        // it. The item's label must not contain it at all.
        EXPECT_EQ(std::count(lit.begin(), lit.end(), kHighlightColour) != 0, lights);
        EXPECT_EQ(lit == before, !lights);
        label->OnMouseLeave();
        // Leaving has to bring back the exact first picture, not just remove the highlight, and an
        // item's label must still be untouched.
        EXPECT_EQ(Pixels(label), before);
    }
}

TEST_F(OverheadText, ARightClickDeletesTheLabel) {
    CGump* label = ShowSystemMessage(kLabelHue, kFont, "bye");
    // The label is deleted inside this call, so nothing may be read through the pointer
    // afterwards.
    label->OnRightUp(0, 0);
    EXPECT_FALSE(IsValidObject(label));
    EXPECT_EQ(SystemBarkChain, nullptr);
}

// ---- Pixel routines ----

TEST_F(OverheadText, TheOutlineIsOnePixelAndSkipsTheBorderAndOutlinePixels) {
    struct Case {
        int x;
        int y;
        uint16_t value;
        int outlined;
    };
    // In a 5 x 5 picture the middle pixel has all 8 neighbours free to be outlined. The pixels at
    // (0, 2) and (4, 4) lie on the border and get no outline, which keeps the writes inside the
    // buffer. The last case has the outline value 1 already; if it were outlined again, outlines
    // would grow from themselves.
    const Case cases[] = {{2, 2, 0x7FFF, 8}, {0, 2, 0x7FFF, 0}, {4, 4, 0x7FFF, 0}, {2, 2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.value);
        uint16_t pixels[25] = {};
        pixels[c.y * 5 + c.x] = c.value;
        OutlineTextPixels(pixels, 5, 5, 1);
        int ones = 0;
        for (uint16_t p : pixels) ones += p == 1 ? 1 : 0;
        // The pixel that was set counts as a one itself when its value is 1, so the last case
        // expects 0 + 1.
        EXPECT_EQ(ones, c.outlined + (c.value == 1 ? 1 : 0));
    }
}

TEST_F(OverheadText, TheHalfBlendAveragesPerChannelAndNeverWritesZero) {
    struct Case {
        bool use565;
        uint16_t destination;
        uint16_t source;
        uint16_t expected;
    };
    // The lowest bit of each channel is dropped before adding, so no carry runs into the next
    // channel, and the lowest bit of the result is set. For the first case 0x7BDE + 0x001E =
    // 0x7BFC, halved 0x3DFE, stored as 0x3DFF. A zero source pixel is transparent and leaves
    // 0x1234 alone. In 565 the first sum is 0xF7DE + 0x001E = 0xF7FC, which gives 0x7BFF.
    const Case cases[] = {
        {false, 0x7FFF, 0x001F, 0x3DFF}, {false, 0x4210, 0x4210, 0x4211}, {false, 0x1234, 0, 0x1234},
        {true, 0xFFFF, 0x001F, 0x7BFF},  {false, 0, 0x0001, 0x0001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.destination << " " << c.source);
        SetUse565(c.use565);
        // The blended area is one pixel in rows of three. The neighbours hold a marker value that
        // would change if the routine wrote outside its width.
        uint16_t destination[3] = {0xAAAA, c.destination, 0xAAAA};
        const uint16_t source[3] = {0, c.source, 0};
        BlendRectHalf(1, 1, destination + 1, source + 1, 3, 3);
        EXPECT_EQ(destination[1], c.expected);
        EXPECT_EQ(destination[0], 0xAAAA);
        EXPECT_EQ(destination[2], 0xAAAA);
    }
    // The pixel format is a global setting that TearDown does not restore.
    SetUse565(false);
}

// ---- Wiring with windows and objects ----

TEST_F(OverheadText, AWindowCarriesItsLabelsWhenMovedAndRaised) {
    auto* window = new GumpTest::SolidGump(100, 100, 50, 50, GumpTest::Rgb(1, 1, 1));
    CGump::Attach(window, nullptr);
    CItem* item = MakeItem(0x40000700, 300, 200, 340, 220);
    // The window is passed as the label's owner, while the item is only the speaker it stands
    // over. Moving and raising the window therefore has to carry the label along.
    CBarkGump* label = CreateBarkGump(item, "mine", kLabelHue, kFont, window, 0);
    // Attached after the window, so that raising the window has another one to pass.
    auto* other = new GumpTest::SolidGump(0, 0, 10, 10, GumpTest::Rgb(2, 2, 2));
    CGump::Attach(other, nullptr);
    const int32_t x = label->x;
    const int32_t y = label->y;
    CGump::MoveClamped(window, 7, 5, true, nullptr, false);
    EXPECT_EQ(label->x, x + 7);
    EXPECT_EQ(label->y, y + 5);
    window->BringToFront(true);
    EXPECT_EQ(TopGumpList, static_cast<CGump*>(label)) << "the label rises above its window";
    // The label is a neighbour of its window in the top-level list and not its child, so raising
    // has to move both and keep the label directly in front.
    EXPECT_EQ(label->next, static_cast<CGump*>(window));
}

TEST_F(OverheadText, ADyingObjectTakesItsLabelsWithoutRestackingOthers) {
    CItem* item = MakeItem(0x40000800, 300, 200, 340, 220);
    CBarkGump* a = CreateBarkGump(item, "a", kLabelHue, kFont, nullptr, 0);
    CBarkGump* b = CreateBarkGump(item, "b", kLabelHue, kFont, nullptr, 0);
    CGump* system = ShowSystemMessage(kLabelHue, kFont, "stays");
    // The test gives up the reference itself on the next line. Left in the list, the item would be
    // released a second time in TearDown.
    objects_.clear();
    item->Release();
    EXPECT_FALSE(IsValidObject(a));
    EXPECT_FALSE(IsValidObject(b));
    // System lines hang on their own chain, so the item's end must not touch them.
    EXPECT_TRUE(IsValidObject(system));
}

TEST_F(OverheadText, TheDeathNoticeClearsLabelsAndTheBoxThenFadesSaysSoAndAnswers) {
    using TestSupport::TestPeer;
    // The server override and the peer's script have to be in place before the client connects,
    // and the script before the peer starts.
    SetDirectServer(Platform::kLoopbackAddress, 1);
    TestPeer peer(TestPeer::Role::DirectServer);
    ASSERT_TRUE(peer.Listening());
    // The one packet the client sends is the fade's answer at its end.
    peer.Accept().Expect({0x2C, 0x02});
    peer.Start();
    ASSERT_NE(GetMainConnection(), nullptr) << "the screen's own connection";
    ASSERT_TRUE(ConnectClientSocket(peer.Address(), peer.Port()));

    CMobile* mobile = MakeMobile(0x120, 400, 100, 40, 140, 100);
    const GumpHandle over(CreateBarkGump(mobile, "over", kLabelHue, kFont, nullptr, 0));
    // Trimming and replacing spare a kept label, so this one shows that the notice clears without
    // looking at the flag.
    const GumpHandle kept(CreateBarkGump(mobile, "kept", kLabelHue, kFont, nullptr, 1));
    const GumpHandle loose(ShowSystemMessage(kLabelHue, kFont, "loose"));
    // A message box stays through the closing of all windows; only the notice's own deletion takes it.
    struct Box : GumpTest::SolidGump {
        Box() : SolidGump(200, 200, 40, 20, GumpTest::Rgb(1, 1, 1)) {}
        bool CloseWithAll() const override { return false; }
    };
    auto* box = new Box;
    CGump::Attach(box, nullptr);
    // Makes the box the current modal window. The notice must clear this pointer as well as delete
    // the box, or it would be left pointing at freed memory.
    ModalGump = box;
    const GumpHandle boxHandle(box);
    ASSERT_NE(over.Get(), nullptr);
    ASSERT_NE(kept.Get(), nullptr);
    ASSERT_NE(loose.Get(), nullptr);

    const uint8_t notice[] = {0x2C, 0x00};
    HandleDeathScreenPacket(PacketView{notice, sizeof(notice)});
    EXPECT_EQ(over.Get(), nullptr);
    EXPECT_EQ(kept.Get(), nullptr) << "a kept label goes too";
    EXPECT_EQ(loose.Get(), nullptr);
    EXPECT_EQ(mobile->overheadTexts, nullptr);
    EXPECT_EQ(SystemBarkChain, nullptr);
    EXPECT_EQ(boxHandle.Get(), nullptr);
    EXPECT_EQ(ModalGump, nullptr);
    ASSERT_TRUE(IsScreenEffectActive());

    // Half way the text shows in the middle of the view, once.
    const auto deathLabels = [] {
        // Searches the top-level list by text, and checks IsBarkGump first because the cast is
        // only valid for labels. It searches afresh on each call, so the count also shows that the
        // text isn't repeated in later steps.
        std::vector<CBarkGump*> found;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
            if (gump->IsBarkGump() && std::strcmp(static_cast<CBarkGump*>(gump)->text, "You are dead.") == 0)
                found.push_back(static_cast<CBarkGump*>(gump));
        return found;
    };
    // The fade has 32 steps. Nothing shows after 15, the text appears with the 16th, the effect is
    // still active after 31 and the 32nd ends it.
    for (int step = 1; step <= 15; ++step) ScreenEffectStep();
    EXPECT_TRUE(deathLabels().empty()) << "not before step 16";
    ScreenEffectStep();
    ASSERT_EQ(deathLabels().size(), 1U);
    const CBarkGump* said = deathLabels().front();
    EXPECT_EQ(said->hue, 0);
    EXPECT_EQ(said->font, 3);
    EXPECT_EQ(said->owner, nullptr);
    // The label is centred in the 640 x 480 view, around (320, 240), and not put at the bottom
    // left like other system lines.
    EXPECT_EQ(said->x, 320 - said->width / 2);
    EXPECT_EQ(said->y, 240 - said->height / 2);
    // The last step ends the fade and answers the server.
    for (int step = 17; step <= 31; ++step) ScreenEffectStep();
    EXPECT_TRUE(IsScreenEffectActive());
    ScreenEffectStep();
    EXPECT_FALSE(IsScreenEffectActive());
    EXPECT_EQ(deathLabels().size(), 1U);
    // Pushes the answer out to the socket before waiting. The peer then has up to five seconds to
    // see exactly the expected bytes.
    GetMainConnection()->FlushAll();
    EXPECT_TRUE(peer.Wait(5000));
    EXPECT_EQ(peer.Failure(), "");
    CloseClientSocket();
    ClearDirectServer();
}

TEST_F(OverheadText, ReplacingKeepsOnlyTheKeptLabels) {
    CItem* item = MakeItem(0x40000900, 300, 200, 340, 220);
    CGump* kept = item->ShowOverheadText("kept", kLabelHue, kFont, nullptr, 1);
    const GumpHandle plain(item->ShowOverheadText("plain", kLabelHue, kFont, nullptr, 0));
    // Replacing removes the item's labels that are not marked as kept before the new one joins, so
    // the stack ends as fresh over kept.
    CGump* fresh = item->ReplaceOverheadTextW(u"fresh", kLabelHue, kFont, nullptr, nullptr);
    EXPECT_TRUE(IsValidObject(kept));
    EXPECT_EQ(plain.Get(), nullptr) << "the fresh label may stand at the plain one's address";
    ExpectStack(static_cast<CBarkGump*>(fresh), {static_cast<CBarkGump*>(fresh), static_cast<CBarkGump*>(kept)});
}

// ---- Faults ----

TEST_F(OverheadText, AContainedSpeakerWithoutAnOpenWindowMakesNoLabel) {
    auto* chest = new CContainer(0x40000A00, 0x0E75, 0, true);
    objects_.push_back(chest);
    CItem* coin = MakeItem(0x40000A01, 0, 0, 10, 10);
    // Only the coin's side of the link is set; the chest is not told that it holds anything. This
    // is enough for the label code to look for the chest's window.
    coin->parent = chest;
    CGump* label = coin->ShowOverheadText("inside", kLabelHue, kFont, nullptr, 0);
    EXPECT_EQ(label, nullptr);
    EXPECT_EQ(coin->overheadTexts, nullptr);
    EXPECT_EQ(JournalLines(false).size(), 1U) << "the line still reaches the journal";
    // With the chest's window open the label shows over it, in screen coordinates.
    struct ChestWindow : GumpTest::SolidGump {
        ChestWindow() : SolidGump(200, 150, 60, 60, GumpTest::Rgb(1, 1, 1)) {}
        bool IsContainerGump() const override { return true; }
    };
    auto* window = new ChestWindow;
    window->owner = chest;
    CGump::Attach(window, nullptr);
    // The label code reaches the window through this pointer, so the test records it by hand.
    chest->openWindow = window;
    CBarkGump* shown = CreateBarkGump(coin, "inside", kLabelHue, kFont, nullptr, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsGameViewRelative());
    // With no press recorded yet, the anchor is the window's own corner, (200, 150).
    EXPECT_EQ(shown->anchorX, 200);
    EXPECT_EQ(shown->anchorY, 150);
    // Where the user pressed in the window: the label stands there.
    window->pressX = 12;
    window->pressY = 7;
    CBarkGump* clicked = CreateBarkGump(coin, "clicked", kLabelHue, kFont, nullptr, 0);
    ASSERT_NE(clicked, nullptr);
    // The press is relative to the window, so the anchor is 200 + 12 and 150 + 7.
    EXPECT_EQ(clicked->anchorX, 212);
    EXPECT_EQ(clicked->anchorY, 157);
    // A container shown inside another window (a trade's view) is found through the window it records.
    auto* trade = new GumpTest::SolidGump(100, 50, 200, 200, GumpTest::Rgb(2, 2, 2));
    CGump::Attach(trade, nullptr);
    // Once the window is attached to the trade window, its position counts from that parent. The
    // anchor has to add up both windows and the press: 100 + 10 + 12 = 122 and 50 + 20 + 7 = 77.
    window->x = 10;
    window->y = 20;
    CGump::Attach(window, trade);  // it leaves the top-level list
    CBarkGump* traded = CreateBarkGump(coin, "traded", kLabelHue, kFont, nullptr, 0);
    ASSERT_NE(traded, nullptr);
    EXPECT_EQ(traded->anchorX, 100 + 10 + 12);
    EXPECT_EQ(traded->anchorY, 50 + 20 + 7);
    // TearDown releases the chest before the coin, so the coin must not keep a pointer to it.
    coin->parent = nullptr;
}

TEST_F(OverheadText, TextsLongerThanTheirFieldAreCut) {
    std::string text(3000, 'x');
    CBarkGump* narrow = CreateBarkGump(nullptr, text.c_str(), kLabelHue, kFont, nullptr, 0);
    // The field holds 1023 characters and the closing zero, and the rest of the 3000 is dropped.
    EXPECT_EQ(std::strlen(narrow->text), 1023U);
    std::u16string wide(3000, u'y');
    auto* unicode = static_cast<CUnicodeBarkGump*>(CreateUnicodeBarkGump(nullptr, wide.c_str(), kLabelHue, 0, "xx", nullptr));
    // The wide text has the same limit, counted in UTF-16 units. Building the string up to the
    // first zero also proves that the cut text is terminated.
    EXPECT_EQ(std::u16string(unicode->wideText).size(), 1023U);
    EXPECT_STREQ(unicode->language, "xx");
}

}  // namespace
