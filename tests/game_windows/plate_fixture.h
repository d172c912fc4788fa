// The name plate and border tests' screen: the sample install (with its border and plate arts and fonts),
// a headless 800 x 600 window with the gump system, plates connected to the framework, world objects made
// by hand, keys, clock and cursor state of the test's own, and the packets and placeholder calls caught.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/call_report.h"
#include "net/packet_codec.h"
#include "support/headless_world_view.h"
#include "world/fwd.h"

class CObjectHandleGump;

namespace PlateTest {

using WorldTest::kH;
using WorldTest::kW;

/// Packets the client sends.
class PacketRecorder : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

class PlateScreen : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// An item lying in the world (no parent) whose screen rectangle is given in world pixels.
    CItem* AddItem(uint32_t serial, uint16_t graphic, int left, int top, int right, int bottom);
    /// A mobile with a body and a notoriety, its rectangle given likewise.
    CMobile* AddMobile(uint32_t serial, uint16_t body, int32_t notoriety, int left, int top, int right, int bottom);
    /// Releases an object the test made (its plate, if any, outlives it).
    void Remove(CObj* object);

    static void HoldKeys(bool ctrl, bool shift);
    static void SetNow(uint32_t now);
    static uint32_t Now();
    /// Shows or takes down the target cursor as the pointer shows it.
    static void ShowTargetCursor(bool shown);

    /// The plate of a serial in the registry.
    static CObjectHandleGump* PlateOf(uint32_t serial);

    /// The calls the placeholders reported since the last `TakeCalls`.
    static std::vector<CallReport> TakeCalls();
    static std::vector<std::string> CallNames(const std::vector<CallReport>& calls);

    WorldTest::HeadlessWorldView view_;
    PacketRecorder packets_;
    std::vector<CObj*> objects_;

private:
    bool savedHandles_ = false;
    bool savedMenubar_ = false;
    bool savedTips_ = false;
};

}  // namespace PlateTest
