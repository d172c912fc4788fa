// The speech input line: typed characters, the speech modes, Enter with its commands, the history, the
// prompt answers and the display.
#include "chat/input_window.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "assets/legacy/localisation.h"
#include "base/wide_string.h"
#include "base/windows1252.h"
#include "chat/channel_chat.h"
#include "chat/chat_boundary.h"
#include "chat/chat_options.h"
#include "chat/input_window_keys.h"
#include "chat/roster_stanzas.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/party_requests.h"
#include "net/play_requests.h"
#include "net/prompt.h"
#include "net/target_cursor.h"
#include "render/game_view.h"
#include "render/text/bitmap_font.h"
#include "render/text/bitmap_text.h"
#include "render/text/narrow_speech.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_speech.h"
#include "render/text/unicode_text.h"
#include "world/player.h"

// Collects typed characters into one editable line and, on Enter, turns it into speech, a command,
// a prompt answer or a chat message. OnChar changes the line and its mode, and UpdateDisplay then
// joins prefix, line and caret into the text handed to the display gump. Enter stores the line in
// the history, offers it to a pending prompt first and otherwise runs the handler of its mode,
// then clears. Typed text is held one character to a 16-bit unit: UTF-16 with UnicodeSpeech on, a
// Windows-1252 byte without it. The free functions at the end create, delete or forward to the one
// program-wide line.
int32_t InputHistoryWriteIndex = 0;
// A one-shot flag: Recall sets it, and the next character that reaches OnChar in the world clears
// it and is lost.
bool InputSwallowNextChar = false;

namespace {

// Program lifetime: the one line, made at start-up.
std::unique_ptr<CInputWindow> g_inputWindow;

constexpr char16_t kBackspace = 8;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
constexpr char16_t kCaret = u'_';
/// The bitmap font of the 8-bit line's glyph test and measurement, and of the system lines here.
constexpr int kNarrowFont = 3;
constexpr uint16_t kSystemHue = 0;
constexpr uint16_t kGmCommandHue = 995;
constexpr uint16_t kPartyHue = 1153;
/// The 0x12 command type of the GM command "next".
constexpr uint8_t kNextCommandType = 0xDA;
constexpr uint32_t kContactOfflineCliloc = 1158409;
constexpr uint32_t kSelfOfflineCliloc = 1158429;
/// A localised text added to a conversation holds at most this many characters.
constexpr size_t kConversationNoticeMax = 512;
constexpr size_t kPartyNameBytes = 32;
constexpr int32_t kPartySlots = 10;

/// `InputCommandTable`: the command words of the party command line, in their order.
struct InputCommand {
    int32_t number;
    const char* word;
};
// LookUpCommand compares whole words exactly, which works because ParseCommandWord has already
// lowered the case. RunPartyCommand acts on numbers 220 to 236; another match, such as "next",
// falls through there and is sent as ordinary party text. The -1 entry ends the search and must
// stay last.
constexpr InputCommand kInputCommandTable[] = {
    {216, "con"},  {217, "sw"},     {218, "next"},   {219, "done"},    {238, "dis"},    {11, "where"},
    {201, "fullscreen"}, {199, "action"}, {202, "helpme"}, {203, "version"}, {220, "rem"}, {221, "add"},
    {222, "quit"}, {223, "accept"}, {224, "decline"}, {225, " "},     {226, "list"},   {227, "t1"},
    {228, "t2"},   {229, "t3"},     {230, "t4"},     {231, "t5"},      {232, "t6"},     {233, "t7"},
    {234, "t8"},   {235, "t9"},     {236, "t10"},    {245, "spawn_unload"}, {246, "spawn_load"}, {-1, nullptr},
};

bool Unicode() { return UnicodeSpeech; }
bool InWorld() { return GetLoginFlow().inWorld; }
uint16_t PlayerBody() { return g_player != nullptr ? g_player->graphic : 0; }
uint32_t PlayerSerial() { return g_player != nullptr ? g_player->serial : 0; }
bool InParty() { return GetChatBoundary().isPartyMember(PlayerSerial()); }

void SystemLine(const std::string& text) { GetGumpBoundary().showSystemMessage(kSystemHue, kNarrowFont, text.c_str()); }

/// The 8-bit form of the line: each unit one byte.
std::string Narrow(const std::u16string& units) {
    std::string bytes;
    bytes.reserve(units.size());
    // In 8-bit mode the typed units are already code-page bytes, so the mask loses nothing. A true
    // UTF-16 unit above 255 would be cut to its low byte.
    for (char16_t unit : units) bytes.push_back(static_cast<char>(unit & 0xFF));
    return bytes;
}

/// The UTF-16 form of the line: in 8-bit mode each byte is a Windows-1252 character.
std::u16string Wide(const std::u16string& line) {
    if (Unicode()) return line;
    std::u16string wide;
    // Bytes 0x80 to 0x9F differ between Windows-1252 and Unicode, so a plain widening would be
    // wrong: byte 0x80 must become U+20AC, the euro sign.
    for (char16_t unit : line) wide.push_back(Windows1252::ToUnicode(static_cast<uint8_t>(unit & 0xFF)));
    return wide;
}

/// An 8-bit text for the system lines: Windows-1252 where the code page has the character, else dropped.
std::string ToAnsi(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        const int byte = unit < 0x80 ? unit : Windows1252::FromUnicode(unit);
        // A character without a place in the code page gives a negative value and is dropped; so
        // is a zero, which would end the text early once it is passed on as a C string.
        if (byte > 0) bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

/// The ASCII copy the command lines read: characters above 127 dropped.
std::string AsciiCopy(const std::u16string& line) {
    std::string ascii;
    for (char16_t unit : line)
        if (unit < 0x80) ascii.push_back(static_cast<char>(unit));
    return ascii;
}

/// `ParseCommandWord`: leading spaces skipped, the word in lower case up to the first space, and the rest
/// after that one space.
void ParseCommandWord(const std::string& text, std::string& word, std::string& rest) {
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) at = text.size();
    // Without a further space, find returns npos and the minimum turns it into the end of the
    // text. For "  Add  x" the word is "add" and the rest is " x", as just one separating space is
    // taken off. A text of spaces alone gives an empty word and an empty rest.
    const size_t end = std::min(text.find(' ', at), text.size());
    word.clear();
    for (size_t i = at; i < end; ++i)
        word.push_back(static_cast<char>(text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i]));
    rest = end < text.size() ? text.substr(end + 1) : std::string();
}

