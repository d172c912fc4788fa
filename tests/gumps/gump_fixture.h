// Shared pieces of the gump tests: a headless screen with the gump system, an install whose gump art holds
// the sample's window art and the tests' own small arts, and test gumps with solid surfaces.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gumps/gump.h"
#include "support/headless_world_view.h"
#include "support/sample_install.h"

namespace GumpTest {

using WorldTest::kH;
using WorldTest::kW;

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

// The tests' own arts, added to the install's gump art.
/// 10 x 6 button faces; pixel (0, 0) of the normal face is transparent.
inline constexpr int32_t kButtonNormal = 9500;
inline constexpr int32_t kButtonPressed = 9501;
inline constexpr int32_t kButtonHover = 9502;
inline constexpr int32_t kButtonBlink = 9503;
inline constexpr uint16_t kButtonColours[4] = {Rgb(10, 0, 0), Rgb(0, 10, 0), Rgb(0, 0, 10), Rgb(10, 10, 0)};
/// An 8 x 8 thumb.
inline constexpr int32_t kThumbArt = 9600;
inline constexpr uint16_t kThumbColour = Rgb(20, 20, 4);
/// Nine 10 x 10 pieces (piece n coloured kPieceColours[n]) with a top decoration pair 100 x 4 and 1 x 4.
inline constexpr int32_t kDecoratedBase = 9000;
inline constexpr uint16_t kDecorationA = Rgb(31, 0, 31);
inline constexpr uint16_t kDecorationB = Rgb(0, 31, 31);
/// A strip 4 + 6 + 4 wide, 5 high; and one whose middle is missing.
inline constexpr int32_t kStripBase = 9100;
inline constexpr int32_t kStripWithoutMiddle = 9200;
/// A three-piece bar: caps 8 x 4 (left PieceColour(0), right PieceColour(2)) and a 10 x 4 middle
/// (PieceColour(1)) whose last column is transparent.
inline constexpr int32_t kBar3Base = 9110;
/// Highlight bar ends, 3 x 4: the left end without its top-left pixel, the right end without its
/// bottom-right pixel.
inline constexpr int32_t kBarBase = 9300;
/// A frame whose left edge and centre are missing.
inline constexpr int32_t kHoleyBase = 9400;
/// A 30 x 20 single-image panel.
inline constexpr int32_t kSinglePanel = 2053;
inline constexpr uint16_t kSinglePanelColour = Rgb(3, 7, 11);
/// Toggle faces 19 x 12: off, on, hover off, hover on, disabled off, disabled on (9700-9705), each solid in
/// kToggleColours[n].
inline constexpr int32_t kToggleArts = 9700;
inline constexpr uint16_t kToggleColours[6] = {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9),
                                               Rgb(10, 11, 12), Rgb(13, 14, 15), Rgb(16, 17, 18)};
/// A vertical strip: top 10 x 4, three middles 6 x 3, bottom 10 x 5 (9800-9804), piece n in PieceColour(n).
inline constexpr int32_t kVerticalStrip = 9800;
uint16_t PieceColour(int piece);
/// The slider's track: ends 5 x 10, middle 30 x 10 (a track 100 wide), and its thumb 10 x 10 (213-216).
inline constexpr uint16_t kSliderTrackColour = Rgb(6, 12, 6);
inline constexpr uint16_t kSliderThumbColour = Rgb(28, 24, 2);

/// The sample install of a window-test suite with its fonts loaded, opened once per suite and closed with
/// `Close`. A test folder's install says what it adds to the written folder (nothing when empty) and
/// whether the localisation texts load too.
class SharedInstall {
public:
    static void Close();

protected:
    using Adjust = std::function<bool(const std::filesystem::path& folder)>;
    static bool OpenWith(const Adjust& adjust, bool withLocalisation);
};

/// The font the tests' art install adds: font 9 three times larger.
inline constexpr int kTallTestFont = 24;

/// The sample install with the tests' arts in its gump art, a few more characters in font 0 and a tall font.
class ArtInstall : public SharedInstall {
public:
    static bool Open();
};

/// A headless 800 x 600 screen with the gump system started (no menu bar, no tooltips); everything put
/// back as it was found on `Close`. The base of the window tests' screens: a test folder's screen adds its
/// own stand-ins before the gump system starts and puts back its own settings after it stops.
class Screen {
public:
    virtual ~Screen() = default;
    bool Open(const char* title);
    void Close();
    bool ReadBack(std::vector<uint16_t>& pixels) const { return view_.ReadBack(pixels); }

protected:
    /// After the gump tables are reset, before the gump system starts.
    virtual void BeforeStart() {}
    /// After the view opened.
    virtual bool AfterOpen() { return true; }
    /// First thing on `Close`, while every gump still lives.
    virtual void BeforeClose() {}
    /// On `Close`, once every gump is destroyed and before the gump system stops.
    virtual void AfterGumpsDestroyed() {}
    /// After the gump system stopped and the view closed, before the gump tables are reset.
    virtual void AfterStop() {}

private:
    WorldTest::HeadlessWorldView view_;
    bool disableMenubar_ = false;
    bool useToolTips_ = true;
    bool open_ = false;
};

/// A gump with one surface `stride` wide, filled with a colour; `holes` lists pixels left at 0.
class SolidGump : public CGump {
public:
    SolidGump(int gx, int gy, int w, int h, uint16_t colour, std::vector<std::pair<int, int>> holes = {});
    uint16_t colour;
};

/// Destroys every top-level gump.
void DestroyAllGumps();

uint64_t HashFrame(const std::vector<uint16_t>& pixels);

}  // namespace GumpTest
