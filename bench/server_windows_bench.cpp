// Benchmarks of server gumps: parsing a layout of 500 elements on five pages (groups, texts, buttons,
// entries, pictures) into the element tree, and one redraw of that gump over an 800 x 600 panel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "gumps/gump_manager.h"
#include "render/text/unicode_font.h"
#include "server_windows/generic_gump.h"
#include "support/index_file_writer.h"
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

/// A temporary install with the arts of the layout and a Unicode font; removed with the object.
class ServerGumpInstall {
public:
    ServerGumpInstall() {
        folder_ = fs::temp_directory_path() / ("kz-bench-server-gump-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        for (int row = 0; row < kDataFileCount; ++row) {
            const DataFileDesc& desc = *GetDataFileDesc(row);
            if (!desc.required && row != kGumpArtRow) continue;
            const fs::path path = folder_ / desc.fileName;
            if (desc.packaged) {
                std::vector<TestSupport::KzpEntry> entries;
                if (row == kGumpArtRow) {
                    auto add = [&entries](int32_t art, int w, int h, uint16_t colour) {
                        char name[kPackedNameSize];
                        BuildPackedRecordName(kGumpArtRow, art, name);
                        entries.push_back(
                            {name, TestSupport::BuildGumpArt(w, h, [colour](int x, int y) {
                                 return (x + y) % 7 == 0 ? uint16_t{0} : colour;
                             })});
                    };
                    for (int piece = 0; piece < 9; ++piece) add(kPanelBase + piece, 20, 20, uint16_t(0x1084 + piece));
                    add(kPicture, 40, 30, 0x4210);
                    add(kButtonUp, 30, 20, 0x03E0);
                    add(kButtonDown, 30, 20, 0x001F);
                    add(kCheckOff, 16, 16, 0x7C00);
                    add(kCheckOn, 16, 16, 0x7FE0);
                } else {
                    char name[kPackedNameSize];
                    BuildPackedRecordName(row, 0, name);
                    entries.push_back({name, std::string(IsMapRow(row) ? 196 : 8, 'r')});
                }
                TestSupport::WriteKzp(path, entries);
            } else if (desc.recordSize == 12) {
                TestSupport::IndexFileWriter pair;
                pair.Add(0, "record");
                pair.Write(path, folder_ / GetDataFileDesc(row + 1)->fileName);
            } else if (desc.recordSize == 1) {
                TestSupport::WriteBytesToFile(path, "image");
            }
        }
        std::map<char16_t, TestSupport::UnicodeGlyphSpec> glyphs;
        for (int c = 33; c < 127; ++c) {
            TestSupport::UnicodeGlyphSpec glyph;
            for (int y = 0; y < 10; ++y) {
                std::string line(6, '.');
                for (int x = 0; x < 6; ++x)
                    if (x == 0 || y == 0 || y == 9 || (x + y + c) % 4 == 0) line[static_cast<size_t>(x)] = '#';
                glyph.rows.push_back(line);
            }
            glyphs[static_cast<char16_t>(c)] = glyph;
        }
        TestSupport::WriteBytesToFile(folder_ / "unifont.mul", TestSupport::UnicodeFontFile(glyphs));
        savedCwd_ = fs::current_path();
        fs::current_path(folder_);
        SetCommandLineArgs({"bench"});
        FileManager::init();
        InitDataFileTable();
        OpenDataFiles();
        LoadUnicodeFonts();
    }
    ~ServerGumpInstall() {
        FreeUnicodeFonts();
        ShutdownDataFiles();
        FileManager::shutdown();
        fs::current_path(savedCwd_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    fs::path folder_;
    fs::path savedCwd_;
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

}  // namespace
