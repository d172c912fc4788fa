// The common entry for typed characters: the focused gump, the speech line, targeting and walking.
#include "frame/key_commands.h"

#include "chat/input_window.h"
#include "frontend/options_gump.h"
#include "game_windows/target_system.h"
#include "gumps/gump_manager.h"
#include "house/house_components_gump.h"
#include "net/target_cursor.h"
#include "world/walking.h"

namespace {

constexpr int kTab = 9;
constexpr int kEscape = 27;
/// The walk directions of the codes -1 to -8.
constexpr int kWalkDirections[8] = {7, 0, 1, 6, 2, 5, 4, 3};

}  // namespace

void HandleKeyCommand(int code) {
    if (code == kTab) {
        if (HasFocusGump()) SendKeyToFocusGump(kTab);
        return;
    }
    if (code == kEscape) {
        if (IsInputWindowEditing()) {
            // A pending prompt is cancelled: the server hears an empty answer of type 0.
            InputWindowCancelPrompt();
        } else if (IsTargetCursorActive()) {
            // Escape ends the targeting only (a server's target hears the cancel): no window closes.
            CancelTargetCursor();
            ReturnOptionsWindowFromTargeting();
        } else if (HasFocusGump()) {
            SendKeyToFocusGump(kEscape);
        } else {
            ClearTargetMarkers();
        }
        ResetHouseDesignTool();
        return;
    }
    if (code >= -8 && code <= -1) {
        WalkCommand(kWalkDirections[-code - 1], 0);
        return;
    }
    if (code < 0) return;
    if (HasFocusGump()) {
        SendKeyToFocusGump(static_cast<uint32_t>(code));
    } else {
        InputWindowOnChar(static_cast<uint32_t>(code));
    }
}
