// Benchmarks of the gump pass: a whole 800 x 600 frame of twenty 300 x 200 windows with ten children each,
// saved, drawn and put back; as its floor, one copy of the pixels that such a frame saves; a frame of
// overhead text (a hundred mobiles with three labels each, half of them covered by a neighbour's); a frame
// of a hundred name plates placed over their objects and drawn while the view scrolls; a tooltip frame; and
// one character typed into the speech line; the buff bar's tooltip over twenty buffs and a hovered frame of
// the item property window; the skills window's repaint and a skill update with it open; the options
// window's repaint; a frame of the credits roll; the overview map's rebuild and its idle frame; a character
// typed into a long profile and the profile's repaint; the mahjong table's whole state arriving with the
// board open, and one step of a tile dragged with snapping and push-out; a full mail list of 1,999 headers
// read into the mail table, and the mail list control's refresh with a group of 100 messages open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "base/time_source.h"
#include "bench_world.h"
#include "base/wide_text.h"
#include "chat/chat_boundary.h"
#include "chat/chat_gump.h"
#include "chat/chat_options.h"
#include "chat/input_window.h"
#include "frame/boundary_wiring.h"
#include "frontend/char_creation_gump.h"
#include "frontend/credits_roll.h"
#include "frontend/frontend_boundary.h"
#include "frontend/options_gump.h"
#include "game_windows/bark_gump.h"
#include "game_windows/status_gump.h"
#include "game_windows/bark_seams.h"
#include "game_windows/buff_icons_gump.h"
#include "game_windows/data_repository.h"
#include "game_windows/game_window_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/timer_manager.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/object_handle_gump.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/prof_gump.h"
#include "game_windows/party_gump.h"
#include "game_windows/radar_gump.h"
#include "game_windows/skill_groups.h"
#include "game_windows/skill_gump.h"
#include "game_windows/tool_tip_gump.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump.h"
#include "gumps/hue_control.h"
#include "gumps/mail_lists.h"
#include "gumps/mail_tables.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/object_handles.h"
#include "gumps/standard_gumps.h"
#include "house/custom_house_state.h"
#include "house/house_components_gump.h"
#include "mahjong/mahjong_board_gump.h"
#include "mahjong/mahjong_game.h"
#include "mahjong/mahjong_geometry.h"
#include "mahjong/mahjong_messages.h"
#include "net/feature_flags.h"
#include "front_end_data.h"
#include "journal_data.h"
#include "small_windows_data.h"
#include "localisation_data.h"
#include "options_data.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "net/handlers/status_handlers.h"
#include "net/packet_codec.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_font.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/system_message.h"
#include "world/object_lists.h"
#include "support/index_file_writer.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"
#include "support/map_writer.h"
#include "support/tiledata_writer.h"
#include "net/facet_table.h"
#include "world/facet_map.h"
#include "world/cell_grid.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_objects.h"
#include "world/world_view.h"
#include "world/mobile.h"
#include "world/overhead_text.h"
#include "world/player.h"
#include "world/property_cache.h"
#include "world/property_requests.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/character_records.h"
#include "world/skill_names.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kWindows = 20;
constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 200;
constexpr int kChildren = 10;
constexpr int kChildWidth = 40;
constexpr int kChildHeight = 30;

/// A gump with one surface `stride` wide: a window's picture with a few transparent pixels per row, or a
/// control's.
class BenchGump : public CGump {
public:
    BenchGump(int gx, int gy, int w, int h, uint16_t colour) : CGump(gx, gy, 0, nullptr, 1, w, h) {
        MakeSurface(0, stride, h);
        GumpSurface& surface = *surfaces[0].surface;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < surface.width; ++x) surface.At(x, y) = (x + y) % 97 == 0 ? 0 : colour;
    }
};

/// The screen, the gump system and the twenty windows; torn down with the object.
class GumpScene {
public:
    GumpScene() {
        DisableMenubar = true;
        UseToolTips = false;
        SetScreenSize(kScreenWidth, kScreenHeight);
        InitGumpSystem();
        WireGumpPass();
        SetGameViewSize(kScreenWidth, kScreenHeight);
        std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0x1234});
        for (int i = 0; i < kWindows; ++i) {
            // Staggered over the screen, overlapping, a few reaching past its edges.
            auto* window = new BenchGump((i % 5) * 130 - 20, (i / 5) * 120 - 10, kWindowWidth, kWindowHeight,
                                         static_cast<uint16_t>(0x0842 * (i % 7 + 1)));
            CGump::Attach(window, nullptr);
            for (int c = 0; c < kChildren; ++c) {
                auto* child = new BenchGump(10 + (c % 5) * 56, 20 + (c / 5) * 90, kChildWidth, kChildHeight,
                                            static_cast<uint16_t>(0x7C00 | c));
                CGump::Attach(child, window);
            }
        }
    }
    ~GumpScene() {
        ShutdownGumpSystem();
        GetRenderBoundary().drawGumpLayer.Reset();
        GetRenderBoundary().resetGumpDC.Reset();
        SetGameViewSize(640, 480);
        FreeBackBufferDib();
    }
    /// The pixels one frame saves: every window's rectangle cut to the screen.
    static size_t SavedPixels() {
        size_t total = 0;
        for (const CGump* g = TopGumpList; g != nullptr; g = g->next) {
            const GumpRect r = g->ScreenRect();
            const int w = std::min(r.right, kScreenWidth) - std::max(r.left, 0);
            const int h = std::min(r.bottom, kScreenHeight) - std::max(r.top, 0);
            if (w > 0 && h > 0) total += static_cast<size_t>(w) * static_cast<size_t>(h);
        }
        return total;
    }
};

void BM_GumpLayerFrame(benchmark::State& state) {
    GumpScene scene;
    const size_t saved = GumpScene::SavedPixels();
    const GumpRect screen{0, 0, kScreenWidth, kScreenHeight};
    for (auto _ : state) {
        // The pass without presenting: save, draw, then the world put back.
        DrawGumpLayer(screen, false);
        RestoreSaveUnder();
        benchmark::DoNotOptimize(GetBackBufferBits()[kScreenWidth * 100 + 100]);
    }
    state.counters["saved_pixels"] = static_cast<double>(saved);
    state.counters["gumps"] = kWindows * (1 + kChildren);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWindows);
}
BENCHMARK(BM_GumpLayerFrame)->Unit(benchmark::kMicrosecond);

void BM_CoveredPixelCopy(benchmark::State& state) {
    size_t pixels = 0;
    {
        GumpScene scene;
        pixels = GumpScene::SavedPixels();
    }
    std::vector<uint16_t> from(pixels, 0x1234);
    std::vector<uint16_t> to(pixels, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["saved_pixels"] = static_cast<double>(pixels);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels * sizeof(uint16_t)));
}
BENCHMARK(BM_CoveredPixelCopy)->Unit(benchmark::kMicrosecond);

constexpr int kMobiles = 100;
constexpr int kLabelsPerMobile = 3;

uint32_t g_benchNow = 1000;
uint32_t BenchNow() { return g_benchNow; }
const Platform::ClockOverride kBenchClock{BenchNow, nullptr, nullptr};

