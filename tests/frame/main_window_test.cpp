// The main window: its size rules, key routing order, pasting, mouse and menu commands, driven by
// synthetic messages through the window procedure with recorders in place of the other subsystems.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frame/entry.h"
#include "frame/key_routing.h"
#include "frame/main_window.h"
#include "frame/window_commands.h"
#include "frame/window_seams.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_options.h"
#include "net/game_connection.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "support/scripted_message_box.h"
#include "support/test_support.h"

namespace {

// ---- Size rules ----

struct SizeCase {
    const char* name;
    bool allowResize;
    ClientSize client;
    ClientSize gameArea;  // GameAreaForClientSize
    ClientSize allowed;   // ConstrainClientSize with a 1024 x 768 desktop
};

// The view is the lower limit of a client size and the desktop the upper one.
constexpr ClientSize kView{640, 480};
constexpr ClientSize kDesktop{1024, 768};

// Sizes go up to the next multiple of four: 641 to 644 and 483 to 484. The game area knows no
// desktop, so 1500 x 900 stays as it is there, while the allowed client size is cut to 1024 x 768.
// Without resizing both results are the view, whatever size is asked for.
const SizeCase kSizeCases[] = {
    {"exact view", true, {640, 480}, {640, 480}, {640, 480}},
    {"odd sizes round up to fours", true, {641, 483}, {644, 484}, {644, 484}},
    {"below the view stops at the view", true, {300, 200}, {640, 480}, {640, 480}},
    {"larger than the desktop is limited", true, {1500, 900}, {1500, 900}, {1024, 768}},
    {"fixed without resizing", false, {900, 700}, {640, 480}, {640, 480}},
};

TEST(MainWindowSize, GameAreaAndAllowedClientSizeFollowTheRules) {
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameAreaForClientSize(c.client, c.allowResize, kView), c.gameArea);
        EXPECT_EQ(ConstrainClientSize(c.client, c.allowResize, kView, kDesktop), c.allowed);
    }
    // A desktop of unknown size sets no upper limit.
    EXPECT_EQ(ConstrainClientSize({1501, 900}, true, kView, {0, 0}), (ClientSize{1504, 900}));
}

TEST(MainWindowSize, SystemPointerHiddenOnlyWithFocusInsideTheGameAreaOrFullScreen) {
    const ClientSize area{640, 480};
    EXPECT_TRUE(ShouldHideSystemCursor(true, false, 0, 0, area));
    // The area's right and lower edges are exclusive: 639, 479 is its last pixel and x = 640 is
    // already outside. Full screen ignores the position, but without focus the pointer shows even
    // there.
    EXPECT_TRUE(ShouldHideSystemCursor(true, false, 639, 479, area));
    EXPECT_FALSE(ShouldHideSystemCursor(true, false, 640, 10, area));
    EXPECT_FALSE(ShouldHideSystemCursor(true, false, -1, 10, area));
    EXPECT_TRUE(ShouldHideSystemCursor(true, true, 2000, -5, area));
    EXPECT_FALSE(ShouldHideSystemCursor(false, true, 10, 10, area));
}

// ---- Recorders in place of the other subsystems ----

struct Scenario {
    bool connected = false;
    bool warOn = false;
    bool focus = false;
    bool keyCaptureField = false;
    bool singleLineInput = false;
    // The position that the macro lookup returns; -1 means that no macro is bound to the key.
    int macro = -1;
    bool speechTakes = false;
    bool musicOn = false;
};

// At namespace scope because the recorders are lambdas without captures: they read their answers
// from here and write their calls to g_calls.
Scenario g_scenario;
std::vector<std::string> g_calls;

void Record(const std::string& call) { g_calls.push_back(call); }
// Upper-case digits without padding, so Tab reads "0x9" in the expected calls. The longest result,
// "0xFFFFFFFF", takes 11 of the 16 bytes with its terminator.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The query recorders read g_scenario when they are called, not when they are installed, so a test
// can change the scenario between two messages. The action recorders only note the call and change
// no state: after "war 1" the scenario's war mode is still what the test set.
void InstallRecorders() {
    WindowSeams& links = GetWindowSeams();
    links.isGameConnectionUp = [] { return g_scenario.connected; };
    links.isWarModeOn = [] { return g_scenario.warOn; };
    links.setWarMode = [](int mode) { Record("war " + std::to_string(mode)); };
    links.quitGame = [] { Record("quit"); };
    links.hasFocusGump = [] { return g_scenario.focus; };
    links.focusIsKeyCaptureField = [] { return g_scenario.keyCaptureField; };
    links.runKeyCapture = [] { Record("capture"); };
    links.focusIsSingleLineInput = [] { return g_scenario.singleLineInput; };
    links.sendKeyToFocusGump = [](uint32_t code) { Record("focus " + Hex(code)); };
    links.speechLineKeyDown = [](uint32_t key, uint32_t) {
        Record("speech " + Hex(key));
        return g_scenario.speechTakes;
    };
    links.handleKeyCommand = [](int code) { Record("char " + std::to_string(code)); };
    links.closeClosableGumps = [] { Record("close all"); };
    // Key and modifiers are ignored, so a scenario with a macro binds it to whatever key is
    // pressed.
    links.findMacroForKey = [](uint32_t, bool, bool, bool) { return g_scenario.macro; };
    links.startMacro = [](int position) { Record("macro " + std::to_string(position)); };
    links.showContextHelp = [] { Record("help"); };
    links.sendHelpRequest = [] { Record("help request"); };
    links.leftMouseDown = [](int x, int y) { Record("ldown " + std::to_string(x) + "," + std::to_string(y)); };
    links.leftMouseUp = [](int x, int y) { Record("lup " + std::to_string(x) + "," + std::to_string(y)); };
    links.rightMouseDown = [](int x, int y) { Record("rdown " + std::to_string(x) + "," + std::to_string(y)); };
    links.rightMouseUp = [](int x, int y) { Record("rup " + std::to_string(x) + "," + std::to_string(y)); };
    links.mouseWheel = [](int notches) { Record("wheel " + std::to_string(notches)); };
    // Fixed answers: no test here has a target cursor up, and sound counts as off, so the sound
    // command can only turn it on.
    links.isTargetCursorUp = [] { return false; };
    links.setCursorType = [](int type) { Record("cursor " + std::to_string(type)); };
    links.startCursorTimer = []() -> uint32_t { return 0; };
    links.openGumpByArtId = [](int art) { Record("open " + std::to_string(art)); };
    links.isMusicOn = [] { return g_scenario.musicOn; };
    links.enableMusic = [](bool on) { Record(std::string("music ") + (on ? "on" : "off")); };
    links.isSoundOn = [] { return false; };
    links.enableSound = [](bool on) { Record(std::string("sound ") + (on ? "on" : "off")); };
    links.requestOpenSpellbook = [](int school) { Record("spellbook " + std::to_string(school)); };
    links.saveDesktopLayout = [] { Record("save desktop"); };
    links.saveOptions = [] { Record("save options"); };
    links.resetGumpDC = [] { Record("reset gump dc"); };
    links.showSystemMessage = [](uint16_t, uint16_t, const char* text) { Record(std::string("message ") + text); };
}

