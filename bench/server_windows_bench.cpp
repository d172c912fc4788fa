// Benchmarks of server gumps: parsing a layout of 500 elements on five pages (groups, texts, buttons,
// entries, pictures) into the element tree, and one redraw of that gump over an 800 x 600 panel. Of the
// container window: a content list of 125 items into an open backpack window, one redraw of that window,
// and the item under a point (the hover asks it every frame). Of the book window: one character typed at
// the start of a full book of 20 pages, its text flowing on to the end. Of the course map window: one redraw
// of a 400 x 400 map with 20 pins while its picture is up to date, and one with the picture read again. Of the
// shard chat: one received message stanza (parsed, its two lines into the current contact's conversation,
// the window and its contacts panel redrawn).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump_manager.h"
#include "net/handlers/packet_handlers.h"
#include "render/text/unicode_font.h"
#include "net/packet_dispatch.h"
#include "render/back_buffer.h"
#include "server_windows/book_gump.h"
#include "server_windows/container_gump.h"
#include "server_windows/course_gump.h"
#include "server_windows/generic_gump.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_options.h"
#include "server_windows/shard_chat_gump.h"
#include "server_windows/shard_chat_roster.h"
#include "net/handlers/shard_chat_handlers.h"
#include "render/text/bitmap_font.h"
#include "shard_chat_data.h"
#include "journal_data.h"
#include "server_windows/spellbook_gump.h"
#include "support/packet_bytes.h"
#include "world/container.h"
#include "world/spell_tables.h"
#include "world/spellbook.h"
#include "net/feature_flags.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "support/index_file_writer.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kPanelBase = 3000;   // nine 20 x 20 pieces
constexpr int32_t kPicture = 3100;     // 40 x 30
constexpr int32_t kButtonUp = 3101;    // 30 x 20
constexpr int32_t kButtonDown = 3102;  // 30 x 20
constexpr int32_t kCheckOff = 3103;    // 16 x 16
constexpr int32_t kCheckOn = 3104;     // 16 x 16
constexpr int32_t kBackpackArt = 60;   // 230 x 204
constexpr int kItemGraphics = 5;       // item art 0x10-0x14: 20 x 30 up to 36 x 46, with holes
constexpr uint16_t kFirstItemGraphic = 0x10;

/// The layout's gump art: the panel's nine pieces, a picture, a button, a check box and the backpack.
std::vector<TestSupport::KzpEntry> LayoutGumpArt() {
    std::vector<TestSupport::KzpEntry> entries;
    auto add = [&entries](int32_t art, int w, int h, uint16_t colour) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        entries.push_back({name, TestSupport::BuildGumpArt(w, h, [colour](int x, int y) {
                               return (x + y) % 7 == 0 ? uint16_t{0} : colour;
                           })});
    };
    for (int piece = 0; piece < 9; ++piece)
        add(kPanelBase + piece, 20, 20, uint16_t(0x1084 + piece));
    add(kPicture, 40, 30, 0x4210);
    add(kButtonUp, 30, 20, 0x03E0);
    add(kButtonDown, 30, 20, 0x001F);
    add(kCheckOff, 16, 16, 0x7C00);
    add(kCheckOn, 16, 16, 0x7FE0);
    add(kBackpackArt, 230, 204, 0x2108);
    return entries;
}

/// The item art of the layout's pictures, with holes.
std::vector<TestSupport::KzpEntry> LayoutItemArt() {
    std::vector<TestSupport::KzpEntry> entries;
    for (int n = 0; n < kItemGraphics; ++n) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kArtRow, 0x4000 + kFirstItemGraphic + n, name);
        entries.push_back({name, TestSupport::BuildItemArt(20 + 4 * n, 30 + 4 * n, [n](int x, int y) {
                               return (x + y + n) % 5 == 0 ? -1 : 0x1CE7 + n;
                           })});
    }
    return entries;
}

/// Unicode font 0's file: a 6 x 10 glyph for every ASCII character.
std::string LayoutFontFile() { return TestSupport::BoxGlyphUnicodeFontFile(6, 4, 0); }