/// One font of 6 x 12 glyphs, solid.
std::string BenchFonts() {
    std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
    fonts[0].present = true;
    for (int c = 32; c < 256; ++c) {
        TestSupport::GlyphSpec glyph;
        glyph.width = 6;
        glyph.height = 12;
        glyph.pixels.assign(72, c == 32 ? 0 : 0x7FFF);
        fonts[0].glyphs.push_back(glyph);
    }
    return TestSupport::BuildFontsFile(fonts);
}

/// The screen with an 800 x 600 view and a hundred mobiles in pairs: each pair's second mobile stands 12
/// pixels right of the first, so the newer labels cover the older pair's.
class OverheadScene {
public:
    OverheadScene() {
        DisableMenubar = true;
        UseToolTips = false;
        SetScreenSize(kScreenWidth, kScreenHeight);
        InitGumpSystem();
        WireGumpPass();
        SetGameViewSize(kScreenWidth, kScreenHeight);
        const std::string fonts = BenchFonts();
        LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(fonts.data()), fonts.size());
        WireOverheadTexts();
        WireSystemMessages();
        WireChat();
        Platform::SetClockOverride(&kBenchClock);
        ViewCorner = {0, 0};
        for (int i = 0; i < kMobiles; ++i) {
            const int pair = i / 2;
            const int left = 40 + (pair % 10) * 75 + (i % 2) * 12;
            const int top = 60 + (pair / 10) * 110;
            auto* mobile = new CMobile(static_cast<uint32_t>(0x100 + i), 400, 0);
            mobile->screenRect = {left, top, left + 40, top + 60};
            mobiles_.push_back(mobile);
        }
        for (int line = 0; line < kLabelsPerMobile; ++line)
            for (CMobile* mobile : mobiles_) mobile->ShowOverheadText("speech", 34, 0, nullptr, 0);
    }
    ~OverheadScene() {
        for (CMobile* mobile : mobiles_) mobile->Release();
        ShutdownGumpSystem();
        GetRenderBoundary().drawGumpLayer.Reset();
        GetRenderBoundary().resetGumpDC.Reset();
        FreeFonts();
        GetWorldBoundary().Reset();
        SetEffectiveUpdateRangeSource(nullptr);
        GetWorldBoundary().Reset();
        GetServerWindowBoundary().Reset();
        ResetBarkSeams();
        GetGameWindowBoundary().Reset();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        Platform::SetClockOverride(nullptr);
        SetGameViewSize(640, 480);
        FreeBackBufferDib();
    }
    static int CoveredLabels() {
        int covered = 0;
        for (CGump* g = TopGumpList; g != nullptr; g = g->next)
            if (g->IsBarkGump() && static_cast<CBarkGump*>(g)->IsCoveredByNewerLabel()) ++covered;
        return covered;
    }

private:
    std::vector<CMobile*> mobiles_;
};

void BM_OverheadFrame(benchmark::State& state) {
    OverheadScene scene;
    const GumpRect screen{0, 0, kScreenWidth, kScreenHeight};
    int direction = 22;
    for (auto _ : state) {
        // A one-tile scroll, the expiry pass and the drawn frame.
        ViewCorner.x += direction;
        direction = -direction;
        RefreshTextGumps();
        ExpireTimedGumps();
        DrawGumpLayer(screen, false);
        RestoreSaveUnder();
        benchmark::DoNotOptimize(GetBackBufferBits()[kScreenWidth * 100 + 100]);
    }
    state.counters["labels"] = kMobiles * kLabelsPerMobile;
    state.counters["covered_labels"] = OverheadScene::CoveredLabels();
}
BENCHMARK(BM_OverheadFrame)->Unit(benchmark::kMicrosecond);
// ---- The tooltip frame ----

namespace fs = std::filesystem;

constexpr int32_t kTooltipArt = 9274;

/// Unicode font 1's file: a 7 x 10 glyph for every ASCII character.
std::string TooltipFontFile() { return TestSupport::BoxGlyphUnicodeFontFile(7, 5, 3); }

/// The tooltip's background art: 32 x 32 in one colour.
std::vector<TestSupport::KzpEntry> TooltipArt() {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, kTooltipArt, name);
    return {{name, TestSupport::BuildGumpArt(32, 32, [](int, int) { return uint16_t{0x0C4A}; })}};
}

/// A temporary install with the tooltip's background art and Unicode font 1; removed with the object.
class TooltipInstall {
public:
    TooltipInstall()
        : session_({TestSupport::PackageFile(kGumpArtRow, TooltipArt()),
                    {"unifont.mul", TooltipFontFile()},
                    {"unifont1.mul", TooltipFontFile()}}) {
        LoadUnicodeFonts();
    }
    ~TooltipInstall() { FreeUnicodeFonts(); }

private:
    TestSupport::MinimalInstallSession session_;
};

/// A small window under the pointer whose tooltip is a 300-character text.
class TipWindow : public BenchGump {
public:
    TipWindow() : BenchGump(400, 300, 200, 150, 0x1084) {
        for (int i = 0; i < 60; ++i) tip += i % 2 == 0 ? u"word " : u"text ";
    }
    CWideString GetTooltipText(int, int) override { return CWideString(tip.c_str()); }
    std::u16string tip;
};

// One frame of the gump pass whose pointer has rested on a gump with a 300-character tooltip: the tooltip
// is built (its text measured at trial widths), placed, drawn with the window and deleted.
void BM_TooltipFrame(benchmark::State& state) {
    TooltipInstall install;
    DisableMenubar = true;
    UseToolTips = true;
    ToolTipPreDelay = 100;
    SetScreenSize(kScreenWidth, kScreenHeight);
    InitGumpSystem();
    WireGumpPass();
    SetGameViewSize(kScreenWidth, kScreenHeight);
    GetGumpBoundary().createToolTip.StandIn(CreateToolTipGump);
    Platform::SetClockOverride(&kBenchClock);
    auto* window = new TipWindow();
    CGump::Attach(window, nullptr);
    MoveCursorTo(500, 400);
    const GumpRect screen{0, 0, kScreenWidth, kScreenHeight};
    g_benchNow = 0;
    DrawGumpLayer(screen, false);  // the pointer comes to rest
    RestoreSaveUnder();
    g_benchNow = 1000;
    int64_t built = 0;
    for (auto _ : state) {
        DrawGumpLayer(screen, false);
        RestoreSaveUnder();
        ++built;
        benchmark::DoNotOptimize(GetBackBufferBits()[kScreenWidth * 390 + 450]);
    }
    state.counters["tooltip_chars"] = static_cast<double>(window->tip.size());
    state.SetItemsProcessed(built);
    Platform::SetClockOverride(nullptr);
    ShutdownGumpSystem();
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    UseToolTips = false;
    SetGameViewSize(640, 480);
    FreeBackBufferDib();
}
BENCHMARK(BM_TooltipFrame)->Unit(benchmark::kMicrosecond);

