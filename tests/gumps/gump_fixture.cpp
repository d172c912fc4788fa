// Shared pieces of the gump tests.
#include "gump_fixture.h"

#include <memory>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/localisation.h"
#include "frame/boundary_wiring.h"
#include "context_menu_data.h"
#include "gump_panel_data.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "interface_data.h"
#include "container_data.h"
#include "edit_list_data.h"
#include "journal_data.h"
#include "render/render_boundary.h"
#include "selection_screen_data.h"
#include "trade_window_data.h"
#include "shop_window_data.h"
#include "render/cursor.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_font.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"

namespace GumpTest {

namespace {

std::unique_ptr<TestSupport::SampleInstallSession> g_install;
// Whether the open install loaded the localisation texts, which its close then frees.
bool g_localisation = false;

std::string Name(int32_t record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, record, name);
    return name;
}

void AddSolid(std::vector<TestSupport::KzpEntry>& gumps, int32_t art, int w, int h, uint16_t colour) {
    gumps.push_back({Name(art), TestSupport::BuildGumpArt(w, h, [colour](int, int) { return colour; })});
}

/// The tests' own arts.
void AddTestArts(std::vector<TestSupport::KzpEntry>& gumps) {
    for (int face = 0; face < 4; ++face) {
        const uint16_t colour = kButtonColours[face];
        gumps.push_back({Name(kButtonNormal + face), TestSupport::BuildGumpArt(10, 6, [=](int x, int y) {
                             return face == 0 && x == 0 && y == 0 ? uint16_t{0} : colour;
                         })});
    }
    AddSolid(gumps, kThumbArt, 8, 8, kThumbColour);
    for (int piece = 0; piece < 9; ++piece) AddSolid(gumps, kDecoratedBase + piece, 10, 10, PieceColour(piece));
    AddSolid(gumps, kDecoratedBase + 11, 100, 4, kDecorationA);
    AddSolid(gumps, kDecoratedBase + 12, 1, 4, kDecorationB);
    AddSolid(gumps, kStripBase, 4, 5, PieceColour(0));
    AddSolid(gumps, kStripBase + 1, 6, 5, PieceColour(1));
    AddSolid(gumps, kStripBase + 2, 4, 5, PieceColour(2));
    AddSolid(gumps, kBar3Base, 8, 4, PieceColour(0));
    gumps.push_back({Name(kBar3Base + 1), TestSupport::BuildGumpArt(10, 4, [](int x, int) {
                         return x == 9 ? uint16_t{0} : PieceColour(1);
                     })});
    AddSolid(gumps, kBar3Base + 2, 8, 4, PieceColour(2));
    AddSolid(gumps, kStripWithoutMiddle, 4, 5, PieceColour(0));
    AddSolid(gumps, kStripWithoutMiddle + 2, 4, 5, PieceColour(2));
    gumps.push_back({Name(kBarBase), TestSupport::BuildGumpArt(3, 4, [](int x, int y) {
                         return x == 0 && y == 0 ? uint16_t{0} : uint16_t{0x0421};
                     })});
    gumps.push_back({Name(kBarBase + 1), TestSupport::BuildGumpArt(3, 4, [](int x, int y) {
                         return x == 2 && y == 3 ? uint16_t{0} : uint16_t{0x0421};
                     })});
    for (int piece : {0, 1, 2, 5, 6, 7, 8}) AddSolid(gumps, kHoleyBase + piece, 10, 10, PieceColour(piece));
    AddSolid(gumps, kSinglePanel, 30, 20, kSinglePanelColour);
    for (int face = 0; face < 6; ++face) AddSolid(gumps, kToggleArts + face, 19, 12, kToggleColours[face]);
    AddSolid(gumps, kVerticalStrip, 10, 4, PieceColour(0));
    for (int piece = 1; piece <= 3; ++piece) AddSolid(gumps, kVerticalStrip + piece, 6, 3, PieceColour(piece));
    AddSolid(gumps, kVerticalStrip + 4, 10, 5, PieceColour(4));
    AddSolid(gumps, 213, 5, 10, kSliderTrackColour);
    AddSolid(gumps, 214, 30, 10, kSliderTrackColour);
    AddSolid(gumps, 215, 5, 10, kSliderTrackColour);
    AddSolid(gumps, 216, 10, 10, kSliderThumbColour);
}

/// Rewrites the gump-art package with the sample's window art and the tests' arts.
bool WriteGumpArt(const std::filesystem::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddInterfaceGumpArt(gumps);
    SampleData::AddPanelGumpArt(gumps);
    SampleData::AddSelectionScreenGumpArt(gumps);
    SampleData::AddJournalGumpArt(gumps);
    SampleData::AddContainerGumpArt(gumps);
    SampleData::AddTradeWindowGumpArt(gumps);
    SampleData::AddShopWindowGumpArt(gumps);
    SampleData::AddContextMenuGumpArt(gumps);
    SampleData::AddEditListGumpArt(gumps);
    AddTestArts(gumps);
    // Font 0 draws a few more characters above 127, letters and signs, in the shape of its é: the name
    // fields' filter is seen on them.
    std::vector<TestSupport::FontSpec> fonts = SampleData::SampleFonts();
    std::vector<TestSupport::GlyphSpec>& glyphs = fonts[0].glyphs;
    for (int code : {0x80, 0x8A, 0xA9, 0xBF, 0xC4, 0xD7}) glyphs[static_cast<size_t>(code - 32)] = glyphs[0xE9 - 32];
    // A tall font that no window names: font 9 drawn three times larger, for labels taller than a view.
    fonts[kTallTestFont] = fonts[9];
    for (TestSupport::GlyphSpec& glyph : fonts[kTallTestFont].glyphs) {
        TestSupport::GlyphSpec tall;
        tall.width = static_cast<uint8_t>(glyph.width * 3);
        tall.height = static_cast<uint8_t>(glyph.height * 3);
        tall.descent = static_cast<uint8_t>(glyph.descent * 3);
        tall.pixels.resize(static_cast<size_t>(tall.width) * tall.height);
        for (int y = 0; y < tall.height; ++y)
            for (int x = 0; x < tall.width; ++x)
                tall.pixels[static_cast<size_t>(y) * tall.width + x] =
                    glyph.pixels[static_cast<size_t>(y / 3) * glyph.width + x / 3];
        glyph = tall;
    }
    return TestSupport::WriteKzp(folder / GetDataFileDesc(kGumpArtRow)->fileName, gumps) &&
           TestSupport::WriteBytesToFile(folder / "fonts.mul", TestSupport::BuildFontsFile(fonts));
}

}  // namespace

