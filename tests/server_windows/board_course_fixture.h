// Shared pieces of the bulletin board and course map tests: an install whose gump art gives each of the
// windows' arts a plain colour and a size of its own and whose facet 0 image is two colours, a world with
// a board and a map, an injected clock and a capture of the packets sent.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "gump_fixture.h"
#include "small_windows_fixture.h"

class CItem;

namespace BoardCourseTest {

using SmallWindowsTest::Bytes;

constexpr uint32_t kPlayer = 0x00000ABC;
constexpr uint32_t kBoard = 0x40000703;
constexpr uint32_t kMap = 0x40000704;
constexpr uint16_t kBoardGraphic = 0x1E5E;
constexpr uint16_t kMapGraphic = 0x14EB;
constexpr uint16_t kMessageGraphic = 0x0EB0;
/// The facet image's two halves: columns 0-31 and 32-63 of every row.
constexpr uint16_t kWestColour = 0x1234;
constexpr uint16_t kEastColour = 0x0C63;

/// The colour of a fixture art (the small windows' colours).
uint16_t ArtColour(int32_t art);

class BoardArtInstall : public GumpTest::SharedInstall {
public:
    static bool Open();
};

class BoardCourse : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static void Click(int x, int y);
    static void Advance(uint32_t ms);
    /// A message item on the board.
    static CItem* AddMessage(uint32_t serial);
    /// The packets sent so far, taken.
    std::vector<Bytes> Take();

    GumpTest::Screen screen_;
    SmallWindowsTest::PacketCapture capture_;
};

}  // namespace BoardCourseTest
