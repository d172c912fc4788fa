// CInputWindow: the speech input line - the one line of typed text at the bottom of the world view through
// which the player talks, answers server prompts, runs party and GM commands and writes in the chat modes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gumps/gump_handle.h"

// There is one line, made at start-up and destroyed at exit. It acts only while the player is in the
// world. It draws nothing itself: after every change it hands prefix, text and colour to its display gump
// (`CInputGump`, made on the first redraw and owned by the gump list). The characters are kept as UTF-16
// units; with the `UnicodeSpeech` setting off each unit holds one 8-bit character (0-255). Main thread only.

/// `SpeechMode`: the modes of the line; each but 5, 11, 17 and 18 is also the speech type sent.
enum SpeechMode : int32_t {
    kSpeechNormal = 0,
    kSpeechEmote = 2,
    kSpeechGmCommand = 5,
    kSpeechWhisper = 8,
    kSpeechYell = 9,
    kSpeechParty = 11,
    kSpeechGuild = 13,
    kSpeechAlliance = 14,
    kSpeechGmChat = 15,
    kSpeechConference = 17,
    kSpeechShardChat = 18,
};

/// The body graphic that opens the GM command mode.
inline constexpr uint16_t kGmBody = 987;

class CInputWindow {
public:
    static constexpr int32_t kMaxLength = 128;
    /// In party mode: room for the party prefix.
    static constexpr int32_t kPartyMaxLength = 116;
    static constexpr int32_t kHistorySize = 50;

    /// One stored line and the mode it was sent in.
    struct HistoryEntry {
        std::u16string text;
        int32_t mode = kSpeechNormal;
    };

    CInputWindow() = default;
    virtual ~CInputWindow();
    CInputWindow(const CInputWindow&) = delete;
    CInputWindow& operator=(const CInputWindow&) = delete;

    /// `CInputWindow::OnChar`: one typed character (a UTF-16 unit; with `UnicodeSpeech` off it is taken as
    /// the Windows-1252 character of that unit, and dropped when the code page has none).
    void OnChar(uint32_t code);
    /// `CInputWindow::OnKeyDown`: walking and history keys; true when the key was taken.
    bool OnKeyDown(uint32_t virtualKey, uint32_t flags);
    /// `CInputWindow::UpdateDisplay`: hands prefix, text (with the caret while no gump has the focus) and
    /// colour to the display gump.
    void UpdateDisplay();
    /// `CInputWindow::AnswerPrompt` / `AnswerPromptW`: answer the pending prompt (type 1) or cancel it
    /// (type 0) through `SendPromptResponse`, which empties the line in mode 0.
    void AnswerPrompt(int32_t type, const char* text);
    void AnswerPromptW(int32_t type, const char16_t* text);
    /// `CInputWindow::SetMode`.
    void SetMode(int32_t mode) { mode_ = mode; }
    /// `CInputWindow::InsertChar`: appends a character under the length, glyph and width rules.
    void InsertChar(char16_t character);
    /// `CInputWindow::AddHistory`: stores a sent line, overwriting the oldest of 50.
    void AddHistory(const std::u16string& text, int32_t mode);
    /// `CInputWindow::HistoryPrevious` / `HistoryNext`: Ctrl+Q and Ctrl+W.
    void HistoryPrevious();
    void HistoryNext();

    /// Puts a text into the line (cut to 128 characters); no redraw. Other parts write the line this way.
    void SetLine(const std::u16string& text);
    /// Empties the line, mode 0, and redraws it.
    void Clear();

    const std::u16string& Line() const { return line_; }
    int32_t Length() const { return static_cast<int32_t>(line_.size()); }
    int32_t Mode() const { return mode_; }
    const std::vector<HistoryEntry>& History() const { return history_; }
    int32_t HistoryCursor() const { return historyCursor_; }
    /// The display gump while it lives.
    CGump* Display() const { return display_.Get(); }
    /// The prefix and colour the current mode shows, and the whole shown text (prefix, line, caret).
    std::u16string ShownText() const;
    uint16_t ShownHue() const;

private:
    /// The character limit of the current mode.
    int32_t Limit() const;
    /// Appends under the length and width rule, without the glyph test.
    void AppendMeasured(char16_t character);
    /// The width the shown line would have, in the font it is drawn with.
    int32_t MeasureShown() const;
    void Enter();
    void RunGmCommand(const std::u16string& line);
    void RunPartyCommand(const std::u16string& line);
    void SendToShardChat(const std::u16string& line);
    void Recall(int32_t index);
    /// The prefix of the current mode (the party line's tell prefix included) and the part of the line shown
    /// after it.
    std::u16string Prefix(std::u16string& shownLine) const;

    std::u16string line_;
    int32_t mode_ = kSpeechNormal;
    GumpHandle display_;
    std::vector<HistoryEntry> history_;
    int32_t historyCursor_ = 0;
};

/// The history's write index (0-49), kept outside the line.
extern int32_t InputHistoryWriteIndex;
/// While set, the next character that arrives is dropped (the control character of a recall key).
extern bool InputSwallowNextChar;

/// The one line, or null before start-up and after exit.
CInputWindow* GetInputWindow();

// ---- The program's calls ----

/// Makes the line at start-up; `DeleteInputWindow` destroys it at exit.
void CreateInputWindow();
void DeleteInputWindow();
/// `CInputWindow::OnChar` of the line, when it exists.
void InputWindowOnChar(uint32_t code);
/// Ctrl+Q and Ctrl+W.
void InputWindowRecallPrevious();
void InputWindowRecallNext();
/// True while a server prompt waits for the line's answer (Escape then cancels it).
bool IsInputWindowEditing();
/// Escape with a prompt pending: `AnswerPrompt` with type 0 and an empty text.
void InputWindowCancelPrompt();
/// Empties the line (mode 0) and redraws it.
void ClearInputWindowLine();
/// `CInputWindow::UpdateDisplay` when the line exists and the player is in the world.
void UpdateInputWindowDisplay();
/// Has the line render its text again in the world (it carries the frame rate while the counter is on).
void RefreshSpeechInputText();
/// Other windows write the line this way (the party window's tell and message buttons): the text (cut to
/// 128 characters) in the given mode, the swallow flag cleared, redrawn. Nothing without the line.
void SetSpeechLineText(const char16_t* text, int32_t mode);

namespace InputWindowInternal {
/// A fresh line with an empty history (tests).
void ResetForTests();
}  // namespace InputWindowInternal
