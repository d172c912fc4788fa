// Tests of the effect, music, season, buff, damage and sequence packets, the effect queue's playback, the
// weather and the pointer arrows and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game_windows/data_repository.h"
#include "game_windows/timer_manager.h"
#include "game_windows/damage_numbers.h"
#include "game_windows/menu_bar.h"
#include "gumps/effect_gumps.h"
#include "gumps/effect_queue.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/label_cache.h"
#include "gumps/waiting_gump.h"
#include "gumps/weather.h"
#include "net/handlers/effect_handlers.h"
#include "render/render_boundary.h"
#include "render/seasons.h"
#include "support/facet_files.h"
#include "audio/music_control.h"
#include "audio/music_request_stack.h"
#include "base/exit_list.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "assets/legacy/allocation.h"
#include "platform/clock.h"
#include "frame/boundary_wiring.h"
#include "frontend/quit_logout.h"
#include "net/game_connection.h"
#include "world/cell_grid.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_options.h"
#include "world/world_boundary.h"
#include "world/world_view.h"
#include "world_packet_fixture.h"

namespace {

using TestSupport::Bytes;

constexpr uint32_t kItem = 0x40000000;
constexpr uint32_t kMobA = 0xF01;
constexpr uint32_t kMobB = 0xF02;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v);
}

/// 0x70, or 0xC0 with a hue and render mode, or 0xC7 with the particle data too.
Bytes EffectPacket(uint8_t id, uint8_t type, uint32_t source, uint32_t target, uint16_t graphic, uint32_t hue = 0,
                   uint32_t mode = 0) {
    Bytes b = {id, type};
    Put32(b, source);
    Put32(b, target);
    Put16(b, graphic);
    Put16(b, 1000);
    Put16(b, 1001);
    b.push_back(0);
    Put16(b, 1003);
    Put16(b, 1004);
    b.push_back(0);
    for (uint8_t p : {7, 20, 0, 0, 1, 0})
        b.push_back(p);
    if (id != 0x70) {
        Put32(b, hue);
        Put32(b, mode);
    }
    if (id == 0xC7) b.resize(49, 0);
    return b;
}

std::vector<CMissileGump*> Missiles() {
    std::vector<CMissileGump*> out;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (CMissileGump* missile = AsMissile(gump)) out.push_back(missile);
    return out;
}

/// Ends the effects one at a time, as their frames run out, and lists the graphics in the order they ran.
std::vector<uint16_t> PlayOut() {
    std::vector<uint16_t> shown;
    for (int guard = 0; guard < 100; ++guard) {
        const std::vector<CMissileGump*> live = Missiles();
        if (live.empty()) break;
        EXPECT_EQ(live.size(), 1u) << "one effect of a sequence at a time";
        shown.push_back(live.front()->graphic);
        // Ticks until the effect ends and hands the sequence on (a flight that never arrives is ended).
        CMissileGump* effect = live.front();
        const GumpHandle handle(effect);
        for (int tick = 0; tick < 400 && handle; ++tick) effect->Tick();
        if (handle) delete effect;
    }
    return shown;
}

void DestroyTopGumps() {
    while (TopGumpList != nullptr)
        delete TopGumpList;
}

std::vector<int32_t> g_sounds;
void RecordSound(int32_t sound, int32_t, int32_t, int32_t) { g_sounds.push_back(sound); }
void RecordPlainSound(int32_t sound) { g_sounds.push_back(sound); }

class EffectPackets : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        g_sounds.clear();
        GetGumpBoundary().playSoundAtPlace.StandIn(RecordSound);
        GetGumpBoundary().playSoundEffect.StandIn(RecordPlainSound);
        GetGumpBoundary().showSystemMessage.StandIn([](uint16_t, uint16_t, const char* text) {
            ReportCall("ShowSystemMessage", {}, text);
        });
        Mobile(kMobA, 1002);
        Mobile(kMobB, 1004);
    }
    void TearDown() override {
        ResetEffectQueue();
        ClearWeatherEffects();
        InitWeather();
        SetWeatherRandom(nullptr);
        ClearPointGumps();
        ClearObjectLabels();
        DestroyTopGumps();
        WorldPacketFixture::TearDown();
    }
    /// One round of a hostile stream: a sequence started, one hued effect recorded, the end with 255 repeats.
    static void SendSequenceRound(uint16_t graphic) {
        Dispatch({0x7B, 0});
        Dispatch(EffectPacket(0xC0, 2, 0, 0, graphic, 5, 1));
        Dispatch({0x7B, 0xFF});
    }
    static CMobile* Mobile(uint32_t serial, uint16_t x) {
        TestSupport::MobileFields m;
        m.serial = serial;
        m.x = x;
        m.y = 1000;
        Dispatch(TestSupport::MobileIncomingPacket(0x78, m, {}));
        return static_cast<CMobile*>(FindObjBySerial(serial));
    }
};

