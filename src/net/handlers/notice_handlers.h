// The handlers of localised messages, ASCII speech, text-entry requests, tips, object help and web pages,
// and the 8-bit speech presenter they share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/packet_codec.h"

/// The most characters a localised message shows (0xC1) and the most its affixed form shows (0xCC).
inline constexpr int32_t kLocalisedMessageLimit = 1024;
inline constexpr int32_t kAffixedMessageLimit = 1023;
/// The argument text of 0xCC is read to at most this many characters.
inline constexpr int32_t kAffixArgumentLimit = 511;
/// The localised text that shows a system line of an unnamed speaker (type 1, serial 0xFFFFFFFF).
inline constexpr uint32_t kUnnamedSystemLineCliloc = 3000265;
/// Tips are wrapped to this width in this font; the tips window's place.
inline constexpr int32_t kTipWrapWidth = 214;
inline constexpr int32_t kTipFont = 6;
inline constexpr int32_t kTipsWindowX = 200;
inline constexpr int32_t kTipsWindowY = 100;
/// The object help window's size.
inline constexpr int32_t kHelpWindowWidth = 160;
inline constexpr int32_t kHelpWindowHeight = 100;

/// `ShowAsciiSpeech`: shows 8-bit speech by its message type (over the speaker, over its window, as a
/// system line), censored when the obscenity filter is on; a reserved word from another speaker, an
/// ignored speaker, type 5 and types above 10 show nothing. Main thread only.
void ShowAsciiSpeech(uint32_t serial, uint16_t graphic, uint8_t type, uint16_t hue, uint16_t font,
                     const char* name, const char* text);

/// 0x1C: u32 serial, u16 graphic, u8 type, u16 hue, u16 font, 30-byte name, then the NUL-terminated text
/// (or the text to the packet's end).
void HandleAsciiSpeechPacket(PacketView packet);
/// 0xC1: the localised text of a number, formatted with little-endian UTF-16 arguments, as speech.
void HandleLocalisedMessagePacket(PacketView packet);
/// 0xCC: as 0xC1 with an 8-bit affix before or after and big-endian arguments; the flags choose the speaker.
void HandleLocalisedMessageAffixPacket(PacketView packet);
/// 0xAB: the text-entry window.
void HandleTextEntryRequestPacket(PacketView packet);
/// 0xA6: a tip (a window) or a notice (remembered only).
void HandleTipOrNoticePacket(PacketView packet);
/// 0xB7: the object help window with a big-endian UTF-16 text.
void HandleObjectHelpTextPacket(PacketView packet);
/// 0xA5: a web page for the system's browser.
void HandleOpenWebPagePacket(PacketView packet);

/// The display lines of a tip: CR starts a line; a line wider than 214 pixels in font 6 is wrapped at its
/// last blank before that width. At most the 100 lines the window keeps.
std::vector<std::string> SplitTipLines(const std::string& text);
/// True for a URL the browser may be given: not empty, not starting with "-", no control characters.
bool IsAcceptableWebPageText(const std::string& url);