// Builds a message as the window procedure receives it. Which fields count depends on the kind:
// keys and commands use wParam, the wheel puts its distance in lParam, and mouse buttons and sizes
// use x and y.
Platform::Message Msg(Platform::MessageKind kind, uint32_t wParam = 0, int64_t lParam = 0, int x = 0, int y = 0) {
    Platform::Message message;
    message.kind = kind;
    message.wParam = wParam;
    message.lParam = lParam;
    message.x = x;
    message.y = y;
    return message;
}

class WindowProc : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorders and a fresh scenario are in place before any message is sent, so nothing
        // reaches the real subsystems. The options are saved before they are overwritten.
        g_scenario = Scenario{};
        g_calls.clear();
        InstallRecorders();
        ReleaseAllKeys();
        TakeSwallowNextCharacter();
        savedHoldTab_ = HoldTabForCombat;
        savedAllowResize_ = AllowWindowResize;
        savedObscenity_ = ObscenityFilter;
        savedFullScreen_ = FullScreen;
        savedViewPos_ = GameViewPos;
        HoldTabForCombat = false;
        AllowWindowResize = true;
        EmptyTheMessageQueue();
        LoadMainMenu();
    }
    void TearDown() override {
        // The real links come back here, so a test that owns a window has to destroy it before
        // this runs if the calls are to go to the recorders.
        ResetWindowSeams();
        ReleaseAllKeys();
        HoldTabForCombat = savedHoldTab_;
        AllowWindowResize = savedAllowResize_;
        ObscenityFilter = savedObscenity_;
        FullScreen = savedFullScreen_;
        GameViewPos = savedViewPos_;
        SetScreenSize(640, 480);
        // The Destroy message sets this flag for the whole process; left set, it would carry over
        // into later tests.
        QuittingFlag = false;
        DestroyMainMenu();
        EmptyTheMessageQueue();
    }
    // Takes what the window system still holds too (a real window's last events), so that the next test
    // starts from an empty queue.
    static void EmptyTheMessageQueue() {
        Platform::Message message;
        while (Platform::PeekMessage(message)) {
        }
        Platform::ClearMessageQueue();
    }
    // Holds modifier keys as the queue's key state would show them, without routing their presses.
    static void Hold(const std::vector<uint32_t>& keys) {
        // Only the key state is updated. Nothing is recorded in g_calls, and the next Press sees
        // these keys as held.
        for (uint32_t key : keys) TrackKeyMessage(Msg(Platform::MessageKind::KeyDown, key));
    }
    // The default flags of 1 are a first press with a repeat count of one; kRepeat adds the bit
    // that says the key was already down.
    static void Press(uint32_t key, int64_t flags = 1) {
        MainWindowProc(Msg(Platform::MessageKind::KeyDown, key, flags));
    }

    bool savedHoldTab_ = false;
    bool savedAllowResize_ = true;
    bool savedObscenity_ = false;
    bool savedFullScreen_ = false;
    GameViewPoint savedViewPos_;
};

// ---- Key routing order ----

struct KeyCase {
    const char* name;
    Scenario scenario;
    bool holdTab;
    // Keys held before the press. They show up in the expected calls only through their effect on
    // the routing.
    std::vector<uint32_t> held;
    uint32_t key;
    int64_t flags;
    std::vector<std::string> expected;
};

Scenario Connected() {
    Scenario s;
    s.connected = true;
    return s;
}
// Takes the scenario by value and a pointer to one of its flags, so that a table row can set a
// flag on a copy without a named variable.
Scenario With(Scenario s, bool Scenario::*field) {
    s.*field = true;
    return s;
}