// ---- Effects ----

TEST_F(EffectPackets, EachPacketStartsItsEffectWithTheMobilesItNames) {
    struct Case {
        const char* name;
        Bytes packet;
        bool starts;
        MissileKind kind;
        uint32_t source, target, hue;
    };
    const Case cases[] = {
        {"moving, mobile to mobile", EffectPacket(0x70, 0, kMobA, kMobB, 0x36D4), true, MissileKind::Moving, kMobA,
         kMobB, 0},
        {"an item serial counts as none", EffectPacket(0x70, 0, kItem | 5, kMobB, 0x36D4), true,
         MissileKind::Moving, 0, kMobB, 0},
        {"lightning on a mobile", EffectPacket(0x70, 1, kMobA, 0, 0), true, MissileKind::Lightning, kMobA, kMobA, 0},
        {"lightning without a mobile", EffectPacket(0x70, 1, 0, 0, 0), false, MissileKind::Moving, 0, 0, 0},
        {"stationary at a place", EffectPacket(0x70, 2, 0, 0, 0x3728), true, MissileKind::StationaryAtPlace, 0, 0,
         0},
        {"stationary on a gone mobile", EffectPacket(0x70, 3, 0xF77, 0, 0x3728), false, MissileKind::Moving, 0, 0,
         0},
        {"kind 4 starts nothing", EffectPacket(0x70, 4, kMobA, kMobB, 0x3728), false, MissileKind::Moving, 0, 0, 0},
        {"hued", EffectPacket(0xC0, 3, kMobA, 0, 0x3728, 33, 2), true, MissileKind::StationaryOnMobile, kMobA,
         kMobA, 33},
        {"particle, graphic 1", EffectPacket(0xC7, 2, 0, 0, 1, 33, 2), false, MissileKind::Moving, 0, 0, 0},
        {"particle, graphic 0", EffectPacket(0xC7, 2, 0, 0, 0, 33, 2), false, MissileKind::Moving, 0, 0, 0},
        {"particle", EffectPacket(0xC7, 0, kMobA, 0, 0x36B0, 9, 1), true, MissileKind::Moving, kMobA, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dispatch(c.packet);
        const std::vector<CMissileGump*> live = Missiles();
        ASSERT_EQ(live.size(), c.starts ? 1u : 0u);
        if (c.starts) {
            EXPECT_EQ(live[0]->kind, c.kind);
            EXPECT_EQ(live[0]->source.mobile, c.source);
            EXPECT_EQ(live[0]->target.mobile, c.target);
            EXPECT_EQ(live[0]->hue, c.hue);
            EXPECT_EQ(live[0]->sequence, -1);
        }
        DestroyTopGumps();
    }
    // A cut packet starts nothing.
    Bytes cut = EffectPacket(0x70, 2, 0, 0, 0x3728);
    cut.resize(20);
    Dispatch(cut);
    EXPECT_TRUE(Missiles().empty());
}

TEST_F(EffectPackets, ASequenceOfThreePlayedTwiceStartsSixEffectsInOrder) {
    Dispatch({0x7B, 0});
    for (uint16_t graphic : {0x100, 0x200, 0x300})
        Dispatch(EffectPacket(0xC0, 2, 0, 0, graphic, 5, 1));
    EXPECT_TRUE(Missiles().empty()) << "recorded, not started";
    ASSERT_NE(CurrentSequence(), nullptr);
    ASSERT_EQ(CurrentSequence()->records.size(), 3u);
    EXPECT_EQ(CurrentSequence()->records[0].kind, 9);
    EXPECT_EQ(CurrentSequence()->records[0].bytes.size(), 20u);
    Dispatch({0x7B, 2});
    EXPECT_EQ(PlayOut(), (std::vector<uint16_t>{0x100, 0x200, 0x300, 0x100, 0x200, 0x300}));
    EXPECT_EQ(LiveSequenceCount(), 0u);
}

TEST_F(EffectPackets, RecordsHaveTheirSizesAndKeepHueAndRenderMode) {
    struct Case {
        Bytes packet;
        int32_t kind;
        size_t size;
    };
    const Case cases[] = {
        {EffectPacket(0x70, 2, 0, 0, 0x10), 0, 12},        {EffectPacket(0x70, 0, 0, 0, 0x10), 3, 17},
        {EffectPacket(0x70, 3, kMobA, 0, 0x10), 1, 10},    {EffectPacket(0x70, 0, kMobA, kMobB, 0x10), 6, 13},
        {EffectPacket(0xC0, 1, kMobA, 0, 0, 7, 3), 11, 12}, {EffectPacket(0xC0, 0, 0, 0, 0x10, 1, 1), 12, 25},
        {EffectPacket(0xC0, 0, kMobA, kMobB, 0x10, 1, 1), 15, 21},
    };
    Dispatch({0x7B, 0});
    for (const Case& c : cases)
        Dispatch(c.packet);
    const CSequence* sequence = CurrentSequence();
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->records.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sequence->records[i].kind, cases[i].kind);
        EXPECT_EQ(sequence->records[i].bytes.size(), cases[i].size);
        EXPECT_EQ(EffectRecordSize(cases[i].kind), cases[i].size);
    }
    // The lightning record played later keeps its hue and render mode.
    ResetEffectQueue();
    Dispatch({0x7B, 0});
    Dispatch(EffectPacket(0xC0, 1, kMobA, 0, 0, 7, 3));
    Dispatch({0x7B, 1});
    const std::vector<CMissileGump*> live = Missiles();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->kind, MissileKind::Lightning);
    EXPECT_EQ(live[0]->hue, 7u);
    EXPECT_EQ(live[0]->renderMode, 3u);
}