/// A temporary install with the arts of the layout and a Unicode font; removed with the object.
class ServerGumpInstall {
public:
    ServerGumpInstall()
        : session_({TestSupport::PackageFile(kGumpArtRow, LayoutGumpArt()),
                    TestSupport::PackageFile(kArtRow, LayoutItemArt()),
                    {"unifont.mul", LayoutFontFile()}}) {
        LoadUnicodeFonts();
    }
    ~ServerGumpInstall() { FreeUnicodeFonts(); }

private:
    TestSupport::MinimalInstallSession session_;
};

/// The layout: a framed 800 x 600 panel on every page, then five pages of 100 elements each: per row of
/// the page a group of two radios, a text, a button, a check box, an entry, a picture, a cropped text and a
/// second text.
struct Layout {
    std::string text;
    std::vector<std::u16string> lines;
    std::vector<const char16_t*> pointers;
};

Layout BuildLayout() {
    Layout layout;
    layout.text = "{resizepic 0 0 " + std::to_string(kPanelBase) + " 800 600}";
    for (int i = 0; i < 40; ++i) layout.lines.push_back(u"Line of text number " + std::u16string(1, char16_t(u'A' + i % 26)));
    for (int page = 1; page <= 5; ++page) {
        layout.text += "{page " + std::to_string(page) + "}";
        for (int row = 0; row < 10; ++row) {
            const std::string y = std::to_string(20 + row * 55);
            const std::string line = std::to_string((page * 10 + row) % 40);
            layout.text += "{group " + std::to_string(page * 100 + row) + "}";
            layout.text += "{radio 20 " + y + " " + std::to_string(kCheckOff) + " " + std::to_string(kCheckOn) + " 1 " +
                           std::to_string(row) + "}";
            layout.text += "{radio 40 " + y + " " + std::to_string(kCheckOff) + " " + std::to_string(kCheckOn) + " 0 " +
                           std::to_string(row + 100) + "}{endgroup}";
            layout.text += "{text 70 " + y + " 33 " + line + "}";
            layout.text += "{button 250 " + y + " " + std::to_string(kButtonUp) + " " + std::to_string(kButtonDown) +
                           " 1 0 " + std::to_string(row + 1) + "}";
            layout.text += "{checkbox 290 " + y + " " + std::to_string(kCheckOff) + " " + std::to_string(kCheckOn) +
                           " 0 " + std::to_string(row + 200) + "}";
            layout.text += "{textentrylimited 320 " + y + " 200 20 0 " + std::to_string(row) + " " + line + " 60}";
            layout.text += "{gumppic 540 " + y + " " + std::to_string(kPicture) + "}";
            layout.text += "{croppedtext 600 " + y + " 150 20 40 " + line + "}";
            layout.text += "{tooltip 1000}";
            layout.text += "{text 600 " + std::to_string(45 + row * 55) + " 0 " + line + "}";
        }
    }
    for (const std::u16string& line : layout.lines) layout.pointers.push_back(line.c_str());
    return layout;
}

void BM_ServerGumpParse(benchmark::State& state) {
    ServerGumpInstall install;
    const Layout layout = BuildLayout();
    for (auto _ : state) {
        auto* gump = new GenericGump();
        gump->ParseLayout(layout.text.c_str(), layout.pointers.data(), static_cast<int32_t>(layout.pointers.size()));
        benchmark::DoNotOptimize(gump->elements);
        delete gump;
    }
    FocusGump = nullptr;
    state.counters["elements"] = 501;
}
BENCHMARK(BM_ServerGumpParse)->Unit(benchmark::kMicrosecond);

void BM_ServerGumpRedraw(benchmark::State& state) {
    ServerGumpInstall install;
    const Layout layout = BuildLayout();
    auto* gump = new GenericGump();
    gump->ParseLayout(layout.text.c_str(), layout.pointers.data(), static_cast<int32_t>(layout.pointers.size()));
    for (auto _ : state) {
        gump->Redraw();
        benchmark::DoNotOptimize(gump->Surface().Pixels());
    }
    state.counters["width"] = gump->width;
    state.counters["height"] = gump->height;
    delete gump;
    FocusGump = nullptr;
}
BENCHMARK(BM_ServerGumpRedraw)->Unit(benchmark::kMicrosecond);

