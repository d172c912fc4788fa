// Shared pieces of the front-end tests.
#include "frontend_fixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "assets/legacy/localisation.h"
#include "base/time_source.h"
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frame/key_commands.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_options.h"
#include "frontend/frontend_registry.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/net_options.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "render/cursor.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_font.h"
#include "render/text/unicode_font.h"

namespace FrontEndTest {

namespace {

// Holds the front-end tests' shared state and drives the client through its own input entries. One
// sample install stays open behind a file-level pointer until it is closed, while the Screen hooks
// wire the front end and reset the login globals around each screen. Reported calls go through
// Record into a single list that every CallLog object reads, so two logs would see the same
// entries. The config helpers read "kz.cfg" back from disk.
std::unique_ptr<TestSupport::SampleInstallSession> g_install;
std::vector<FrontEndCall> g_calls;

void Record(const FrontEndCall& call) { g_calls.push_back(call); }

// Runs when a screen opens and again after it stops, so login values left by one test do not reach
// the next.
void ResetLoginState() {
    // An empty file rather than none: the file manager remembers the name it opened.
    std::ofstream("kz.cfg", std::ios::binary | std::ios::trunc);
    ResetLoginFlow();
    g_loginSettings = LoginSettings();
    g_loginChoices = LoginChoices();
    RememberAcctPW = false;
    ForgetPasswordFlag = false;
    GlobalQueue = false;
    g_worldEntered = false;
    g_connectionLossNoticeArmed = false;
}

}  // namespace

// Calls are not counted: a second Open returns true at once, and a single Close ends the session.
// A failed open drops the session object, so the next call tries afresh.
bool Install::Open() {
    if (g_install) return true;
    g_install = std::make_unique<TestSupport::SampleInstallSession>();
    if (!g_install->Open()) {
        g_install.reset();
        return false;
    }
    InitFonts();
    LoadUnicodeFonts();
    InitLocalisation();
    return true;
}

// Releases in the reverse order of Open, with the session last.
void Install::Close() {
    if (!g_install) return;
    ShutdownLocalisation();
    FreeUnicodeFonts();
    FreeFonts();
    g_install.reset();
}

bool Screen::AfterOpen() {
    // The login code replaces and deletes main connections: the view keeps its own, and the tests get one
    // that the connection code owns (the frame draws only while a connection object exists).
    SetMainConnection(nullptr);
    EnsureClientSocket();
    // The front end's real links, but the window stays as the headless view made it.
    GetFrontEndBoundary().Reset();
    WireFrontEndServices();
    WireFrontEnd();
    WireMinimizedGumps();
    WireJournalWindow();
    WireContainerWindows();
    WireMahjong();
    // Cleared after the wiring above, so that whatever it registered for these entries does not
    // stay in force.
    GetFrontEndBoundary().setMainWindowClientSize.StandIn(nullptr);
    GetFrontEndBoundary().setWindowResizable.StandIn(nullptr);
    GetFrontEndBoundary().switchToWindowed.StandIn(nullptr);
    GetFrontEndBoundary().switchToFullScreen.StandIn(nullptr);
    GetFrontEndBoundary().leaveFullScreen.StandIn(nullptr);
    GetFrontEndBoundary().openUrlInBrowser.StandIn(nullptr);
    GetFrontEndBoundary().isFullScreen.StandIn(nullptr);
    Platform::SetLocaleNameSource([] { return std::string("en_US.UTF-8"); });
    ResetLoginState();
    return true;
}

void Screen::BeforeClose() {
    // Detached first, so calls reported during the reset are not recorded.
    SetFrontEndObserver(nullptr);
    ResetFrontEndForTests();
}

void Screen::AfterGumpsDestroyed() { ShutdownClientSocket(); }

void Screen::AfterStop() {
    GetFrontEndBoundary().Reset();
    Platform::SetLocaleNameSource(nullptr);
    // AfterOpen does not touch the clock; this undoes a replacement made during the test.
    g_timeSource = &Platform::TickMs;
    ResetLoginState();
}

void CallLog::Install() {
    g_calls.clear();
    SetFrontEndObserver(Record);
}

// The recorded calls stay readable until the next Install or Clear.
void CallLog::Uninstall() { SetFrontEndObserver(nullptr); }

void CallLog::Clear() { g_calls.clear(); }

const std::vector<FrontEndCall>& CallLog::Calls() const { return g_calls; }

std::vector<std::string> CallLog::Names() const {
    std::vector<std::string> names;
    for (const FrontEndCall& call : g_calls) names.push_back(call.name);
    return names;
}

// Scans from the newest entry back. The pointer refers into the shared list, so a further recorded
// call or a Clear can leave it dangling.
const FrontEndCall* CallLog::Last(const std::string& name) const {
    for (auto it = g_calls.rbegin(); it != g_calls.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

size_t CallLog::Count(const std::string& name) const {
    size_t n = 0;
    for (const FrontEndCall& call : g_calls) n += call.name == name ? 1 : 0;
    return n;
}

void Type(const std::string& text) {
    // The cast keeps bytes above 127 positive: where char is signed, 0xE9 would otherwise arrive
    // as -23, not 233.
    for (char c : text) HandleKeyCommand(static_cast<unsigned char>(c));
}

void Click(int x, int y) {
    OnLeftMouseDown(x, y);
    OnLeftMouseUp(x, y);
}

std::string ConfigFileText() {
    std::ifstream file("kz.cfg", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The last matching line wins. Without a match `value` keeps its former content, so check the
// result first.
bool ConfigValue(const char* key, std::string& value) {
    std::istringstream lines(ConfigFileText());
    const std::string prefix = std::string(key) + "=";
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        // The file is read in binary and getline splits at the line feed only: "GlobalQueue=off\r"
        // must lose its last character to yield "off".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Matches at position 0 only, and the "=" in the prefix keeps a key from matching a longer
        // one.
        if (line.rfind(prefix, 0) != 0) continue;
        value = line.substr(prefix.size());
        found = true;
    }
    return found;
}

}  // namespace FrontEndTest