TEST_F(EffectPackets, ASequenceWhoseMobilesAreGoneEndsWithoutEffects) {
    Dispatch({0x7B, 0});
    Dispatch(EffectPacket(0x70, 3, kMobA, 0, 0x10));
    Dispatch(EffectPacket(0x70, 0, kMobA, kMobB, 0x20));
    Dispatch(EffectPacket(0x70, 1, kMobB, 0, 0));
    FindObjBySerial(kMobA)->Release();
    FindObjBySerial(kMobB)->Release();
    Dispatch({0x7B, 3});
    EXPECT_TRUE(Missiles().empty());
    EXPECT_EQ(LiveSequenceCount(), 0u);
}

TEST_F(EffectPackets, ASoundRecordDoesNotWaitAndStrayFramesSayWhy) {
    Dispatch({0x7B, 0});
    Dispatch({0x54, 1, 0, 0x20, 0, 0, 0x03, 0xE8, 0x03, 0xE8, 0, 0});
    Dispatch(EffectPacket(0x70, 2, 0, 0, 0x30));
    ASSERT_EQ(CurrentSequence()->records.size(), 2u);
    EXPECT_EQ(CurrentSequence()->records[0].kind, 8);
    Dispatch({0x7B, 1});
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{0x20}));
    EXPECT_EQ(Missiles().size(), 1u) << "the effect after the sound started at once";
    // A second start while recording, an end while not: a box says so and nothing changes.
    Dispatch({0x7B, 0});
    Dispatch({0x7B, 0});
    ASSERT_NE(TopGumpList, nullptr);
    ASSERT_TRUE(TopGumpList->IsWaitingGump());
    EXPECT_EQ(static_cast<CWaitingGump*>(TopGumpList)->message8, "already sequencing!");
    EXPECT_TRUE(IsEffectSequencing());
    Dispatch({0x7B, 1});
    Dispatch({0x7B, 1});
    ASSERT_TRUE(TopGumpList->IsWaitingGump());
    EXPECT_EQ(static_cast<CWaitingGump*>(TopGumpList)->message8, "not sequencing!");
    EXPECT_FALSE(IsEffectSequencing());
}

// ---- A server that floods the queue ----