/// The player with an open backpack window at the screen's top right; the world taken down with it.
class OpenBackpack {
public:
    static constexpr uint32_t kPack = 0x40000100;
    static constexpr uint16_t kPackGraphic = 0x0E75;

    OpenBackpack() {
        RegisterPacketHandlers();
        SetScreenSize(800, 600);
        InitGumpSystem();
        WireGumpPass();
        ResetWorldLists();
        AllocTileData();
        if (StaticTileRecord* record = EditStaticTileRecord(kPackGraphic)) record->flags = kTileFlagContainer;
        if (StaticTileRecord* record = EditStaticTileRecord(kFirstItemGraphic)) record->flags = kTileFlagStackable;
        CreatePlayerObject(0xABC);
        CItem* pack = CreateWornItem(kPack, kPackGraphic, 0);
        CMobile::Equip(pack, g_player, 21);
        WireContainerWindows();
        window = new CContainerGump(560, 10, nullptr, pack, 1, 230, 204, kBackpackArt, false);
        CGump::Attach(window, nullptr);
    }
    ~OpenBackpack() {
        delete window;
        FreeTileData();
    }
    /// A content list of 125 items of five pictures spread over the item area; every fifth a pile.
    static TestSupport::Bytes ContentList() {
        std::vector<TestSupport::ContentFields> records;
        for (uint32_t i = 0; i < 125; ++i) {
            const auto graphic = static_cast<uint16_t>(kFirstItemGraphic + i % kItemGraphics);
            const auto x = static_cast<uint16_t>(45 + (i * 37) % 100);
            const auto y = static_cast<uint16_t>(66 + (i * 53) % 50);
            records.push_back({0x40001000 + i, graphic, 0, static_cast<uint16_t>(i % 5 == 0 ? 3 : 1), x, y, kPack, 0});
        }
        return TestSupport::ContainerContentsPacket(records);
    }
    CContainerGump* window = nullptr;
};

void BM_ContainerContents(benchmark::State& state) {
    ServerGumpInstall install;
    OpenBackpack backpack;
    const TestSupport::Bytes list = OpenBackpack::ContentList();
    const PacketHandler handler = GetPacketDispatchEntry(list[0]).handler;
    for (auto _ : state) {
        handler(TestSupport::View(list));
        benchmark::DoNotOptimize(backpack.window->redrawCount);
    }
    state.counters["items"] = static_cast<CContainer*>(FindObjBySerial(OpenBackpack::kPack))->CountContents();
    state.counters["redraws/list"] =
        static_cast<double>(backpack.window->redrawCount - 1) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContainerContents)->Unit(benchmark::kMicrosecond);

void BM_ContainerRedraw(benchmark::State& state) {
    ServerGumpInstall install;
    OpenBackpack backpack;
    const TestSupport::Bytes list = OpenBackpack::ContentList();
    GetPacketDispatchEntry(list[0]).handler(TestSupport::View(list));
    for (auto _ : state) {
        backpack.window->Redraw();
        benchmark::DoNotOptimize(backpack.window->surfaces[0].surface->Pixels());
    }
    state.counters["items"] = static_cast<CContainer*>(FindObjBySerial(OpenBackpack::kPack))->CountContents();
}
BENCHMARK(BM_ContainerRedraw)->Unit(benchmark::kMicrosecond);

void BM_ContainerItemAt(benchmark::State& state) {
    ServerGumpInstall install;
    OpenBackpack backpack;
    const TestSupport::Bytes list = OpenBackpack::ContentList();
    GetPacketDispatchEntry(list[0]).handler(TestSupport::View(list));
    int32_t i = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        // Points all over the window, most of them on an item.
        const int32_t x = 20 + (i * 13) % 190;
        const int32_t y = 40 + (i * 7) % 150;
        ++i;
        hits += backpack.window->ItemAt(x, y) != nullptr ? 1 : 0;
    }
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_ContainerItemAt);

