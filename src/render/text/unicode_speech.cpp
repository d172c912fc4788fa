// Unicode speech lines: sending plain, emote and keyword speech, and showing received speech.
#include "render/text/unicode_speech.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "assets/legacy/localisation.h"
#include "base/text_functions.h"
#include "base/threads/text_utils.h"
#include "base/wide_string.h"
#include "base/wide_text.h"
#include "net/client_state.h"
#include "net/packet_reader.h"
#include "net/prompt.h"
#include "render/render_boundary.h"
#include "render/text/spam_limiter.h"
#include "net/word_lists.h"
#include "render/frame_drawing.h"

// Sends the player's speech as 0xAD packets and shows speech that arrives from the server. The
// spam limit decides whether a typed line is sent now or queued; a sent line is trimmed and goes
// out as keyword speech when it matches the keyword table, as plain text otherwise. A received
// packet is parsed into a local copy, filtered, checked for reserved words and routed by its mode
// to overhead text or a system line. The last speaker and message kind are shared globals that
// must be set before a text is shown, because overhead text reads them when it is created.
char g_lastSpeakerName[31] = {};
uint8_t g_lastMessageKind = 0;

namespace {

// SpeechPacket is this large, so each sender allocates it with make_unique instead of placing 64
// KB on the stack.
constexpr uint32_t kPacketCapacity = 65535;
// The fixed width of the name field in a received packet; g_lastSpeakerName holds one byte more
// for the terminator.
constexpr size_t kNameBytes = 30;
// Modes 6 and 7 treat this serial as having no speaker, without asking whether the object exists.
constexpr uint32_t kNoSpeaker = 0xFFFFFFFF;

// Keeps the GM notice from repeating: set by the first mode 15 line and cleared by mode 16, so the
// next mode 15 line shows the notice again.
bool g_gmNoticeShown = false;

using SpeechPacket = PacketBuffer<kPacketCapacity>;

/// At most `length` units of the text, stopping at a 0.
std::u16string TakeUnits(const char16_t* text, int32_t length) {
    std::u16string out;
    for (int32_t i = 0; text != nullptr && i < length && text[i] != 0; ++i) out.push_back(text[i]);
    return out;
}

std::string ToUtf8(const std::u16string& text) {
    // The first call, with a null target, only measures; the second writes into a string of
    // exactly that size. Both must get the same text and length or the buffer would not fit.
    std::string out(static_cast<size_t>(WideToUtf8Unbounded(nullptr, text.c_str(), static_cast<int32_t>(text.size()))), '\0');
    WideToUtf8Unbounded(out.data(), text.c_str(), static_cast<int32_t>(text.size()));
    return out;
}

void WriteSpeechHeader(OutPacket& packet, int32_t mode) {
    // The keyword bits are masked off first, so mode 0xC2 still counts as an emote (0xC2 & ~0xC0 =
    // 2) and takes the emote's hue and font.
    const bool emote = (mode & ~kKeywordModeBits) == kEmoteMode;
    PacketBegin(packet, 0xAD);
    PacketWriteU8(packet, static_cast<uint8_t>(mode));
    PacketWriteU16(packet, emote ? g_playerSpeech.emoteHue : g_playerSpeech.speechHue);
    PacketWriteU16(packet, emote ? g_playerSpeech.emoteFont : g_playerSpeech.speechFont);
    PacketWriteBytes(packet, g_playerSpeech.languageCode, 4);
}

// Tells whether a word may end at this byte. An index past the end counts as a boundary, which
// lets a keyword stand last in the text.
bool IsBoundary(std::string_view text, size_t index) {
    if (index >= text.size()) return true;
    const auto c = static_cast<unsigned char>(text[index]);
    // The c < 128 test keeps UTF-8 lead and continuation bytes from counting as space or
    // punctuation, whatever the locale says, so an accented letter next to a keyword still belongs
    // to the word.
    return c < 128 && (std::isspace(c) != 0 || std::ispunct(c) != 0);
}

// False also when the player's serial is not available, so the reserved word check is skipped
// until there is a player to compare with.
bool PlayerIsNot(uint32_t serial) {
    uint32_t player = 0;
    return GetRenderBoundary().getPlayerSerial(player) && player != serial;
}

bool ObjectExists(uint32_t serial) { return GetRenderBoundary().objectExists(serial); }

// Must run before the overhead text is created, since that text reads both globals.
void NoteSpeaker(const char* name, uint8_t kind) {
    CopyStringN(sizeof g_lastSpeakerName, g_lastSpeakerName, name, kNameBytes);
    g_lastMessageKind = kind;
}

/// "[Guild][" + name + "]: " + text and the like: the name's bytes widened as they are.
std::u16string PrefixedLine(const char16_t* prefix, const char* name, const char16_t* text) {
    std::u16string line = prefix;
    line += WidenNarrowString(name);
    line += u"]: ";
    line += text;
    return line;
}

}  // namespace