/// A sound message (0x54) of a number at the player's tile.
Bytes SoundPacket(uint16_t sound) {
    Bytes b = {0x54, 1};
    Put16(b, sound);
    b.insert(b.end(), {0, 0, 0x03, 0xE8, 0x03, 0xE8, 0, 0});
    return b;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

/// What the log wrote while a step ran, every repeat count included.
template <class Step>
std::string LoggedDuring(Step step) {
    LogInternal::EndRepeatRun();
    testing::internal::CaptureStderr();
    step();
    LogInternal::EndRepeatRun();
    return testing::internal::GetCapturedStderr();
}

TEST_F(EffectPackets, AFloodOfSequencesKeepsTheNewestWithinTheBoundAndSaysSoOnce) {
    constexpr size_t kRounds = 3 * kMaxLiveSequences;
    const std::string log = LoggedDuring([] {
        for (size_t i = 0; i < kRounds; ++i)
            SendSequenceRound(static_cast<uint16_t>(0x100 + i));
    });
    EXPECT_EQ(LiveSequenceCount(), kMaxLiveSequences);
    EXPECT_EQ(Occurrences(log, "effect sequences: too many alive"), 1u) << log;
    EXPECT_EQ(Occurrences(log, "repeated"), 0u) << log;
    // Every round started its effect. When they end, those of the dropped sequences start nothing more and
    // the newest sequences go on with their next repeat.
    const std::vector<CMissileGump*> first = Missiles();
    ASSERT_EQ(first.size(), kRounds);
    for (CMissileGump* effect : first)
        delete effect;
    const std::vector<CMissileGump*> next = Missiles();
    ASSERT_EQ(next.size(), kMaxLiveSequences);
    for (const CMissileGump* effect : next)
        EXPECT_GE(static_cast<size_t>(effect->graphic), 0x100 + kRounds - kMaxLiveSequences);
}

TEST_F(EffectPackets, ASequenceKeepsItsFirstRecordsAndPlaysABoundedRunAtOnce) {
    struct Case {
        const char* name;
        size_t sounds;
        uint8_t repeat;
        size_t played;
        const char* warning;  ///< the one warning line, or null
    };
    const Case cases[] = {
        {"three sounds played twice play six", 3, 2, 6, nullptr},
        {"a full sequence played four times fits the run", kMaxSequenceRecords, 4, 4 * kMaxSequenceRecords, nullptr},
        {"records past the bound are dropped", kMaxSequenceRecords + 10, 1, kMaxSequenceRecords,
         "effect sequences: a sequence is full"},
        {"255 repeats of sounds stop at the bound", kMaxSequenceRecords, 255, kMaxRecordsPlayedAtOnce,
         "effect sequences: a sequence played records at once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEffectQueue();
        g_sounds.clear();
        const std::string log = LoggedDuring([&] {
            Dispatch({0x7B, 0});
            for (size_t i = 0; i < c.sounds; ++i)
                Dispatch(SoundPacket(static_cast<uint16_t>(0x100 + i)));
            Dispatch({0x7B, c.repeat});
        });
        // Played in order from the first record, pass after pass, within this one sequence message.
        EXPECT_EQ(g_sounds.size(), c.played);
        const size_t kept = std::min(c.sounds, kMaxSequenceRecords);
        size_t inOrder = 0;
        while (inOrder < g_sounds.size() && g_sounds[inOrder] == static_cast<int32_t>(0x100 + inOrder % kept))
            ++inOrder;
        EXPECT_EQ(inOrder, g_sounds.size()) << "the first sound out of order";
        EXPECT_EQ(LiveSequenceCount(), 0u);
        EXPECT_EQ(Occurrences(log, "effect sequences"), c.warning != nullptr ? 1u : 0u) << log;
        if (c.warning != nullptr) {
            EXPECT_EQ(Occurrences(log, c.warning), 1u) << log;
        }
        EXPECT_EQ(Occurrences(log, "repeated"), 0u) << log;
    }
}

TEST_F(EffectPackets, AFloodOfEffectsKeepsTheNewestWithinTheBoundAndLogsABoundedNumberOfLines) {
    // A few sequences play first, with their 255 repeats ahead of them.
    for (uint16_t i = 0; i < 4; ++i)
        SendSequenceRound(static_cast<uint16_t>(0x100 + i));
    ASSERT_EQ(LiveSequenceCount(), 4u);
    const size_t objectsBefore = GetLiveObjectCount();
    // Then tens of thousands of hued effects, faster than any ends (no frame runs between them).
    constexpr size_t kFlood = 20000;
    constexpr uint16_t kFirstGraphic = 0x1000;
    FlushLogLineLimits();  // the limit's second starts with the flood
    const uint32_t startMs = Platform::TickMs();
    const std::string log = LoggedDuring([] {
        for (size_t i = 0; i < kFlood; ++i)
            Dispatch(EffectPacket(0xC0, 2, 0, 0, static_cast<uint16_t>(kFirstGraphic + i), 5, 1));
    });
    const uint32_t seconds = (Platform::TickMs() - startMs) / 1000 + 1;

    // The newest stay, in the bound; an effect pushed out took its sequence with it, without a next record.
    const std::vector<CMissileGump*> live = Missiles();
    ASSERT_EQ(live.size(), kMaxLiveEffects);
    EXPECT_EQ(LiveEffectCount(), kMaxLiveEffects);
    for (const CMissileGump* effect : live)
        ASSERT_GE(effect->graphic, kFirstGraphic + kFlood - kMaxLiveEffects);
    EXPECT_EQ(LiveSequenceCount(), 0u);
    EXPECT_LE(GetLiveObjectCount(), objectsBefore + 2 * kMaxLiveEffects) << "a window and a world item each";
    // A few lines a second say so, and a count of those held back.
    const size_t lines = Occurrences(log, "is pushed out");
    EXPECT_GE(lines, 1u) << log;
    EXPECT_LE(lines, LogLineLimit::kLinesPerSecond * seconds) << log;
    EXPECT_LE(Occurrences(log, "\n"), (LogLineLimit::kLinesPerSecond + 1) * seconds) << log;

    // The effects that end leave room: the next one pushes out nothing.
    DestroyTopGumps();
    EXPECT_EQ(LiveEffectCount(), 0u);
    const std::string quiet = LoggedDuring([] { Dispatch(EffectPacket(0xC0, 2, 0, 0, 0x200, 5, 1)); });
    EXPECT_EQ(Missiles().size(), 1u);
    EXPECT_EQ(Occurrences(quiet, "pushed out"), 0u) << quiet;
}

TEST_F(EffectPackets, ALogoutAfterAFloodOfSequencesTakesNoEffectIntoTheMainMenu) {
    // Each sequence plays on as its effect ends; a logout that closed the effects with the sequences alive
    // would start their next repeats.
    for (size_t i = 0; i < kMaxLiveSequences; ++i)
        SendSequenceRound(static_cast<uint16_t>(0x100 + i));
    ASSERT_EQ(Missiles().size(), kMaxLiveSequences);
    const bool hadConnection = GetMainConnection() != nullptr;
    LogoutToMainMenu();
    EXPECT_TRUE(Missiles().empty());
    EXPECT_EQ(LiveEffectCount(), 0u);
    EXPECT_EQ(LiveSequenceCount(), 0u);
    // The logout readies a main connection for the next login; one this test made goes with it.
    if (!hadConnection) ShutdownClientSocket();
}

/// The number the next window will get (the probe takes one).
uint64_t NextWindowNumber() {
    const CGump probe;
    return probe.gumpId + 1;
}

TEST_F(EffectPackets, AQuitAfterAFloodOfSequencesStartsNoEffectAsItsWindowsClose) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static char token = 0;
    static uint64_t before = 0;
    // Each sequence plays on as its effect ends; a quit that closed its windows with the sequences alive
    // would start their 254 further repeats one window after another, in the close and in the teardown.
    EXPECT_EXIT(
        {
            for (size_t i = 0; i < kMaxLiveSequences; ++i)
                SendSequenceRound(static_cast<uint16_t>(0x100 + i));
            if (Missiles().size() != kMaxLiveSequences) std::_Exit(4);
            g_worldEntered = false;  // no desktop file to write
            // The newest clean-up runs first: the gump system's teardown, then the report, which ends there.
            AtExit([] {
                std::fprintf(stderr, "windows made %llu\n",
                             static_cast<unsigned long long>(NextWindowNumber() - before - 1));
                std::_Exit(kQuitExitCode);
            });
            AtExit(ShutdownGumpSystem);
            before = NextWindowNumber();
            QuitGame(&token);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(kQuitExitCode), "windows made 0\n");
}

// ---- Music, season, time, buffs, damage ----

TEST_F(EffectPackets, MusicTakesTheLowTwelveBitsAndTheMode) {
    // No player and no manager: the requests land on the stack and nothing plays.
    MusicControlTesting::Install(nullptr, nullptr);
    const std::vector<MusicRequest>& requests = GetMusicRequestStack().Requests();
    Dispatch({0x6D, 0x10, 0x05});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].level, 2);
    EXPECT_EQ(requests[0].track, 5);
    Dispatch({0x6D, 0x0F, 0xFF});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].level, 0);
    EXPECT_EQ(requests[1].track, 0xFFFF);
    MusicControlTesting::Uninstall();
}