// ---- The book window ----

/// A temporary install with the open book's art (412 x 260) and Unicode font 1 of 7 x 10 boxes (8-pixel
/// advances: 19 characters to a page's line).
class BookInstall {
public:
    BookInstall()
        : session_({TestSupport::PackageFile(kGumpArtRow, BookArt()),
                    {"unifont1.mul", TestSupport::BoxGlyphUnicodeFontFile(7, 4, 0)}}) {
        LoadUnicodeFonts();
    }
    ~BookInstall() { FreeUnicodeFonts(); }

private:
    static std::vector<TestSupport::KzpEntry> BookArt() {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, CBookGump::kArt, name);
        return {{name, TestSupport::BuildGumpArt(412, 260, [](int x, int y) { return uint16_t(0x3DEF + (x ^ y) % 4); })}};
    }
    TestSupport::MinimalInstallSession session_;
};

/// Every line of every page full: words of four letters, four to a line ("abcd abcd abcd abcd", 19
/// characters), as many lines as the page takes.
void FillBook(CBookGump& book) {
    const std::vector<std::u16string> page(static_cast<size_t>(CBookGump::kPageTextHeight / book.lineHeight),
                                           u"abcd abcd abcd abcd");
    for (uint16_t n = 1; n <= book.pageCount; ++n) book.ReceivePage(n, page);
}

void BM_BookKeystroke(benchmark::State& state) {
    BookInstall install;
    auto* book = new CBookGump(0, 0, CBookGump::kArt, nullptr, u"Bench", u"Mark", 20, 1, 1,
                               CBookGump::HeaderFormat::kFixed);
    CGump::Attach(book, nullptr);
    SetFocusGump(book);
    for (auto _ : state) {
        state.PauseTiming();
        FillBook(*book);
        book->caretLeft = 0;
        book->caretLine = 0;
        book->caretColumn = 0;
        state.ResumeTiming();
        // A character at the start of page 1: every line of the book passes its last word on.
        book->OnKey(u'x');
        benchmark::DoNotOptimize(book->FindPage(20));
    }
    state.counters["keystrokes"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pages"] = book->pageCount;
    FocusGump = nullptr;
    delete book;
}
BENCHMARK(BM_BookKeystroke)->Unit(benchmark::kMicrosecond);

// ---- The course map ----

constexpr int32_t kCourseSide = 400;
constexpr int kCoursePins = 20;

/// A facet image of 401 rows, each 50 runs of 8 pixels in turn light and dark.
std::string CourseFacetImage() {
    std::string bytes(4, '\0');
    for (int row = 0; row <= kCourseSide; ++row) {
        const uint32_t count = 50 * 3;
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(count >> shift & 0xFF);
        for (int run = 0; run < 50; ++run) {
            const uint16_t colour = (run + row / 8) % 2 == 0 ? 0x3DEF : 0x1CE7;
            bytes += static_cast<char>(8);
            bytes += static_cast<char>(colour & 0xFF);
            bytes += static_cast<char>(colour >> 8);
        }
    }
    return bytes;
}

/// The frame's nine pieces and the pin.
std::vector<TestSupport::KzpEntry> CourseGumpArt() {
    std::vector<TestSupport::KzpEntry> entries;
    auto add = [&entries](int32_t art, int w, int h, uint16_t colour) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        entries.push_back({name, TestSupport::BuildGumpArt(w, h, [colour](int, int) { return colour; })});
    };
    for (int piece = 0; piece < 9; ++piece) add(5170 + piece, 10, 10, uint16_t(0x2108 + piece));
    add(5020, 9, 9, 0x7C00);
    return entries;
}

/// An open course window over a 400 x 400 map with 20 pins; the world taken down with it.
class OpenCourseMap {
public:
    static constexpr uint32_t kMap = 0x40000704;
    static constexpr uint16_t kMapGraphic = 0x14EB;