// ---- Sending ----

void SendSpeechW(const char16_t* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    if (IsSpeechBelowSpamLimit()) {
        SendSpeechLineW(text, length, mode);
        // The budget is charged with the caller's length, before trimming and without the stars of
        // an emote. A queued line is not charged here.
        AddSpeechToSpamCounter(length);
    } else {
        ReportSpeechQueued();
        QueueSpeechLineW(text, length, mode);
    }
}

void SendSpeechLineW(const char16_t* text, int32_t length, int32_t mode) {
    if (text == nullptr) return;
    // 1. The line without its trailing blanks (a copy: the caller's text stays as it is).
    std::u16string line = TakeUnits(text, length);
    // The trim works in place on the buffer and leaves the string object's size unchanged, so the
    // resize below must follow; otherwise size() would still count the cut blanks and they would
    // be sent.
    TrimTrailingSpacesW(line.data());
    line.resize(static_cast<size_t>(WideStrLen(line.c_str())));
    auto packet = std::make_unique<SpeechPacket>();
    if (mode == kEmoteMode) {
        // 3. An emote between two stars, never keyword speech.
        line = u"*" + line + u"*";
    } else if (SendKeywordSpeechW(line.c_str(), static_cast<int32_t>(line.size()), mode) != 0) {
        // 2. The keyword path sent its own packet.
        return;
    }
    BuildUnicodeSpeechPacket(*packet, line.c_str(), static_cast<int32_t>(line.size()), mode);
    SendPacket(*packet);
}

// Matching uses the lowered copy, while the packet carries the text with its capitals. The return
// value is never 1: it is 0 for no match, else at least 2, and the caller needs only the zero test
// to know whether a plain packet is still due.
int32_t SendKeywordSpeechW(const char16_t* text, int32_t length, int32_t mode) {
    const std::u16string line = TakeUnits(text, length);
    // 1. The text in UTF-8 with its ASCII capitals lowered.
    std::string lowered = ToUtf8(line);
    // Lowering bytes in UTF-8 is possible because each byte of a multi-byte character is 128 or
    // more and cannot fall between 'A' and 'Z'. Capitals outside ASCII stay as typed.
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    // 2.-3. The matching keyword numbers.
    const std::vector<uint16_t> keywords = MatchSpeechKeywords(lowered);
    if (keywords.empty()) return 0;
    // 4. Packed numbers, then the text as it was typed.
    std::vector<uint8_t> payload = PackKeywordValues(keywords);
    const std::string typed = ToUtf8(line);
    payload.insert(payload.end(), typed.begin(), typed.end());
    auto packet = std::make_unique<SpeechPacket>();
    BuildKeywordSpeechPacket(*packet, payload.data(), static_cast<int32_t>(payload.size()), mode | kKeywordModeBits);
    SendPacket(*packet);
    return static_cast<int32_t>(keywords.size()) + 1;
}

// Writes exactly `length` units and does not stop at a 0, so the length must already be the real
// text length. A null text gives the header and the final 0 unit.
void BuildUnicodeSpeechPacket(OutPacket& packet, const char16_t* text, int32_t length, int32_t mode) {
    WriteSpeechHeader(packet, mode);
    for (int32_t i = 0; text != nullptr && i < length; ++i) PacketWriteU16(packet, text[i]);
    PacketWriteU16(packet, 0);
}

void BuildKeywordSpeechPacket(OutPacket& packet, const uint8_t* payload, int32_t payloadLength, int32_t mode) {
    WriteSpeechHeader(packet, mode);
    if (payloadLength > 0) PacketWriteBytes(packet, payload, static_cast<uint32_t>(payloadLength));
    PacketWriteU8(packet, 0);
}