TEST_F(EffectPackets, SeasonsAreNormalisedAndFourNeedsTheOption) {
    SetSeason(1);
    Dispatch({0xBC, 7, 1});
    EXPECT_EQ(GetSeason(), 0);
    EXPECT_EQ(g_player->x, 1000) << "the player stands where it stood after the rebuild";
    Dispatch({0xBC, 2, 1});
    EXPECT_EQ(GetSeason(), 2);
    Dispatch({0xBC, 4, 1});
    EXPECT_EQ(GetSeason(), 2) << "without the option the old season stays";
    AllowSeasonFour = true;
    Dispatch({0xBC, 4, 1});
    EXPECT_EQ(GetSeason(), 4);
    Dispatch({0xBC, 1, 0});
    EXPECT_EQ(GetSeason(), 4) << "season 4 without the override stays";
    AllowSeasonFour = false;
    SetSeason(1);
}

/// The player among seasonal statics on grass: a block beside it holds a tree whose graphic each season
/// shows its own way (3204, fall 6946), a bush (3239, fall 3144, spring 3204) and a rock no season changes.
/// The renderer's season tables answer the world, as at start-up; the season goes back after.
class SeasonalStatics : public EffectPackets {
protected:
    static constexpr uint16_t kTree = 3204;
    static constexpr uint16_t kBush = 3239;
    static constexpr uint16_t kRock = 0x0E00;

