// The handlers of localised messages, ASCII speech, text-entry requests, tips, object help and web pages.
#include "net/handlers/notice_handlers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "base/wide_string.h"
#include "frontend/frontend_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/help_gump.h"
#include "net/packet_reader.h"
#include "net/word_lists.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/frame_drawing.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_text.h"
#include "render/text/unicode_speech.h"
#include "server_windows/string_query_gump.h"
#include "server_windows/server_window_options.h"
#include "server_windows/tips_gump.h"
#include "server_windows/system_message.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/speech_filters.h"

namespace {

constexpr uint32_t kNameBytes = 30;
constexpr uint32_t kNoSpeaker = 0xFFFFFFFF;

/// The speaker's name and the message kind, which the overhead text made next writes to the journal (30
/// bytes of the name at most).
void NoteSpeaker(const char* name, uint8_t kind) {
    std::snprintf(g_lastSpeakerName, sizeof g_lastSpeakerName, "%.30s", name != nullptr ? name : "");
    g_lastMessageKind = kind;
    SetJournalPrefix(kind, g_lastSpeakerName);
}

/// After the overhead text: a speaker that made no text must not lend its prefix to the next one.
void ForgetSpeaker() { SetJournalPrefix(1, nullptr); }

bool IsPlayer(uint32_t serial) { return g_player != nullptr && g_player->serial == serial; }

/// The speaker if it is known; `silent` when it is known but ignored.
CItem* LookUpSpeaker(uint32_t serial, bool& silent) {
    CItem* speaker = FindObjBySerial(serial);
    silent = speaker != nullptr && IsSerialInIgnoreList(serial);
    return speaker;
}

/// The text after the fixed fields up to a NUL unit or the packet's end, little- or big-endian.
std::u16string ReadUnitsToEnd(PacketReader& in, bool littleEndian, int32_t limit) {
    std::u16string text;
    while (in.Remaining() >= 2 && static_cast<int32_t>(text.size()) < limit) {
        const uint16_t unit = littleEndian ? in.U16Little() : in.U16();
        if (unit == 0) break;
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

/// The 8-bit bytes after the fixed fields up to a NUL or the packet's end.
std::string ReadBytesToEnd(PacketReader& in) {
    std::string text;
    while (in.Remaining() > 0) {
        const uint8_t byte = in.U8();
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

std::u16string LocalisedText(uint32_t number, const std::u16string& arguments) {
    CWideString text;
    CliLocLookup(text, number);
    if (!arguments.empty()) CliLocLookupWithArgs(text, arguments.c_str(), number, false, false);
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

void Cut(std::u16string& text, int32_t limit) {
    if (static_cast<int32_t>(text.size()) > limit) text.resize(static_cast<size_t>(limit));
}

/// The fields every speech and localised message starts with: who speaks, and how the line is drawn.
struct SpeakerFields {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t type = 0;
    uint16_t hue = 0;
    uint16_t font = 0;
};

SpeakerFields ReadSpeakerFields(PacketReader& in) {
    SpeakerFields fields;
    fields.serial = in.U32();
    fields.graphic = in.U16();
    fields.type = in.U8();
    fields.hue = in.U16();
    fields.font = in.U16();
    return fields;
}

}  // namespace

// ---- ASCII speech ----

void ShowAsciiSpeech(uint32_t serial, uint16_t, uint8_t type, uint16_t hue, uint16_t font, const char* name,
                     const char* text) {
    if (name == nullptr) name = "";
    if (text == nullptr) text = "";
    // 1. Nothing while the full-screen effect runs.
    if (IsScreenEffectActive()) return;
    // 2. The filters: censored in a copy of our own, and nothing from another speaker saying a staff word.
    std::string line = text;
    if (GetRenderBoundary().readSpeechOptions().obscenityFilter) CensorTextNarrow(line.data());
    if (!IsPlayer(serial) && ContainsReservedWordNarrow(line.c_str())) return;
    // 3. By type.
    if (type == 5 || type > 10) return;
    if (type == 1) {
        if (serial != kNoSpeaker) {
            const std::string shown = std::string(name) + ": " + line;
            ShowSystemMessage(hue, font, shown.c_str());
            return;
        }
        CWideString wide;
        CliLocLookup(wide, kUnnamedSystemLineCliloc);
        const CWideString argument(line.c_str());
        CliLocLookupWithArgs(wide, argument.GetText() != nullptr ? argument.GetText() : u"",
                             kUnnamedSystemLineCliloc, false, false);
        ShowSystemMessageW(hue, font, wide.GetText() != nullptr ? wide.GetText() : u"", GetLanguageCode());
        return;
    }
    bool silent = false;
    CItem* speaker = LookUpSpeaker(serial, silent);
    if (speaker == nullptr) {
        ShowSystemMessage(hue, font, line.c_str());
        return;
    }
    if (silent) return;
    CObj& object = *speaker;
    switch (type) {
        case 6:
            NoteSpeaker(name, 3);
            object.ShowOverheadText(line.c_str(), hue, font, FindPaperdollForDragged(&object), 0);
            break;
        case 7:
            NoteSpeaker(name, 2);
            object.ReplaceOverheadText(line.c_str(), hue, font, nullptr);
            break;
        case 10:
            NoteSpeaker(name, 2);
            object.ShowOverheadText(line.c_str(), hue, font, nullptr, 1);
            break;
        default:  // 0, 2, 3, 4, 8, 9
            NoteSpeaker(name, 2);
            object.ShowOverheadText(line.c_str(), hue, font, nullptr, 0);
            break;
    }
    ForgetSpeaker();
}

void HandleAsciiSpeechPacket(PacketView packet) {
    PacketReader in(packet);
    const SpeakerFields speaker = ReadSpeakerFields(in);
    const std::string name(in.FixedText(kNameBytes));
    if (!in.Ok()) return;
    // The text runs to its NUL or to the packet's end, however long: it is kept in a string of its own.
    const std::string text = ReadBytesToEnd(in);
    ShowAsciiSpeech(speaker.serial, speaker.graphic, speaker.type, speaker.hue, speaker.font, name.c_str(),
                    text.c_str());
}

// ---- Localised messages ----

void HandleLocalisedMessagePacket(PacketView packet) {
    PacketReader in(packet);
    const SpeakerFields speaker = ReadSpeakerFields(in);
    const uint32_t number = in.U32();
    const std::string name(in.FixedText(kNameBytes));
    if (!in.Ok()) return;
    const std::u16string arguments = ReadUnitsToEnd(in, true, INT32_MAX);
    std::u16string text = LocalisedText(number, arguments);
    Cut(text, kLocalisedMessageLimit);
    HandleUnicodeSpeech(speaker.serial, speaker.graphic, speaker.type, speaker.hue, speaker.font, GetLanguageCode(),
                        name.c_str(), text.c_str());
}

void HandleLocalisedMessageAffixPacket(PacketView packet) {
    PacketReader in(packet);
    const SpeakerFields speaker = ReadSpeakerFields(in);
    const uint32_t number = in.U32();
    const uint8_t flags = in.U8();
    const std::string name(in.FixedText(kNameBytes));
    if (!in.Ok()) return;
    const std::string affix = ReadBytesToEnd(in);
    const std::u16string arguments = ReadUnitsToEnd(in, false, kAffixArgumentLimit);
    // Flags above 5 show nothing; 2 and 3 show a system line.
    if (flags > 5) return;
    std::u16string text = LocalisedText(number, arguments);
    const CWideString wideAffix(affix.c_str());
    const std::u16string affixText = wideAffix.GetText() != nullptr ? wideAffix.GetText() : u"";
    text = (flags & 1) != 0 ? affixText + text : text + affixText;
    Cut(text, kAffixedMessageLimit);
    const uint32_t serial = flags == 2 || flags == 3 ? 0 : speaker.serial;
    HandleUnicodeSpeech(serial, speaker.graphic, speaker.type, speaker.hue, speaker.font, GetLanguageCode(),
                        name.c_str(), text.c_str());
}

// ---- Text entry, tips, object help, web pages ----

void HandleTextEntryRequestPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint16_t parentId = in.U16();
    const uint16_t titleLength = in.U16();
    const std::string title(in.FixedText(titleLength));
    const uint8_t cancelFlag = in.U8();
    const uint8_t entryStyle = in.U8();
    const uint32_t limit = in.U32();
    const uint16_t descriptionLength = in.U16();
    const std::string description(in.FixedText(descriptionLength));
    if (!in.Ok()) return;
    OpenStringQueryGump(serial, parentId, title, cancelFlag, entryStyle, limit, description);
}

std::vector<std::string> SplitTipLines(const std::string& text) {
    // The window keeps the first lines only: the wrapping stops with the last of them, however long the text.
    const size_t limit = static_cast<size_t>(CTipsGump::kMaxLines);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\r', start);
        std::string rest = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Wrapped at the last blank that keeps the line inside the width.
        while (lines.size() < limit) {
            const int last = FindTextWrapPoint(kTipFont, rest.c_str(), kTipWrapWidth);
            if (last < 0) break;
            // At least one character per line, so that a glyph wider than the line cannot stall the wrap.
            const size_t cut = static_cast<size_t>(last) + 1;
            lines.push_back(rest.substr(0, cut));
            size_t next = cut;
            if (next < rest.size() && rest[next] == ' ') ++next;
            rest.erase(0, next);
        }
        if (lines.size() == limit) break;
        lines.push_back(rest);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

void HandleTipOrNoticePacket(PacketView packet) {
    PacketReader in(packet);
    const uint8_t kind = in.U8();
    const uint32_t number = in.U32();
    const uint16_t length = in.U16();
    const std::string text(in.FixedText(length));
    if (!in.Ok()) return;
    // Every type goes to the opener, which keeps the numbers; type 1 opens no window. The configuration
    // file is written only for a number that changed: a server that repeats a tip costs no disk writes.
    const int32_t lastTip = LastTip;
    const int32_t currentVer = CurrentVer;
    OpenTipsGump(kTipsWindowX, kTipsWindowY, kind, number, kind != 1 ? SplitTipLines(text) : std::vector<std::string>());
    const std::string value = std::to_string(number);
    if (kind == 0 && LastTip != lastTip) GetFrontEndBoundary().writeConfigKey("LastTip", value.c_str());
    if (kind == 1 && CurrentVer != currentVer) GetFrontEndBoundary().writeConfigKey("CurrentVer", value.c_str());
}

void HandleObjectHelpTextPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    if (!in.Ok()) return;
    const std::u16string text = ReadUnitsToEnd(in, false, INT32_MAX);
    if (FindObjBySerial(serial) == nullptr) return;
    // Help texts may come unasked: the switch is settled from the language before its first use here too.
    UpdatePopupHelpFlag();
    if (!PopupHelpEnabled) return;
    if (IsHelpGumpOpen()) {
        if (PopupHelpPersistant) return;
        CloseHelpGump();
    }
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    // Centred on the pointer unless it stays where it opened; kept on the screen.
    if (!PopupHelpSticky) {
        x = std::clamp(x - kHelpWindowWidth / 2, 0, std::max(0, GetScreenWidth() - kHelpWindowWidth));
        y = std::clamp(y - kHelpWindowHeight / 2, 0, std::max(0, GetScreenHeight() - kHelpWindowHeight));
    }
    OpenHelpGump(x, y, kHelpWindowWidth, kHelpWindowHeight, text.c_str());
}

bool IsAcceptableWebPageText(const std::string& url) {
    if (url.empty() || url.front() == '-') return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

void HandleOpenWebPagePacket(PacketView packet) {
    PacketReader in(packet);
    const std::string url = ReadBytesToEnd(in);
    // A server's text goes to a program of the desktop: one that could be read as an option or that
    // carries control characters is refused.
    if (!IsAcceptableWebPageText(url)) {
        if (static LogLineLimit refused("web pages refused"); refused.Allow()) LogWarning("web page refused");
        return;
    }
    FrontEndBoundary& frontEnd = GetFrontEndBoundary();
    frontEnd.leaveFullScreen();
    frontEnd.openUrlInBrowser(url.c_str());
}
