// The main menu, the accelerator table and the dispatcher of menu commands.
#include "frame/window_commands.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <set>

#include "audio/audio_options.h"
#include "frame/client_config.h"
#include "frame/entry.h"
#include "frame/key_routing.h"
#include "frame/main_window.h"
#include "frame/window_seams.h"

namespace {

// One entry of the constant menu tree. A command has its own id, a null submenu and a count of 0;
// an entry that opens a submenu has id -1 and points to a static array with its length.
struct MenuItem {
    const char* text;
    int id;  // -1 for an item that opens a submenu
    const MenuItem* submenu;
    size_t submenuCount;
};

constexpr int kSubmenuId = -1;
constexpr size_t kMenuNameLimit = 255;

// The menu; it is never shown here, but its items name the commands and carry their check marks.
constexpr MenuItem kFileMenu[] = {
    {"Options", MenuCommand::kOptions, nullptr, 0},
    {"Full Screen", MenuCommand::kFullScreenSwitch, nullptr, 0},
    {"Exit", MenuCommand::kExit, nullptr, 0},
};
constexpr MenuItem kGameMenu[] = {
    {"War Mode", MenuCommand::kWarMode, nullptr, 0},
    {"Spellbook", MenuCommand::kSpellbook, nullptr, 0},
    {"Radar Map", MenuCommand::kRadarMap, nullptr, 0},
};
constexpr MenuItem kSettingsMenu[] = {
    {"Music", MenuCommand::kMusic, nullptr, 0},
    {"Sound", MenuCommand::kSound, nullptr, 0},
    {"Footsteps", MenuCommand::kFootsteps, nullptr, 0},
    {"Obscenity Filter", MenuCommand::kObscenityFilter, nullptr, 0},
};
constexpr MenuItem kHelpMenu[] = {
    {"Help Request", MenuCommand::kHelpRequest, nullptr, 0},
};
// The submenu arrays must be defined before this table, since it takes their addresses and sizes
// at compile time.
constexpr MenuItem kMainMenu[] = {
    {"File", kSubmenuId, kFileMenu, std::size(kFileMenu)},
    {"Game", kSubmenuId, kGameMenu, std::size(kGameMenu)},
    {"Settings", kSubmenuId, kSettingsMenu, std::size(kSettingsMenu)},
    {"Help", kSubmenuId, kHelpMenu, std::size(kHelpMenu)},
};

// A key with the exact modifier state it needs; a modifier marked false must be up, not merely
// ignored.
struct Accelerator {
    uint32_t virtualKey;
    bool ctrl;
    bool shift;
    bool alt;
    int command;
};
constexpr uint32_t kVirtualKeyReturn = 0x0D;
constexpr Accelerator kAccelerators[] = {
    {kVirtualKeyReturn, false, false, true, MenuCommand::kFullScreenSwitch},  // Alt+Enter
};

// Program lifetime: the menu with its check marks, and the accelerator table.
bool g_mainMenuLoaded = false;
// Holds the ids of checked commands only. Loading or destroying the menu empties it, so marks must
// be set after the menu is loaded.
std::set<int> g_checkedCommands;
bool g_acceleratorsLoaded = false;

// Calls the window procedure directly instead of queueing the message, so the handling takes place
// before this returns. Menu paths and accelerators both enter here.
void SendCommand(int commandId) {
    Platform::Message message;
    message.kind = Platform::MessageKind::Command;
    message.wParam = static_cast<uint32_t>(commandId);
    MainWindowProc(message);
}

void SwitchFullScreenOrWindow() {
    // The flag is up for the whole switch, so code that runs during it can tell that a mode change
    // is under way. An early return added between the two assignments would leave it set.
    g_modeSwitching = true;
    if (IsMainWindowFullScreen()) {
        SwitchToWindowed();
    } else {
        SwitchToFullScreen();
    }
    g_modeSwitching = false;
}

// Compares without regard to ASCII case and needs equal lengths, so "full screen" matches "Full
// Screen" but "Full" does not. The typed name is a slice of a longer text without its own
// terminator, hence the explicit length.
bool NamesMatch(const char* typed, size_t typedLength, const char* itemText) {
    const size_t itemLength = std::min(std::strlen(itemText), kMenuNameLimit);
    typedLength = std::min(typedLength, kMenuNameLimit);
    if (typedLength != itemLength) return false;
    for (size_t i = 0; i < itemLength; ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(typed[i]) != lower(itemText[i])) return false;
    }
    return true;
}

// Follows a menu path that starts after "{"; returns the position after it.
size_t RunMenuPath(const char* text, size_t pos) {
    const MenuItem* level = kMainMenu;
    size_t levelCount = std::size(kMainMenu);
    bool found = false;
    int lastId = 0;
    for (;;) {
        const size_t start = pos;
        while (text[pos] != '\0' && text[pos] != '{' && text[pos] != '|') ++pos;
        // A name that is not found leaves the level unchanged.
        for (size_t i = 0; i < levelCount; ++i) {
            const MenuItem& item = level[i];
            if (!NamesMatch(text + start, pos - start, item.text)) continue;
            // Never reset within a path, so the last name that matched decides the command. In
            // "{File{Nope{Exit|" the unknown name is skipped at the File level and Exit still
            // matches; "{File{Exit{Nope|" sends Exit too.
            found = true;
            lastId = item.id;
            if (item.submenu != nullptr) {
                level = item.submenu;
                levelCount = item.submenuCount;
            }
            break;
        }
        if (text[pos] == '{') {
            ++pos;
            continue;
        }
        if (text[pos] == '|') ++pos;  // the "|" that ends the path is not typed
        break;
    }
    // A path without any match sends nothing, yet its text has been consumed and is not typed.
    if (found) SendCommand(lastId);
    return pos;
}

}  // namespace

