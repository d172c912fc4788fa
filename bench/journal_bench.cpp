// Benchmark of the journal: a 40-character line appended to a full ring while a journal window is open
// (the ring drops its oldest line, the window follows the newest lines, syncs its thumb and redraws).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "journal_data.h"
#include "render/back_buffer.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_font.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_options.h"
#include "server_windows/text_gump.h"
#include "support/index_file_writer.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"

namespace {

namespace fs = std::filesystem;

/// The journal's gump art.
std::vector<TestSupport::KzpEntry> JournalGumpArt() {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddJournalGumpArt(gumps);
    return gumps;
}

/// A temporary install with the journal's gump art and font 9 (glyphs 7 x 12); removed with the object.
class JournalInstall {
public:
    // The package session is a member, so it is up before this body runs. The fonts take another
    // route: their file image is built in memory and passed straight to the loader.
    JournalInstall() : session_({TestSupport::PackageFile(kGumpArtRow, JournalGumpArt())}) {
        std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
        TestSupport::FontSpec& font = fonts[CTextGump::kNarrowFont];
        font.present = true;
        // Glyphs are appended in character order from 32 to 255, so a glyph's position is its code
        // minus 32: 'A' (65) lands at 33.
        for (int c = 32; c < 256; ++c) {
            TestSupport::GlyphSpec glyph;
            glyph.width = static_cast<uint8_t>(c == 32 ? 4 : 7);
            glyph.height = 12;
            // The pixel count must match the glyph's own size: 4 x 12 = 48 for the space, 7 x 12 =
            // 84 for the others.
            glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, c == 32 ? 0 : 0x7FFF);
            font.glyphs.push_back(glyph);
        }
        const std::string file = TestSupport::BuildFontsFile(fonts);
        LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    }
    // The body runs before members are destroyed, so the fonts go first and the session after
    // them.
    ~JournalInstall() { FreeFonts(); }

private:
    TestSupport::MinimalInstallSession session_;
};

void BM_JournalAppend(benchmark::State& state) {
    // Declared first so that it outlives the window and the gump system, which are torn down by
    // hand below.
    JournalInstall install;
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    WireJournalWindow();
    JournalSaveEnabled = false;
    InitJournal();
    const std::string text = "A line of forty characters for the log!!";
    // Filling every slot up front keeps the cheaper appends to a part-filled ring out of the
    // timing.
    for (int i = 0; i < kJournalRingSlots; ++i) AddJournalTextA(text.c_str(), 0);
    auto* window = new CTextGump(0, 0);
    CGump::Attach(window, nullptr);
    // An error raised here makes the timed loop run zero times, yet the teardown below still
    // executes.
    if (text.size() != 40) state.SkipWithError("the line is not 40 characters");
    for (auto _ : state) {
        AddJournalTextA(text.c_str(), 0);
        benchmark::DoNotOptimize(window->firstVisible);
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    delete window;
    ShutdownGumpSystem();
    // The render boundary is reached through a global accessor and outlives this function, so its
    // two hooks are cleared explicitly.
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
}
BENCHMARK(BM_JournalAppend)->Unit(benchmark::kMicrosecond);

}  // namespace