/// A line of the form "t" or "T", spaces, a decimal number: the number (or -1) and where the text after it
/// begins.
int32_t TellNumber(const std::u16string& line, size_t& after) {
    if (line.empty() || (line[0] != u't' && line[0] != u'T')) return -1;
    size_t at = 1;
    while (at < line.size() && line[at] == u' ') ++at;
    const size_t digits = at;
    int32_t number = 0;
    // The stop after six digits keeps the number far from overflowing. "t1234567" gives 123456,
    // and the 7 is left as the start of the text.
    while (at < line.size() && line[at] >= u'0' && line[at] <= u'9' && at - digits < 6) {
        number = number * 10 + (line[at] - u'0');
        ++at;
    }
    // A "t" with no digits behind it, as in "thanks", is ordinary text; the caller's position is
    // then left untouched.
    if (at == digits) return -1;
    after = at;
    return number;
}

int32_t LookUpCommand(const std::string& word) {
    for (const InputCommand* command = kInputCommandTable; command->number != -1; ++command)
        if (word == command->word) return command->number;
    return -1;
}

std::u16string Cliloc(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number);
    // The text object can hand back a null pointer, from which a string must not be built, so that
    // case becomes an empty string.
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

/// The line as speech of its mode's type.
void Say(const std::u16string& line, int32_t type) {
    if (Unicode()) {
        SendSpeechW(line.c_str(), static_cast<int32_t>(line.size()), type);
    } else {
        const std::string bytes = Narrow(line);
        SayNarrowTextThrottled(bytes.c_str(), static_cast<int32_t>(bytes.size()), type);
    }
}

}  // namespace

