// Unicode speech lines: the player's speech sent as 0xAD (plain, emote or with keyword numbers), received
// speech 0xAE shown over its speaker or as a system line, obscenity masking, and the prompt answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/packet_codec.h"

// Main thread only. Sent packets go out through `SendPacket` (the main connection); what received speech
// shows is created by the floors above through the renderer's boundary table.

/// The settings received speech reads, owned by the configuration and by chat.
struct SpeechDisplayOptions {
    bool obscenityFilter = false;
    bool ignoreGuildChat = false;
    int32_t guildChatColor = 0;
    bool ignoreAllianceChat = false;
    int32_t allianceChatColor = 0;
};

// What received speech shows (labels over objects, system lines), and the filters and translation it asks
// for, come from the floors above through render/render_boundary.h.

inline constexpr int32_t kEmoteMode = 2;
inline constexpr int32_t kKeywordModeBits = 0xC0;
/// Received text is cut after this many units.
inline constexpr int32_t kMaxReceivedSpeechUnits = 5000;
inline constexpr uint32_t kGmNoticeCliloc = 1074834;
/// The hue of GM lines and of their notice.
inline constexpr uint16_t kGmSpeechHue = 33;

// ---- Sending ----

/// Throttled: while the spam budget allows, sends the line and adds its length to the budget; otherwise
/// reports the queue and queues the line for the world tick.
void SendSpeechW(const char16_t* text, int32_t length, int32_t mode);
/// Sends one line at once (at most `length` units, stopping at a 0): trailing blanks cut; an emote (mode
/// 2) goes out as "*text*"; any other mode as keyword speech when the text matches keywords, else plain.
void SendSpeechLineW(const char16_t* text, int32_t length, int32_t mode);
/// Sends the line as keyword speech (mode | 0xC0) when it matches the keyword table; the number of packed
/// values (keywords + 1), or 0 when nothing matched and nothing was sent.
int32_t SendKeywordSpeechW(const char16_t* text, int32_t length, int32_t mode);
/// 0xAD: u8 mode, u16 hue, u16 font (the emote's for mode 2, else the speech's), the 4-byte language code,
/// then the text as big-endian units with a 0 unit.
void BuildUnicodeSpeechPacket(OutPacket& packet, const char16_t* text, int32_t length, int32_t mode);
/// The keyword form: the same header for mode (the top two bits set), then the payload and a 0 byte.
void BuildKeywordSpeechPacket(OutPacket& packet, const uint8_t* payload, int32_t payloadLength, int32_t mode);
/// Appends the line to the speech queue with the player's speech hue.
void QueueSpeechLineW(const char16_t* text, int32_t length, int32_t mode);

// ---- Keywords ----

/// The "*" characters of a pattern.
int32_t CountPatternStars(std::string_view pattern);
/// The text equals the pattern.
bool MatchExactPattern(std::string_view text, std::string_view pattern);
/// The pattern less its last character is a prefix of the text.
bool MatchPrefixPattern(std::string_view text, std::string_view pattern);
/// The text ends with the pattern less its first character.
bool MatchSuffixPattern(std::string_view text, std::string_view pattern);
/// The pattern less its first and last characters occurs in the text with the text's edge, an ASCII
/// white-space or an ASCII punctuation character on each side.
bool MatchWordPattern(std::string_view text, std::string_view pattern);
/// The keyword numbers of the table whose patterns match the text (UTF-8, capitals lowered), ascending
/// and without repeats. Patterns of any length are matched.
std::vector<uint16_t> MatchSpeechKeywords(std::string_view loweredText);
/// The count and the numbers as consecutive 12-bit big-endian values: ((n * 12) + 16) / 8 bytes.
std::vector<uint8_t> PackKeywordValues(const std::vector<uint16_t>& keywords);

// ---- Receiving ----

/// 0xAE: u32 serial, u16 graphic, u8 mode, u16 hue, u16 font, 4-byte language code, 30-byte name, then
/// big-endian UTF-16 text up to a 0 unit (at most 5000 units, copied and terminated here); a packet too
/// short for the fixed fields is dropped.
void OnUnicodeSpeechPacket(PacketView packet);
/// Shows received speech by its mode (0, 2, 3, 4, 8, 9 over the speaker; 6 over the speaker's window; 7
/// replacing the speaker's texts; 13 guild, 14 alliance, 15 and 16 GM lines); the speaker not found
/// makes it a system line.
void HandleUnicodeSpeech(uint32_t serial, uint16_t graphic, uint8_t mode, uint16_t hue, uint16_t font,
                         const char* languageCode, const char* name, const char16_t* text);
/// A system line: the last message kind becomes 1 and a bark without speaker shows the text.
void ShowSystemMessageW(uint16_t hue, uint16_t font, const char16_t* text, const char* languageCode);
/// Masks listed words in place: first through an 8-bit copy (units of 128 and more as blanks), then in
/// the wide text itself.
void CensorSpeechText(char16_t* text);
/// A prompt's answer holds at most this many characters.
inline constexpr int32_t kPromptAnswerMax = 255;
/// `CInputWindow::SendPromptResponse`: answers the pending prompt (0xC2 for a Unicode prompt, else 0x9A
/// with the text's ASCII units and a terminator), marks it answered and empties the input line. The
/// answer is cut to `kPromptAnswerMax` characters. The input line's prompt answers call it.
void SendPromptResponse(uint32_t value, const char16_t* text);

/// The last speaker's name (30 bytes and a terminator) and the kind of the last message (1 system line,
/// 2 over an object, 3 attached to a window), which an overhead text reads when it is created.
extern char g_lastSpeakerName[31];
extern uint8_t g_lastMessageKind;
/// Set by the first GM line (mode 15), cleared by mode 16.
bool IsGmNoticeShown();

namespace UnicodeSpeechInternal {
/// Clears the GM notice flag, the last speaker and the speech slots of the renderer's boundary (tests).
void ResetForTests();
}  // namespace UnicodeSpeechInternal
