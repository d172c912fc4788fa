// Shared pieces of the overhead text tests: a headless 800 x 600 screen with a 640 x 480 game view, the
// sample fonts, the whole label wiring, an injected clock, recorded reported calls and hues set for the
// tests; speakers made and released here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/call_report.h"
#include "gump_fixture.h"
#include "render/hues/hues.h"
#include "render/frame_drawing.h"

class CBarkGump;
class CItem;
class CMobile;

namespace OverheadTest {

/// Hues whose ramps the fixture fills with one colour each (the rest of the table is as found).
inline constexpr uint16_t kLabelHue = 34;
inline constexpr uint16_t kLabelColour = GumpTest::Rgb(31, 8, 8);
inline constexpr uint16_t kHighlightColour = GumpTest::Rgb(8, 31, 8);
/// A font of the sample install that draws every printable character, and the tests' tall one.
inline constexpr uint16_t kFont = 3;
inline constexpr uint16_t kTallFont = GumpTest::kTallTestFont;

class OverheadFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// The injected clock.
    static void SetNow(uint32_t now);
    static uint32_t Now();

    /// A mobile whose figure rectangle is (left, top)-(right, bottom) in world pixels.
    CMobile* MakeMobile(uint32_t serial, uint16_t body, int32_t left, int32_t top, int32_t right, int32_t bottom);
    /// An item on the ground with a screen rectangle.
    CItem* MakeItem(uint32_t serial, int32_t left, int32_t top, int32_t right, int32_t bottom);

    /// The calls reported since the test began, and those of one name.
    std::vector<CallReport>& Calls();
    std::vector<CallReport> CallsNamed(const std::string& name) const;
    /// The journal's lines of one kind (8-bit or UTF-16), oldest first, each with its hue as the one
    /// argument; UTF-16 units above 255 read as '?'.
    static std::vector<CallReport> JournalLines(bool wide);

    /// The label's pixels, row after row.
    static std::vector<uint16_t> Pixels(CGump* gump);

    GumpTest::Screen screen_;
    std::vector<CItem*> objects_;

private:
    HueEntry savedHues_[2] = {};
    WorldPoint savedCorner_;
    int32_t savedModifier_ = 0;
    bool savedScale_ = false;
    bool savedFlying_ = false;
    bool savedCounter_ = false;
    bool savedQuery_ = false;
    int32_t savedBarkFont_ = 0;
};

}  // namespace OverheadTest
