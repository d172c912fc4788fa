// The wiring of the calls up a floor: every slot of every boundary table claimed once, naming its owner.
#include "frame/upcall_wiring.h"

#include "frame/client_config.h"
#include "frame/config_keys.h"
#include "frame/main_window.h"
#include "frame/pending_frame.h"
#include "frame/shell_services.h"
#include "frontend/login_road.h"
#include "net/handlers/handler_upcalls.h"
#include "net/net_upcalls.h"
#include "render/frame_drawing.h"
#include "render/render_upcalls.h"
#include "server_windows/system_message.h"

namespace {

// ---- The frame's own answers, in the shapes the tables ask for ----

void SystemLine(uint16_t hue, uint16_t font, const char* text) { ShowSystemMessage(hue, font, text); }
// The net core names a setting by its text, while the configuration code takes the result of a key
// lookup. This adapter and the next one bridge the two, so the lower floor needs no knowledge of
// the key type.
bool WriteKey(const char* key, const char* value) { return WriteConfigKey(LookupConfigKey(key), value, false); }
bool WriteGlobalKey(const char* key, const char* value) { return WriteGlobalConfigKey(LookupConfigKey(key), value); }

}  // namespace

// Each claim pairs a function with the label of the module that owns it. Functions whose shape
// already fits the slot are claimed directly; the system line and the two key writers go through
// the adapters above.
void WireNetUpcalls() {
    NetUpcalls& net = GetNetUpcalls();
    net.showSystemMessage.Claim(SystemLine, "server_windows/system_message");
    net.showRelayToNowhere.Claim(ShowRelayToNowhereBox, "frontend/login_road");
    net.showGameServerUnreachable.Claim(ShowGameServerUnreachableBox, "frontend/login_road");
    net.showConnectionLost.Claim(ShowConnectionLostBox, "frontend/login_road");
    net.setMainWindowTitle.Claim(SetMainWindowTitle, "frame/main_window");
    net.drawFrame.Claim(DrawFrame, "render/frame_drawing");
    net.writeConfigKey.Claim(WriteKey, "frame/client_config");
    net.writeGlobalConfigKey.Claim(WriteGlobalKey, "frame/client_config");
    // This is a static member function, so it fits a plain function slot and needs no object.
    net.usesServerFiles.Claim(CServerSettingsSync::UsesServerFiles, "frame/pending_frame");
}

void WireHandlerUpcalls() {
    HandlerUpcalls& handlers = GetHandlerUpcalls();
    // The title function is claimed here as well as in the net table, because each table has its
    // own slots and a claim in one does not fill the other.
    handlers.setMainWindowTitle.Claim(SetMainWindowTitle, "frame/main_window");
    handlers.clientVersionString.Claim(GetClientVersionString, "frame/shell_services");
    handlers.gamePlayWindowSize.Claim(GetGamePlayWindowSize, "frame/client_config");
    handlers.hardwareSurvey.Claim(HardwareSurvey, "frame/pending_frame");
}

void WireRenderUpcalls() {
    RenderUpcalls& render = GetRenderUpcalls();
    render.showSystemMessage.Claim(SystemLine, "server_windows/system_message");
}

// The three tables are separate, so each of these calls can also run alone on a freshly reset
// table. A new table needs its call added here, or its slots stay unclaimed at start-up.
void WireUpcalls() {
    WireNetUpcalls();
    WireHandlerUpcalls();
    WireRenderUpcalls();
}