CInputWindow::~CInputWindow() {
    // The display gump goes with the line. The handle is read afresh here, and nothing is deleted
    // when it holds no gump.
    if (CGump* display = display_.Get()) delete display;
}

// The limit follows the mode at the moment of typing, so the same line can be full in party mode
// and not in another, or the reverse.
int32_t CInputWindow::Limit() const { return mode_ == kSpeechParty ? kPartyMaxLength : kMaxLength; }

void CInputWindow::SetLine(const std::u16string& text) {
    // Cuts at the general limit whatever the mode, and does not redraw: the caller sets the mode
    // and then calls UpdateDisplay, as SetSpeechLineText does.
    line_ = text.substr(0, static_cast<size_t>(kMaxLength));
}

void CInputWindow::Clear() {
    line_.clear();
    mode_ = kSpeechNormal;
    UpdateDisplay();
}

// ---- Typing ----

void CInputWindow::OnChar(uint32_t code) {
    // 1. Only in the world; a swallowed character is dropped.
    if (!InWorld()) return;
    // The test comes after the world check, so a character arriving outside the world does not use
    // up the flag.
    if (InputSwallowNextChar) {
        InputSwallowNextChar = false;
        return;
    }
    char16_t c = static_cast<char16_t>(code & 0xFFFF);
    // In 8-bit mode the character is turned into its code-page byte before it is stored, which is
    // what Narrow and Wide rely on. One that Windows-1252 lacks is ignored.
    if (!Unicode() && c >= 0x80) {
        const int byte = Windows1252::FromUnicode(c);
        if (byte < 0) return;
        c = static_cast<char16_t>(byte);
    }
    // Taken before the line is touched. Below, it decides whether a backspace leaves the mode and
    // whether a special character switches modes or is plain text.
    const bool empty = line_.empty();
    switch (c) {
        case kBackspace:
            // 2. An empty line leaves the chat modes that are entered by one character.
            if (empty) {
                if (mode_ == kSpeechParty || mode_ == kSpeechGuild || mode_ == kSpeechAlliance ||
                    mode_ == kSpeechConference) {
                    mode_ = kSpeechNormal;
                    UpdateDisplay();
                }
                return;
            }
            line_.pop_back();
            // Taking off the last character drops back to normal speech from modes such as yell,
            // whisper and emote. The modes listed here stay on with an empty line, so the player
            // can delete a message and type another in the same chat.
            if (line_.empty() && mode_ != kSpeechParty && mode_ != kSpeechGuild && mode_ != kSpeechAlliance &&
                mode_ != kSpeechGmChat && mode_ != kSpeechConference)
                mode_ = kSpeechNormal;
            UpdateDisplay();
            return;
        case kCarriageReturn:
        case kLineFeed:
            // 3.
            Enter();
            return;
        case u' ': {
            // 4. A mode character alone then a space enters its mode.
            if (line_.size() == 1) {
                // Typing "!" and a space empties the line and sets yell, so the "!" is not spoken;
                // "a" and a space matches no mode and the space is appended. The present mode is
                // not looked at, so this also switches from one mode straight to another.
                int32_t mode = -1;
                switch (line_[0]) {
                    case u'!': mode = kSpeechYell; break;
                    case u'\'': mode = kSpeechShardChat; break;
                    case u',': mode = kSpeechConference; break;
                    case u':': mode = kSpeechEmote; break;
                    case u';': mode = kSpeechWhisper; break;
                    case u'\\': mode = kSpeechGuild; break;
                    case u'|': mode = kSpeechAlliance; break;
                    case u'[': mode = IsGmNoticeShown() ? kSpeechGmChat : -1; break;
                    default: break;
                }
                if (mode >= 0) {
                    mode_ = mode;
                    line_.clear();
                } else {
                    line_.push_back(c);
                }
                UpdateDisplay();
                return;
            }
            AppendMeasured(c);
            return;
        }
        case u'\\':
        case u'|':
        case u',':
        case u'[':
        case u'/': {
            // 5. On an empty line these enter their chat modes at once, where allowed.
            int32_t mode = -1;
            // Only the line has to be empty, not the mode normal: "/" on an empty guild line
            // changes to party chat. With guild or alliance chat ignored, its character is treated
            // as text instead.
            if (empty) {
                if (c == u'\\' && !IgnoreGuildChat) mode = kSpeechGuild;
                if (c == u'|' && !IgnoreAllianceChat) mode = kSpeechAlliance;
                if (c == u',') mode = kSpeechConference;
                if (c == u'[' && IsGmNoticeShown()) mode = kSpeechGmChat;
                if (c == u'/') mode = kSpeechParty;
            }
            if (mode >= 0) {
                mode_ = mode;
                line_.clear();
                UpdateDisplay();
            } else if (c == u'/') {
                // The slash skips the glyph test of InsertChar but still obeys the length and
                // width limits, as do the space, the full stop and the equals sign.
                AppendMeasured(c);
            } else {
                InsertChar(c);
            }
            return;
        }
        case u'.':
        case u'=':
            // 6. The GM body's command line.
            if (empty && PlayerBody() == kGmBody) {
                // The opening character is not stored, so the line holds just the command;
                // RunGmCommand puts a sign back where the text is sent as speech.
                mode_ = kSpeechGmCommand;
                UpdateDisplay();
            } else {
                AppendMeasured(c);
            }
            return;
        default:
            // 7.
            InsertChar(c);
            return;
    }
}

