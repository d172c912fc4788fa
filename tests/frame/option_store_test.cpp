// Tests of the option store: key matching, the side effects of the setters, the deferred switches and the
// resolution rules, with the display, audio and window calls recorded.
#include "frame/option_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_options.h"
#include "chat/chat_options.h"
#include "frame/client_config.h"
#include "frame/option_effects.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_options.h"
#include "net/client_state.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "world/world_options.h"

namespace {

/// Records the store's outward calls as short texts.
class RecordingEffects final : public OptionEffects {
public:
    // Tests compare this whole list with the expected one, so a missing, extra or reordered call
    // fails just as a wrong argument does.
    std::vector<std::string> calls;
    // Set by the test alone. SetFullScreenMode below only records and does not change it, so the
    // store gets the same answer before and after a switch.
    bool fullScreenNow = false;

    // Not recorded, because it is a question and not an effect; the expected lists hold commands
    // only.
    bool IsFullScreenNow() override { return fullScreenNow; }
    void SetFullScreenMode(bool on) override { Add("SetFullScreenMode", on); }
    void SelectFullScreenSize(int w, int h) override { Add("SelectFullScreenSize", w, h); }
    void ApplyGameViewSize(int w, int h) override { Add("ApplyGameViewSize", w, h); }
    void EnableSound(bool on) override { Add("EnableSound", on); }
    void EnableMusic(bool on) override { Add("EnableMusic", on); }
    void SetSoundVolume(int32_t v) override { Add("SetSoundVolume", v); }
    void SetMusicVolume(int32_t v) override { Add("SetMusicVolume", v); }
    void SetTargetSystem(bool v) override { Add("SetTargetSystem", v); }
    void SetCircleTransRadius(int32_t r) override { Add("SetCircleTransRadius", r); }
    // The cache is shrunk to the limit already stored.
    void ShrinkMultiCacheToLimit() override { Add("ShrinkMultiCacheToLimit", HouseCacheSize); }
    void SetItemPropsMode(int32_t mode) override { Add("SetItemPropsMode", mode); }
    void RefreshBackpackWindows(bool changed) override { Add("RefreshBackpackWindows", changed); }

private:
    // Bool and int32_t arguments arrive here as int, so true is written as 1:
    // SetFullScreenMode(true) becomes "SetFullScreenMode(1)".
    void Add(const char* name, int a) { calls.push_back(std::string(name) + "(" + std::to_string(a) + ")"); }
    void Add(const char* name, int a, int b) {
        calls.push_back(std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
};

// The options are globals shared by the whole test program, so each test starts from a known state
// and puts the defaults back afterwards.
class OptionStoreTest : public ::testing::Test {
protected:
    // The table tests also call this by hand before each row, so it must work when run repeatedly
    // and with the recorder already installed.
    void SetUp() override {
        ResetOptionDefaults();
        ResetOptionStoreForTests();
        // Both sizes start equal; the resolution rows then overwrite them with their own starting
        // pair.
        GamePlayWindowSize = "640x480";
        g_fullScreenRes = "640x480";
        ItemPropsMode = ItemPropsModeName(kItemPropsFollowMouse);
        // The starting point of the backpack rows. "Leather" gives style 0 again and so reports 0,
        // although the text itself changed from empty; "polar bear" gives style 2 and reports 1.
        CustomizeBackpack.clear();
        BackpackStyle = 0;
        FullScreen = false;
        SetUse565(false);
        g_playerSpeech = PlayerSpeechSettings{};
        // Comes after the resets and assignments above, so nothing recorded by an earlier row or
        // during this setup is left in the list.
        effects_.calls.clear();
        effects_.fullScreenNow = false;
        SetOptionEffectsForTests(&effects_);
    }
    // The recorder is a member of the fixture and dies with it, so the store's pointer to it has
    // to be taken away first.
    void TearDown() override {
        SetOptionEffectsForTests(nullptr);
        ResetOptionStoreForTests();
        ResetOptionDefaults();
        SetUse565(false);
    }

    RecordingEffects effects_;
};

using Calls = std::vector<std::string>;

TEST_F(OptionStoreTest, KeysMatchRowsTheyEqualOrBeginCaseSensitivelyFirstRowFirst) {
    Sound = false;
    // A key may be shorter than the row's name but not longer: "Sou" begins "Sound" and matches,
    // while "Soundx" runs past it and does not.
    EXPECT_TRUE(IsBoolOption(u"Sou"));
    EXPECT_FALSE(GetOptionBool(u"Sou"));  // the live "Sound" flag
    EXPECT_FALSE(IsBoolOption(u"sound"));
    EXPECT_FALSE(IsBoolOption(u"Soundx"));
    // An empty key finds the first row of each table.
    EXPECT_TRUE(IsBoolOption(u""));
    // This and the next check depend on the order of the tables: a row added at the top of either
    // would answer the empty key with its own default instead.
    EXPECT_TRUE(GetOptionBoolDefault(u""));
    EXPECT_EQ(GetOptionNumberDefault(u""), 255);  // "SoundVol"
    // "FullScreen" is a switch; as a text key it begins "FullScreenRes".
    EXPECT_TRUE(IsBoolOption(u"FullScreen"));
    EXPECT_TRUE(IsTextOption(u"FullScreen"));
    // One letter more than "FullScreen" still begins "FullScreenRes", so the value set in SetUp
    // comes back.
    EXPECT_EQ(GetOptionText(u"FullScreenR"), "640x480");
    // "$" reaches the deferred table, and only with it.
    EXPECT_FALSE(IsBoolOption(u"use565"));
    EXPECT_TRUE(IsBoolOption(u"use565$"));
    EXPECT_FALSE(IsBoolOption(u"Sound$"));
    // Nothing matched: false, 0 or the empty text.
    EXPECT_EQ(GetOptionColor(u"NoSuchKey"), 0);
    EXPECT_EQ(GetOptionText(u"NoSuchKey"), "");
}

// The getters let an empty key find the first row, so without a refusal in the setters an empty
// key would overwrite that row. For numbers it is SoundVol, which would drop from 200 to 5.
TEST_F(OptionStoreTest, SettersRefuseTheEmptyKey) {
    Sound = true;
    SoundVol = 200;
    SetOptionBool(u"", false);
    SetOptionNumber(u"", 5);
    SetOptionText(u"", u"800x600");
    EXPECT_TRUE(Sound);
    EXPECT_EQ(SoundVol, 200);
    EXPECT_EQ(GamePlayWindowSize, "640x480");
    EXPECT_TRUE(effects_.calls.empty());
}

// One row of the side-effect table. The two optional steps stand last so that a row can leave them
// out, although before runs first.
struct EffectCase {
    const char* name;
    std::function<void()> set;
    Calls calls;
    std::function<void()> expect = [] {};
    std::function<void()> before = [] {};
};

TEST_F(OptionStoreTest, EachKeyHasItsSideEffect) {
    // Rows with an empty call list change globals only, and expect checks those. For the house
    // cache the recorder prints HouseCacheSize as it stands during the call, so
    // "ShrinkMultiCacheToLimit(12)" also proves that the new limit was stored before the call was
    // made.
    const EffectCase cases[] = {
        {"full screen", [] { SetOptionBool(u"FullScreen", true); }, {"SetFullScreenMode(1)"},
         [] { EXPECT_TRUE(FullScreen); }},
        {"sound by a part of its key", [] { SetOptionBool(u"Sou", false); }, {"EnableSound(0)"},
         [] { EXPECT_FALSE(Sound); }},
        {"music", [] { SetOptionBool(u"Music", false); }, {"EnableMusic(0)"}},
        {"status gump", [] { SetOptionBool(u"CurrentStatusGump", true); }, {"SetTargetSystem(1)"}},
        // The row is the switch in use: it takes what the row says (the file's line is what any value
        // switches off, at the next start).
        {"popup help switched on", [] { SetOptionBool(u"PopupHelpEnabled", true); }, {},
         [] { EXPECT_TRUE(PopupHelpEnabled); }, [] { PopupHelpEnabled = false; }},
        {"popup help switched off", [] { SetOptionBool(u"PopupHelpEnabled", false); }, {},
         [] { EXPECT_FALSE(PopupHelpEnabled); }, [] { PopupHelpEnabled = true; }},
        {"sticky popup help", [] { SetOptionBool(u"PopupHelpSticky", true); }, {},
         [] { EXPECT_TRUE(PopupHelpSticky); }},
        {"public housing asked for when it changes", [] { SetOptionBool(u"ShowAllPublicHousing", true); }, {},
         [] { EXPECT_TRUE(PublicHousingRequestFlag); }, [] { PublicHousingRequestFlag = false; }},
        {"public housing not asked for again", [] { SetOptionBool(u"ShowAllPublicHousing", false); }, {},
         [] { EXPECT_FALSE(PublicHousingRequestFlag); }, [] { PublicHousingRequestFlag = false; }},
        {"circle radius", [] { SetOptionNumber(u"CircleTransRadius", 300); }, {"SetCircleTransRadius(300)"}},
        {"sound volume", [] { SetOptionSlider(u"SoundVol", 40); }, {"SetSoundVolume(40)"},
         [] { EXPECT_EQ(SoundVol, 40); }},
        {"music volume", [] { SetOptionNumber(u"MusicVol", 7); }, {"SetMusicVolume(7)"}},
        {"house cache shrunk after the row", [] { SetOptionNumber(u"HouseCacheSize", 12); },
         {"ShrinkMultiCacheToLimit(12)"}},
        {"popup delay", [] { SetOptionNumber(u"PopupHelpPreDelay", 300); }, {},
         [] { EXPECT_EQ(PopupHelpPreDelay, 300); }},
        {"tooltip font", [] { SetFontOption(u"ToolTipFont", 3); }, {}, [] { EXPECT_EQ(ToolTipFont, 3); }},
        {"popup colour", [] { SetOptionColor(u"PopupHelpTextColor", 0x1234); }, {},
         [] { EXPECT_EQ(PopupHelpTextColor, 0x1234); }},
        {"party colour: both globals", [] { SetOptionColor(u"%PartyMessageColor", 0x12345); }, {},
         [] {
             EXPECT_EQ(PartyMessageColor, 0x12345);
             // The hue keeps only the low 16 bits: 0x12345 becomes 0x2345, while the colour above
             // keeps the full value.
             EXPECT_EQ(PartyMessageHue, 0x2345);
         }},
        {"speech hue and the selected slot's entry", [] { SetOptionColor(u"%SpeechHue", 77); }, {},
         [] {
             EXPECT_EQ(g_playerSpeech.speechHue, 77);
             // The before step selected entry 3, so the new hue lands there as well as in
             // speechHue.
             EXPECT_EQ(g_playerSpeech.speechHues[3], 77);
             // An entry that is not selected keeps the value a fresh PlayerSpeechSettings gives
             // it.
             EXPECT_EQ(g_playerSpeech.speechHues[0], 52);
         },
         [] { g_playerSpeech.selectedEntry = 3; }},
        {"emote hue", [] { SetOptionColor(u"%EmoteHue", 5); }, {},
         [] { EXPECT_EQ(g_playerSpeech.emoteHues[0], 5); }},
        {"guild colour", [] { SetOptionColor(u"%GuildChatColor", 9); }, {}, [] { EXPECT_EQ(GuildChatColor, 9); }},
        {"item properties by the start of a mode, any case", [] { SetOptionText(u"ItemPropsMode", u"always up!"); },
         {"SetItemPropsMode(1)"}, [] { EXPECT_EQ(ItemPropsMode, "always up!"); }},
        {"item properties: another text changes the row only", [] { SetOptionText(u"ItemPropsMode", u"Never"); },
         {}, [] { EXPECT_EQ(ItemPropsMode, "Never"); }},
        {"backpack style changed", [] { SetOptionText(u"CustomizeBackpack", u"polar bear"); },
         {"RefreshBackpackWindows(1)"}, [] { EXPECT_EQ(BackpackStyle, 2); }},
        {"backpack style kept", [] { SetOptionText(u"CustomizeBackpack", u"Leather"); },
         {"RefreshBackpackWindows(0)"}, [] { EXPECT_EQ(BackpackStyle, 0); }},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not per row, so without this call one row's
        // options and recorded calls would leak into the next.
        SetUp();
        // Has to follow SetUp, which would otherwise reset what it prepares, such as the selected
        // speech entry.
        c.before();
        c.set();
        EXPECT_EQ(effects_.calls, c.calls);
        c.expect();
    }
}

TEST_F(OptionStoreTest, DeferredSwitchKeepsTheLiveFlagAndRaisesTheFlagOnlyOnAChange) {
    SetOptionBool(u"use565$", false);
    EXPECT_FALSE(PerCharacterOptionChanged) << "the same effective value";
    SetOptionBool(u"use565$", true);
    EXPECT_TRUE(PerCharacterOptionChanged);
    EXPECT_FALSE(g_use565) << "the live flag waits for the next start";
    // The getter reports the waiting value, so for this key it differs from g_use565 until the
    // next start.
    EXPECT_TRUE(GetOptionBool(u"use565$"));
    EXPECT_FALSE(GetOptionBoolDefault(u"use565$"));
    PerCharacterOptionChanged = false;
    // The comparison is with the waiting value, already true. Compared with the live flag, still
    // false, this call would count as a change and raise the flag again.
    SetOptionBool(u"use565$", true);
    EXPECT_FALSE(PerCharacterOptionChanged);
}

TEST_F(OptionStoreTest, SpeechAndEmoteDefaultsAreFreshHuesFrom1To1000) {
    std::set<int32_t> seen;
    for (int i = 0; i < 50; ++i) {
        const int32_t speech = GetOptionColorDefault(u"%SpeechHue");
        const int32_t emote = GetOptionColorDefault(u"%EmoteHue");
        EXPECT_GE(speech, 1);
        EXPECT_LE(speech, 1000);
        EXPECT_GE(emote, 1);
        EXPECT_LE(emote, 1000);
        seen.insert(speech);
    }
    // A fixed default would leave a single value in the set after 50 reads; two different ones are
    // enough to show that the hue is drawn anew.
    EXPECT_GT(seen.size(), 1U);
    // Other colours have fixed defaults.
    EXPECT_EQ(GetOptionColorDefault(u"%GuildChatColor"), 0);
    EXPECT_EQ(GetOptionColorDefault(u"ToolTipTextColor"), 0x7FFF);
}

// One row: the state before, the single text option that is set, then both texts and the calls
// expected afterwards.
struct ResolutionCase {
    const char* name;
    // The stored option, which is separate from the actual display state in the next field; the
    // rows set them independently.
    bool fullScreenOption;
    bool fullScreenNow;
    const char* fullScreenRes;
    const char* windowSize;
    const char16_t* key;
    const char16_t* value;
    const char* expectRes;
    const char* expectWindow;
    Calls calls;
};

TEST_F(OptionStoreTest, ResolutionRulesKeepTheTwoSizesInStep) {
    // Setting a 1152x864 window under 640x480 first raises the resolution to 1024x768. With the
    // option off the window stays 1152x864; with it on, the window is cut to 1024x768 too. Under
    // 1024x768 already, a 1280x720 window is cut without any new resolution being selected. Asking
    // for 640x480 under a 1024x768 window selects it and then goes back to 1024x768, leaving the
    // window alone.
    const ResolutionCase cases[] = {
        {"a wide window under 640x480, windowed, option off", false, false, "640x480", "640x480",
         u"GamePlayWindowSize", u"1152x864", "1024x768", "1152x864",
         {"SelectFullScreenSize(1024,768)", "ApplyGameViewSize(1152,864)"}},
        {"the same with the full-screen option on", true, false, "640x480", "640x480", u"GamePlayWindowSize",
         u"1152x864", "1024x768", "1024x768",
         {"SelectFullScreenSize(1024,768)", "ApplyGameViewSize(1024,768)"}},
        {"640x480 under a 1024x768 window", false, false, "1024x768", "1024x768", u"FullScreenRes", u"640x480",
         "1024x768", "1024x768", {"SelectFullScreenSize(640,480)", "SelectFullScreenSize(1024,768)"}},
        {"800x600 window under 640x480", false, false, "640x480", "640x480", u"GamePlayWindowSize", u"800x600",
         "800x600", "800x600", {"SelectFullScreenSize(800,600)", "ApplyGameViewSize(800,600)"}},
        {"1024x768 window under 800x600", false, false, "800x600", "800x600", u"GamePlayWindowSize", u"1024x768",
         "1024x768", "1024x768", {"SelectFullScreenSize(1024,768)", "ApplyGameViewSize(1024,768)"}},
        {"a wide window under 1024x768 with the option on", true, false, "1024x768", "1024x768",
         u"GamePlayWindowSize", u"1280x720", "1024x768", "1024x768", {"ApplyGameViewSize(1024,768)"}},
        {"a new resolution in full screen: out and back in once", false, true, "800x600", "640x480",
         u"FullScreenRes", u"1024x768", "1024x768", "640x480",
         {"SelectFullScreenSize(1024,768)", "SetFullScreenMode(0)", "SetFullScreenMode(1)"}},
        {"the same resolution in another case, in full screen: no switch", false, true, "800X600", "640x480",
         u"FullScreenRes", u"800x600", "800x600", "640x480", {"SelectFullScreenSize(800,600)"}},
        {"a text that does not parse", false, false, "640x480", "640x480", u"GamePlayWindowSize", u"big",
         "640x480", "big", {"ApplyGameViewSize(0,0)"}},
    };
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // This and the two sizes are written straight to the globals, not through the setters, so
        // preparing a row triggers no rule and records no call.
        FullScreen = c.fullScreenOption;
        // When true, a changed resolution must be followed by leaving and re-entering full screen.
        // "800X600" to "800x600" counts as unchanged, so that row expects the selection alone.
        effects_.fullScreenNow = c.fullScreenNow;
        g_fullScreenRes = c.fullScreenRes;
        GamePlayWindowSize = c.windowSize;
        SetOptionText(c.key, c.value);
        EXPECT_EQ(g_fullScreenRes, c.expectRes);
        EXPECT_EQ(GamePlayWindowSize, c.expectWindow);
        EXPECT_EQ(effects_.calls, c.calls);
    }
}

}  // namespace