// One character typed at the end of a 100-character speech line: the glyph test, the measurement of the
// shown line, and the display gump's picture rebuilt. The line is put back to 100 characters (without a
// redraw) between characters.
void BM_InputLineChar(benchmark::State& state) {
    TooltipInstall install;
    DisableMenubar = true;
    SetScreenSize(1280, 720);
    InitGumpSystem();
    WireGumpPass();
    WireSpeechLine();
    SetGameViewSize(1280, 720);
    const bool savedUnicode = UnicodeSpeech;
    UnicodeSpeech = true;
    CreatePlayerObject(0x1000);
    GetLoginFlow().inWorld = true;
    InputWindowInternal::ResetForTests();
    CInputWindow& line = *GetInputWindow();
    std::u16string base;
    for (int i = 0; i < 100; ++i) base.push_back(static_cast<char16_t>(u'a' + i % 26));
    line.SetLine(base);
    line.UpdateDisplay();
    int64_t typed = 0;
    for (auto _ : state) {
        line.InsertChar(u'x');
        if (line.Length() != 101) state.SkipWithError("the character was refused");
        line.SetLine(base);
        ++typed;
    }
    state.SetItemsProcessed(typed);
    DeleteInputWindow();
    GetLoginFlow().inWorld = false;
    DeletePlayerObject();
    UnicodeSpeech = savedUnicode;
    while (TopGumpList != nullptr) delete TopGumpList;
    ShutdownGumpSystem();
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
    GetGumpBoundary().Reset();
    GetChatBoundary().Reset();
    ResetGumpSeams();
    SetGameViewSize(640, 480);
    FreeBackBufferDib();
}
BENCHMARK(BM_InputLineChar)->Unit(benchmark::kMicrosecond);

/// A hundred loose items spread over the view, each with its name plate (Ctrl and Shift held); the plates'
/// pictures are filled as a frame with text would fill them (the benchmark has no data files).
class PlateScene {
public:
    static constexpr int kPlates = kMostObjectHandles;

    PlateScene() {
        DisableMenubar = true;
        UseToolTips = false;
        ObjectHandles = true;
        g_worldEntered = true;
        SetScreenSize(kScreenWidth, kScreenHeight);
        InitGumpSystem();
        WireGumpPass();
        SetGameViewSize(kScreenWidth, kScreenHeight);
        std::fill(GetBackBufferBits(), GetBackBufferEnd(), uint16_t{0x1234});
        AllocTileData();
        WireObjectHandles();
        GetGumpBoundary().isKeyDown.StandIn([](uint32_t) { return true; });
        ViewCorner = WorldPoint{0, 0};
        for (int i = 0; i < kPlates; ++i) {
            const int left = 40 + (i % 10) * 70;
            const int top = 60 + (i / 10) * 52;
            auto* item = new CItem(0x40000000u + static_cast<uint32_t>(i), 0x100, 0);
            item->screenRect = WorldRect{left, top, left + 44, top + 44};
            items_.push_back(item);
        }
        ObjectHandleTick();
        for (CGump* g = TopGumpList; g != nullptr; g = g->next) {
            GumpSurface& surface = *g->surfaces[0].surface;
            for (int y = 0; y < surface.height; ++y)
                for (int x = 0; x < surface.width; ++x)
                    surface.At(x, y) = (x < 2 || y < 2) && (x + y) % 3 == 0 ? 0 : static_cast<uint16_t>(0x2108 + x);
        }
    }
    ~PlateScene() {
        UpdateObjectHandles(false, false);
        for (CItem* item : items_) delete item;
        ClearObjectHandleRegistry();
        FreeTileData();
        ShutdownGumpSystem();
        GetRenderBoundary().drawGumpLayer.Reset();
        GetRenderBoundary().resetGumpDC.Reset();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        SetGameViewSize(640, 480);
        FreeBackBufferDib();
        ViewCorner = WorldPoint{};
        g_worldEntered = false;
        ObjectHandles = false;
    }

private:
    std::vector<CItem*> items_;
};

void BM_NamePlateFrame(benchmark::State& state) {
    PlateScene scene;
    const GumpRect screen{0, 0, kScreenWidth, kScreenHeight};
    int step = 0;
    for (auto _ : state) {
        // The view scrolls a pixel to the right and down, and back every 32 frames; every plate follows.
        ViewCorner = WorldPoint{step % 32, (step / 2) % 16};
        ++step;
        ObjectHandleTick();
        DrawGumpLayer(screen, false);
        RestoreSaveUnder();
        benchmark::DoNotOptimize(GetBackBufferBits()[kScreenWidth * 100 + 100]);
    }
    state.counters["plates"] = static_cast<double>(GetObjectHandleCount());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * PlateScene::kPlates);
}
BENCHMARK(BM_NamePlateFrame)->Unit(benchmark::kMicrosecond);


// ---- Status bars ----

/// Fonts 0-3 of 5 x 8 box glyphs for every character.
std::string BoxFontsFile() {
    TestSupport::FontSpec font;
    font.present = true;
    for (int c = 32; c < 256; ++c) {
        TestSupport::GlyphSpec glyph;
        glyph.width = 5;
        glyph.height = 8;
        glyph.pixels.assign(40, uint16_t{0x7C00});
        font.glyphs.push_back(glyph);
    }
    return TestSupport::BuildFontsFile(std::vector<TestSupport::FontSpec>(TestSupport::kFontFileFonts, font));
}

std::vector<TestSupport::KzpEntry> StatusBarArts() {
    std::vector<TestSupport::KzpEntry> arts;
    const auto add = [&](int art, int w, int h, uint16_t colour) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        arts.push_back({name, TestSupport::BuildGumpArt(w, h, [colour](int, int) { return colour; })});
    };
    add(10860, 540, 200, 0x2108);
    add(2052, 150, 50, 0x0C4A);
    add(2053, 109, 11, 0x1084);
    add(2054, 109, 11, 0x03E0);
    return arts;
}

/// One small bar of another mobile redrawn from its record (what every bar does each frame): the
/// background hued by notoriety, the empty and filled bar and the name.
void BM_StatusBarUpdateFields(benchmark::State& state) {
    TestSupport::MinimalInstallSession session(
        {TestSupport::PackageFile(kGumpArtRow, StatusBarArts()), {"fonts.mul", BoxFontsFile()}});
    LoadFonts();
    ResetCellGrid();
    ResetWorldLists();
    AllocTileData();
    CreatePlayerObject(0x1000);
    g_player->updateRange = 18;
    g_player->MoveToInWorld(1000, 1000, 0);
    SetViewCentre(1000, 1000, 0);
    CItem* object = UpdateWorldObject(0x2000, 400, 0, 0, 1002, 1000, 0, 0, 0, 0, 0, 0, 0);
    if (object == nullptr || !object->IsMobile()) {
        state.SkipWithError("the mobile was not made");
        return;
    }
    auto* mobile = static_cast<CMobile*>(object);
    mobile->notoriety = 6;
    auto* bar = new CStatusGump(mobile, true);
    CGump::Attach(bar, nullptr);
    std::snprintf(bar->record.name, sizeof bar->record.name, "%s", "A mongbat");
    bar->record.hits = 17;
    bar->record.maxHits = 30;
    for (auto _ : state) bar->UpdateFields(1, 1, 1, 1);
    state.counters["bars_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    delete bar;
    object->Release();
    DeletePlayerObject();
    while (ObjectListHead != nullptr)
        ObjectListHead->Release();
    FreeFonts();
}
BENCHMARK(BM_StatusBarUpdateFields)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- The buff bar's tooltip and the item property window's hover ----

namespace {

/// The buff bar's art: its frame, cell, button and one icon.
std::vector<TestSupport::KzpEntry> BuffArt() {
    std::vector<TestSupport::KzpEntry> arts;
    const struct {
        int32_t art;
        int w;
        int h;
    } sizes[] = {{30079, 80, 110}, {30010, 26, 26}, {30085, 16, 16}, {30028, 26, 26}};
    for (const auto& size : sizes) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, size.art, name);
        arts.push_back({name, TestSupport::BuildGumpArt(size.w, size.h, [](int, int) { return uint16_t{0x2108}; })});
    }
    return arts;
}