bool CInputWindow::OnKeyDown(uint32_t virtualKey, uint32_t flags) { return InputWindowHandleKeyDown(virtualKey, flags); }

void CInputWindow::InsertChar(char16_t character) {
    // 1. The length limit.
    if (Length() >= Limit()) return;
    // 2. The glyph test, in the font the line is drawn with.
    if (Unicode()) {
        // The current Unicode font is shared state. It is switched for the test and restored
        // before any return, or later drawing elsewhere would use the speech font.
        const int saved = GetUnicodeFont();
        SetUnicodeFont(BarkFontNumber);
        const bool drawable = character == u' ' || HasUnicodeGlyph(character);
        SetUnicodeFont(saved);
        if (!drawable) return;
    } else if (!HasGlyph(kNarrowFont, character & 0xFF)) {
        return;
    }
    // 3. The width rule.
    AppendMeasured(character);
}

void CInputWindow::AppendMeasured(char16_t character) {
    if (Length() >= Limit()) return;
    // The width is measured before the character is added. A line just short of the view's width
    // therefore takes one more character, and the next is refused.
    if (MeasureShown() >= GetGameViewWidth()) return;
    line_.push_back(character);
    UpdateDisplay();
}

int32_t CInputWindow::MeasureShown() const {
    // Measures what is drawn, not just what was typed: the mode prefix and the caret count too. A
    // long name in a "Tell [" prefix thus leaves less room for the message.
    const std::u16string shown = ShownText();
    int w = 0;
    int h = 0;
    int top = 0;
    if (Unicode()) {
        const int saved = GetUnicodeFont();
        SetUnicodeFont(BarkFontNumber);
        MeasureUnicodeText(shown.c_str(), &w, &h, &top);
        SetUnicodeFont(saved);
    } else {
        MeasureText(kNarrowFont, Narrow(shown).c_str(), &w, &h, &top);
    }
    return w;
}

// ---- Enter ----

void CInputWindow::Enter() {
    // 1. An empty line only ends the mode.
    if (line_.empty()) {
        mode_ = kSpeechNormal;
        UpdateDisplay();
        return;
    }
    // 2. Stored in the history with its mode.
    const std::u16string line = line_;
    // Every line that is not empty is stored before anything is done with it, so prompt answers
    // and lines their mode handler goes on to drop can be recalled too.
    AddHistory(line, mode_);
    // 3. A pending prompt takes the line, whatever the mode.
    if (g_pendingPrompt.pending != 0) {
        if (Unicode()) {
            AnswerPromptW(1, line.c_str());
        } else {
            AnswerPrompt(1, Narrow(line).c_str());
        }
        return;
    }
    // 4. By mode.
    switch (mode_) {
        case kSpeechGmCommand: RunGmCommand(line); break;
        case kSpeechParty: RunPartyCommand(line); break;
        case kSpeechConference:
            if (IsGameConnectionUp()) SendChatText((u"a" + Wide(line)).c_str());
            break;
        case kSpeechShardChat: SendToShardChat(line); break;
        // The remaining modes, among them whisper, yell, emote, guild and alliance, are sent with
        // the mode number itself as the speech type. Those mode values must therefore stay equal
        // to the types the speech senders expect.
        default: Say(line, mode_); break;
    }
    // 5.
    Clear();
}