constexpr int64_t kRepeat = 1 | kKeyPreviousStateFlag;

// Together the rows fix the order of the routing: Tab's war step, key capture, macros, F1 and
// Ctrl+V, then the focused control or the speech line. In the calls, "war -1" asks for a toggle,
// and 1 and 0 ask for on and off. A focused field gets its navigation keys as 0xE000 plus the key
// code, so Down, 0x28, arrives as 0xE028 and Delete, 0x2E, as 0xE02E.
const std::vector<KeyCase>& KeyCases() {
    static const std::vector<KeyCase> cases = {
        {"tab toggles war and goes on to the speech line", Connected(), false, {}, VirtualKey::kTab, 1,
         {"war -1", "speech 0x9"}},
        {"auto-repeated tab does not toggle again", Connected(), false, {}, VirtualKey::kTab, kRepeat,
         {"speech 0x9"}},
        {"held-tab combat switches war on", Connected(), true, {}, VirtualKey::kTab, kRepeat,
         {"war 1", "speech 0x9"}},
        {"held-tab combat leaves war on as it is", With(Connected(), &Scenario::warOn), true, {},
         VirtualKey::kTab, 1, {"speech 0x9"}},
        {"tab without a connection only types", Scenario{}, false, {}, VirtualKey::kTab, 1, {"speech 0x9"}},
        {"key capture takes the key after tab's war step", With(Connected(), &Scenario::keyCaptureField), false,
         {}, VirtualKey::kTab, 1, {"war -1", "capture"}},
        {"key capture comes before macros and help",
         [] { Scenario s = With(Scenario{}, &Scenario::keyCaptureField); s.macro = 2; return s; }(), false, {},
         VirtualKey::kF1, 1, {"capture"}},
        {"a macro binding comes before F1", [] { Scenario s; s.macro = 4; return s; }(), false, {},
         VirtualKey::kF1, 1, {"macro 4"}},
        {"F1 alone opens help", Scenario{}, false, {}, VirtualKey::kF1, 1, {"help"}},
        {"F1 with Ctrl is a plain key", Scenario{}, false, {VirtualKey::kControl}, VirtualKey::kF1, 1,
         {"speech 0x70"}},
        {"Ctrl+V pastes and goes no further", Scenario{}, false, {VirtualKey::kControl}, VirtualKey::kV, 1, {}},
        {"Ctrl+Shift+V is a plain key", Scenario{}, false, {VirtualKey::kControl, VirtualKey::kShift},
         VirtualKey::kV, 1, {"speech 0x56"}},
        {"a focused field takes Down as 0xE028", With(Scenario{}, &Scenario::focus), false, {},
         VirtualKey::kDown, 1, {"focus 0xE028"}},
        {"a focused field takes Page Up, Insert and Delete", With(Scenario{}, &Scenario::focus), false, {},
         VirtualKey::kDelete, 1, {"focus 0xE02E"}},
        {"a focused field keeps other keys from the speech line", With(Scenario{}, &Scenario::focus), false, {},
         'A', 1, {}},
        {"without focus Down goes to the speech line", Scenario{}, false, {}, VirtualKey::kDown, 1,
         {"speech 0x28"}},
        {"Alt alone reaches the speech line and stops", Scenario{}, false, {VirtualKey::kAlt}, VirtualKey::kAlt, 1,
         {"speech 0x12"}},
    };
    return cases;
}

TEST_F(WindowProc, KeyDownIsRoutedInOrder) {
    for (const KeyCase& c : KeyCases()) {
        SCOPED_TRACE(c.name);
        g_scenario = c.scenario;
        HoldTabForCombat = c.holdTab;
        // Modifiers held for the row before would change the route of this one, so all keys are
        // released before this row's own are held.
        ReleaseAllKeys();
        Hold(c.held);
        g_calls.clear();
        Press(c.key, c.flags);
        EXPECT_EQ(g_calls, c.expected);
    }
}

TEST_F(WindowProc, KeyCaptureStoresTheKeyAndItsFlags) {
    g_scenario.keyCaptureField = true;
    // The flags are stored as a whole, not only their repeat count, so the capture can be compared
    // with the exact value sent.
    Press('Q', 0x00100001);
    EXPECT_EQ(g_keyCapture.key, static_cast<uint32_t>('Q'));
    EXPECT_EQ(g_keyCapture.flags, 0x00100001u);
}

TEST_F(WindowProc, ModifierStatesOfThePressAreStored) {
    g_scenario.macro = -1;
    Hold({VirtualKey::kControl, VirtualKey::kAlt});
    // The modifiers are sampled at a press. That is why a second press is needed below, after the
    // window is left, before the stored states can be seen to change.
    Press('1');
    EXPECT_TRUE(g_keyModifiers.ctrl);
    EXPECT_TRUE(g_keyModifiers.alt);
    EXPECT_FALSE(g_keyModifiers.shift);
    // Leaving the window releases every key.
    MainWindowProc(Msg(Platform::MessageKind::Activate, 0));
    Press('1');
    EXPECT_FALSE(g_keyModifiers.ctrl);
    EXPECT_FALSE(g_keyModifiers.alt);
}

