// Tests of the sound effects on a manual output: scaled levels, the playability test, the channel choice,
// pitch spread, positions, the looped sound's fades and cross-fade, the switch, one-shot idling, and the
// sample install's sound through the data files.
#include "audio/sound_effects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/def_tables.h"
#include "audio/audio_boundary.h"
#include "audio/audio_options.h"
#include "audio/sound_channel.h"
#include "base/std_random.h"
#include "net/client_state.h"
#include "support/sample_install.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/world_boundary.h"

namespace {

using Platform::AudioDevice;

// RecordSource hands out pointers into these strings. Adding another id leaves them valid because
// map nodes do not move, but clearing the map or assigning to an id that is still in use does not.
std::map<int32_t, std::string> g_records;
std::deque<int32_t> g_answers;
std::vector<std::string> g_errors;

// For an unknown id the result is null and *length stays unwritten, so a caller has to test the
// pointer before it reads the length.
const uint8_t* RecordSource(int32_t id, int32_t* length) {
    const auto it = g_records.find(id);
    if (it == g_records.end()) return nullptr;
    *length = static_cast<int32_t>(it->second.size());
    return reinterpret_cast<const uint8_t*>(it->second.data());
}

// The bound passed in is ignored, so a test must queue answers that fit the draw it expects. An
// empty queue answers 0, which lets tests that don't care about randomness leave it alone.
int32_t NextAnswer(int32_t) {
    if (g_answers.empty()) return 0;
    const int32_t answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

void RecordError(const char* caption, const char* text) { g_errors.push_back(std::string(caption) + ": " + text); }

/// A record: the two header words, the rest of the 40-byte header, then `sampleBytes` bytes of value `fill`.
std::string Record(uint32_t sampleBytes, uint32_t word0 = 0, int32_t word1 = 1000, uint8_t fill = 0x11) {
    // The 32 header bytes after the two words stay zero. The default second word of 1000 keeps a
    // record playable, since that word has to be above 40.
    std::string bytes(40, '\0');
    std::memcpy(bytes.data(), &word0, 4);
    std::memcpy(bytes.data() + 4, &word1, 4);
    // Samples are 16 bits wide, so the default fill of 0x11 is heard as the sample value 0x1111.
    return bytes + std::string(sampleBytes, static_cast<char>(fill));
}

// Each test starts with a fresh manual device, idle channels and full volume. Sound moves only
// when a test calls Advance, and refills and fades move only when it calls UpdateSounds, so both
// can be counted exactly.
class SoundEffects : public testing::Test {
protected:
    void SetUp() override {
        g_records.clear();
        // Ids left out matter too: 99 and 103 have no record here, and tests use them for sounds
        // that cannot start. 4000 bytes are 2000 samples.
        for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 101, 102, 1667}) g_records[id] = Record(4000);
        g_answers.clear();
        g_errors.clear();
        SetSoundRecordSource(RecordSource);
        SetRandomBelowSource(NextAnswer);
        GetAudioBoundary().showError.StandIn(RecordError);
        Sound = true;
        SoundVol = 255;
        ReverseSpeakers = false;
        InitSoundState();
        InitDirectSoundOn(AudioDevice::Open(AudioDevice::Mode::Manual));
        ASSERT_NE(GetAudioDevice(), nullptr);
    }
    void TearDown() override {
        ShutdownDirectSound();
        SetSoundRecordSource(nullptr);
        SetRandomBelowSource(nullptr);
        GetAudioBoundary().Reset();
        // A test that provokes error texts must clear g_errors before it ends. The call to front()
        // is harmless on an empty list, because the message is evaluated only when the check
        // fails.
        EXPECT_TRUE(g_errors.empty()) << g_errors.front();
    }

    // These helpers dereference without a check, so they may be used only while a device is open;
    // the assertion at the end of SetUp covers the usual case.
    static AudioDevice& Device() { return *GetAudioDevice(); }
    static SoundChannel& Channel(int i) { return *GetSoundChannel(i); }
    static int32_t Level(int i) { return Device().GetAttenuation(Channel(i).buffer); }
    static bool Playing(int i) { return Device().GetStatus(Channel(i).buffer).playing; }
    static void Updates(int n) {
        for (int i = 0; i < n; ++i) UpdateSounds();
    }
};