void CInputWindow::RunGmCommand(const std::u16string& line) {
    // Another body drops the line.
    if (PlayerBody() != kGmBody) return;
    std::string word;
    std::string rest;
    // The command and its arguments come from the ASCII copy, so other characters vanish from
    // them. The speech fallback below uses the untouched line instead.
    ParseCommandWord(AsciiCopy(line), word, rest);
    if (word == "next") {
        PacketBuffer<256> packet;
        // The length counts the terminating zero, so "next" without arguments still carries one
        // byte of text.
        BuildActionRequestPacket(packet, kNextCommandType, rest.c_str(), static_cast<uint32_t>(rest.size() + 1));
        SendPacket(packet);
    } else if (word == "con") {
        OpenServerConnection(rest.c_str());
    } else if (word == "dis") {
        CloseOtherConnection();
    } else if (word == "sw") {
        SwitchConnection();
    } else {
        // The character that opened the mode was never stored, so an equals sign is put in front
        // again. A line opened with a full stop goes out with the equals sign too.
        Say(u"=" + line, kSpeechNormal);
    }
}

void CInputWindow::RunPartyCommand(const std::u16string& line) {
    ChatBoundary& boundary = GetChatBoundary();
    // 1. The first word; "t" with a number 1-9 becomes "t" and that number.
    std::string word;
    std::string rest;
    ParseCommandWord(AsciiCopy(line), word, rest);
    size_t textAt = 0;
    const int32_t tellNumber = TellNumber(line, textAt);
    // Makes "T 5 hi", "t5 hi" and "t5hi" the same command. For "T 5 hi" the number is 5 and the
    // text starts at position 3; the word "t5" gives command 231, which is slot 4, and the message
    // is " hi".
    if (tellNumber >= 1 && tellNumber <= 9) word = "t" + std::to_string(tellNumber);
    const bool inParty = InParty();
    // 2. The commands 220-236.
    const int32_t command = LookUpCommand(word);
    switch (command) {
        case 220:
            if (inParty) {
                SendPartyRemoveMember(0);
            } else {
                SystemLine("You are not in a party.");
            }
            return;
        case 221:
            if (!IsTargetCursorActive()) SendPartyAddMember(0);
            return;
        // Quitting is sent as the removal of the player's own serial; no check for being in a
        // party is made first.
        case 222: SendPartyRemoveMember(PlayerSerial()); return;
        case 223:
            // The pending invitation is what decides here. Party membership merely picks the
            // wording when there is none to answer, and the same holds for declining below.
            if (boundary.takePartyInvitePending()) {
                SendPartyAccept(PartyInviter);
            } else {
                SystemLine(inParty ? "You have already joined the party." : "No one has invited you to be in a party.");
            }
            return;
        case 224:
            if (boundary.takePartyInvitePending()) {
                SendPartyDecline(PartyInviter);
            } else {
                SystemLine(inParty ? "Too late to decline, you are already in the party. Try /quit."
                                   : "No one has invited you to be in a party.");
            }
            return;
        case 225:
        case 226: return;
        default: break;
    }
    if (command >= 227 && command <= 236) {
        const int32_t slot = command - 227;
        // The text after "t", the spaces and the number; the space after the number is part of it.
        if (tellNumber < 0) {
            // Leading spaces before the word: the text starts right after the word.
            textAt = 0;
            while (textAt < line.size() && line[textAt] == u' ') ++textAt;
            while (textAt < line.size() && line[textAt] != u' ') ++textAt;
        }
        // A start past the end would make substr throw, hence the minimum; a start exactly at the
        // end gives an empty message.
        std::u16string text = line.substr(std::min(textAt, line.size()));
        text = Wide(text);
        char name[kPartyNameBytes] = {};
        const uint32_t member = boundary.partyMember(slot, name, sizeof name);
        // Another member's slot gets a private message. The player's own slot, or any slot while
        // not in a party, becomes a note to self. An empty slot while in a party sends and shows
        // nothing.
        if (inParty && member != 0 && member != PlayerSerial()) {
            SendPartyPrivateMessage(text.data(), member);
        } else if (!inParty || member == PlayerSerial()) {
            SystemLine("Note to self: " + ToAnsi(text));
        }
        return;
    }
    // 3. Any other line goes to the whole party, or is a note to self.
    std::u16string text = Wide(line);
    // Reached by lines whose first word is no party command, and by words of the table that have
    // no case above. The whole line is sent, first word included.
    if (inParty) {
        SendPartyMessage(text.data());
    } else {
        SystemLine("Note to self: " + ToAnsi(text));
    }
}