void RebuildBenchBuffBar() { GetDataRepository().RebuildBuffBar(); }

}  // namespace

// One hovered frame of a buff bar with twenty timed buffs: the tooltip text of the icon under the pointer
// (title, description and the seconds left), moving from icon to icon.
void BM_BuffTooltip(benchmark::State& state) {
    TestSupport::MinimalInstallSession session({TestSupport::PackageFile(kGumpArtRow, BuffArt())});
    BuffIconsGumpOrientation = 1;
    GetGumpBoundary().createBuffIconsGump.StandIn(CreateBuffIconsGump);
    GetGumpBoundary().rebuildBuffBar.StandIn(RebuildBenchBuffBar);
    for (int i = 0; i < 20; ++i) {
        CDataRecord record;
        record.Clear();
        record.typeId = 1001 + i;
        record.duration = 600 + i;
        record.titleCliloc = 1075655;
        record.titleArgs[0] = 0;
        record.descriptionCliloc = 1075814;
        record.descriptionArgs[0] = u'5';
        record.descriptionArgs[1] = 0;
        GetDataRepository().UpdateFromServer(record, kDataActionAdd, 1);
    }
    OpenBuffIconsGump();
    CBuffIconsGump* bar = GetBuffIconsGump();
    int icon = 0;
    for (auto _ : state) {
        const CWideString text = bar->GetTooltipText(30, 25 + 29 * icon + 13);
        benchmark::DoNotOptimize(text.c_str());
        icon = (icon + 1) % 20;
    }
    GetDataRepository().ClearAll();
    GetTimerManager().ResetForTests();
    while (TopGumpList != nullptr) delete TopGumpList;
    GetGumpBoundary().Reset();
}
BENCHMARK(BM_BuffTooltip)->Unit(benchmark::kMicrosecond);

// One frame with the pointer resting on an object whose properties are shown: the world view's hover check
// and the window's periodic update.
void BM_ItemPropHoverFrame(benchmark::State& state) {
    TestSupport::MinimalInstallSession session({TestSupport::PackageFile(kGumpArtRow, TooltipArt())});
    constexpr uint32_t kObject = 0x40000042;
    SetCharacterListFlags(0x20);
    ResetItemPropState();
    ApplyPropertyQueueReset();
    GetPropertyCache().AddPropertyEntry(kObject, 1, 1020001, u"");
    GetPropertyCache().AddPropertyEntry(kObject, 1, 1060400, u"5");
    new CNewItemPropGump(-1, -1);
    ShowItemPropsOnHover(kObject);
    ShowItemProps(kObject, false, true);
    uint32_t shown = 0;
    uint32_t preparing = 0;
    for (auto _ : state) {
        GetItemPropSerials(&shown, &preparing);
        if (shown != kObject && preparing != kObject) ShowItemPropsOnHover(kObject);
        UpdateItemPropGump();
        benchmark::DoNotOptimize(shown);
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    ResetItemPropState();
    GetPropertyCache().Clear();
    SetCharacterListFlags(0);
}
BENCHMARK(BM_ItemPropHoverFrame)->Unit(benchmark::kMicrosecond);

// ---- The paperdoll's layer under the pointer ----

namespace {

constexpr int kWornLayers[] = {3, 4, 5, 13, 17, 20, 22, 21};

/// The paperdoll background and one 120 x 200 layer picture per worn graphic, opaque on alternate rows so
/// that a hover walks several layers before it hits one.
std::vector<TestSupport::KzpEntry> PaperdollArt() {
    std::vector<TestSupport::KzpEntry> entries;
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, 2000, name);
    entries.push_back({name, TestSupport::BuildGumpArt(262, 324, [](int, int) { return uint16_t{0x1084}; })});
    for (int i = 0; i < static_cast<int>(std::size(kWornLayers)); ++i) {
        BuildPackedRecordName(kGumpArtRow, 50600 + i, name);
        entries.push_back({name, TestSupport::BuildGumpArt(120, 200, [i](int x, int y) {
                               return static_cast<uint16_t>((y + x / 8 + i) % 8 == 0 ? 0x4210 : 0);
                           })});
    }
    return entries;
}

}  // namespace

// The layer under each pointer position over a dressed player's paperdoll, as every hover frame asks it.
void BM_PaperdollLayerAtPoint(benchmark::State& state) {
    TestSupport::MinimalInstallSession session({TestSupport::PackageFile(kGumpArtRow, PaperdollArt())});
    AllocTileData();
    CreatePlayerObject(0x00000ABC);
    for (int i = 0; i < static_cast<int>(std::size(kWornLayers)); ++i) {
        const uint16_t graphic = static_cast<uint16_t>(0x1500 + i);
        EditStaticTileRecord(graphic)->animation = static_cast<uint16_t>(600 + i);
        CItem* item = AllocItem(0x40000100U + static_cast<uint32_t>(i), graphic, 0, 0);
        CMobile::Equip(item, g_player, kWornLayers[i]);
    }
    auto* doll = new CPaperdollGump(0, 0, g_player, "", false);
    int32_t px = 0;
    int32_t hits = 0;
    for (auto _ : state) {
        const int32_t layer = doll->LayerAtPoint(8 + px % 120, 19 + (px * 7) % 200, true);
        hits += layer >= 0 ? 1 : 0;
        ++px;
        benchmark::DoNotOptimize(layer);
    }
    state.counters["hit_share"] = px > 0 ? static_cast<double>(hits) / px : 0.0;
    state.counters["lookups_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    delete doll;
    DeletePlayerObject();
    while (ObjectListHead != nullptr) ObjectListHead->Release();
    ResetWorldLists();
    FreeTileData();
}
BENCHMARK(BM_PaperdollLayerAtPoint)->Unit(benchmark::kMicrosecond);

// ---- The skills window ----

namespace {

std::vector<TestSupport::KzpEntry> SkillWindowArts() {
    std::vector<TestSupport::KzpEntry> arts;
    const auto add = [&](int art, int w, int h, uint16_t colour) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        arts.push_back({name, TestSupport::BuildGumpArt(w, h, [colour](int, int) { return colour; })});
    };
    add(8000, 320, 60, 0x2108);
    add(8001, 320, 20, 0x2529);
    add(8002, 320, 20, 0x2108);
    add(8003, 320, 40, 0x2529);
    add(2093, 24, 20, 0x0C4A);
    add(2094, 20, 16, 0x0C4A);
    for (int art : {2086, 2087, 2103, 2436, 2438, 2092}) add(art, 12, 12, 0x03E0);
    add(2101, 8, 2, 0x1084);
    return arts;
}

/// The skills window open on 58 skills in four open groups, with every value set.
class SkillWindowScene {
public:
    SkillWindowScene()
        : session_({TestSupport::PackageFile(kGumpArtRow, SkillWindowArts()), {"fonts.mul", BoxFontsFile()}}) {
        LoadFonts();
        SkillGroupTable.Reset();
        window = new CSkillGump(100, 100);
        CGump::Attach(window, nullptr);
        names_.resize(kSkillRows);
        std::vector<ServerSkillName> entries;
        for (int32_t row = 0; row < kSkillRows; ++row) {
            names_[row] = "Skill number " + std::to_string(100 - row);
            entries.push_back({static_cast<uint8_t>(row % 3 == 0 ? 1 : 0), names_[row].data(),
                               static_cast<int32_t>(names_[row].size())});
            g_skills[row] = {static_cast<uint16_t>(row * 17), static_cast<uint16_t>(row * 17), 0, 1000};
        }
        StoreServerSkillNames(entries);
        SkillGroupTable.groupCount = 4;
        for (int32_t row = 0; row < kSkillRows; ++row) SkillGroupTable.skillGroup[row] = row % 4;
        for (int32_t group = 0; group < 4; ++group) window->expanded[group] = 1;
        window->RedrawList(-1);
    }
    ~SkillWindowScene() {
        delete window;
        SkillGroupTable.Reset();
        ClearSkillTable();
        FreeFonts();
    }
    CSkillGump* window = nullptr;

private:
    TestSupport::MinimalInstallSession session_;
    std::vector<std::string> names_;
};

}  // namespace