    void SetUp() override {
        EffectPackets::SetUp();
        season_ = GetSeason();
        SetSeason(1);
        // Facet 0 is 512 blocks high; the block (125, 125) lies in the statics window around (1000, 1000).
        TestSupport::IndexFileWriter statics;
        statics.Add(125 * 512 + 125,
                    TestSupport::Statics({{kTree, 0, 0, 0}, {kBush, 1, 0, 0}, {kRock, 2, 0, 0}}));
        ASSERT_TRUE(
            files_.Open(0, TestSupport::UniformLandAround(0, 1000, 1000, TestSupport::kGrassLand), statics));
        GetWorldBoundary().Reset();
        GetRenderBoundary().Reset();
        WireWorldLighting();
        ResetMapCaches();
        SetViewCentre(g_player->x, g_player->y, g_player->z);
    }
    void TearDown() override {
        GetWorldBoundary().Reset();
        GetRenderBoundary().Reset();
        SetSeason(season_);
        EffectPackets::TearDown();
        files_.Close();
    }

    /// The map statics as (x, y, graphic), each as often as it lies on the ground list.
    static std::multiset<std::tuple<int, int, int>> GroundStatics() {
        std::multiset<std::tuple<int, int, int>> all;
        for (const CObj* o = GroundListHead; o != nullptr; o = o->groundNext)
            if (!o->IsDynamic()) all.insert({o->x, o->y, o->graphic});
        return all;
    }
    /// The statics drawn in their cells, counted the same way.
    static std::multiset<std::tuple<int, int, int>> PlacedStatics() {
        std::multiset<std::tuple<int, int, int>> all;
        for (const CDrawItem* head : WorldCellGrid)
            for (const CDrawItem* item = head; item != nullptr; item = item->nextInCell)
                if (item->IsObj() && !item->IsDynamic())
                    all.insert({item->x, item->y, static_cast<const CObj*>(item)->graphic});
        return all;
    }

    TestSupport::FacetFiles files_;
    int32_t season_ = 1;
};

TEST_F(SeasonalStatics, ASeasonChangeShowsEachStaticOnceInTheNewSeason) {
    using Set = std::multiset<std::tuple<int, int, int>>;
    const Set summer = {{1000, 1000, kTree}, {1001, 1000, kBush}, {1002, 1000, kRock}};
    ASSERT_EQ(GroundStatics(), summer);
    const struct {
        uint8_t season;
        Set shown;
    } cases[] = {
        {2, {{1000, 1000, 6946}, {1001, 1000, 3144}, {1002, 1000, kRock}}},
        {0, {{1000, 1000, kTree}, {1001, 1000, kTree}, {1002, 1000, kRock}}},
        {1, summer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "season " << int{c.season});
        Dispatch({0xBC, c.season, 1});
        EXPECT_EQ(GroundStatics(), c.shown) << "the old season's statics go, the new ones come once";
        EXPECT_EQ(PlacedStatics(), c.shown);
    }
}

TEST_F(SeasonalStatics, AFloodOfAlternatingSeasonsKeepsTheWorldItsSize) {
    const size_t statics = GroundStatics().size();
    const size_t landTiles = GetLandTilePoolStats().live;
    for (int i = 0; i < 500; ++i) Dispatch({0xBC, static_cast<uint8_t>(1 + i % 2), 1});
    EXPECT_EQ(GroundStatics().size(), statics);
    EXPECT_EQ(PlacedStatics().size(), statics);
    EXPECT_EQ(GetLandTilePoolStats().live, landTiles);
}

