// Tests of the sound packet through the dispatcher: the filters' range ends, the looped sound, positional
// sound at the player's place, the aliases' bound and the effect sequence's record.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "assets/legacy/def_tables.h"
#include "audio/audio_options.h"
#include "audio/sound_channel.h"
#include "audio/sound_effects.h"
#include "gumps/effect_queue.h"
#include "net/handlers/sound_handlers.h"
#include "net/packet_dispatch.h"
#include "world_packet_fixture.h"

namespace {

using Platform::AudioDevice;
using TestSupport::Bytes;

// The one sound record that the tests play. SetUp rebuilds it before it installs AnySound, because
// a later change could leave pointers already handed out dangling.
std::string g_record;

// Stands in for the sound files: ids up to 1667 share the bytes of g_record, so a test may pick
// any such id. Above that it returns null and leaves *length unwritten, so the caller must test
// the pointer before it reads the length.
const uint8_t* AnySound(int32_t id, int32_t* length) {
    if (id > 1667) return nullptr;
    *length = static_cast<int32_t>(g_record.size());
    return reinterpret_cast<const uint8_t*>(g_record.data());
}

struct NullLink : PacketLink {
    PacketFramer framer;
    bool IsLinkOpen() const override { return true; }
    bool IsCompressedLink() const override { return false; }
    bool IsMainConnection() const override { return true; }
    void HandlePacket(PacketView packet) override { DispatchPacket(*this, packet); }
    void CountIncomingPacket(uint8_t, uint32_t) override {}
    PacketFramer& Framer() override { return framer; }
};

// Builds the packet field by field: command, mode, id, a word left at 0, then x, y and z, 12 bytes
// in all. Send compares this size with the dispatch table's length.
Bytes SoundBytes(uint8_t mode, uint16_t id, uint16_t x, uint16_t y, uint16_t z = 0) {
    Bytes b = {0x54, mode};
    TestSupport::Put16(b, id);
    TestSupport::Put16(b, 0);
    TestSupport::Put16(b, x);
    TestSupport::Put16(b, y);
    TestSupport::Put16(b, z);
    return b;
}

// The order matters: the range test picks filter n of its table as kFilters[n - 1], so a moved
// entry would switch on the wrong filter.
bool* const kFilters[] = {&FilterBardMusic,    &FilterCrafting,       &FilterSpiritSpeak,
                          &FilterPackSounds,   &FilterVariousAnimals, &FilterVariousMonsters};

class SoundPacket : public NetWorldTest::WorldPacketFixture {
protected:
    void SetUp() override {
        WorldPacketFixture::SetUp();
        // The record is 240 bytes: 40 zero bytes with the word 1000 copied in at offset 4, then
        // 200 bytes of 0x22. It is assigned afresh, so a record left by an earlier test cannot
        // grow.
        g_record = std::string(40, '\0');
        const int32_t word1 = 1000;
        std::memcpy(g_record.data() + 4, &word1, 4);
        g_record += std::string(200, '\x22');
        SetSoundRecordSource(AnySound);
        // Filters, sound switch and volume are globals that outlive a test, so they get known
        // values here. With the state then initialised again, the tests can expect their first
        // sound on channel 0.
        for (bool* filter : kFilters) *filter = false;
        Sound = true;
        SoundVol = 255;
        InitSoundState();
        InitDirectSoundOn(AudioDevice::Open(AudioDevice::Mode::Manual));
    }
    void TearDown() override {
        ShutdownDirectSound();
        SetSoundRecordSource(nullptr);
        for (bool* filter : kFilters) *filter = false;
        ResetEffectQueue();
        // The alias test alone allocates this table. For the other tests the delete acts on null,
        // which does nothing, and clearing the pointer keeps the next TearDown from deleting the
        // same table twice.
        delete DefTables.sound;
        DefTables.sound = nullptr;
        WorldPacketFixture::TearDown();
    }
    void Send(const Bytes& bytes) {
        // A fatal assertion in a helper leaves the helper but not the test: on a wrong length the
        // packet is not dispatched, and the test goes on to its own checks.
        ASSERT_EQ(bytes.size(), GetPacketDispatchEntry(0x54).length);
        DispatchPacket(link_, {bytes.data(), static_cast<uint32_t>(bytes.size())});
    }
    /// The channel that carries a sound id, -1 when none does.
    static int ChannelOf(int32_t id) {
        // Searches from channel 0 upwards and returns the first match, so tests that look for
        // several sounds give each its own id.
        for (int i = 0; i < kSoundChannelCount; ++i)
            if (GetSoundChannel(i)->soundId == id) return i;
        return -1;
    }