// One whole repaint of the skills window: background, the visible lines and their buttons, the total.
void BM_SkillListRedraw(benchmark::State& state) {
    SkillWindowScene scene;
    int32_t line = 0;
    for (auto _ : state) {
        scene.window->scrollLine = line++ % 40;
        scene.window->RedrawList(-1);
    }
    state.counters["redraws_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkillListRedraw)->Unit(benchmark::kMicrosecond);

// One single-skill update (0x3A type 0xFF) with the window open: the report, the table and one redraw.
void BM_SkillUpdatePacket(benchmark::State& state) {
    SkillWindowScene scene;
    g_skillGump = scene.window;
    SkillReportDiff = 1000;
    uint16_t value = 0;
    for (auto _ : state) {
        value = static_cast<uint16_t>((value + 1) % 1000);
        const uint8_t packet[] = {0x3A, 0, 11, 0xFF, 0, 7, static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value), 0, 50, 0};
        HandleSkillsPacket(PacketView{packet, sizeof(packet)});
    }
    state.counters["updates_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    g_skillGump = nullptr;
}
BENCHMARK(BM_SkillUpdatePacket)->Unit(benchmark::kMicrosecond);

namespace {

/// The creation page's art: a grey body, clothes, hair and beard on 160 x 240, the frame pieces and the
/// preview's ornaments.
std::vector<TestSupport::KzpEntry> CreationArt() {
    std::vector<TestSupport::KzpEntry> entries;
    char name[kPackedNameSize];
    const auto add = [&](int art, int w, int h, uint16_t colour, int every) {
        BuildPackedRecordName(kGumpArtRow, art, name);
        entries.push_back({name, TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
                               return static_cast<uint16_t>((x + y) % every == 0 ? 0 : colour);
                           })});
    };
    add(1889, 160, 240, 0x4210, 7);
    for (int art : {1849, 1848, 1890, 1875, 1883}) add(art, 160, 240, 0x5294, 3);
    for (int art = 1800; art <= 1804; ++art) add(art, 40, 20, 0x2108, 11);
    for (int art = 3600; art <= 3608; ++art) add(art, 8, 8, 0x3DEF, 13);
    add(3604, 32, 32, 0x1084, 17);
    return entries;
}

// An 80-character line added to a full party chat box (128 lines): the oldest line goes, the new one is
// measured wrapped to the box and the box's surface is drawn again.
void BM_ChatTextBoxAddLine(benchmark::State& state) {
    TooltipInstall install;
    SetScreenSize(1280, 720);
    InitGumpSystem();
    auto* chat = new CPartyChatGump();
    CGump::Attach(chat, nullptr);
    std::u16string line;
    for (int i = 0; i < 80; ++i) line.push_back(i % 6 == 5 ? u' ' : static_cast<char16_t>(u'a' + i % 26));
    const CWideString text(line.c_str());
    for (int i = 0; i < CPartyChatGump::kMaxLines; ++i) chat->AddLine(text);
    int64_t added = 0;
    for (auto _ : state) {
        chat->AddLine(text);
        ++added;
    }
    if (chat->textBox->LineCount() != CPartyChatGump::kMaxLines) state.SkipWithError("the box is not full");
    state.SetItemsProcessed(added);
    while (TopGumpList != nullptr) delete TopGumpList;
    ShutdownGumpSystem();
    GetGumpBoundary().Reset();
    FreeBackBufferDib();
}
BENCHMARK(BM_ChatTextBoxAddLine)->Unit(benchmark::kMicrosecond);

// A name new to a full member list of the chat window (3,000 lines): the list is searched for it, the oldest
// line goes, the name is added and the list's surface is drawn again.
void BM_ChatMemberListAdd(benchmark::State& state) {
    TooltipInstall install;
    SetScreenSize(1280, 720);
    InitGumpSystem();
    CreateChatGump(100, 100, 400, 300, u"Chat");
    ChatGump* chat = g_chatGump;
    int64_t serial = 0;
    const auto nextName = [&serial] { return u"Member<" + Utf8StringToWide(std::to_string(++serial)) + u">"; };
    for (int i = 0; i < 3000; ++i) chat->AddMember(nextName().c_str(), i % 4);
    int64_t added = 0;
    for (auto _ : state) {
        chat->AddMember(nextName().c_str(), 0);
        ++added;
    }
    if (chat->members->LineCount() != 3000) state.SkipWithError("the list is not full");
    state.SetItemsProcessed(added);
    while (TopGumpList != nullptr) delete TopGumpList;
    ShutdownGumpSystem();
    GetGumpBoundary().Reset();
    FreeBackBufferDib();
}
BENCHMARK(BM_ChatMemberListAdd)->Unit(benchmark::kMicrosecond);

}  // namespace