TEST_F(EffectPackets, TimeDamageAndBuffsAreReadWithinTheirLimits) {
    Dispatch({0x5B, 13, 45, 7});
    EXPECT_EQ(GetServerTimeOfDay().hour, 13);
    EXPECT_EQ(GetServerTimeOfDay().second, 7);
    Dispatch({0x0B, 0, 0, 0x0F, 0x01, 0, 42});
    ASSERT_FALSE(DamageNumbersList.empty());
    EXPECT_EQ(DamageNumbersList.front()->serial, kMobA);
    EXPECT_EQ(DamageNumbersList.front()->text, "42");

    // 25 entries: 20 read; the first text runs to 150 characters, of which 100 are kept and the rest
    // skipped by its count, so the next fields are still read in place.
    const auto buff = [](uint16_t count, uint16_t firstTextLength) {
        Bytes b = {0xDF, 0, 0};
        Put32(b, kMobA);
        Put16(b, 1010);
        Put16(b, count);
        for (uint16_t i = 0; i < count; ++i) {
            for (int v = 0; v < 4; ++v)
                Put16(b, 100 + v);
            for (int v = 0; v < 4; ++v)
                b.push_back(1);
            Put16(b, 5);
            b.insert(b.end(), {0, 0, 0});
            Put32(b, 1000 + i);
            Put32(b, 2000);
            Put32(b, 3000);
            const uint16_t length = i == 0 ? firstTextLength : 2;
            Put16(b, length);
            for (uint16_t c = 0; c < length; ++c)
                b.insert(b.end(), {'a', 0});
            b.insert(b.end(), {0, 0, 0, 0});
        }
        b[1] = static_cast<uint8_t>(b.size() >> 8);
        b[2] = static_cast<uint8_t>(b.size());
        return b;
    };
    CDataRepository& repository = GetDataRepository();
    repository.ClearAll();
    Dispatch(buff(1, 150));
    ASSERT_EQ(repository.Entries().size(), 1u);
    const DataRecordText& longText = repository.Entries()[0].titleArgs;
    EXPECT_EQ(std::count(longText.begin(), longText.begin() + 99, u'a'), 99) << "a text keeps 99 characters";
    EXPECT_EQ(longText[99], 0) << "and its terminator";
    Dispatch(buff(25, 150));
    ASSERT_EQ(repository.Entries().size(), 1u) << "one entry per type";
    const DataRepositoryEntry& last = repository.Entries()[0];
    EXPECT_EQ(last.titleCliloc, 1019) << "the twentieth entry is the last applied";
    EXPECT_EQ(last.masterId, 102);
    EXPECT_EQ(last.duration, 5);
    EXPECT_EQ(last.titleArgs[0], u'a');
    EXPECT_EQ(last.titleArgs[1], 0);
    Dispatch(buff(0, 0));
    EXPECT_TRUE(repository.Entries().empty()) << "no entries: the type goes";
    repository.ClearAll();
    GetTimerManager().ResetForTests();
}

// ---- Weather ----

int32_t g_randomValue = 0;
int32_t FixedRandom() { return g_randomValue; }

int LiveParticles() {
    int n = 0;
    for (const WeatherParticle& particle : GetWeatherState().slots)
        n += IsWeatherParticleLive(particle) ? 1 : 0;
    return n;
}

TEST_F(EffectPackets, RainStartsAtThirtyThreeAndGrowsOnePerTick) {
    SetWeatherRandom(FixedRandom);
    g_randomValue = 50;  // neither lightning nor thunder
    Dispatch({0x65, 0, 80, 10});
    EXPECT_EQ(LiveParticles(), 33);
    EXPECT_EQ(GetWeatherState().liveParticles, 33);
    EXPECT_NE(std::find(SystemLines().begin(), SystemLines().end(), "It begins to rain."), SystemLines().end());
    for (int tick = 0; tick < 47; ++tick)
        UpdateWeather();
    EXPECT_EQ(LiveParticles(), 80);
    for (int tick = 0; tick < 10; ++tick)
        UpdateWeather();
    EXPECT_EQ(LiveParticles(), 80) << "not beyond the count";
    // Every slot is empty or a gump of the list, and the particles stay inside the view.
    for (const WeatherParticle& particle : GetWeatherState().slots) {
        if (particle.gump == nullptr) continue;
        ASSERT_TRUE(IsWeatherParticleLive(particle));
    }
    // A storm while it rains strikes lightning; the counters start again.
    const size_t before = Missiles().size();
    SetWeather(3, 80, 0);
    EXPECT_EQ(Missiles().size(), before + 1);
    EXPECT_EQ(GetWeatherState().fadeTicks, 0);
    EXPECT_EQ(g_sounds.back(), 41);
}