    OpenCourseMap()
        : session_({TestSupport::PackageFile(kGumpArtRow, CourseGumpArt()),
                    {GetDataFileDesc(kFacetImageRow)->fileName, CourseFacetImage()}}) {
        SetScreenSize(800, 600);
        InitGumpSystem();
        ResetWorldLists();
        AllocTileData();
        if (StaticTileRecord* record = EditStaticTileRecord(kMapGraphic)) record->flags = kTileFlagMap;
        map = static_cast<CMapItem*>(CreateObjectOfGraphic(kMap, kMapGraphic, 0, 1));
        const uint16_t region[6] = {0, 0, kCourseSide, kCourseSide, kCourseSide, kCourseSide};
        OpenCourseGump(5021, kMap, region, 0);
        window = static_cast<CCourseGump*>(map->courseGump);
        for (int pin = 0; pin < kCoursePins; ++pin)
            map->EditPins(1, 0, static_cast<uint16_t>(30 + (pin * 97) % 380), static_cast<uint16_t>(40 + (pin * 53) % 380));
    }
    ~OpenCourseMap() {
        delete window;
        FreeTileData();
    }
    CMapItem* map = nullptr;
    CCourseGump* window = nullptr;

private:
    TestSupport::MinimalInstallSession session_;
};

void BM_CourseMapRedraw(benchmark::State& state) {
    OpenCourseMap course;
    course.window->Redraw();
    for (auto _ : state) {
        course.window->Redraw();
        benchmark::DoNotOptimize(course.window->surfaces[3].surface->Pixels());
    }
    state.counters["pins"] = static_cast<double>(course.map->pins.size());
    state.counters["picture pixels"] = kCourseSide * kCourseSide;
}
BENCHMARK(BM_CourseMapRedraw)->Unit(benchmark::kMicrosecond);

void BM_CourseMapPicture(benchmark::State& state) {
    OpenCourseMap course;
    for (auto _ : state) {
        course.window->pictureStale = 1;
        course.window->Redraw();
        benchmark::DoNotOptimize(course.window->surfaces[3].surface->Pixels());
    }
    state.counters["pins"] = static_cast<double>(course.map->pins.size());
    state.counters["picture pixels"] = kCourseSide * kCourseSide;
}
BENCHMARK(BM_CourseMapPicture)->Unit(benchmark::kMicrosecond);

/// The shard chat's art, Unicode font 0 and bitmap fonts 1 and 2 (the panel's, glyphs 6 x 10); the chat window
/// open on Ash's conversation, Ash and Iris online.
class OpenShardChat {
public:
    OpenShardChat()
        : session_({TestSupport::PackageFile(kGumpArtRow, Art()), {"unifont.mul", LayoutFontFile()}}) {
        LoadUnicodeFonts();
        std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
        for (int number : {1, 2}) {
            TestSupport::FontSpec& font = fonts[static_cast<size_t>(number)];
            font.present = true;
            for (int c = 32; c < 256; ++c) {
                TestSupport::GlyphSpec glyph;
                glyph.width = static_cast<uint8_t>(c == 32 ? 3 : 6);
                glyph.height = 10;
                glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, c == 32 ? 0 : 0x7FFF);
                font.glyphs.push_back(glyph);
            }
        }
        const std::string file = TestSupport::BuildFontsFile(fonts);
        LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        SetScreenSize(800, 600);
        InitGumpSystem();
        WireGumpPass();
        WireJournalWindow();
        WireShardChat();
        JournalSaveEnabled = false;
        InitJournal();
        std::snprintf(ShardChatOwnAddress, sizeof ShardChatOwnAddress, "rowan@lakeside");
        ShardChatPresence = 1;
        AddShardChatContact("ash@lakeside", "Ash");
        AddShardChatContact("iris@lakeside", "Iris");
        window = static_cast<CShardChatGump*>(OpenShardChatWindow());
    }
    ~OpenShardChat() {
        delete window;
        ResetShardChatRoster();
        FreeFonts();
        FreeUnicodeFonts();
    }
    CShardChatGump* window = nullptr;