// The expected values fit (v + 5000) * s - 5000, cut toward zero: 0 at 128/255 gives 2509.8 -
// 5000, so -2490. The -999 for -1000 at full scale comes from 0.8 not being exact in a float, and
// callers see that off-by-one too.
TEST_F(SoundEffects, ScaledAttenuationTruncatesInSinglePrecision) {
    const struct {
        int32_t v;
        float s;
        int32_t expected;
    } cases[] = {
        {0, 1.0f, 0},         {-2200, 1.0f, -2200},        {0, 0.5f, -2500},   {-5000, 0.3f, -5000},
        {-1000, 1.0f, -999},  {0, 128 / 255.0f, -2490},    {-10000, 1.0f, -10000},
    };
    for (const auto& c : cases) EXPECT_EQ(ScaleAttenuation(c.v, c.s), c.expected) << c.v << " " << c.s;

    // The new volume scales what each buffer has at that moment.
    SetSoundVolume(128);
    EXPECT_EQ(Level(0), -2490);
    SetSoundVolume(128);
    // The second call starts from -2490 and not from 0: 2510 * 128/255 is about 1259.9, less 5000
    // gives -3740. Setting the same volume twice therefore lowers the level twice, while
    // volumeScale stays at the plain ratio.
    EXPECT_EQ(Level(0), -3740);
    EXPECT_FLOAT_EQ(Channel(0).volumeScale, 128 / 255.0f);
}

TEST_F(SoundEffects, PlayabilityTestReadsTheHeaderOnlyWhenItIsThere) {
    const struct {
        const char* name;
        std::string record;
        bool playable;
    } cases[] = {
        {"plain", Record(2), true},
        {"first word all ones", Record(2, 0xFFFFFFFFu), false},
        {"second word 40", Record(2, 0, 40), false},
        {"second word 41", Record(2, 0, 41), true},
        {"second word negative", Record(2, 0, INT32_MIN), false},
        {"header alone", Record(0), true},
        {"39 bytes", Record(0).substr(0, 39), false},
        {"8 bytes", Record(0).substr(0, 8), false},
    };
    int32_t id = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlayableSoundRecord(reinterpret_cast<const uint8_t*>(c.record.data()),
                                        static_cast<int32_t>(c.record.size())),
                  c.playable);
        // A fresh id for each case, 51 to 58, keeps a sound already playing under the same id from
        // answering for the new record.
        g_records[++id] = c.record;
        // After the id come pan, attenuation, loop flag, pitch spread and force flag. The result
        // is the channel index, or -1 when nothing was started.
        EXPECT_EQ(PlaySoundEffect(id, 0, 0, 0, 0, 0) >= 0, c.playable);
    }
    EXPECT_FALSE(IsPlayableSoundRecord(nullptr, 100));
    EXPECT_EQ(PlaySoundEffect(99, 0, 0, 0, 0, 0), -1);  // no record
}