TEST_F(EffectPackets, WeatherOfIntensityTenEndsAfterFiveFadeSteps) {
    SetWeatherRandom(FixedRandom);
    g_randomValue = 50;
    SetWeather(1, 10, 0);
    EXPECT_EQ(g_sounds.front(), 40) << "a fierce storm claps thunder";
    for (int tick = 0; tick < 5 * 361 - 1; ++tick)
        UpdateWeather();
    EXPECT_EQ(GetWeatherState().mode, kRainWeather);
    UpdateWeather();
    EXPECT_EQ(GetWeatherState().mode, kNoWeather);
    EXPECT_GT(LiveParticles(), 0) << "cleared on the next tick";
    UpdateWeather();
    EXPECT_EQ(LiveParticles(), 0);
    // A count of 200 is a count, not a negative number: the weather outlives its first fade.
    SetWeather(1, 200, 0);
    for (int tick = 0; tick < 362; ++tick)
        UpdateWeather();
    EXPECT_EQ(GetWeatherState().mode, kRainWeather);
    EXPECT_EQ(GetWeatherState().intensity, 198);
}

TEST_F(EffectPackets, SnowWithoutItsArtHasNoParticlesButEverythingElse) {
    SetWeatherRandom(FixedRandom);
    g_randomValue = 10;  // random(25000) = 10 would start a gust
    Dispatch({0x65, 2, 20, 0});
    EXPECT_EQ(LiveParticles(), 0);
    EXPECT_EQ(GetWeatherState().mode, kSnowWeather);
    EXPECT_NE(std::find(SystemLines().begin(), SystemLines().end(), "It begins to snow."), SystemLines().end());
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{22}));
    for (int tick = 0; tick < 10 * 361; ++tick)
        UpdateWeather();
    EXPECT_EQ(GetWeatherState().mode, kNoWeather);
    // With the filter on the packet is ignored.
    FilterWeather = true;
    Dispatch({0x65, 0, 20, 0});
    EXPECT_EQ(GetWeatherState().mode, kNoWeather);
    FilterWeather = false;
}

// ---- Pointer arrows and labels ----

TEST_F(EffectPackets, AHiddenArrowIsReusedAndOnlyLabelsAreCached) {
    // The pointer arrow message reaches the arrows through the framework's pool.
    GetGumpBoundary().createPointGump.StandIn(NewPointGump);
    const auto arrowPacket = [](uint8_t active, uint16_t x, uint16_t y, uint32_t id) {
        Bytes b = {0xBA, active};
        Put16(b, x);
        Put16(b, y);
        Put32(b, id);
        return b;
    };
    Dispatch(arrowPacket(1, 10, 20, 5));
    auto* arrow = static_cast<PointArrowBase*>(FindPointGump(5));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->targetX, 10);
    EXPECT_EQ(arrow->targetY, 20);
    EXPECT_EQ(arrow->artIndex, 1);
    EXPECT_EQ(arrow->visible, 1);
    Dispatch(arrowPacket(0, 10, 20, 5));
    EXPECT_EQ(FindPointGump(5), nullptr);
    EXPECT_EQ(FreePointGumpCount(), 1u);
    EXPECT_EQ(arrow->visible, 0);
    EXPECT_EQ(arrow->artIndex, 0);
    Dispatch(arrowPacket(2, 30, 40, 9));
    EXPECT_EQ(FindPointGump(9), arrow) << "the free arrow is taken";
    EXPECT_EQ(arrow->targetX, 30);
    EXPECT_EQ(arrow->artIndex, 2);
    EXPECT_EQ(arrow->visible, 1);
    ClearPointGumps();
    EXPECT_EQ(ActivePointGumpCount() + FreePointGumpCount(), 0u);
    GetGumpBoundary().createPointGump.StandIn(nullptr);

    ObjectLabel label;
    label.serial = kMobA;
    label.kind = 5;
    StoreObjectLabel(label);
    EXPECT_EQ(FindObjectLabel(kMobA), nullptr);
    label.kind = kLabelMessageKind;
    label.values[0] = 3;
    StoreObjectLabel(label);
    ASSERT_NE(FindObjectLabel(kMobA), nullptr);
    EXPECT_EQ(FindObjectLabel(kMobA)->values[0], 3);
    ForgetObjectLabel(kMobA);
    EXPECT_EQ(FindObjectLabel(kMobA), nullptr);
}

}  // namespace