// The creation page's whole repaint with hair and a beard, as every change of a style or colour runs it.
void BM_CreationRedraw(benchmark::State& state) {
    TestSupport::MinimalInstallSession session({TestSupport::PackageFile(kGumpArtRow, CreationArt())});
    auto* window = new CCharCreationGump();
    window->facialIndex = 2;
    window->facialGraphic = 8254;
    for (auto _ : state) {
        window->Redraw();
        benchmark::DoNotOptimize(window->surfaces[0].surface->At(300, 150));
    }
    state.counters["redraws_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    delete window;
}
BENCHMARK(BM_CreationRedraw)->Unit(benchmark::kMicrosecond);

// The shirt picker's per-frame hover over its 50 x 20 grid: the cell under the pointer chosen and the grid
// repainted (the owner's preview is the redraw above).
void BM_HueControlHover(benchmark::State& state) {
    TestSupport::MinimalInstallSession session({TestSupport::PackageFile(kGumpArtRow, CreationArt())});
    auto* owner = new BenchGump(0, 0, 640, 480, 0x1084);
    auto* picker = new CHueControl(489, 138, 125, 280, 3, nullptr, 3604, false);
    CGump::Attach(picker, owner);
    picker->visible = 1;
    int step = 0;
    for (auto _ : state) {
        picker->OnMouseOver((step * 7) % 125, (step * 13) % 280);
        ++step;
        benchmark::DoNotOptimize(picker->selectedHue);
    }
    state.counters["hovers_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    delete owner;
}
BENCHMARK(BM_HueControlHover)->Unit(benchmark::kMicrosecond);

// The options window's whole repaint on a tab of sixteen rows of every kind (check boxes, colours, hues,
// sliders, font and radio lists, labels), as every changed value runs it.
void BM_OptionsRedraw(benchmark::State& state) {
    std::vector<TestSupport::KzpEntry> arts;
    SampleData::AddOptionsGumpArt(arts);
    TestSupport::MinimalInstallSession session({TestSupport::PackageFile(kGumpArtRow, arts)});
    FrontEndBoundary& store = GetFrontEndBoundary();
    store.isBoolOption.StandIn([](std::u16string_view) { return true; });
    store.isColorOption.StandIn([](std::u16string_view) { return true; });
    store.getOptionSlider.StandIn([](std::u16string_view) { return int32_t{40}; });
    const std::u16string kinds[] = {u"#CHECKBOX%A", u"#COLOR%B", u"#HUE%%C", u"#SLIDER[0-255]%D",
                                    u"#RADIO[one|two|three]%E", u"#UNIFONT%F", u"#DUMMY", u"#CHECKBOX%G"};
    std::vector<std::u16string> table = {u"notice", u"##", u"#TAB0", u"Bench", u"Sixteen rows of every kind."};
    for (int row = 0; row < 16; ++row) {
        table.push_back(u"A row whose label is long enough to wrap once it passes the width of the row area");
        table.push_back(kinds[row % 8]);
    }
    auto* window = new OptionsGump();
    window->BuildOptionsFromEntries(table);
    window->currentTab = -1;
    window->SelectTab(0);
    for (auto _ : state) {
        window->Redraw();
        benchmark::DoNotOptimize(window->surfaces[0].surface->At(300, 200));
    }
    state.counters["redraws_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    delete window;
    store.Reset();
}
BENCHMARK(BM_OptionsRedraw)->Unit(benchmark::kMicrosecond);

namespace {

/// An install with the sample's front-end art (the credits background 1280 among it), Unicode fonts 0, 1
/// and 3 and the sample "credits.dat" of 27 lines; removed with the object.
class CreditsInstall {
public:
    CreditsInstall()
        : session_(Files()) {
        LoadUnicodeFonts();
        SetScreenSize(CreditsRoll::kScreenWidth, CreditsRoll::kScreenHeight);
        SetGameViewSize(CreditsRoll::kScreenWidth, CreditsRoll::kScreenHeight);
    }
    ~CreditsInstall() {
        FreeBackBufferDib();
        FreeUnicodeFonts();
    }

private:
    static std::map<std::string, std::string> Files() {
        std::vector<TestSupport::KzpEntry> arts;
        SampleData::AddFrontEndGumpArt(arts);
        std::map<std::string, std::string> files = {{"credits.dat", SampleData::SampleCreditsFile()},
                                                    TestSupport::PackageFile(kGumpArtRow, arts)};
        for (int font : {0, 1, 3}) {
            const std::string name = font == 0 ? "unifont.mul" : "unifont" + std::to_string(font) + ".mul";
            files[name] = TestSupport::UnicodeFontFile(SampleData::SampleUnicodeGlyphs(font));
        }
        return files;
    }
    TestSupport::MinimalInstallSession session_;
};

// One frame of the credits roll without its wait: the roll moves up a pixel, the background and every line
// on the screen are drawn and the picture goes into the back buffer. The roll starts again when it ends.
// The screen runs at 30 frames a second; `frames_per_second` should stay far above 300 on one core.
void BM_CreditsFrame(benchmark::State& state) {
    CreditsInstall install;
    CreditsRoll roll;
    if (!roll.Load()) {
        state.SkipWithError("the sample credits did not load");
        return;
    }
    // Half the lines on the screen from the first frame on.
    roll.offset = CreditsRoll::kScreenHeight / 2;
    for (auto _ : state) {
        roll.Advance();
        if (roll.stopped) {
            roll.stopped = false;
            roll.firstShown = 0;
            roll.offset = CreditsRoll::kStartOffset;
        }
        roll.Draw();
        benchmark::DoNotOptimize(GetBackBufferBits()[CreditsRoll::kScreenWidth * 240 + 320]);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines"] = static_cast<double>(roll.entries.size());
}
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/// Sixteen floor pieces of item art (44 x 44 diamonds) and a floors file with their row.
std::map<std::string, std::string> FloorPageInstall() {
    std::vector<TestSupport::KzpEntry> art;
    char name[kPackedNameSize];
    std::string row = "0";
    for (int i = 0; i < 16; ++i) {
        const int graphic = 0x500 + i;
        BuildPackedRecordName(kArtRow, 0x4000 + graphic, name);
        art.push_back({name, TestSupport::BuildItemArt(44, 44, [i](int x, int y) {
                           if (std::abs(x - 21) + std::abs(y - 21) > 22) return -1;
                           return ((x + y + i) % 5 == 0) ? 0x2108 : 0x4210 + i;
                       })});
        row += " " + std::to_string(graphic);
    }
    return {TestSupport::PackageFile(kArtRow, art), {"floors.txt", "floors\nid graphics\n" + row + "\n"}};
}

}  // namespace

// The design window's whole page rebuild on a 16-cell floors page: cells decoded, cropped and centred, the
// frame, and the counters, as every count change and page turn runs it.
void BM_ComponentsPageRebuild(benchmark::State& state) {
    TestSupport::MinimalInstallSession session(FloorPageInstall());
    FreeCustomHouseState();
    OpenHouseComponentsGump(50, 50);
    CHouseComponentsGump* window = HouseComponentsGump();
    window->ShowFloors();
    int drawn = 0;
    for (const int32_t graphic : window->cellGraphics) drawn += graphic != 0 ? 1 : 0;
    if (drawn != 16) state.SkipWithError("the floors page does not hold sixteen pieces");
    for (auto _ : state) {
        window->RebuildPage();
        benchmark::DoNotOptimize(window->surfaces[0].surface->At(150, 60));
    }
    state.counters["rebuilds_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    CloseHouseComponentsGump();
    FreeCustomHouseState();
}
BENCHMARK(BM_ComponentsPageRebuild)->Unit(benchmark::kMicrosecond);

namespace {

// The overview map's fixture: facet 4 around (1000, 1000), land rising and falling in waves, a stone, a
// hued crate and a tree in every block, and the large radar's 200 x 200 background (100 x 100 tiles).
constexpr int kRadarFacet = 4;
constexpr int kRadarBlocksHigh = 181;
constexpr uint16_t kRadarTree = 0x0CCA;
constexpr uint16_t kRadarStone = 0x0100;
constexpr uint16_t kRadarCrate = 0x0101;

std::map<std::string, std::string> RadarFiles() {
    TestSupport::MapPackageWriter map(TestSupport::UniformMapBlock(3, 0));
    TestSupport::IndexFileWriter statics;
    const int first = 1000 / 8 - 8;
    const int last = 1000 / 8 + 8;
    map.Cover(first * kRadarBlocksHigh + first, last * kRadarBlocksHigh + last);
    for (int bx = first; bx <= last; ++bx) {
        for (int by = first; by <= last; ++by) {
            const int block = bx * kRadarBlocksHigh + by;
            map.SetBlock(block, TestSupport::MapBlock([bx, by](int cx, int cy) {
                             const int x = bx * 8 + cx;
                             const int y = by * 8 + cy;
                             return TestSupport::MapCell{static_cast<uint16_t>(3 + (x + y) % 3),
                                                         static_cast<int8_t>((x * 7 + y * 3) % 13 - 6)};
                         }));
            statics.Add(block, TestSupport::Statics({{kRadarStone, 1, 1, 0, 0},
                                                     {kRadarCrate, 4, 2, 2, 0x21},
                                                     {kRadarTree, 5, 5, 0, 0}}));
        }
    }
    TestSupport::TileDataWriter tiles;
    tiles.Static(kRadarTree) = {0x20000, 255, 0, 1, 0, 0, 0, 20, "tree"};
    tiles.Static(kRadarStone) = {0, 255, 0, 1, 0, 0, 0, 4, "stone"};
    tiles.Static(kRadarCrate) = {0, 2, 0, 1, 0, 0, 0, 6, "crate"};
    std::string colours((16384 + 65500) * 2, '\0');
    for (size_t i = 0; i < colours.size(); i += 2) colours[i] = static_cast<char>(i * 37);
    std::vector<TestSupport::KzpEntry> arts;
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, CRadarGump::kLargeArt, name);
    arts.push_back({name, TestSupport::BuildGumpArt(200, 200, [](int x, int y) -> uint16_t {
                        return std::abs(x - 100) + std::abs(y - 100) < 97 ? 0x421 : 0x2108;
                    })});
    const int mapRow = GetFacetFileIdC(kRadarFacet);
    return {{GetDataFileDesc(mapRow)->fileName, TestSupport::BuildKzp(map.Entries(GetPackageFolderName(mapRow)))},
            {GetDataFileDesc(GetFacetFileIdB(kRadarFacet))->fileName, statics.IndexBytes()},
            {GetDataFileDesc(GetFacetFileIdA(kRadarFacet))->fileName, statics.DataBytes()},
            {"tiledata.mul", tiles.Bytes()},
            {"radarcol.mul", colours},
            TestSupport::PackageFile(kGumpArtRow, arts)};
}

/// The fixture's install and world with the player at (1000, 1000) and the large radar open; all gone with
/// the object.
class RadarWorld {
public:
    RadarWorld() : session_(RadarFiles()) {
        StartBenchWorld();
        LoadTileData();
        StoreCurrentFacet(kRadarFacet);
        SetCurrentFacet(kRadarFacet);
        g_player->MoveToInWorld(1000, 1000, 0);
        SetViewCentre(1000, 1000, 0);
        radar = static_cast<CRadarGump*>(CreateRadarGump(CRadarGump::kLargeArt));
    }
    ~RadarWorld() {
        delete radar;
        EndBenchWorld();
    }
    RadarWorld(const RadarWorld&) = delete;
    RadarWorld& operator=(const RadarWorld&) = delete;

    CRadarGump* radar = nullptr;

private:
    TestSupport::MinimalInstallSession session_;
};

// One rebuild of the large radar (100 x 100 tiles: land with slopes, a stone, a hued crate and a tree top in
// every block, the turned 200 x 200 picture): a rebuild is asked for each time. `rebuilds_per_second`
// counts the images recomputed and should stay above 500 on one core.
void BM_RadarRebuild(benchmark::State& state) {
    RadarWorld world;
    if (world.radar->tileW != 100) {
        state.SkipWithError("the radar's background did not load");
        return;
    }
    const uint32_t before = world.radar->rebuildCount;
    for (auto _ : state) {
        world.radar->RequestRebuild();
        world.radar->Rebuild();
        benchmark::DoNotOptimize(world.radar->tiles.data());
    }
    state.counters["rebuilds_per_second"] =
        benchmark::Counter(static_cast<double>(world.radar->rebuildCount - before), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RadarRebuild)->Unit(benchmark::kMicrosecond);

// One frame of the radar while nothing changes: the due check (with the clock past the half second, so
// the comparison runs every frame) and the dot's blink. It should cost at most a thousandth of a rebuild;
// `rebuilds` must stay 0.
void BM_RadarIdleFrame(benchmark::State& state) {
    RadarWorld world;
    const uint32_t before = world.radar->rebuildCount;
    world.radar->lastRebuildTime = g_timeSource() - 2 * CRadarGump::kRebuildIntervalMs;
    for (auto _ : state) {
        world.radar->RebuildIfDue();
        world.radar->BlinkPlayer();
        benchmark::DoNotOptimize(world.radar->blinkCounter);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rebuilds"] = static_cast<double>(world.radar->rebuildCount - before);
}
BENCHMARK(BM_RadarIdleFrame)->Unit(benchmark::kNanosecond);

}  // namespace

namespace {

/// The profile window's art (the journal's scroll, the small windows' separators) and Unicode font 1 with
/// 7-pixel boxes for printable ASCII; the gump system started; an editing profile of the player whose
/// text holds 500 units in lines of 50. Torn down with the object.
class ProfileScene {
public:
    ProfileScene() : session_(Files()) {
        LoadUnicodeFonts();
        DisableMenubar = true;
        UseToolTips = false;
        SetScreenSize(kScreenWidth, kScreenHeight);
        InitGumpSystem();
        WireGumpPass();
        std::u16string text;
        for (int i = 0; i < 500; ++i) text += (i % 50 == 49) ? u'\r' : static_cast<char16_t>(u'a' + i % 26);
        window = new ProfGump(u"Rowan the Wanderer", u"Veloria test shard", text, true, 0x100);
        CGump::Attach(window, nullptr);
        window->OnLeftDown(10, 10);
        window->OnLeftUp(10, 10);
    }
    ~ProfileScene() {
        FocusGump = nullptr;
        ShutdownGumpSystem();
        GetRenderBoundary().drawGumpLayer.Reset();
        GetRenderBoundary().resetGumpDC.Reset();
        FreeUnicodeFonts();
    }
    ProfGump* window = nullptr;

private:
    static std::map<std::string, std::string> Files() {
        std::vector<TestSupport::KzpEntry> gumps;
        SampleData::AddJournalGumpArt(gumps);
        SampleData::AddSmallWindowGumpArt(gumps);
        return {TestSupport::PackageFile(kGumpArtRow, gumps),
                {"unifont1.mul", TestSupport::BoxGlyphUnicodeFontFile(7, 5, 0)}};
    }
    TestSupport::MinimalInstallSession session_;
};

}  // namespace

// One character typed at the end of a 500-unit profile while editing: the insertion and the repaint it
// brings (the character is taken out again outside the window, so every keystroke meets 500 units). It
// should cost at most 1.2 times `BM_ProfileLayout`.
void BM_ProfileKeystroke(benchmark::State& state) {
    ProfileScene scene;
    ProfGump& window = *scene.window;
    if (window.editing == 0 || window.text.size() != 500) {
        state.SkipWithError("the profile is not being edited");
        return;
    }
    for (auto _ : state) {
        window.OnKey(u'x');
        window.text.pop_back();
        --window.caret;
    }
    state.counters["keystrokes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfileKeystroke)->Unit(benchmark::kMicrosecond);

// One repaint of the same profile: scroll, title, separators, the 500-unit text with its caret, the lower
// text.
void BM_ProfileLayout(benchmark::State& state) {
    ProfileScene scene;
    for (auto _ : state) scene.window->Layout();
    state.counters["layouts_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfileLayout)->Unit(benchmark::kMicrosecond);

namespace {

constexpr uint32_t kMahjongTable = 0x40000D00;

/// The mahjong table's message with its header.
std::vector<uint8_t> MahjongMessage(uint16_t command, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> packet = {0xDA, 0, 0, 0x40, 0x00, 0x0D, 0x00, static_cast<uint8_t>(command >> 8),
                                   static_cast<uint8_t>(command)};
    packet.insert(packet.end(), body.begin(), body.end());
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

/// All 136 tiles laid out in rows, shifted by `shift` units, so that each message moves every tile.
std::vector<uint8_t> AllTilesBody(int shift) {
    std::vector<uint8_t> body = {0, Mahjong::kTileCount};
    for (int i = 0; i < Mahjong::kTileCount; ++i) {
        const int x = 50 + (i % 17) * 30 + shift;
        const int y = 60 + (i / 17) * 60;
        for (const int value : {i, i % 34 + 1, x >> 8, x & 0xFF, y >> 8, y & 0xFF, 0, 1, (i % 2) * 0x10})
            body.push_back(static_cast<uint8_t>(value));
    }
    return body;
}

}  // namespace

// The whole table's state (0xDA command 4: 136 tile records) arriving while the board is open: each record
// turned to the view, the tile and its window updated, then the windows restacked. At least 1,000 messages
// a second on one core.
void BM_MahjongAllTiles(benchmark::State& state) {
    TestSupport::MinimalInstallSession session;
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(kScreenWidth, kScreenHeight);
    InitGumpSystem();
    WireGumpPass();
    CreatePlayerObject(0x00000ABC);
    const std::vector<uint8_t> join = MahjongMessage(Mahjong::kSendJoin, {});
    HandleMahjongMessage(PacketView{join.data(), static_cast<uint32_t>(join.size())});
    const std::vector<uint8_t> messages[2] = {MahjongMessage(Mahjong::kSendAllTilesState, AllTilesBody(0)),
                                              MahjongMessage(Mahjong::kSendAllTilesState, AllTilesBody(5))};
    if (GetMahjongGame() == nullptr) state.SkipWithError("the board did not open");
    int64_t handled = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& message = messages[handled % 2];
        HandleMahjongMessage(PacketView{message.data(), static_cast<uint32_t>(message.size())});
        ++handled;
    }
    state.counters["messages_per_second"] =
        benchmark::Counter(static_cast<double>(handled), benchmark::Counter::kIsRate);
    while (TopGumpList != nullptr) delete TopGumpList;
    DeletePlayerObject();
    ShutdownGumpSystem();
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
    FreeBackBufferDib();
}
BENCHMARK(BM_MahjongAllTiles)->Unit(benchmark::kMicrosecond);

// One step of a tile dragged along the left hand strip, among the 135 other tiles of a dealt table: the
// snap, the push out of the strip (the nearest valid side, with its stack level) and the stacking at the
// result. At least 100,000 placements a second.
void BM_MahjongPlaceTile(benchmark::State& state) {
    Mahjong::CMahjongGame game(kMahjongTable);
    for (int i = 1; i < Mahjong::kTileCount; ++i) {
        // The other tiles in rows across the board, two high, some of them beside the strip.
        const int k = (i - 1) / 2;
        game.tiles[static_cast<size_t>(i)]->position = {static_cast<int16_t>(35 + (k % 15) * 40),
                                                       static_cast<int16_t>(40 + (k / 15) * 65),
                                                       static_cast<uint16_t>((i - 1) % 2)};
        game.tiles[static_cast<size_t>(i)]->orientation = 1;
    }
    int64_t placed = 0;
    int step = 0;
    Mahjong::Position out;
    for (auto _ : state) {
        const Mahjong::Position dragged{static_cast<int16_t>(3 + step % 17), static_cast<int16_t>(150 + step % 340),
                                        0};
        if (!MahjongPlaceTile(game, 0, 1, dragged, out)) state.SkipWithError("the drop was refused");
        benchmark::DoNotOptimize(out);
        step += 7;
        ++placed;
    }
    state.counters["placements_per_second"] =
        benchmark::Counter(static_cast<double>(placed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MahjongPlaceTile)->Unit(benchmark::kMicrosecond);

namespace {

/// A mail list reply of `count` headers, to `recipients` names in turn, dated a minute apart.
std::u16string MailListText(int count, int recipients) {
    std::u16string text;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const std::string to = "Player " + std::to_string(i % recipients);
        const std::string minute = std::to_string(10 + i % 50);
        const std::string day = std::to_string(1 + i % 28);
        text += Utf8StringToWide(n + "\r\nTo: <" + n + "@messenger.invalid> \"" + to + "\" (Lakeside)\r\n" +
                                 "From: <9@messenger.invalid> \"Ash\" (Smith)\r\n" + "Date: Tue Mar " + day +
                                 " 10:" + minute + ":30 2006 PST\r\nSubject: Message number " + n +
                                 "\r\nRead: " + std::to_string(i % 2) + "\r\n");
    }
    return text + u".\r\n";
}

/// The gump system, a box-glyph font, a mail window and its list, and a messenger link that stands (to a
/// listener of the bench's own), so that the list shows its rows.
class MailScene {
public:
    MailScene() : session_({{"unifont1.mul", TestSupport::BoxGlyphUnicodeFontFile(7, 5, 0)}}) {
        LoadUnicodeFonts();
        DisableMenubar = true;
        UseToolTips = false;
        SetScreenSize(kScreenWidth, kScreenHeight);
        InitGumpSystem();
        WireGumpPass();
        if (listener_.OpenTcp() && listener_.Listen(Platform::kLoopbackAddress, 0)) {
            ConnectMessengerTo(Platform::kLoopbackAddress, listener_.LocalPort());
            for (int i = 0; i < 2000 && !IsMessengerConnected(); ++i) PumpMessengerConnection();
        }
        window = new BenchGump(50, 50, 500, 400, 0x1234);
        CGump::Attach(window, nullptr);
    }
    ~MailScene() {
        ClearMailMessages();
        DeleteMessengerConnection();
        MessengerState = 0;
        ShutdownGumpSystem();
        GetRenderBoundary().drawGumpLayer.Reset();
        GetRenderBoundary().resetGumpDC.Reset();
        FreeUnicodeFonts();
    }
    CGump* window = nullptr;

private:
    TestSupport::MinimalInstallSession session_;
    Platform::Socket listener_;
};

}  // namespace

// A whole mail list of 1,999 headers: each parsed, its date read and shortened, and filed in order. Should
// reach 50 lists a second on one core.
void BM_MailListReceived(benchmark::State& state) {
    const std::u16string text = MailListText(kMailTableCapacity, 40);
    for (auto _ : state) {
        ResetMailMessages();
        MailListReceived(text);
    }
    if (MailMessageCount() != kMailTableCapacity) state.SkipWithError("the list did not fill the table");
    ClearMailMessages();
    state.counters["lists_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MailListReceived)->Unit(benchmark::kMillisecond);

// The mail list control's refresh with one group of 100 messages open (and the selection inside it): the
// frame, the column titles and the rows rebuilt. Should reach 500 refreshes a second.
void BM_MailListRefresh(benchmark::State& state) {
    MailScene scene;
    MailListReceived(MailListText(100, 1));
    MessengerState = 2;
    auto* list = new HTMLMailList(scene.window, scene.window);
    list->SetLayout(GumpRect{10, 10, 490, 390}, -1, -1, -1);
    list->Select(0);
    if (list->messageRows.empty()) {
        state.SkipWithError("the group did not open (no messenger link?)");
        return;
    }
    for (auto _ : state) list->Refresh();
    state.counters["refreshes_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MailListRefresh)->Unit(benchmark::kMicrosecond);