void LoadMainMenu() {
    g_mainMenuLoaded = true;
    g_checkedCommands.clear();
}

void DestroyMainMenu() {
    g_mainMenuLoaded = false;
    g_checkedCommands.clear();
}

// Does nothing while no menu is loaded. Checking a checked command or clearing an unchecked one
// changes nothing.
void SetMenuCheck(int commandId, bool checked) {
    if (!g_mainMenuLoaded) return;
    if (checked) {
        g_checkedCommands.insert(commandId);
    } else {
        g_checkedCommands.erase(commandId);
    }
}

bool IsMenuChecked(int commandId) { return g_mainMenuLoaded && g_checkedCommands.count(commandId) != 0; }

void LoadAcceleratorTable() { g_acceleratorsLoaded = true; }

// Acts only on key-down messages and only once the table is loaded. It returns nothing, so the
// caller cannot learn from it whether a command was sent.
void TranslateAcceleratorMessage(const Platform::Message& message) {
    if (!g_acceleratorsLoaded) return;
    if (message.kind != Platform::MessageKind::KeyDown && message.kind != Platform::MessageKind::SysKeyDown) return;
    // The modifiers come from the key state at this moment, not from the message. All three must
    // match the entry, so Ctrl+Alt+Enter does not trigger the Alt+Enter entry.
    const bool ctrl = IsKeyDown(VirtualKey::kControl);
    const bool shift = IsKeyDown(VirtualKey::kShift);
    const bool alt = IsKeyDown(VirtualKey::kAlt);
    for (const Accelerator& entry : kAccelerators) {
        if (entry.virtualKey == message.wParam && entry.ctrl == ctrl && entry.shift == shift && entry.alt == alt) {
            SendCommand(entry.command);
            return;
        }
    }
}

// The result tells whether the id is known, not whether anything happened: the options, radar map,
// war mode and spellbook commands return true even when no game connection is up and they do
// nothing.
bool ExecuteMenuCommand(int commandId) {
    WindowSeams& seams = GetWindowSeams();
    switch (commandId) {
        case MenuCommand::kExit: {
            // Exit is passed on as a close message, so it takes the window procedure's path for
            // closing instead of ending the program here.
            Platform::Message close;
            close.kind = Platform::MessageKind::Close;
            MainWindowProc(close);
            return true;
        }
        case MenuCommand::kOptions:
        case MenuCommand::kOptionsAlt:
            if (seams.isGameConnectionUp()) seams.openGumpByArtId(kOptionsGumpArt);
            return true;
        case MenuCommand::kRadarMap:
            if (seams.isGameConnectionUp()) seams.openGumpByArtId(kRadarMapGumpArt);
            return true;
        case MenuCommand::kFullScreenSwitchAlt:
        case MenuCommand::kFullScreenSwitch:
            SwitchFullScreenOrWindow();
            return true;
        case MenuCommand::kMusic: {
            // The new state is worked out once, before the change, so the check mark and the music
            // setting receive the same value.
            const bool on = !seams.isMusicOn();
            SetMenuCheck(commandId, on);
            seams.enableMusic(on);
            return true;
        }
        case MenuCommand::kSound: {
            const bool on = !seams.isSoundOn();
            SetMenuCheck(commandId, on);
            seams.enableSound(on);
            return true;
        }
        case MenuCommand::kWarMode:
            if (seams.isGameConnectionUp()) seams.setWarMode(-1);
            return true;
        case MenuCommand::kSpellbook:
            if (seams.isGameConnectionUp()) seams.requestOpenSpellbook(1);
            return true;
        case MenuCommand::kObscenityFilter:
            // The setting is flipped first, because the mark is then taken from its new value.
            ObscenityFilter = !ObscenityFilter;
            SetMenuCheck(commandId, ObscenityFilter);
            return true;
        case MenuCommand::kHelpRequest:
            seams.sendHelpRequest();
            return true;
        case MenuCommand::kFootsteps:
            Footsteps = !Footsteps;
            return true;
        default:
            return false;
    }
}

// Plays a text as key presses and menu commands. "{Game{War Mode|hi|" first runs the War Mode
// command, whose closing "|" is swallowed, then types h and i, and the last "|" becomes character
// 13, carriage return.
void TypeMenuPathText(const char* text) {
    if (text == nullptr) return;
    WindowSeams& seams = GetWindowSeams();
    size_t pos = 0;
    while (text[pos] != '\0') {
        const char c = text[pos];
        if (c == '{') {
            // The returned position is at least one past the brace, so the loop moves on even for
            // an empty path or a brace that ends the text.
            pos = RunMenuPath(text, pos + 1);
            continue;
        }
        // The cast keeps characters above 127 positive; a signed char would otherwise reach the
        // key handler as a negative number.
        seams.handleKeyCommand(c == '|' ? 13 : static_cast<unsigned char>(c));
        ++pos;
    }
}