void CInputWindow::SendToShardChat(const std::u16string& line) {
    ChatBoundary& boundary = GetChatBoundary();
    ShardChatTarget target;
    boundary.readShardChatTarget(target);
    // A message needs the game connection, a contact, and a presence of 1 on both sides. Otherwise
    // a notice may be shown in its place; with the own presence at 1 and no contact or no
    // conversation the line is dropped without one. Enter clears it in each case.
    if (IsGameConnectionUp() && target.hasContact && target.presence == 1 && target.ownPresence == 1) {
        const std::u16string body = Wide(line);
        SendMessageStanza(target.ownAddress, target.address, body);
        std::u16string ownName;
        for (char byte : g_loginChoices.characterName)
            ownName.push_back(Windows1252::ToUnicode(static_cast<uint8_t>(byte)));
        // The sent message is entered in the conversation here, as two entries: first the own name
        // in its colour, then the text in another.
        boundary.addShardChatLine(ownName.c_str(), ChatColorSelfName, target.contact);
        boundary.addShardChatLine(body.c_str(), ChatColorSelfText, target.contact);
    } else if (target.hasContact && target.hasConversation) {
        std::u16string notice = Cliloc(kContactOfflineCliloc);
        // The limit counts UTF-16 units: a notice of 600 is cut to its first 512, a shorter one is
        // left alone.
        if (notice.size() > kConversationNoticeMax) notice.resize(kConversationNoticeMax);
        boundary.addShardChatLine(notice.c_str(), ChatColorSystemMessage, target.contact);
    } else if (target.ownPresence != 1) {
        boundary.addJournalText(Cliloc(kSelfOfflineCliloc).c_str(), ChatColorSystemMessage);
    }
}

// ---- Prompts ----

void CInputWindow::AnswerPrompt(int32_t type, const char* text) {
    // Each byte widened as it is.
    std::u16string wide;
    // A null text is answered as an empty one. The cast through unsigned char matters where char
    // is signed: byte 0xE9 must become 0x00E9, not 0xFFE9.
    for (const char* c = text != nullptr ? text : ""; *c != 0; ++c) wide.push_back(static_cast<unsigned char>(*c));
    AnswerPromptW(type, wide.c_str());
}

void CInputWindow::AnswerPromptW(int32_t type, const char16_t* text) {
    // The speech floor's one prompt answer builds and sends it, then empties this line.
    SendPromptResponse(static_cast<uint32_t>(type), text);
}

// ---- History ----

void CInputWindow::AddHistory(const std::u16string& text, int32_t mode) {
    // The index is shared and may stand at kHistorySize after the last slot was filled. It wraps
    // here, before use, so from then on the oldest entry is overwritten.
    if (InputHistoryWriteIndex > kHistorySize - 1 || InputHistoryWriteIndex < 0) InputHistoryWriteIndex = 0;
    const auto index = static_cast<size_t>(InputHistoryWriteIndex);
    if (index < history_.size()) {
        history_[index] = HistoryEntry{text, mode};
    } else {
        history_.push_back(HistoryEntry{text, mode});
    }
    InputHistoryWriteIndex = static_cast<int32_t>(index) + 1;
    // The cursor is put just behind the new entry, so the first step back recalls the line just
    // entered, wherever the user had browsed to before.
    historyCursor_ = InputHistoryWriteIndex;
}