// A macro started with Alt held marks the next character as swallowed. The mark covers one
// character only: '1' is dropped, and '2' arrives as 50.
TEST_F(WindowProc, AltMacroDropsTheSystemCharacterThatFollowsOnly) {
    g_scenario.macro = 1;
    Hold({VirtualKey::kAlt});
    MainWindowProc(Msg(Platform::MessageKind::SysKeyDown, '1', 1));
    MainWindowProc(Msg(Platform::MessageKind::Char, '1'));
    MainWindowProc(Msg(Platform::MessageKind::Char, '2'));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"macro 1", "char 50"}));

    // Without Alt nothing is dropped; and any other message ends the mark.
    g_calls.clear();
    // With Alt up, the macro runs and its character, 49, still arrives. In the second half the
    // release of X comes between the macro and the character and clears the mark, so '3' arrives
    // as 51.
    ReleaseAllKeys();
    Press('1');
    MainWindowProc(Msg(Platform::MessageKind::Char, '1'));
    Hold({VirtualKey::kAlt});
    MainWindowProc(Msg(Platform::MessageKind::SysKeyDown, '1', 1));
    MainWindowProc(Msg(Platform::MessageKind::KeyUp, 'X'));
    MainWindowProc(Msg(Platform::MessageKind::Char, '3'));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"macro 1", "char 49", "macro 1", "char 51"}));
}

TEST_F(WindowProc, ReleasingTabWithHeldTabCombatLeavesWarMode) {
    HoldTabForCombat = true;
    // War mode is on and connected for both releases, so only HoldTabForCombat differs: the first
    // release sends "war 0" and the second sends nothing.
    g_scenario = With(Connected(), &Scenario::warOn);
    MainWindowProc(Msg(Platform::MessageKind::KeyUp, VirtualKey::kTab));
    HoldTabForCombat = false;
    MainWindowProc(Msg(Platform::MessageKind::KeyUp, VirtualKey::kTab));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"war 0"}));
}

TEST_F(WindowProc, CharactersReachTheKeyCommandAsUnsignedUnits) {
    // Negative codes are the walk keys in the key command. Were 0xFFFF narrowed to a signed 16-bit
    // value, or 0xFF to a signed byte, either would become -1 and make the player step.
    MainWindowProc(Msg(Platform::MessageKind::Char, 0xFFFF));
    MainWindowProc(Msg(Platform::MessageKind::Char, 0x00FF));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"char 65535", "char 255"}));
}

TEST_F(WindowProc, EscapeClosesAllGumpsInTheTypedKeyRouter) {
    // Escape is used up by closing the gumps and does not go on to the speech line; the 'A' after
    // it shows that other keys do.
    RouteTypedKey(VirtualKey::kEscape, 1);
    RouteTypedKey('A', 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close all", "speech 0x41"}));
}

// ---- Pasting ----

struct PasteCase {
    const char* name;
    bool focus;
    bool singleLine;
    std::u16string text;
    // How many characters are passed on as key commands, line ends included.
    size_t typed;
};

TEST_F(WindowProc, PasteTakesTheReceiversLimitAndCrRule) {
    // The receiver sets the limit: 240 for the speech line, 80 for a single-line field and 1000
    // for another control. The first two also stop at the first CR, so "ab\r\ncd" gives two
    // characters there and all six units in the third.
    const PasteCase cases[] = {
        {"speech line: 240", false, false, std::u16string(300, u'a'), 240},
        {"speech line: first line only", false, false, u"ab\r\ncd", 2},
        {"single-line field: 80", true, true, std::u16string(100, u'x'), 80},
        {"single-line field: first line only", true, true, u"ab\r\ncd", 2},
        {"other control: 1000", true, false, std::u16string(2000, u'y'), 1000},
        {"other control: line ends passed on", true, false, u"ab\r\ncd", 6},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_scenario.focus = c.focus;
        g_scenario.singleLineInput = c.singleLine;
        g_calls.clear();
        PasteText(c.text);
        // All the rows type at least one character, so front() is valid once the size check has
        // passed.
        ASSERT_EQ(g_calls.size(), c.typed);
        EXPECT_EQ(g_calls.front(), "char " + std::to_string(c.text[0]));
    }
}

TEST(ClipboardText, DecodesUtf8OrTakesBytesAndEndsLinesWithCrLf) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string units;
    };
    // Text that is not valid UTF-8 is taken byte by byte as a whole. In "caf\xE9" the last byte
    // would open a three-byte sequence that never follows, so it becomes U+00E9, the same result
    // as the proper two-byte form C3 A9. A code beyond 16 bits becomes a surrogate pair, two
    // units. Line ends are made CR LF, without doubling the CR of one that already is.
    const Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"utf-8", "caf\xC3\xA9", u"caf\u00E9"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"8-bit text: each byte its own code", "caf\xE9", u"caf\u00E9"},
        {"8-bit 0xFF is U+00FF", "\xFF", u"\u00FF"},
        {"LF line ends", "a\nb", u"a\r\nb"},
        {"CR LF kept", "a\r\nb", u"a\r\nb"},
        {"lone CR", "a\rb", u"a\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeClipboardText(c.bytes), c.units);
    }
}

TEST_F(WindowProc, PastedByteFfIsACharacterNotAWalkCommand) {
    // Follows the byte through both steps: decoding gives U+00FF and pasting sends 255. Sign
    // extension in either step would give -1, a walk key.
    PasteText(DecodeClipboardText("\xFF"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"char 255"}));
}

