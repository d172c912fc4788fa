// Shared pieces of the small fixed windows' tests (agreement, tips, fighting style, escalation, dice): an
// install whose gump art gives each window's art a plain colour and the sizes the tables below name, with
// the sample's texts and fonts; a headless screen; and a capture of the packets sent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "gump_fixture.h"
#include "net/packet_codec.h"

namespace SmallWindowsTest {

using Bytes = std::vector<uint8_t>;

/// The colour of a fixture art: distinct for every number.
uint16_t ArtColour(int32_t art);

/// The arts first to last, all of one size.
struct SolidArts {
    int32_t first, last, w, h;
};
/// Writes the install's gump art: every art of the runs solid in its `ArtColour`.
bool WriteSolidArts(const std::filesystem::path& folder, std::span<const SolidArts> runs);

/// The arts' sizes: the strip 2080 is 250 wide, the grip 2094 and the thumb 31 16 high, the fighting
/// window 2110 290 x 210 with a 10-wide slider thumb, a die 20 x 20.
class SmallArtInstall : public GumpTest::SharedInstall {
public:
    static bool Open();
};

/// The packets the windows send.
class PacketCapture : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

class SmallWindows : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// A left click (press and release) at a screen point, through the pointer routing.
    static void Click(int x, int y);
    static void RightClick(int x, int y);
    /// The packets sent so far, taken.
    std::vector<Bytes> Take();

    GumpTest::Screen screen_;
    PacketCapture capture_;
};

}  // namespace SmallWindowsTest
