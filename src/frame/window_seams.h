// The calls the main window makes into the subsystems it routes input to, gathered where tests stand
// recorders in.
#pragma once

#include <cstdint>

/// The main window (frame, the top floor) routes input to gumps, chat, macros, the cursor and the
/// connection. These are plain calls downwards; they go through this table only so that tests can put
/// recorders in their place. Every entry starts as the subsystem's own entry point. Main thread only.
struct WindowSeams {
    // The game connection and war mode.
    bool (*isGameConnectionUp)();
    /// War mode as the client last knows it: the last war-mode request, or the player's own flag when
    /// no request is known.
    bool (*isWarModeOn)();
    void (*setWarMode)(int mode);  // 1 on, 0 off, -1 toggle
    /// The quit sequence that logs out first (closing while connected).
    void (*quitGame)();

    // Keyboard focus and controls.
    bool (*hasFocusGump)();
    /// True when the focused control is the key-capture field of an options window.
    bool (*focusIsKeyCaptureField)();
    /// The options window's key-capture operation, called with the focused control.
    void (*runKeyCapture)();
    /// True when the focused control is a single-line input control.
    bool (*focusIsSingleLineInput)();
    /// The focused control's character operation.
    void (*sendKeyToFocusGump)(uint32_t code);
    /// The speech input line's key handler; true when it took the key.
    bool (*speechLineKeyDown)(uint32_t virtualKey, uint32_t flags);
    /// The common entry for typed characters and special codes.
    void (*handleKeyCommand)(int code);
    void (*closeClosableGumps)();

    // Macros and help.
    /// The position of the first macro bound to the key and modifier states, or -1.
    int (*findMacroForKey)(uint32_t virtualKey, bool ctrl, bool alt, bool shift);
    void (*startMacro)(int position);
    /// F1: brings an open context help window to the front, or opens one on the current help page.
    void (*showContextHelp)();
    void (*sendHelpRequest)();

    // Mouse (client coordinates) and the pointer.
    void (*leftMouseDown)(int x, int y);
    void (*leftMouseUp)(int x, int y);
    void (*rightMouseDown)(int x, int y);
    void (*rightMouseUp)(int x, int y);
    void (*mouseWheel)(int notches);
    bool (*isTargetCursorUp)();
    void (*setCursorType)(int type);
    uint32_t (*startCursorTimer)();

    // Windows, switches and settings.
    void (*openGumpByArtId)(int artId);
    bool (*isMusicOn)();
    void (*enableMusic)(bool on);
    bool (*isSoundOn)();
    void (*enableSound)(bool on);
    void (*requestOpenSpellbook)(int school);
    void (*saveDesktopLayout)();
    void (*saveOptions)();
    /// Rebuilds the gump drawing context and the back buffer after the game area changed.
    void (*resetGumpDC)();
    void (*showSystemMessage)(uint16_t hue, uint16_t font, const char* text);
};

/// The table in use.
WindowSeams& GetWindowSeams();
// Serves tests.
/// Puts every entry back to its default.
void ResetWindowSeams();
