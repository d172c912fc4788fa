// Shared pieces of the server gump tests: an install with hand-made gump and item arts and a fixture
// Unicode font, marked hue rows, a packet capture, reported-call records and helpers to open gumps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/call_report.h"
#include "net/packet_codec.h"
#include "server_windows/generic_gump.h"
#include "support/sample_install.h"

namespace ServerGumpTest {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

// Gump arts.
/// 4 x 3 grey (level 16) with pixel (0, 0) transparent.
inline constexpr int32_t kGreyArt = 100;
inline constexpr uint16_t kGrey = Rgb(16, 16, 16);
/// 4 x 3 solid red (not grey).
inline constexpr int32_t kRedArt = 101;
inline constexpr uint16_t kRed = Rgb(31, 0, 0);
/// Button faces 6 x 4, check faces 5 x 5.
inline constexpr int32_t kButtonUp = 102;
inline constexpr int32_t kButtonDown = 103;
inline constexpr uint16_t kUpColour = Rgb(0, 20, 0);
inline constexpr uint16_t kDownColour = Rgb(0, 0, 20);
inline constexpr int32_t kCheckOff = 104;
inline constexpr int32_t kCheckOn = 105;
inline constexpr uint16_t kOffColour = Rgb(5, 5, 0);
inline constexpr uint16_t kOnColour = Rgb(0, 5, 5);
/// A 10 x 10 white virtue picture (art 110 is a virtue).
inline constexpr int32_t kVirtueArt = 110;
inline constexpr uint16_t kWhite = 0x7FFF;
/// A framed panel: nine 2 x 2 pieces 200-208, piece n coloured PieceColour(n).
inline constexpr int32_t kPanelBase = 200;
inline constexpr uint16_t PieceColour(int n) { return Rgb(n + 1, 3, 7); }
/// A 3 x 2 picture whose pixel (x, y) is Rgb(x + 1, y + 1, 9), for tiling and parts.
inline constexpr int32_t kPatternArt = 120;
inline constexpr uint16_t PatternColour(int px, int py) { return Rgb(px + 1, py + 1, 9); }

// Item arts (graphics; art id = graphic + 0x4000).
/// 3 x 2 grey (level 16).
inline constexpr int32_t kGreyTile = 5;
/// 3 x 2 grey, its tile data marked partial hue; pixel (2, 1) is red (not grey).
inline constexpr int32_t kPartialTile = 6;

// Hue rows: colour n of row r is HueColour(r, n).
inline constexpr uint16_t HueColour(int row, int level) {
    return static_cast<uint16_t>(((row % 31) + 1) << 10 | (level & 31) << 5 | ((row / 31) % 32));
}

/// Every fixture glyph ("a"-"z", "."): a box 5 wide and 8 high, advance 6.
inline constexpr int kGlyphAdvance = 6;

/// The packet bytes a gump sent.
class PacketCapture : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

/// The install, hues and font for a whole suite; the capture, reported calls, links and gump state for each
/// test.
class ServerGumpFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// A gump at (10, 20) with serial 0x01020304 and gump id 7, from a layout and lines.
    GenericGump* Open(const std::string& layout, const std::vector<std::u16string>& lines = {},
                      uint32_t gumpId = 7, uint32_t serial = 0x01020304);
    /// The calls of a pending name so far.
    std::vector<CallReport> Calls(const std::string& name) const;
    /// The pixel of a gump's surface.
    static uint16_t Pixel(GenericGump& gump, int px, int py);

    PacketCapture capture;
    static std::vector<CallReport>& Recorded();
    static uint32_t& Clock();

private:
    static std::unique_ptr<TestSupport::SampleInstallSession> install_;
    uint32_t (*savedClock_)() = nullptr;
};

/// The top-level elements, and the children of an element, in list order.
std::vector<GGumpItem*> TopLevel(const GenericGump& gump);
std::vector<GGumpItem*> Children(const GGumpItem& item);

}  // namespace ServerGumpTest