    NullLink link_;
};

TEST_F(SoundPacket, EachFilterDropsItsRangeEndsAndNothingBeside) {
    const struct {
        int filter;  // 1-6
        uint16_t first;
        uint16_t last;
    } ends[] = {
        {1, 56, 57},     {1, 82, 83},     {2, 42, 42},     {2, 1489, 1489}, {2, 87, 89},     {3, 586, 586},
        {4, 44, 47},     {4, 87, 87},     {5, 95, 114},    {5, 1269, 1274}, {6, 263, 282},   {6, 1437, 1441},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(testing::Message() << "filter " << e.filter << " " << e.first << "-" << e.last);
        // One filter is on at a time because ranges overlap between filters: 87 belongs to filters
        // 2 and 4. With filter 4 on, 88 must pass although filter 2 would drop it.
        for (bool* filter : kFilters) *filter = false;
        EXPECT_FALSE(IsSoundFiltered(e.first));
        *kFilters[e.filter - 1] = true;
        EXPECT_TRUE(IsSoundFiltered(e.first));
        EXPECT_TRUE(IsSoundFiltered(e.last));
        EXPECT_FALSE(IsSoundFiltered(e.first - 1));
        EXPECT_FALSE(IsSoundFiltered(e.last + 1));
    }
    // Through the dispatcher: filtered in either mode, nothing plays and no loop is set.
    for (bool* filter : kFilters) *filter = false;
    // 1441 and 263 are the outer ends of this filter's two ranges, and 1442 is the first id past
    // them. It lands on channel 0, which shows that the filtered sounds took no channel.
    FilterVariousMonsters = true;
    Send(SoundBytes(1, 1441, 1000, 1000));
    Send(SoundBytes(0, 263, 1000, 1000));
    EXPECT_EQ(ChannelOf(1441), -1);
    EXPECT_EQ(GetSoundState().currentLoopId, 0);
    Send(SoundBytes(1, 1442, 1000, 1000));
    EXPECT_EQ(ChannelOf(1442), 0);
}

TEST_F(SoundPacket, ModesBoundsAndPositions) {
    // Mode 0: the looped sound, with no upper bound on the id.
    Send(SoundBytes(0, 2000, 0, 0));
    // AnySound has no record for 2000, so the id is remembered as the loop while its channel stays
    // -1. Id 7 has a record and then replaces both values.
    EXPECT_EQ(GetSoundState().currentLoopId, 2000);
    EXPECT_EQ(GetSoundState().currentLoopChannel, -1);
    Send(SoundBytes(0, 7, 0, 0));
    EXPECT_EQ(GetSoundState().currentLoopId, 7);
    EXPECT_EQ(GetSoundState().currentLoopChannel, 0);
    EXPECT_EQ(GetSoundChannel(0)->loop, 1);
    // Other modes: above 1668 nothing; 1668 passes the handler and the player refuses it.
    Send(SoundBytes(1, 2000, 1000, 1000));
    Send(SoundBytes(2, 1668, 1000, 1000));
    EXPECT_EQ(ChannelOf(2000), -1);
    EXPECT_EQ(ChannelOf(1668), -1);
    // Placed sounds: the player stands at (1000, 1000), range 18.
    const struct {
        uint16_t id;
        uint16_t x;
        uint16_t y;
        // The expected values fit -2500 × distance / 18, held at -2500 beyond the range: 9 tiles
        // give -1250, and 30 tiles give -2500 where the plain formula would give -4166.
        int32_t attenuation;
        // The pan fits offset × 1250 / 18, positive for larger x and negative for larger y: 9
        // gives 625. Unlike the attenuation it is not held at the range, so 30 gives 2083.
        int32_t pan;
    } placed[] = {{10, 1009, 1000, -1250, 625}, {11, 1000, 1009, -1250, -625}, {12, 1030, 1000, -2500, 2083},
                  {13, 1000, 1000, 0, 0}};
    for (const auto& p : placed) {
        Send(SoundBytes(1, p.id, p.x, p.y));
        const int channel = ChannelOf(p.id);
        // Must be fatal, since a channel of -1 would go on as an index into the channels below.
        ASSERT_GE(channel, 0) << p.id;
        EXPECT_EQ(GetAudioDevice()->GetAttenuation(GetSoundChannel(channel)->buffer), p.attenuation) << p.id;
        EXPECT_EQ(GetAudioDevice()->GetPan(GetSoundChannel(channel)->buffer), p.pan) << p.id;
    }
    ReverseSpeakers = true;
    Send(SoundBytes(1, 14, 1030, 1000));
    // Restored before the check, so that a failure there cannot leave the global set for later
    // tests.
    ReverseSpeakers = false;
    EXPECT_EQ(GetAudioDevice()->GetPan(GetSoundChannel(ChannelOf(14))->buffer), -2083);
    // A packet cut short does nothing.
    Bytes cut = SoundBytes(1, 15, 1000, 1000);
    cut.pop_back();
    // Calls the handler directly because Send insists on the full length. The handler itself has
    // to notice that 11 bytes are too few.
    GetPacketDispatchEntry(0x54).handler({cut.data(), static_cast<uint32_t>(cut.size())});
    EXPECT_EQ(ChannelOf(15), -1);
}

TEST_F(SoundPacket, AliasesApplyBeforeTheBoundAndSequencingRecordsInsteadOfPlaying) {
    DefTables.sound = new ArtTable_Sound;
    DefTables.sound->ArtTable::Store(30, DefAliasEntry{{1669}, 0});
    DefTables.sound->ArtTable::Store(31, DefAliasEntry{{32}, 0});
    Send(SoundBytes(1, 30, 1000, 1000));
    // Id 30 becomes 1669, one above the last id the handler lets through. Neither id may play: the
    // bound applies to the alias, with no return to the original id.
    EXPECT_EQ(ChannelOf(1669), -1);
    EXPECT_EQ(ChannelOf(30), -1);
    Send(SoundBytes(1, 31, 1000, 1000));
    EXPECT_EQ(ChannelOf(32), 0);

    // While a sequence is framed the sound is recorded instead: kind 8, id, x, y, z little-endian.
    HandleEffectSequenceFlag(0);
    // The eight bytes of id, x, y and z all differ, so a swapped field or byte order would show in
    // the record.
    Send(SoundBytes(1, 0x0102, 0x0304, 0x0506, 0x0708));
    EXPECT_EQ(ChannelOf(0x0102), -1);
    const CSequence* sequence = CurrentSequence();
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->records.size(), 1u);
    EXPECT_EQ(sequence->records[0].kind, 8);
    EXPECT_EQ(sequence->records[0].bytes, (std::vector<uint8_t>{2, 1, 4, 3, 6, 5, 8, 7}));
}

}  // namespace