void CInputWindow::HistoryPrevious() {
    if (history_.empty()) return;
    const auto last = static_cast<int32_t>(history_.size()) - 1;
    // After three lines the cursor is 3, and repeated calls recall entries 2, 1, 0 and then 2
    // again. Once the history is full, the wrap from 0 to the last slot continues with the next
    // older line.
    historyCursor_ = historyCursor_ <= 0 ? last : std::min(historyCursor_ - 1, last);
    Recall(historyCursor_);
}

void CInputWindow::HistoryNext() {
    // Any cursor at or past the last entry wraps to the first; the stored entries are never read past.
    if (history_.empty()) return;
    const auto last = static_cast<int32_t>(history_.size()) - 1;
    historyCursor_ = historyCursor_ >= last || historyCursor_ < 0 ? 0 : historyCursor_ + 1;
    Recall(historyCursor_);
}

void CInputWindow::Recall(int32_t index) {
    const HistoryEntry& entry = history_[static_cast<size_t>(index)];
    line_ = entry.text;
    mode_ = entry.mode;
    UpdateDisplay();
    // The mode comes back with the text, so Enter sends a recalled line the way it was sent
    // before. The key that recalled it may still deliver a control character, which must not be
    // typed into the line.
    InputSwallowNextChar = true;
}

// ---- Display ----

std::u16string CInputWindow::Prefix(std::u16string& shownLine) const {
    // The typed line is shown whole unless a party tell below cuts its "t" and number off. The
    // stored line keeps them, as RunPartyCommand needs them on Enter.
    shownLine = line_;
    switch (mode_) {
        case kSpeechEmote: return u"Emote: ";
        case kSpeechGmCommand: return u"C: ";
        case kSpeechWhisper: return u"Whisper: ";
        case kSpeechYell: return u"Yell: ";
        case kSpeechParty: {
            size_t after = 0;
            const int32_t number = TellNumber(line_, after);
            // The prefix follows the typing: "t1" already names slot 0, and adding a 0 makes it
            // slot 9. A plain "t" or a number such as 11 stays under the party prefix.
            if (number < 1 || number > kPartySlots) return u"Party: ";
            // Zeroed first, so a slot for which no name is written reads as an empty one and shows
            // "Tell []: ".
            char name[kPartyNameBytes] = {};
            GetChatBoundary().partyMember(number - 1, name, sizeof name);
            std::u16string prefix = u"Tell [";
            for (const char* c = name; *c != 0; ++c) prefix.push_back(static_cast<unsigned char>(*c));
            shownLine = line_.substr(after);
            return prefix + u"]: ";
        }
        case kSpeechGuild: return u"Guild: ";
        case kSpeechAlliance: return u"Alliance: ";
        case kSpeechGmChat: return u"GM: ";
        case kSpeechConference: return u"Chat: ";
        case kSpeechShardChat: {
            ShardChatTarget target;
            GetChatBoundary().readShardChatTarget(target);
            // Without a contact there is no prefix, and ShownHue falls back to the speech hue
            // under the same condition, so the line then looks like normal speech.
            if (!target.hasContact) return u"";
            std::u16string prefix;
            for (char c : target.name) prefix.push_back(static_cast<unsigned char>(c));
            return prefix + u": ";
        }
        default: return u"";
    }
}

std::u16string CInputWindow::ShownText() const {
    std::u16string shownLine;
    std::u16string text = Prefix(shownLine);
    text += shownLine;
    // The caret marks that typing goes to this line, so it is left out while a gump has the focus.
    // It is also absent from the measured width then.
    if (!HasFocusGump()) text.push_back(kCaret);
    return text;
}