// The hue is read now, at queueing time, and is the speech hue for emotes too.
void QueueSpeechLineW(const char16_t* text, int32_t length, int32_t mode) {
    QueueSpeech(text, length, mode, g_playerSpeech.speechHue);
}

// ---- Keywords ----

int32_t CountPatternStars(std::string_view pattern) {
    return static_cast<int32_t>(std::count(pattern.begin(), pattern.end(), '*'));
}

bool MatchExactPattern(std::string_view text, std::string_view pattern) { return text == pattern; }

// The last character is taken to be the star: "hello*" matches "hello there" through the prefix
// "hello".
bool MatchPrefixPattern(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return false;
    return text.starts_with(pattern.substr(0, pattern.size() - 1));
}

bool MatchSuffixPattern(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return false;
    return text.ends_with(pattern.substr(1));
}

// For "*bank*" the word is "bank". It is found in "my bank, please", between a blank and a comma,
// but not in "banker", where an 'e' follows.
bool MatchWordPattern(std::string_view text, std::string_view pattern) {
    if (pattern.size() < 2) return false;
    const std::string_view word = pattern.substr(1, pattern.size() - 2);
    // A hit inside a longer word does not end the search: in "banker bank" the hit at 0 fails and
    // the one at 7 matches. Each search restarts one byte further on.
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        if ((at == 0 || IsBoundary(text, at - 1)) && IsBoundary(text, at + word.size())) return true;
    }
    return false;
}

std::vector<uint16_t> MatchSpeechKeywords(std::string_view loweredText) {
    std::vector<uint16_t> found;
    for (const auto& [pattern, keyword] : GetSpeechKeywordTable()) {
        bool match = false;
        switch (CountPatternStars(pattern)) {
            case 0:
                match = MatchExactPattern(loweredText, pattern);
                break;
            case 1:
                // Exactly one star was counted, so the pattern is not empty and front() is valid.
                match = pattern.front() == '*' ? MatchSuffixPattern(loweredText, pattern)
                                               : MatchPrefixPattern(loweredText, pattern);
                break;
            case 2:
                match = MatchWordPattern(loweredText, pattern);
                break;
            default:
                break;
        }
        if (match) found.push_back(keyword);
    }
    // unique() removes only neighbouring repeats, so the sort must come first. It also means that
    // the cut below drops the highest numbers.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // The count travels in 12 bits too.
    if (found.size() > 0xFFF) found.resize(0xFFF);
    return found;
}

// The count comes first, then the numbers, two values to three bytes. For the single keyword 0x123
// the values are 0x001 and 0x123, and the bytes become 00 11 23.
std::vector<uint8_t> PackKeywordValues(const std::vector<uint16_t>& keywords) {
    std::vector<uint16_t> values;
    values.push_back(static_cast<uint16_t>(keywords.size()));
    values.insert(values.end(), keywords.begin(), keywords.end());
    const size_t n = keywords.size();
    // Room for n + 1 values of 12 bits, rounded up to whole bytes: n = 1 gives 28 / 8 = 3 bytes, n
    // = 2 gives 40 / 8 = 5 for 36 bits.
    std::vector<uint8_t> bytes((n * 12 + 16) / 8, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint16_t v = values[i] & 0xFFF;
        const size_t at = i * 12 / 8;
        if (i % 2 == 0) {
            bytes[at] = static_cast<uint8_t>(v >> 4);
            bytes[at + 1] = static_cast<uint8_t>((v & 0xF) << 4);
        } else {
            // An odd value starts in the low half of a byte whose high half already holds the end
            // of the value before it, so it is merged with |= and the values must be written in
            // order.
            bytes[at] |= static_cast<uint8_t>(v >> 8);
            bytes[at + 1] = static_cast<uint8_t>(v & 0xFF);
        }
    }
    return bytes;
}

// ---- Receiving ----