TEST_F(WindowProc, CtrlVPastesTheDesktopClipboardIntoTheSpeechLine) {
    // The clipboard belongs to the window system, so that has to be running first. Some video
    // drivers have no clipboard, and there the test is skipped.
    ASSERT_TRUE(Platform::InitWindowSystem());
    if (!Platform::SetClipboardText("hello\nworld")) GTEST_SKIP() << "no clipboard in this video driver";
    Hold({VirtualKey::kControl});
    Press(VirtualKey::kV);
    // Nothing has the focus, so the speech line's rule applies. The LF is turned into CR LF on
    // decoding and the paste stops at that CR, after the five letters of "hello".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"char 104", "char 101", "char 108", "char 108", "char 111"}));
    Platform::SetClipboardText("");
}

// ---- Mouse ----

TEST_F(WindowProc, MouseButtonsAndWheelReachTheCursorEntryPoints) {
    using K = Platform::MessageKind;
    // Coordinates pass through a signed 16-bit value, so -5 survives and 70000 comes out as 70000
    // - 65536 = 4464. The middle button has no entry point and leaves no call.
    MainWindowProc(Msg(K::LButtonDown, 0, 0, -5, 12));
    MainWindowProc(Msg(K::LButtonUp, 0, 0, 70000, 3));  // packed as a signed 16-bit value
    MainWindowProc(Msg(K::RButtonDown, 0, 0, 1, 2));
    MainWindowProc(Msg(K::RButtonUp, 0, 0, 3, 4));
    MainWindowProc(Msg(K::MButtonDown, 0, 0, 5, 6));
    // The wheel distance is divided by 120 and rounded towards zero: -240 gives -2, 130 gives 1,
    // and -119 gives 0, which is still passed on.
    MainWindowProc(Msg(K::MouseWheel, 0, -240));
    MainWindowProc(Msg(K::MouseWheel, 0, 130));
    MainWindowProc(Msg(K::MouseWheel, 0, -119));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"ldown -5,12", "lup 4464,3", "rdown 1,2", "rup 3,4", "wheel -2",
                                                 "wheel 1", "wheel 0"}));
}

// ---- Commands, closing and destruction ----

struct CommandCase {
    const char* name;
    Scenario scenario;
    int command;
    std::vector<std::string> expected;
};

TEST_F(WindowProc, MenuCommandsRunTheirActions) {
    // Options, the radar map and war mode need a connection, while help, music and sound are tried
    // without one. The numbers in the "open" calls are the art ids of the gumps. The sound and
    // music commands ask for the opposite of the current state, which is why the music row with
    // musicOn set expects "music off".
    const CommandCase cases[] = {
        {"options when connected", Connected(), MenuCommand::kOptions, {"open 5000"}},
        {"options again by its second id", Connected(), MenuCommand::kOptionsAlt, {"open 5000"}},
        {"options need a connection", Scenario{}, MenuCommand::kOptions, {}},
        {"radar map", Connected(), MenuCommand::kRadarMap, {"open 5010"}},
        {"war mode toggles", Connected(), MenuCommand::kWarMode, {"war -1"}},
        {"war mode needs a connection", Scenario{}, MenuCommand::kWarMode, {}},
        {"spellbook of the first school", Connected(), MenuCommand::kSpellbook, {"spellbook 1"}},
        {"help request", Scenario{}, MenuCommand::kHelpRequest, {"help request"}},
        {"music on", Scenario{}, MenuCommand::kMusic, {"music on"}},
        {"music off", With(Scenario{}, &Scenario::musicOn), MenuCommand::kMusic, {"music off"}},
        {"sound on", Scenario{}, MenuCommand::kSound, {"sound on"}},
        {"exit while connected starts the quit sequence", Connected(), MenuCommand::kExit, {"quit"}},
        {"an unknown id does nothing", Connected(), 40002, {}},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_scenario = c.scenario;
        g_calls.clear();
        MainWindowProc(Msg(Platform::MessageKind::Command, static_cast<uint32_t>(c.command)));
        EXPECT_EQ(g_calls, c.expected);
    }
}

TEST_F(WindowProc, SwitchCommandsSetTheirCheckMarks) {
    MainWindowProc(Msg(Platform::MessageKind::Command, MenuCommand::kMusic));
    // The recorder changes nothing, so isMusicOn still answers false here; the mark follows the
    // state that was just asked for.
    EXPECT_TRUE(IsMenuChecked(MenuCommand::kMusic));
    ObscenityFilter = false;
    MainWindowProc(Msg(Platform::MessageKind::Command, MenuCommand::kObscenityFilter));
    EXPECT_TRUE(ObscenityFilter);
    EXPECT_TRUE(IsMenuChecked(MenuCommand::kObscenityFilter));
    MainWindowProc(Msg(Platform::MessageKind::Command, MenuCommand::kObscenityFilter));
    EXPECT_FALSE(ObscenityFilter);
    EXPECT_FALSE(IsMenuChecked(MenuCommand::kObscenityFilter));
    // An id that no command has is reported by the return value.
    EXPECT_FALSE(ExecuteMenuCommand(0xFFFF));
}