TEST_F(SoundEffects, IdsAboveTheBoundAreRefused) {
    // The record exists and is playable, so the refusal can only come from the id itself.
    g_records[1668] = Record(10);
    EXPECT_EQ(PlaySoundEffect(1668, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(PlaySoundEffect(-1, 0, 0, 0, 0, 0), -1);
    // Getting channel 0 also shows that the two refused calls took no channel.
    EXPECT_EQ(PlaySoundEffect(1667, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Channel(0).soundId, 1667);
}

TEST_F(SoundEffects, SameIdReturnsItsChannelUnlessForced) {
    ASSERT_EQ(PlaySoundEffect(5, 0, 0, 0, 0, 0), 0);
    Device().PlayPrimary();
    Device().Advance(100);
    UpdateSounds();
    // The count is taken after a service, so a restart of the channel would show up as a changed
    // value below.
    const uint32_t silence = Channel(0).silenceWritten;
    // Not restarted: the ring and the count of silence stay.
    EXPECT_EQ(PlaySoundEffect(5, 0, -300, 0, 0, 0), 0);
    EXPECT_EQ(Channel(0).silenceWritten, silence);
    EXPECT_EQ(Level(0), 0);
    // Forced: a second copy on the next idle channel.
    EXPECT_EQ(PlaySoundEffect(5, 0, -300, 0, 0, 1), 1);
    EXPECT_EQ(Level(1), -300);
    // Forced with all busy: the quietest (ties to the later channel).
    const int32_t others[] = {6, 7, 8, 9, 10, 100};
    // Channels 2 to 7 fill up at -100, which leaves channel 1 at -300 as the quietest when the
    // next forced copy needs a place.
    for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(PlaySoundEffect(others[i], 0, -100, 0, 0, 0), i + 2);
    EXPECT_EQ(PlaySoundEffect(5, 0, 0, 0, 0, 1), 1);
}

TEST_F(SoundEffects, BusyChannelsGiveWayToTheQuietestOtherThanTheLoop) {
    const struct {
        const char* name;
        int32_t levels[8];  // channel 6 carries the looped sound
        int32_t expected;
    } cases[] = {
        {"lowest, ties to the later", {-100, -3000, -500, -3000, 0, -2000, 0, -10}, 3},
        {"all level", {0, 0, 0, 0, 0, 0, 0, 0}, 7},
        {"the loop is quietest", {0, 0, 0, 0, -9000, 0, -10000, 0}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting over for each case empties all eight channels, so that the fill order below
        // gives the same indices again.
        ShutdownDirectSound();
        InitSoundState();
        InitDirectSoundOn(AudioDevice::Open(AudioDevice::Mode::Manual));
        // Six one-shots take channels 0 to 5, which pushes the looped sound onto channel 6 and the
        // seventh one-shot onto channel 7.
        for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(PlaySoundEffect(i + 1, 0, 0, 0, 0, 0), i);
        SetLoopedSound(100);
        ASSERT_EQ(GetSoundState().currentLoopChannel, 6);
        ASSERT_EQ(PlaySoundEffect(7, 0, 0, 0, 0, 0), 7);
        // Levels are written straight to the buffers, after all the sounds have started, because
        // the choice under test compares the level each buffer has now.
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(Device().SetAttenuation(Channel(i).buffer, c.levels[i]));
        // Id 9 is not playing anywhere, so neither the same-id rule nor an idle channel can
        // decide; one of the busy channels must give way.
        EXPECT_EQ(PlaySoundEffect(9, 0, 0, 0, 0, 0), c.expected);
        EXPECT_EQ(Channel(c.expected).soundId, 9);
        EXPECT_EQ(GetSoundState().currentLoopChannel, 6);
    }
}

// The results fit a base of 22048 with r per cent of it, cut to a whole number, added or taken
// away. For r = 13 that is 2866, giving 24914 or 19182.
TEST_F(SoundEffects, SpreadShiftsThePitchByWholePerCentDrawnThroughRandomBelow) {
    const struct {
        int32_t spread;
        std::vector<int32_t> answers;  // r, then the sign draw (even: lower)
        uint32_t frequency;
    } cases[] = {
        {14, {13, 1}, 24914}, {14, {13, 0}, 19182}, {14, {3, 1}, 22709}, {1, {0, 0}, 22048}, {0, {}, 0},
    };
    for (const auto& c : cases) {
        g_answers.assign(c.answers.begin(), c.answers.end());
        g_answers.push_back(99);  // left over: nothing else draws
        EXPECT_EQ(SpreadFrequency(c.spread), c.frequency) << c.spread;
        // Only the extra 99 may remain: a spread above 0 uses exactly two draws, and a spread of 0
        // uses none and returns 0.
        EXPECT_EQ(g_answers.size(), 1u);
    }
    g_answers = {13, 0};
    const int32_t channel = PlaySoundEffect(3, 0, -1000, 0, 14, 1);
    ASSERT_EQ(channel, 0);
    EXPECT_EQ(Device().GetFrequency(Channel(0).buffer), 19182u);
    // The asked -1000 passes through the volume scaling even at full volume, hence -999.
    EXPECT_EQ(Level(0), -999);
}

// Attenuation falls by 2500 over the range and stops there: 9 of 18 tiles gives -1250. Pan uses
// twice the range, so an offset of 9 gives 2500 * 9 / 36 = 625 and 30 gives 2083, with a limit of
// 2500 either way. Reversed speakers flip only the sign of the pan.
TEST_F(SoundEffects, PositionGivesLevelAndPan) {
    const struct {
        const char* name;
        int32_t distance;
        int32_t offset;  // (x - y) of the sound less that of the player
        int32_t range;
        float factor;
        bool reverse;
        int32_t attenuation;
        int32_t pan;
    } cases[] = {
        {"at the player", 0, 0, 18, 1.0f, false, 0, 0},
        {"(109, 100) from (100, 100)", 9, 9, 18, 1.0f, false, -1250, 625},
        {"(100, 109)", 9, -9, 18, 1.0f, false, -1250, -625},
        {"(130, 100)", 30, 30, 18, 1.0f, false, -2500, 2083},
        {"(130, 100) reversed", 30, 30, 18, 1.0f, true, -2500, -2083},
        {"far off screen", 80, -80, 18, 1.0f, false, -2500, -2500},
        {"across the wrap", 9999, 0, 18, 1.0f, false, -2500, 0},
        {"half volume at the edge", 18, 0, 18, 0.5f, false, -1250, 0},
        {"range 0 counts as 1", 1, 1, 0, 1.0f, false, -2500, 1250},
        {"negative range counts as 1", 0, 0, -4, 1.0f, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PositionalLevel level = ComputePositionalLevel(c.distance, c.offset, c.range, c.factor, c.reverse);
        EXPECT_EQ(level.attenuation, c.attenuation);
        EXPECT_EQ(level.pan, c.pan);
    }
}

TEST_F(SoundEffects, AWorldSoundPlaysAtItsMobileOrUnplacedAtMinus1000) {
    // Footsteps and the like: without a mobile at -1000, centred; at a mobile from its tile.
    PlaySoundAtMobile(1, nullptr);
    EXPECT_EQ(Channel(0).soundId, 1);
    EXPECT_EQ(Level(0), ScaleAttenuation(kUnplacedSoundAttenuation, 1.0f));
    EXPECT_EQ(Device().GetPan(Channel(0).buffer), 0);
    CreatePlayerObject(1);
    g_player->x = 100;
    g_player->y = 100;
    CMobile* walker = new CMobile(0x300, 400, 0);
    walker->x = 109;
    walker->y = 100;
    PlaySoundAtMobile(2, walker);
    EXPECT_EQ(Channel(1).soundId, 2);
    // The walker is 9 tiles away and its x - y is 9 against the player's 0. The range is asked for
    // and not written out, so the check holds whatever the effective range is.
    const PositionalLevel expected = ComputePositionalLevel(9, 9, GetEffectiveUpdateRange(), 1.0f, false);
    EXPECT_EQ(Level(1), expected.attenuation);
    EXPECT_EQ(Device().GetPan(Channel(1).buffer), expected.pan);
    delete walker;
    DeletePlayerObject();
    // With sound off an unplaced sound is not asked for at all: the sound table picks no alias, so the
    // shared generator (which a pick seeds again) goes on from where it was.
    ArtTable_Sound aliases;
    aliases.ArtTable::Store(3, DefAliasEntry{{4, 5}, 0});
    DefTables.sound = &aliases;
    EnableSound(false);
    SeedStdRandom(7);
    // Drawing once and seeding again with 7 gives the value the next draw must return if nothing
    // in between touches the generator.
    const int32_t expectedDraw = DrawStdRandom();
    SeedStdRandom(7);
    PlaySoundAtMobile(3, nullptr);
    EXPECT_EQ(DrawStdRandom(), expectedDraw);
    // The table is a local object, so the global pointer must be cleared before this scope ends.
    DefTables.sound = nullptr;
}

// Each UpdateSounds moves a fade by 20, whatever the device has played. From -5000 to the ceiling
// of -2200 takes 140 updates, so 139 of them leave the level at -2220.
TEST_F(SoundEffects, LoopFadesInAndAFinishedFadeOutLeavesItsChannelIdle) {
    Device().PlayPrimary();
    SetLoopedSound(100);
    const int32_t first = GetSoundState().currentLoopChannel;
    ASSERT_EQ(first, 0);
    EXPECT_EQ(Level(first), -5000);
    EXPECT_EQ(Channel(first).loop, 1);
    Updates(139);
    EXPECT_EQ(GetSoundState().currentLoopLevel, -2220);
    UpdateSounds();
    EXPECT_EQ(GetSoundState().currentLoopLevel, -2200);
    EXPECT_EQ(Level(first), -2200);

    SetLoopedSound(101);
    EXPECT_EQ(GetSoundState().previousLoopChannel, first);
    EXPECT_EQ(GetSoundState().currentLoopChannel, 1);
    // The outgoing loop goes down from -2200: 139 steps reach -4980, still playing, and the 140th
    // reaches -5000, which ends the fade and resets the previous-loop fields to -1, 0 and -10000.
    Updates(139);
    EXPECT_EQ(GetSoundState().previousLoopLevel, -4980);
    EXPECT_EQ(Level(first), ScaleAttenuation(-4980, 1.0f));
    EXPECT_TRUE(Playing(first));
    UpdateSounds();
    EXPECT_EQ(GetSoundState().previousLoopChannel, -1);
    EXPECT_EQ(GetSoundState().previousLoopId, 0);
    EXPECT_EQ(GetSoundState().previousLoopLevel, -10000);
    // Stopped and idle: the next services leave it stopped.
    EXPECT_TRUE(Channel(first).IsIdle());
    Device().Advance(2000);
    Updates(3);
    EXPECT_FALSE(Playing(first));
    // The incoming loop had its 140 updates already, so three more show that it holds at the
    // ceiling.
    EXPECT_EQ(GetSoundState().currentLoopLevel, -2200);
}

TEST_F(SoundEffects, AskingForTheOutgoingLoopSwapsTheFades) {
    SetLoopedSound(100);
    Updates(140);
    SetLoopedSound(101);
    // Fifty steps of 20 bring the new loop from -5000 to -4000 and the old one from -2200 to
    // -3200.
    Updates(50);
    EXPECT_EQ(GetSoundState().currentLoopLevel, -4000);
    EXPECT_EQ(GetSoundState().previousLoopLevel, -3200);
    SetLoopedSound(100);
    EXPECT_EQ(GetSoundState().currentLoopId, 100);
    EXPECT_EQ(GetSoundState().currentLoopChannel, 0);
    EXPECT_EQ(GetSoundState().previousLoopId, 101);
    EXPECT_EQ(GetSoundState().previousLoopChannel, 1);
    // Both loops kept their channels and levels through the swap, and only the directions changed:
    // -3200 rises to -3180 and -4000 falls to -4020.
    UpdateSounds();
    EXPECT_EQ(GetSoundState().currentLoopLevel, -3180);
    EXPECT_EQ(GetSoundState().previousLoopLevel, -4020);
    // The same id again changes nothing.
    SetLoopedSound(100);
    EXPECT_EQ(GetSoundState().previousLoopId, 101);

    // A third sound while one fades out forgets it: its channel loops on where it was.
    SetLoopedSound(102);
    EXPECT_EQ(GetSoundState().previousLoopId, 100);
    EXPECT_EQ(GetSoundState().previousLoopChannel, 0);
    EXPECT_EQ(Channel(1).soundId, 101);
    // Two hundred updates are enough for both tracked fades to end, so a channel 1 still at -4020
    // proves that no fade is acting on it.
    Updates(200);
    EXPECT_EQ(Channel(1).soundId, 101);
    EXPECT_EQ(Level(1), ScaleAttenuation(-4020, 1.0f));

    // None: the current loop fades out, nothing fades in.
    SetLoopedSound(0);
    EXPECT_EQ(GetSoundState().currentLoopChannel, -1);
    EXPECT_EQ(GetSoundState().previousLoopId, 102);
}

TEST_F(SoundEffects, SwitchingOffAndOnResumesTheLoopFromTheFloorAndDropsTheFadingOne) {
    Device().PlayPrimary();
    SetLoopedSound(100);
    Updates(140);
    SetLoopedSound(101);
    Updates(10);
    // At this point the loop has risen only to -4800. Switching off puts it back to -5000 but
    // keeps its channel, and updates made while sound is off do not raise it.
    EnableSound(false);
    EXPECT_FALSE(IsSoundOn());
    EXPECT_FALSE(Device().IsPrimaryPlaying());
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(Playing(i)) << i;
    EXPECT_TRUE(Channel(0).IsIdle());  // the fading sound's channel is freed
    EXPECT_EQ(GetSoundState().previousLoopChannel, -1);
    EXPECT_EQ(GetSoundState().currentLoopLevel, -5000);
    EXPECT_EQ(PlaySoundEffect(3, 0, 0, 0, 0, 0), -1);
    Updates(5);
    EXPECT_EQ(GetSoundState().currentLoopLevel, -5000);

    EnableSound(true);
    EXPECT_TRUE(Device().IsPrimaryPlaying());
    EXPECT_EQ(GetSoundState().currentLoopChannel, 1);
    UpdateSounds();
    EXPECT_TRUE(Playing(1));
    EXPECT_EQ(Channel(1).soundId, 101);
    EXPECT_EQ(GetSoundState().currentLoopLevel, -4980);
    EXPECT_FALSE(Playing(0));

    // A loop without a channel (its sound could not start) is started again at its level.
    SetLoopedSound(103);
    // Id 103 has no record yet, so it becomes the current loop without a channel; the record added
    // next lets the switch back on start it.
    EXPECT_EQ(GetSoundState().currentLoopChannel, -1);
    g_records[103] = Record(4000);
    EnableSound(false);
    EnableSound(true);
    EXPECT_EQ(GetSoundState().currentLoopChannel, 0);
    EXPECT_EQ(Channel(0).soundId, 103);
    EXPECT_EQ(Channel(0).loop, 1);
    EXPECT_EQ(Level(0), -5000);
}

TEST_F(SoundEffects, OneShotGoesIdleAfterItsLengthAndTheLeadHavePlayed) {
    g_records[20] = Record(1000);
    Device().PlayPrimary();
    ASSERT_EQ(PlaySoundEffect(20, 0, 0, 0, 0, 0), 0);
    const uint32_t leadBytes = 2 * Platform::kWriteLeadFrames;
    // The ring holds mono 16-bit samples, two bytes a frame. The 1000 bytes last 500 frames and
    // the lead comes on top, so this stops one frame before the end.
    Device().Advance((1000 + leadBytes) / 2 - 1);
    UpdateSounds();
    EXPECT_EQ(Channel(0).soundId, 20);
    Device().Advance(1);
    UpdateSounds();
    EXPECT_TRUE(Channel(0).IsIdle());
    EXPECT_EQ(Channel(0).loop, 0);
    EXPECT_TRUE(Playing(0));  // an idle channel plays its silent ring
}

TEST_F(SoundEffects, OddSampleBytesAreLeftOutAndAnEmptySoundLeavesASilentRing) {
    Device().PlayPrimary();
    // Three bytes: one whole sample 0x1111, looped; the ring stays on whole samples.
    g_records[21] = Record(3);
    ASSERT_EQ(PlaySoundEffect(21, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(Channel(0).length, 2u);
    std::vector<int16_t> out = Device().Advance(2000);
    // The output is interleaved stereo: index 2 * frame is the left sample and the one after it
    // the right. Late frames are checked so that the lead of silence is past.
    EXPECT_EQ(out[2 * 1500], 0x1111);
    EXPECT_EQ(out[2 * 1999 + 1], 0x1111);

    // A sound without samples on the same channel: idle at its first service, and silent.
    g_records[22] = Record(1);
    // Starting on the channel directly skips the channel choice and replaces the looped sound,
    // whose old samples must not be heard again.
    Channel(0).Start(22, 0, 0, 0, 0);
    EXPECT_EQ(Channel(0).soundId, 22);
    UpdateSounds();
    EXPECT_TRUE(Channel(0).IsIdle());
    // No service runs during this long stretch, so the ring has only what it already holds to
    // play, and anything left of 0x1111 would show.
    out = Device().Advance(70000);
    for (int16_t sample : out) ASSERT_EQ(sample, 0);
}

TEST_F(SoundEffects, FailedSettingsShowTheirTextsAndKeepTheSound) {
    // The pan of 20000 here and the attenuation of -20000 in the next call are refused by the
    // device, yet both sounds still get their channels.
    EXPECT_EQ(PlaySoundEffect(4, 20000, 0, 0, 0, 0), 0);
    EXPECT_EQ(PlaySoundEffect(5, 0, -20000, 0, 0, 0), 1);
    ASSERT_EQ(g_errors.size(), 2u);
    EXPECT_EQ(g_errors[0], "DirectSound Error: DirectSound SetPan failed. ");
    EXPECT_EQ(g_errors[1], "DirectSound Error: DirectSound SetVolume failed. ");
    g_errors.clear();
    // The next refill plays the sound with the settings that did succeed.
    EXPECT_EQ(Channel(1).soundId, 5);
    Device().PlayPrimary();
    Device().Advance(600);
    UpdateSounds();
    EXPECT_GT(Channel(1).readOffset, 0u);
}

// The levels fit 5000 * volume / 255 - 5000, so 204 gives 4000 - 5000 = -1000. A negative volume
// counts as 0.
TEST_F(SoundEffects, MasterVolumeSetsThePrimaryLevel) {
    const struct {
        int32_t volume;
        int32_t attenuation;
    } cases[] = {{255, 0}, {0, -5000}, {128, -2490}, {204, -1000}, {-3, -5000}};
    for (const auto& c : cases) {
        SetMasterVolume(c.volume);
        EXPECT_EQ(Device().GetPrimaryAttenuation(), c.attenuation) << c.volume;
    }
    PlaySoundEffect(6, 0, 0, 0, 0, 0);
    StopSoundEffectById(6);
    EXPECT_FALSE(Playing(0));
    // Stopping by id halts the buffer only; the channel keeps the id and is not idle.
    EXPECT_EQ(Channel(0).soundId, 6);
}

TEST_F(SoundEffects, WithoutADeviceEverythingIsSilent) {
    ShutdownDirectSound();
    InitDirectSoundOn(nullptr);
    EXPECT_EQ(GetAudioDevice(), nullptr);
    EXPECT_EQ(PlaySoundEffect(1, 0, 0, 0, 0, 0), -1);
    SetLoopedSound(100);
    EXPECT_EQ(GetSoundState().currentLoopChannel, -1);
    UpdateSounds();
    EnableSound(false);
    EnableSound(true);
    SetSoundVolume(3);
    SetMasterVolume(3);
    // With no device there are no channels either, so the Channel and Level helpers must not be
    // used in this test.
    EXPECT_EQ(GetSoundChannel(0), nullptr);
}

// This test stands outside the fixture, so its record comes from the installed data files, and it
// has to set the sound globals and shut the output down itself.
TEST(SoundEffectsSample, SampleSoundPlaysItsSamplesAfterTheLead) {
    TestSupport::SampleInstallSession install;
    ASSERT_TRUE(install.Open());
    Sound = true;
    SoundVol = 255;
    InitSoundState();
    InitDirectSoundOn(AudioDevice::Open(AudioDevice::Mode::Manual));
    int32_t length = 0;
    const uint8_t* record = ReadPlayableSound(1, &length);
    ASSERT_NE(record, nullptr);
    // The comparison below reads 400 samples after the 40-byte header, 840 bytes in all, which
    // this length covers.
    ASSERT_GT(length, 1000);
    ASSERT_EQ(PlaySoundEffect(1, 0, 0, 0, 0, 0), 0);
    const std::vector<int16_t> out = GetAudioDevice()->Advance(Platform::kWriteLeadFrames + 400);
    for (uint32_t i = 0; i < Platform::kWriteLeadFrames; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    // Without this flag a record that begins with 400 zero samples would pass even if nothing were
    // played.
    bool heard = false;
    for (uint32_t i = 0; i < 400; ++i) {
        int16_t sample = 0;
        std::memcpy(&sample, record + 40 + 2 * i, 2);
        const size_t at = 2 * (Platform::kWriteLeadFrames + i);
        ASSERT_EQ(out[at], sample) << i;
        ASSERT_EQ(out[at + 1], sample) << i;
        heard = heard || sample != 0;
    }
    EXPECT_TRUE(heard);
    ShutdownDirectSound();
}

}  // namespace
