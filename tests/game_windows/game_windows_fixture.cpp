// Shared pieces of the window tests.
#include "game_windows_fixture.h"

#include <memory>

#include "frame/boundary_wiring.h"
#include "game_windows/stack_gump.h"
#include "game_windows/tool_tip_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "render/cursor.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_font.h"
#include "support/sample_install.h"

namespace WindowTest {

namespace {
// Null means that nothing is open; both functions below decide by it.
std::unique_ptr<TestSupport::SampleInstallSession> g_install;
}

bool Install::Open() {
    // A second call is harmless: the open session is kept and the fonts are not loaded twice.
    if (g_install) return true;
    g_install = std::make_unique<TestSupport::SampleInstallSession>();
    if (!g_install->Open()) {
        // A failed session is dropped, so the next call tries again instead of reporting success.
        g_install.reset();
        return false;
    }
    InitFonts();
    LoadUnicodeFonts();
    return true;
}

void Install::Close() {
    if (!g_install) return;
    // The fonts go before the session they were loaded under. When nothing is open the early
    // return skips both.
    FreeUnicodeFonts();
    FreeFonts();
    g_install.reset();
}

void Screen::BeforeStart() {
    // Saved before a test can change the options, for `AfterStop` to put back.
    toolTipFont_ = ToolTipFont;
    toolTipTextColor_ = ToolTipTextColor;
    toolTipPreDelay_ = ToolTipPreDelay;
    GetGumpBoundary().createToolTip.StandIn(CreateToolTipGump);
    GetGumpBoundary().openStackGump.StandIn(OpenStackGump);
}

void Screen::AfterStop() {
    ToolTipFont = toolTipFont_;
    ToolTipTextColor = toolTipTextColor_;
    ToolTipPreDelay = toolTipPreDelay_;
    // Drops any measuring hook a test has set, so it cannot reach the next one.
    SetToolTipMeasure(nullptr);
}

}  // namespace WindowTest