TEST_F(WindowProc, DestroyEndsTheProgramUnlessTheModeIsSwitching) {
    // Changing the window mode destroys a window without ending the program, so during the switch
    // this message must neither save the desktop nor post a quit.
    g_modeSwitching = true;
    MainWindowProc(Msg(Platform::MessageKind::Destroy));
    g_modeSwitching = false;
    Platform::Message message;
    EXPECT_FALSE(Platform::PeekMessage(message));
    EXPECT_FALSE(QuittingFlag);

    MainWindowProc(Msg(Platform::MessageKind::Destroy));
    // A single save proves that the first message, sent while switching, added none.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"save desktop"}));
    EXPECT_TRUE(QuittingFlag);
    ASSERT_TRUE(Platform::PeekMessage(message));
    EXPECT_EQ(message.kind, Platform::MessageKind::Quit);
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(WindowProc, TypedMenuPathTypesTextAndSendsTheCommandFound) {
    // Outside a menu path '|' stands for Enter and is sent as character 13.
    TypeMenuPathText("a|b");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"char 97", "char 13", "char 98"}));
    g_calls.clear();
    // The path is matched without regard to case and ends at the '|', which is not typed itself.
    // Only the text after it is, here 'x' as 120.
    TypeMenuPathText("{settings{MUSIC|x");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"music on", "char 120"}));
    g_calls.clear();
    TypeMenuPathText("{Nothing{Here");  // nothing found: no command, nothing typed
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(WindowProc, SizeMessagesSetTheGameAreaAndKeepTheViewOnScreen) {
    ASSERT_TRUE(Platform::InitWindowSystem());
    // The view may not start left of the window, so x goes from -10 to 0. It also has to fit
    // inside: 7 + 480 is within 524 and y stays, but once the area shrinks to 480 high the only
    // place left is 0.
    GameViewPos = GameViewPoint{-10, 7};
    MainWindowProc(Msg(Platform::MessageKind::Size, 0, 0, 701, 523));
    EXPECT_EQ(GetScreenWidth(), 704);
    EXPECT_EQ(GetScreenHeight(), 524);
    EXPECT_EQ(GameViewPos.x, 0);
    EXPECT_EQ(GameViewPos.y, 7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"reset gump dc"}));

    AllowWindowResize = false;
    MainWindowProc(Msg(Platform::MessageKind::Size, 0, 0, 900, 700));
    EXPECT_EQ(GetScreenWidth(), 640);
    EXPECT_EQ(GetScreenHeight(), 480);
    EXPECT_EQ(GameViewPos.y, 0);

    g_calls.clear();
    // A minimised window reports a size of zero. Taken as a real size, it would go through the
    // size rules and reset the gump drawing again.
    MainWindowProc(Msg(Platform::MessageKind::Size, 0, 0, 0, 0));  // minimised: nothing changes
    EXPECT_TRUE(g_calls.empty());
}

// ---- The real window, headless ----