void OnUnicodeSpeechPacket(PacketView packet) {
    PacketReader reader(packet);
    const uint32_t serial = reader.U32();
    const uint16_t graphic = reader.U16();
    const uint8_t mode = reader.U8();
    const uint16_t hue = reader.U16();
    const uint16_t font = reader.U16();
    // One byte more than is read, zero filled, so the code is terminated whatever the packet
    // holds.
    char languageCode[5] = {};
    reader.Bytes(languageCode, 4);
    char name[kNameBytes + 1] = {};
    reader.Bytes(name, kNameBytes);  // all 30 bytes kept, terminated here
    // One check covers all the fixed fields, and nothing read above is used before it.
    if (!reader.Ok()) return;
    // The text into a buffer of our own: at most 5000 units, turned to host order and terminated. It
    // ends at a 0 unit or with the packet.
    std::u16string text;
    text.reserve(kMaxReceivedSpeechUnits + 1);
    // Asking for two remaining bytes ends the loop cleanly on a packet without a 0 unit and
    // ignores an odd last byte.
    while (static_cast<int32_t>(text.size()) < kMaxReceivedSpeechUnits && reader.Remaining() >= 2) {
        const uint16_t unit = reader.U16();
        if (unit == 0) break;
        text.push_back(static_cast<char16_t>(unit));
    }
    HandleUnicodeSpeech(serial, graphic, mode, hue, font, languageCode, name, text.c_str());
}

// The graphic is not used. Names and texts are only read, since filtering works on a copy of the
// line.
void HandleUnicodeSpeech(uint32_t serial, uint16_t, uint8_t mode, uint16_t hue, uint16_t font,
                         const char* languageCode, const char* name, const char16_t* text) {
    // 1. Nothing without a name or a text, or while a screen effect runs.
    if (name == nullptr || text == nullptr || IsScreenEffectActive()) return;
    const RenderBoundary& world = GetRenderBoundary();
    const SpeechDisplayOptions options = world.readSpeechOptions();
    std::u16string line = text;
    // 2. The obscenity filter.
    if (options.obscenityFilter) CensorSpeechText(line.data());
    // 3. Staff words from anyone but the player.
    if (PlayerIsNot(serial) && world.containsReservedWord(line.c_str())) return;
    const uint16_t speechFont = g_playerSpeech.speechFont;
    // 4. By mode.
    switch (mode) {
        case 0:
        case 2:
        case 3:
        case 4:
        case 8:
        case 9:
            // Without an object there is nothing to hang the text on, so the line becomes a system
            // message. That happens before the ignore list is asked and leaves the last speaker
            // unchanged.
            if (!ObjectExists(serial)) {
                ShowSystemMessageW(hue, font, line.c_str(), languageCode);
                return;
            }
            if (IsSerialInIgnoreList(serial)) return;
            NoteSpeaker(name, 2);
            if (world.requestSpeechTranslation(serial, mode, hue, font, languageCode, name, line.c_str())) {
                return;  // the translation's reply shows it
            }
            world.showOverheadTextW(serial, line.c_str(), hue, font, languageCode, false);
            return;
        case 6:
        case 7:
            // An ignored speaker stays silent here too.
            if (serial == kNoSpeaker || !ObjectExists(serial)) {
                ShowSystemMessageW(hue, font, line.c_str(), languageCode);
                return;
            }
            if (IsSerialInIgnoreList(serial)) return;
            // The kind tells the new overhead text where it belongs: 3 for a window (mode 6), 2
            // for an object.
            NoteSpeaker(name, mode == 6 ? 3 : 2);
            if (mode == 6) {
                world.showOverheadTextW(serial, line.c_str(), hue, font, languageCode, true);
            } else {
                world.replaceOverheadTextW(serial, line.c_str(), hue, font, languageCode);
            }
            return;
        case 13:
            // Guild and alliance lines use the configured hue and the player's own speech font;
            // the hue and font from the packet are not used.
            if (!options.ignoreGuildChat) {
                ShowSystemMessageW(static_cast<uint16_t>(options.guildChatColor), speechFont,
                                   PrefixedLine(u"[Guild][", name, line.c_str()).c_str(), languageCode);
            }
            return;
        case 14:
            if (!options.ignoreAllianceChat) {
                ShowSystemMessageW(static_cast<uint16_t>(options.allianceChatColor), speechFont,
                                   PrefixedLine(u"[Alliance][", name, line.c_str()).c_str(), languageCode);
            }
            return;
        case 15:
        case 16:
            if (mode == 15 && !g_gmNoticeShown) {
                g_gmNoticeShown = true;
                CWideString notice;
                ShowSystemMessageW(kGmSpeechHue, speechFont, CliLocLookup(notice, kGmNoticeCliloc), languageCode);
            }
            // A mode 16 line is still shown below; it only rearms the notice.
            if (mode == 16) g_gmNoticeShown = false;
            ShowSystemMessageW(kGmSpeechHue, speechFont, PrefixedLine(u"[GM][", name, line.c_str()).c_str(),
                               languageCode);
            return;
        default:
            return;  // 1, 5, 10-12 and above 16 show nothing
    }
}