private:
    static std::vector<TestSupport::KzpEntry> Art() {
        std::vector<TestSupport::KzpEntry> gumps;
        SampleData::AddJournalGumpArt(gumps);
        SampleData::AddShardChatGumpArt(gumps);
        return gumps;
    }
    TestSupport::MinimalInstallSession session_;
};

// ---- The spellbook ----

/// A temporary install with the spellbook's arts (the book, its corners and circle buttons, the ribbons,
/// the 64 spell icons and the divider) and bitmap fonts 6 to 9 of 5 x 12 glyphs.
class SpellbookInstall {
public:
    SpellbookInstall() : session_({TestSupport::PackageFile(kGumpArtRow, Arts())}) {
        std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
        for (int number = 6; number <= 9; ++number) fonts[static_cast<size_t>(number)] = TestSupport::BoxGlyphFont(5, 12);
        const std::string bytes = TestSupport::BuildFontsFile(fonts);
        LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    ~SpellbookInstall() { FreeFonts(); }

private:
    static std::vector<TestSupport::KzpEntry> Arts() {
        std::vector<TestSupport::KzpEntry> entries;
        const auto add = [&entries](int32_t first, int32_t last, int w, int h) {
            for (int32_t art = first; art <= last; ++art) {
                char name[kPackedNameSize];
                BuildPackedRecordName(kGumpArtRow, art, name);
                entries.push_back({name, TestSupport::BuildGumpArt(w, h, [art](int x, int y) {
                                       return (x + y) % 9 == 0 ? uint16_t{0} : uint16_t(0x1000 + art % 512);
                                   })});
            }
        };
        add(2220, 2220, 380, 212);
        add(2221, 2224, 8, 16);
        add(2225, 2232, 24, 12);
        add(2235, 2236, 16, 16);
        add(2240, 2303, 44, 44);
        add(2101, 2101, 20, 4);
        return entries;
    }
    TestSupport::MinimalInstallSession session_;
};

void BM_ShardChatMessageStanza(benchmark::State& state) {
    OpenShardChat chat;
    const std::string text =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><veloria_stanza><message from="ash@lakeside" )"
        R"(to="rowan@lakeside" type="chat"><body>Meet me at the old well before the bells ring.</body></message>)"
        "</veloria_stanza>";
    TestSupport::Bytes packet = {0xF9, 0, 0, 1};
    packet.insert(packet.end(), text.begin(), text.end());
    packet.push_back(0);
    TestSupport::Close(packet);
    const int before = GetConversationRing(0)->count;
    for (auto _ : state) HandleShardChatPacket(TestSupport::View(packet));
    if (ShardChatContact != &ShardChatRoster()[0] || GetConversationRing(0)->count <= before)
        state.SkipWithError("the stanza did not reach Ash's conversation");
    state.counters["stanzas"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShardChatMessageStanza)->Unit(benchmark::kMicrosecond);

/// A school-1 book holding all 64 spells, open at a spell spread (spells 1 and 2, with their reagents
/// and words, one switched on), redrawn whole each time.
void BM_SpellbookRedraw(benchmark::State& state) {
    SpellbookInstall install;
    SetScreenSize(800, 600);
    InitGumpSystem();
    ResetWorldLists();
    SpellTable();
    SetCharacterListFlags(0x20);
    auto* item = new CSpellbook(0x40000900, 0x0EFA, 0, true);
    for (uint32_t spell = 1; spell <= 64; ++spell) item->spells.push_back(spell);
    auto* book = static_cast<CSpellBookGump*>(OpenSpellbookGump(item));
    book->ShowLeftPage(9);
    for (auto _ : state) {
        book->Redraw();
        benchmark::DoNotOptimize(book->surfaces[0].surface->Pixels());
    }
    state.counters["redraws"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    delete book;
    item->Release();
    SetCharacterListFlags(0);
    ShutdownGumpSystem();
}
BENCHMARK(BM_SpellbookRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
