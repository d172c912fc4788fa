// A world for the tests of the world packets: clean lists, zero tile data, the player in the world, and
// every placeholder call and queued packet caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/call_report.h"
#include "net/packet_codec.h"
#include "support/packet_bytes.h"

namespace NetWorldTest {

inline constexpr uint32_t kPlayerSerial = 0x00000ABC;

/// Packets queued on the main connection, caught instead of sent.
class PacketCatcher : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

/// The world as the handlers find it in play: facet 0 without map files, update range 18, zero tile data
/// (tests set the records they need), the player at (1000, 1000, 0) with the view centred on it. Calls into
/// placeholders and into the world's seams are recorded in order, and so is the opening of a container
/// window ("OpenContainerGump": serial, art); the tear-down checks the world's lists.
class WorldPacketFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Hands the bytes to the handler that the dispatch table has for their id.
    static void Dispatch(const TestSupport::Bytes& bytes);
    /// Sets a static tile record's flags (and height).
    static void SetTile(uint32_t graphic, uint64_t flags, uint8_t height = 0);

    static std::vector<CallReport>& Calls();
    static int CountCalls(const std::string& name);
    static const CallReport* LastCall(const std::string& name);
    /// The texts of the system lines shown (through the placeholder or the world's seam), in order.
    static std::vector<std::string> SystemLines();

    PacketCatcher packets_;
};

}  // namespace NetWorldTest
