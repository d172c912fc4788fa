// Shared pieces of the window tests.
#include "game_windows_fixture.h"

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

namespace WindowTest {

void Screen::BeforeStart() {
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
    SetToolTipMeasure(nullptr);
}

}  // namespace WindowTest