void ShowSystemMessageW(uint16_t hue, uint16_t font, const char16_t* text, const char* languageCode) {
    g_lastMessageKind = 1;
    GetRenderBoundary().showUnicodeBark(text, hue, font, languageCode);
}

void CensorSpeechText(char16_t* text) {
    if (text == nullptr) return;
    // Taken once and used for both loops, since masking is compared position by position and must
    // not shift the text.
    const int32_t length = WideStrLen(text);
    // An 8-bit copy, every unit of 128 and more a blank, masked by the 8-bit list.
    std::string narrow(static_cast<size_t>(length), ' ');
    for (int32_t i = 0; i < length; ++i) {
        if (text[i] < 128) narrow[static_cast<size_t>(i)] = static_cast<char>(text[i]);
    }
    const std::string before = narrow;
    GetRenderBoundary().censorTextNarrow(narrow.data());
    for (int32_t i = 0; i < length; ++i) {
        const auto at = static_cast<size_t>(i);
        // Only changed positions are copied back. Units of 128 and more were blanks in the copy,
        // so they keep their value here even if the mask covered them. The unsigned cast stops a
        // negative char from widening to 0xFFxx.
        if (text[i] < 128 && narrow[at] != before[at]) text[i] = static_cast<unsigned char>(narrow[at]);
    }
    GetRenderBoundary().censorText(text);
}

void SendPromptResponse(uint32_t value, const char16_t* text) {
    if (text == nullptr) text = u"";
    auto packet = std::make_unique<SpeechPacket>();
    if (g_pendingPrompt.unicode != 0) {
        char languageCode[4] = {};
        // At most three letters are copied into four zeroed bytes, so a terminator remains.
        std::memcpy(languageCode, GetLanguageCode(), std::min<size_t>(std::strlen(GetLanguageCode()), 3));
        const auto units = static_cast<uint32_t>(std::min(WideStrLen(text), kPromptAnswerMax));
        BuildUnicodePromptResponsePacket(*packet, g_pendingPrompt.serial, g_pendingPrompt.promptId, value, languageCode,
                                         text, units);
        // Cleared only after the builder has read the serial and prompt id of the same pending
        // prompt.
        g_pendingPrompt.unicode = 0;
    } else {
        std::string ascii(static_cast<size_t>(WideStrLen(text)) + 1, '\0');
        WideStrToAscii(ascii.data(), text);
        ascii.resize(std::min(std::strlen(ascii.c_str()), static_cast<size_t>(kPromptAnswerMax)));
        // The length includes the terminator, so an answer of 255 characters is sent as 256 bytes.
        BuildPromptResponsePacket(*packet, g_pendingPrompt.serial, g_pendingPrompt.promptId, value, ascii.c_str(),
                                  static_cast<uint32_t>(ascii.size()) + 1);
    }
    SendPacket(*packet);
    g_pendingPrompt.pending = 0;
    GetRenderBoundary().clearInputLine();
}

bool IsGmNoticeShown() { return g_gmNoticeShown; }

namespace UnicodeSpeechInternal {
void ResetForTests() {
    RenderBoundary& world = GetRenderBoundary();
    for (BoundarySlotBase* slot : std::initializer_list<BoundarySlotBase*>{
             &world.readSpeechOptions, &world.getPlayerSerial, &world.containsReservedWord,
             &world.objectExists, &world.showOverheadTextW, &world.replaceOverheadTextW,
             &world.showUnicodeBark, &world.requestSpeechTranslation, &world.censorTextNarrow,
             &world.censorText, &world.clearInputLine})
        slot->Reset();
    g_gmNoticeShown = false;
    // Clearing the first byte is enough to make the name an empty string; the bytes behind it
    // stay.
    g_lastSpeakerName[0] = 0;
    g_lastMessageKind = 0;
}
}  // namespace UnicodeSpeechInternal