class MainWindowReal : public WindowProc {
protected:
    // Reads the queue up to a message of the kind; the window system's own messages are passed over.
    static bool DrainUntil(Platform::MessageKind kind) {
        // The message found is taken off the queue as well, so a test that wants it handled must
        // pass it to MainWindowProc itself. False means that the queue ran empty without one.
        Platform::Message message;
        while (Platform::PeekMessage(message)) {
            if (message.kind == kind) return true;
        }
        return false;
    }
    void SetUp() override {
        // The base set-up comes first, so that what the window does while opening goes to the
        // recorders; those calls are then dropped, and a test starts with an empty list. If the
        // window cannot be created, the fatal failure keeps the test body from running.
        WindowProc::SetUp();
        ::setenv("KZ_RUNTIME_DIR", runtime_.Path().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(CreateMainWindow(1));
        g_calls.clear();
    }
    void TearDown() override {
        // Before the base class takes the recorders out. It also runs after the tests that have
        // already closed the window.
        DestroyMainWindow(kWindowClosedExitCode);
        ::unsetenv("KZ_RUNTIME_DIR");
        WindowProc::TearDown();
    }
    TestSupport::TempDir runtime_;
};

TEST_F(MainWindowReal, OpensAtTheGameAreaSizeWithTheBaseTitle) {
    ASSERT_NE(g_mainWindow, nullptr);
    int width = 0, height = 0;
    g_mainWindow->GetClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(GetScreenWidth(), 640);
    EXPECT_EQ(GetScreenHeight(), 480);
    EXPECT_EQ(g_mainWindow->GetTitle(), "Veloria Online");
    EXPECT_TRUE(FindMainWindowClass());
}

TEST_F(WindowProc, AWorldSizeSavedByAnEarlierRunDoesNotHoldTheFrontEndAtIt) {
    TestSupport::TempDir runtime;
    ::setenv("KZ_RUNTIME_DIR", runtime.Path().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // "GamePlayWindowSize=800x600" read at start-up: the resizable window opens at the world's size.
    SetGameViewSize(800, 600);
    // Built on the plain fixture, because the view size has to be set before the window exists and
    // MainWindowReal opens its window in SetUp.
    ASSERT_TRUE(CreateMainWindow(1));
    int width = 0, height = 0;
    g_mainWindow->GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // The front end's mode: a 640 x 480 game area and client area.
    SetGameViewSize(640, 480);
    // The view is set to 640 x 480 before this call. It is the lower limit for the client size, so
    // with the view still at 800 x 600 the window would be held at the larger size.
    SetMainWindowClientSize(0, 0, 640, 480);
    g_mainWindow->GetClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(GetScreenWidth(), 640);
    EXPECT_EQ(GetScreenHeight(), 480);
    // This fixture does not close windows in its TearDown, so the test does it.
    DestroyMainWindow(kWindowClosedExitCode);
    ::unsetenv("KZ_RUNTIME_DIR");
}

TEST_F(MainWindowReal, AWorldOfALargerViewGrowsTheWindowAndALargerWindowStays) {
    // The front end's 640 x 480 window; the character's configuration gives the world an 800 x 600 view.
    SetGameViewSize(800, 600);
    // Fitting only grows the window. It goes from 640 x 480 to 800 x 600 here, and the second
    // call, with the smaller view, leaves it as it is.
    FitMainWindowToGameView();
    int width = 0, height = 0;
    g_mainWindow->GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_EQ(GetScreenWidth(), 800);
    EXPECT_EQ(GetScreenHeight(), 600);
    // Back to a smaller view: a window already large enough keeps its size.
    SetGameViewSize(640, 480);
    FitMainWindowToGameView();
    g_mainWindow->GetClientSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

TEST_F(MainWindowReal, AWindowThatGrowsPastTheDesktopsEdgesMovesBackOntoIt) {
    // The front end's window centred on the desktop; the world's view is as large as the desktop (the sample
    // characters' 1024 x 768 on a screen of that size): grown where it stood, its right and lower parts (the
    // mahjong board's foot, its dealer window) would lie off the screen.
    const Platform::DesktopInfo desktop = Platform::GetDesktopInfo();
    // Guards the arithmetic below: on a smaller desktop the centred position would be negative.
    ASSERT_GE(desktop.width, 640);
    ASSERT_GE(desktop.height, 480);
    // On a 1024 x 768 desktop this is 202, 154. Grown to the full desktop size from there, the
    // window would reach 1226 to the right, so it has to move to 0, 0.
    g_mainWindow->SetPosition((desktop.width - 640) / 2 + 10, (desktop.height - 480) / 2 + 10);
    SetGameViewSize(desktop.width, desktop.height);
    FitMainWindowToGameView();
    int left = -1, top = -1, width = 0, height = 0;
    g_mainWindow->GetPosition(left, top);
    g_mainWindow->GetClientSize(width, height);
    EXPECT_EQ(width, desktop.width);
    EXPECT_EQ(height, desktop.height);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 0);
    // The fixture restores the screen size but not the view size, so the test puts that back
    // itself.
    SetGameViewSize(640, 480);
}

TEST_F(MainWindowReal, TitleAddsTheTextWidenedByteByByteWithinItsLimit) {
    // The title's bytes are single characters: 0xE9 becomes U+00E9, which the window gives back in
    // UTF-8 as C3 A9.
    SetMainWindowTitle("Ann (Caf\xE9)");
    EXPECT_EQ(g_mainWindow->GetTitle(), "Veloria Online - Ann (Caf\xC3\xA9)");
    // A new text replaces the last one. An empty text leaves the separator out too.
    SetMainWindowTitle("");
    EXPECT_EQ(g_mainWindow->GetTitle(), "Veloria Online");
    // The limit covers the whole title, base title and separator included, so fewer than that many
    // of the 600 letters are kept.
    SetMainWindowTitle(std::string(600, 'z').c_str());
    EXPECT_EQ(g_mainWindow->GetTitle().size(), kMainWindowTitleLimit);
}

TEST_F(MainWindowReal, AnOddClientSizeIsCorrectedToFours) {
    // With a real window the rounding is also applied to the window itself, not just to the game
    // area, so the two cannot drift apart.
    MainWindowProc(Msg(Platform::MessageKind::Size, 0, 0, 701, 523));
    int width = 0, height = 0;
    g_mainWindow->GetClientSize(width, height);
    EXPECT_EQ(width, 704);
    EXPECT_EQ(height, 524);
    EXPECT_EQ(GetScreenWidth(), 704);
}

TEST_F(MainWindowReal, ClosingWithoutAConnectionDestroysTheWindowAndQuits) {
    Platform::ClearMessageQueue();
    // The window is gone as soon as this returns, but its Destroy message is only queued. The quit
    // message follows when that one is handled, which the main loop would do and the test does by
    // hand below.
    MainWindowProc(Msg(Platform::MessageKind::Close));
    EXPECT_EQ(g_mainWindow, nullptr);
    EXPECT_FALSE(FindMainWindowClass());
    // The window's Destroy message ends the program.
    ASSERT_TRUE(DrainUntil(Platform::MessageKind::Destroy));
    MainWindowProc(Msg(Platform::MessageKind::Destroy));
    EXPECT_TRUE(DrainUntil(Platform::MessageKind::Quit));
}

// A box shown during play gives way to a quit request from outside; the request then takes the normal
// quit's road with the saves it makes: the quit sequence while connected, else the desktop's save and the
// quit message.
TEST_F(MainWindowReal, AQuitThatEndsABoxTakesTheNormalQuitsRoad) {
    // In the world only the quit sequence is started and the loop goes on, so no quit message may
    // appear. At the menus the window is closed directly, and handling its Destroy message saves
    // the desktop and posts the quit.
    const struct {
        const char* name;
        bool connected;
        std::vector<std::string> calls;
        bool quitMessage;
    } cases[] = {
        {"in the world", true, {"quit"}, false},
        {"at the menus", false, {"save desktop"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::ClearMessageQueue();
        g_calls.clear();
        g_scenario.connected = c.connected;
        TestSupport::ScriptedMessageBox box;
        // The quit request comes in while the box is up, at its first look for one, so the box
        // returns Quit although its only button is Ok.
        box.signalAtLook = 1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Platform::MessageBox("Error", "Missing ClientCfg GUMP art!", Platform::MessageBoxButtons::Ok),
                  Platform::MessageBoxResult::Quit);
        testing::internal::GetCapturedStderr();
        // The main loop's reading of the queue, up to the quit message.
        bool quit = false;
        Platform::Message message;
        // The flag is tested first, so no further message is taken once the quit message has been
        // read.
        while (!quit && Platform::PeekMessage(message)) {
            if (message.kind == Platform::MessageKind::Quit) quit = true;
            else MainWindowProc(message);
        }
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(quit, c.quitMessage);
    }
}

TEST_F(MainWindowReal, FullScreenSwitchSavesTheWindowedSizeAndComesBackToIt) {
    // Gives the window a size different from the 640 x 480 of full screen, so that coming back to
    // the saved size can be told from merely staying at the default.
    MainWindowProc(Msg(Platform::MessageKind::Size, 0, 0, 800, 600));
    LoadAcceleratorTable();
    Hold({VirtualKey::kAlt});
    const Platform::Message altEnter = Msg(Platform::MessageKind::SysKeyDown, 0x0D, 1);
    // The command has run by the time this returns: the checks after it read the result without
    // draining the queue.
    TranslateAcceleratorMessage(altEnter);  // Alt+Enter sends the switch command
    EXPECT_EQ(GetWindowedSize(), (ClientSize{800, 600}));
    // The option and the saved size are set even where the driver cannot switch, so they are
    // checked before the test may be skipped.
    EXPECT_TRUE(FullScreen);
    if (!IsMainWindowFullScreen()) GTEST_SKIP() << "the video driver cannot switch to full screen";
    EXPECT_EQ(GetScreenWidth(), 640);

    EXPECT_TRUE(LeaveFullScreen());
    EXPECT_FALSE(IsMainWindowFullScreen());
    EXPECT_FALSE(FullScreen);
    EXPECT_EQ(GetScreenWidth(), 800);
    EXPECT_EQ(GetScreenHeight(), 600);
    EXPECT_EQ(GameViewPos.x, 0);
    // Already in its window: there is nothing to leave, and the result says so.
    EXPECT_FALSE(LeaveFullScreen());
}

// A new character's generic desktop marks the newbie desktop. A client configured for a window that shows
// full screen is switched to its window; one in its window keeps its size and place.
TEST_F(MainWindowReal, AGenericDesktopTakesAClientConfiguredForAWindowOutOfFullScreen) {
    // Declared before the Restore object and so destroyed after it: the process has left this
    // folder by the time it goes away.
    const TestSupport::TempDir folder;
    // The player's serial, then the help window's place.
    folder.WriteFile("desktop.nwb", std::string("\x01\0\0\0\x09\x03\0\0\0\x04\0\0\0", 13));
    // The working folder, the file manager rooted there and the newbie mark, put back however the test ends.
    struct Restore {
        std::filesystem::path cwd = std::filesystem::current_path();
        bool newbie = NewbieDesktop;
        // Runs on every way out, including the early returns of a failed ASSERT and of GTEST_SKIP.
        // The file manager, rooted in the temporary folder, is shut down before the working folder
        // changes back.
        ~Restore() {
            NewbieDesktop = newbie;
            ResetDesktopState();
            FileManager::shutdown();
            std::filesystem::current_path(cwd);
        }
    } restore;
    std::filesystem::current_path(folder.Path());
    // An instance started earlier would still be rooted in the old working folder, so it is shut
    // down and started again after the change.
    FileManager::shutdown();
    FileManager::init();
    const TestSupport::WiredBoundaries wired{WireDesktopLayout};
    MainWindowProc(Msg(Platform::MessageKind::Size, 0, 0, 704, 524));
    const struct {
        const char* name;
        bool fullScreenFirst;
        bool configuredFullScreen;
        bool fullScreenAfter;
    } cases[] = {
        {"in its window", false, false, false},
        {"full screen, configured for a window", true, false, false},
        {"full screen, configured for it", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullScreenFirst) {
            SwitchToFullScreen();
            if (!IsMainWindowFullScreen()) GTEST_SKIP() << "the video driver cannot switch to full screen";
        }
        // Set after the switch, because switching to full screen sets this option itself. Only so
        // can a row have a full-screen window that is configured for windowed play.
        FullScreen = c.configuredFullScreen;
        NewbieDesktop = false;
        std::vector<int> before(4);
        g_mainWindow->GetPosition(before[0], before[1]);
        g_mainWindow->GetClientSize(before[2], before[3]);
        // The switch above may have recorded calls of its own. Clearing them here leaves only
        // those made by opening the desktop file.
        g_calls.clear();
        // The state read for the row before is dropped, so the check of the help window's place
        // proves a fresh read.
        ResetDesktopState();
        OpenDesktopFile();
        EXPECT_EQ(GetDesktopState().help.x, 3) << "the layout is read";
        EXPECT_TRUE(NewbieDesktop);
        EXPECT_EQ(IsMainWindowFullScreen(), c.fullScreenAfter);
        if (!c.fullScreenFirst) {
            std::vector<int> after(4);
            g_mainWindow->GetPosition(after[0], after[1]);
            g_mainWindow->GetClientSize(after[2], after[3]);
            // Position and client size together: the windowed client is neither moved nor resized.
            EXPECT_EQ(after, before);
            EXPECT_TRUE(g_calls.empty()) << "nothing switched, nothing saved";
        }
        // The last row stays in full screen on purpose, so the window is switched back before the
        // loop or the test ends.
        if (IsMainWindowFullScreen()) SwitchToWindowed();
    }
}

}  // namespace
