// Shared pieces of the server gump tests.
#include "server_gump_fixture.h"

#include <fstream>
#include <map>

#include "assets/legacy/data_file_table.h"
#include "base/boundary.h"
#include "base/time_source.h"
#include "frame/boundary_wiring.h"
#include "game_windows/new_item_prop_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/text/unicode_font.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"
#include "world/tile_data.h"

namespace ServerGumpTest {

// Gives every server gump test the same small install and a clean state. WriteFixtures writes a
// gump archive, an item archive and a font into the install folder; SetUpTestSuite opens that
// install once per suite, then loads the font and fills the tile data and hue tables. SetUp resets
// the global gump state for each test, wires the boundaries and redirects reported calls, time and
// packets into the fixture, and TearDown undoes this. Tests then open a gump from a layout and
// inspect its elements, pixels, calls and packets.
std::unique_ptr<TestSupport::SampleInstallSession> ServerGumpFixture::install_;

namespace {

// Binary mode keeps Windows from expanding newline bytes inside the font data. A stream that
// failed to open or write converts to false.
bool WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

std::string Name(int row, int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

void Solid(std::vector<TestSupport::KzpEntry>& arts, int32_t art, int w, int h, uint16_t colour) {
    arts.push_back({Name(kGumpArtRow, art), TestSupport::BuildGumpArt(w, h, [colour](int, int) { return colour; })});
}

bool WriteFixtures(const std::filesystem::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    gumps.push_back({Name(kGumpArtRow, kGreyArt), TestSupport::BuildGumpArt(4, 3, [](int x, int y) {
                         // Colour 0 makes the one transparent pixel; the other 11 are grey.
                         return x == 0 && y == 0 ? uint16_t{0} : kGrey;
                     })});
    Solid(gumps, kRedArt, 4, 3, kRed);
    Solid(gumps, kButtonUp, 6, 4, kUpColour);
    Solid(gumps, kButtonDown, 6, 4, kDownColour);
    Solid(gumps, kCheckOff, 5, 5, kOffColour);
    Solid(gumps, kCheckOn, 5, 5, kOnColour);
    Solid(gumps, kVirtueArt, 10, 10, kWhite);
    // Pieces 200 to 208 run from red level 1 to 9, so a pixel tells which piece was drawn there.
    for (int n = 0; n < 9; ++n) Solid(gumps, kPanelBase + n, 2, 2, PieceColour(n));
    gumps.push_back({Name(kGumpArtRow, kPatternArt),
                     TestSupport::BuildGumpArt(3, 2, [](int x, int y) { return PatternColour(x, y); })});
    std::vector<TestSupport::KzpEntry> items;
    // Item arts are stored 0x4000 above their graphic: graphic 5 becomes record 0x4005.
    items.push_back({Name(kArtRow, kGreyTile + 0x4000),
                     TestSupport::BuildItemArt(3, 2, [](int, int) { return static_cast<int>(kGrey); })});
    items.push_back({Name(kArtRow, kPartialTile + 0x4000), TestSupport::BuildItemArt(3, 2, [](int x, int y) {
                         return static_cast<int>(x == 2 && y == 1 ? kRed : kGrey);
                     })});
    std::map<char16_t, TestSupport::UnicodeGlyphSpec> glyphs;
    // One shape for every glyph makes text widths predictable: three letters advance 3 * 6 = 18
    // pixels.
    TestSupport::UnicodeGlyphSpec box{0, 0, {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"}};
    for (char16_t c = u'a'; c <= u'z'; ++c) glyphs[c] = box;
    for (char16_t c = u'A'; c <= u'Z'; ++c) glyphs[c] = box;
    glyphs[u'.'] = box;
    glyphs[u'_'] = box;
    // The first write that fails skips the rest and makes the result false.
    return TestSupport::WriteKzp(folder / GetDataFileDesc(kGumpArtRow)->fileName, gumps) &&
           TestSupport::WriteKzp(folder / GetDataFileDesc(kArtRow)->fileName, items) &&
           WriteBytes(folder / "unifont.mul", TestSupport::UnicodeFontFile(glyphs));
}

}  // namespace

std::vector<CallReport>& ServerGumpFixture::Recorded() {
    // Static, so the captureless observer installed by SetUp can reach it without a fixture
    // object.
    static std::vector<CallReport> calls;
    return calls;
}

uint32_t& ServerGumpFixture::Clock() {
    // Returned by reference, so a test moves time by assigning to Clock().
    static uint32_t now = 100000;
    return now;
}

void ServerGumpFixture::SetUpTestSuite() {
    install_ = std::make_unique<TestSupport::SampleInstallSession>();
    ASSERT_TRUE(install_->Open(WriteFixtures));
    UnicodeFontInternal::ResetForTests();
    LoadUnicodeFonts();
    SetUnicodeFont(0);
    AllocTileData();
    // The flag needs the table that AllocTileData has just made.
    SetItemTileDataFlags(kPartialTile, kTileFlagPartialHue);
    // Green holds the level, red and blue the row: row 32, level 4 gives red 2, green 4, blue 1.
    for (int row = 0; row < kHueCount; ++row)
        for (int level = 0; level < 32; ++level) g_hueTable[row].colours[level] = HueColour(row, level);
}

void ServerGumpFixture::TearDownTestSuite() {
    FreeTileData();
    UnicodeFontInternal::ResetForTests();
    install_.reset();
}

void ServerGumpFixture::SetUp() {
    // The resets come before the wiring below, which they would otherwise undo.
    ResetAllBoundaries();
    ResetGumpSeams();
    // The framework reaches server gumps through its boundary, as start-up wires it.
    WireServerGumps();
    // And the item property window, which an item's hover shows.
    GetGumpBoundary().showItemProps.StandIn(+[](uint32_t serial, bool clicked) { ShowItemProps(serial, clicked, true); });
    GetGumpBoundary().hideItemPropGump.StandIn(HideItemPropGump);
    ResetMouseInputState();
    ResetGumpManagerForTests();
    ResetServerGumpHoverPosition();
    SetUse565(false);
    ClearGumpPositions();
    Recorded().clear();
    SetCallReportObserver([](const CallReport& call) { Recorded().push_back(call); });
    Clock() = 100000;
    // Kept so that TearDown can put the real time source back.
    savedClock_ = g_timeSource;
    g_timeSource = [] { return Clock(); };
    SetMainPacketTarget(&capture);
}

// The loop ends only because deleting a gump takes it off TopGumpList. Gumps go first, while the
// boundaries and packet target they may use are still set.
void ServerGumpFixture::TearDown() {
    while (TopGumpList != nullptr) delete TopGumpList;
    FocusGump = nullptr;
    SetMainPacketTarget(nullptr);
    SetCallReportObserver(nullptr);
    SetUse565(false);
    g_timeSource = savedClock_;
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    ResetMouseInputState();
    ResetGumpManagerForTests();
    ClearGumpPositions();
}

GenericGump* ServerGumpFixture::Open(const std::string& layout, const std::vector<std::u16string>& lines,
                                     uint32_t gumpId, uint32_t serial) {
    // The cast is unchecked, so the opened gump must be a GenericGump.
    return static_cast<GenericGump*>(OpenGenericGump(10, 20, layout, lines, serial, gumpId));
}

std::vector<CallReport> ServerGumpFixture::Calls(const std::string& name) const {
    std::vector<CallReport> found;
    for (const CallReport& call : Recorded())
        if (call.name == name) found.push_back(call);
    return found;
}

uint16_t ServerGumpFixture::Pixel(GenericGump& gump, int px, int py) {
    GumpSurface& surface = gump.Surface();
    // 0xDEAD has the top bit set, which no 15-bit fixture colour has, so a read outside the
    // surface cannot pass for a drawn pixel.
    if (px < 0 || py < 0 || px >= surface.width || py >= surface.height) return 0xDEAD;
    return surface.At(px, py);
}

std::vector<GGumpItem*> TopLevel(const GenericGump& gump) {
    std::vector<GGumpItem*> items;
    // Follows siblings only; nested elements are reached through Children.
    for (GGumpItem* item = gump.elements; item != nullptr; item = item->next) items.push_back(item);
    return items;
}

std::vector<GGumpItem*> Children(const GGumpItem& parent) {
    std::vector<GGumpItem*> items;
    for (GGumpItem* item = parent.firstChild; item != nullptr; item = item->next) items.push_back(item);
    return items;
}

}  // namespace ServerGumpTest