uint16_t PieceColour(int piece) { return Rgb(3 * piece + 2, 31 - 3 * piece, 10 + piece); }

bool SharedInstall::OpenWith(const Adjust& adjust, bool withLocalisation) {
    if (g_install) return true;
    g_install = std::make_unique<TestSupport::SampleInstallSession>();
    if (!g_install->Open(adjust)) {
        g_install.reset();
        return false;
    }
    InitFonts();
    LoadUnicodeFonts();
    g_localisation = withLocalisation;
    if (g_localisation) InitLocalisation();
    return true;
}

void SharedInstall::Close() {
    if (!g_install) return;
    if (g_localisation) ShutdownLocalisation();
    g_localisation = false;
    FreeUnicodeFonts();
    FreeFonts();
    g_install.reset();
}

bool ArtInstall::Open() { return OpenWith(WriteGumpArt, false); }

bool Screen::Open(const char* title) {
    disableMenubar_ = DisableMenubar;
    useToolTips_ = UseToolTips;
    DisableMenubar = true;
    UseToolTips = false;
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    BeforeStart();
    ResetMouseInputState();
    ResetGumpManagerForTests();
    InitCursorTable();
    InitGumpSystem();
    WireGumpPass();
    open_ = view_.Open(title) && AfterOpen();
    return open_;
}

void Screen::Close() {
    BeforeClose();
    DestroyAllGumps();
    AfterGumpsDestroyed();
    ShutdownGumpSystem();
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
    view_.Close();
    DisableMenubar = disableMenubar_;
    UseToolTips = useToolTips_;
    AfterStop();
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    ResetMouseInputState();
    ResetGumpManagerForTests();
    open_ = false;
}

SolidGump::SolidGump(int gx, int gy, int w, int h, uint16_t fill, std::vector<std::pair<int, int>> holes)
    : CGump(gx, gy, 0, nullptr, 1, w, h), colour(fill) {
    MakeSurface(0, stride, h);
    GumpSurface& surface = *surfaces[0].surface;
    std::fill(surface.pixels.begin(), surface.pixels.end(), fill);
    for (const auto& [hx, hy] : holes) surface.At(hx, hy) = 0;
}

void DestroyAllGumps() {
    while (TopGumpList != nullptr) delete TopGumpList;
    FocusGump = nullptr;
    ModalGump = nullptr;
    PopupGump = nullptr;
}

uint64_t HashFrame(const std::vector<uint16_t>& pixels) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (uint16_t p : pixels)
        for (int byte : {p & 0xFF, p >> 8}) {
            hash ^= static_cast<uint64_t>(byte);
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

}  // namespace GumpTest