uint16_t CInputWindow::ShownHue() const {
    switch (mode_) {
        case kSpeechEmote: return g_playerSpeech.emoteHue;
        case kSpeechGmCommand: return kGmCommandHue;
        case kSpeechParty: return kPartyHue;
        case kSpeechGuild: return static_cast<uint16_t>(GuildChatColor);
        case kSpeechAlliance: return static_cast<uint16_t>(AllianceChatColor);
        case kSpeechGmChat: return kGmSpeechHue;
        case kSpeechConference: return static_cast<uint16_t>(ConferenceChatColor);
        case kSpeechShardChat: {
            ShardChatTarget target;
            GetChatBoundary().readShardChatTarget(target);
            return target.hasContact ? static_cast<uint16_t>(ConferenceChatColor) : g_playerSpeech.speechHue;
        }
        default: return g_playerSpeech.speechHue;
    }
}

// Must run after each change of line, mode or focus, since text, hue and font are worked out
// afresh here and not kept.
void CInputWindow::UpdateDisplay() {
    const std::u16string shown = ShownText();
    const uint16_t hue = ShownHue();
    const uint16_t font = mode_ == kSpeechEmote ? g_playerSpeech.emoteFont : g_playerSpeech.speechFont;
    CGump* display = display_.Get();
    if (Unicode()) {
        // One of the two text arguments is null, depending on the speech mode. The present gump is
        // passed in and the returned one is stored, so the handle follows if the gump was
        // replaced.
        display = GetChatBoundary().showInputLine(display, nullptr, shown.c_str(), hue, font);
    } else {
        display = GetChatBoundary().showInputLine(display, Narrow(shown).c_str(), nullptr, hue, font);
    }
    display_ = display;
}

// ---- The program's calls ----

CInputWindow* GetInputWindow() { return g_inputWindow.get(); }

void CreateInputWindow() {
    // A second call keeps the existing line with its text and history.
    if (!g_inputWindow) g_inputWindow = std::make_unique<CInputWindow>();
}

// From here on GetInputWindow returns null, and the forwarding functions below do nothing until
// the line is created again.
void DeleteInputWindow() { g_inputWindow.reset(); }

void InputWindowOnChar(uint32_t code) {
    if (CInputWindow* line = GetInputWindow()) line->OnChar(code);
}

void InputWindowRecallPrevious() {
    if (CInputWindow* line = GetInputWindow()) line->HistoryPrevious();
}

void InputWindowRecallNext() {
    if (CInputWindow* line = GetInputWindow()) line->HistoryNext();
}

// True just while a prompt awaits its answer; a half-typed line of ordinary speech does not count.
bool IsInputWindowEditing() { return g_pendingPrompt.pending != 0; }

void InputWindowCancelPrompt() {
    // Cancelling is an answer of type 0 with empty text, where Enter answers with type 1.
    if (CInputWindow* line = GetInputWindow()) line->AnswerPrompt(0, "");
}

void ClearInputWindowLine() {
    if (CInputWindow* line = GetInputWindow()) line->Clear();
}

void UpdateInputWindowDisplay() {
    // Focus changes outside the world (the login screens' fields) leave the line alone.
    if (!InWorld()) return;
    if (CInputWindow* line = GetInputWindow()) line->UpdateDisplay();
}

void RefreshSpeechInputText() { UpdateInputWindowDisplay(); }

void SetSpeechLineText(const char16_t* text, int32_t mode) {
    CInputWindow* line = GetInputWindow();
    // A null text leaves line and mode as they were; an empty text does empty the line.
    if (line == nullptr || text == nullptr) return;
    line->SetLine(text);
    line->SetMode(mode);
    // A recall's control character may still be awaited: the next key is the writer's.
    InputSwallowNextChar = false;
    // Comes last because prefix, hue and font depend on the mode set above. Called on the line
    // itself, it also redraws outside the world, unlike UpdateInputWindowDisplay.
    line->UpdateDisplay();
}

namespace InputWindowInternal {
void ResetForTests() {
    g_inputWindow = std::make_unique<CInputWindow>();
    // The write index and the swallow flag live outside the object, so replacing the line does not
    // reset them. A stale index would no longer fit the new, empty history.
    InputHistoryWriteIndex = 0;
    InputSwallowNextChar = false;
}
}  // namespace InputWindowInternal
