// The credits screen of the main menu: lines of "credits.dat" rolling up over a fixed picture on the
// 640 x 480 front-end screen, with the file's songs playing in turn. The roll keeps its own frame loop and
// message pump and holds the program until a key or a mouse button, or until its last line has left the
// top; then the main menu's backdrop is drawn again. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/wide_string.h"
#include "render/frame_pacer.h"

/// One line of the roll: its text, 555 colour, Unicode font and measured size in that font.
struct CreditsEntry {
    CWideString text;
    uint16_t colour = 0;
    int32_t font = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class CreditsRoll {
public:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    /// The roll starts this far below the bottom edge.
    static constexpr int32_t kStartOffset = -30;
    static constexpr int32_t kBackgroundArt = 1280;
    static constexpr int32_t kMenuBackdropArt = 336;
    /// The longest line kept from the file, in bytes.
    static constexpr size_t kMaxLineBytes = 510;

    CreditsRoll();
    ~CreditsRoll();
    CreditsRoll(const CreditsRoll&) = delete;
    CreditsRoll& operator=(const CreditsRoll&) = delete;

    /// Reads "credits.dat" into the entries and the song list. Directive lines ("!" first) set the next
    /// line's colour and font, the defaults and the songs; every other line, an empty one too, is an entry.
    /// False when the file does not open or holds no text line. A damaged file (a zero byte, an overlong
    /// line, a directive without its value) shows what it can and leaves one warning naming it.
    bool Load();
    /// Loads, then plays the roll to its end: the music is stopped and the first song started, frames run
    /// until the roll stops, and `Finish` puts the menu's backdrop back. False (nothing shown) when `Load`
    /// fails.
    bool Run();
    /// One frame: waits out the frame's budget (pumping messages), moves the roll up one pixel for each
    /// frame due, draws and presents.
    void Frame();
    /// The background and the entries from the first shown one down, into the back buffer.
    void Draw();
    /// Handles at most one waiting message: a key or mouse button stops the roll, the end of a music track
    /// starts the next song, a request to close the window stops the roll and is left queued for the main
    /// loop, which ends the program as it always does; anything else is dropped.
    void PumpMessage();
    /// Stops the music and puts the main menu's backdrop into the cleared back buffer.
    void Finish();

    /// Moves the roll up one pixel; an entry that has wholly left the top is passed, and the roll stops
    /// after the last one.
    void Advance();

    int32_t firstShown = 0;
    int32_t offset = kStartOffset;
    bool stopped = false;
    std::vector<CreditsEntry> entries;
    CIntCycle songs;
    CFramePacer timer;

    /// How the roll sleeps between slices of a frame's wait and shows a finished frame; tests put their
    /// own clock behind them. Empty: a thread sleep and `PresentFrame`.
    std::function<void(int32_t milliseconds)> sleep;
    std::function<void()> present;

private:
    void PlaySong(int32_t track);
    std::vector<uint16_t> frame_;
};

// Serves tests: the font a line gets when no directive names its own, and both defaults back to their
// start. The colour is 0x7777 and the font 0 when the program starts; "defaultcolor" and "defaultfont"
// change them for the rest of the run, later rolls included.
int32_t GetCreditsDefaultFont();
void ResetCreditsDefaults();

/// The main menu's credits button: the roll, when "credits.dat" has lines to show.
void RunCreditsRoll();
