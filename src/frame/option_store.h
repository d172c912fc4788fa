// The client's option store: seven typed tables of options looked up by key, the side effects some keys
// have when set, and the rules that keep the full-screen resolution and the game-play window size in step.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every row names an option by a key that is also a key of "kz.cfg", points at the global that holds the
// live value (owned by the subsystem that uses it) and carries the default. Each table ends with a row
// whose key is null. The options writer (frame/options_file.h) stores the values below the configuration
// lines; the configuration reader loads them back. Main thread only.
//
// Key matching, used by every accessor: a row matches when the key equals the row's key or is a leading
// part of it, case-sensitive; the first matching row in table order wins, and an empty key matches the
// first row. The setters refuse an empty key: a row is only ever set by a key that names it.

struct SwitchOptionRow {
    const char* key;
    bool* target;
    bool defaultValue;
};
/// A switch that takes effect at the next start: setting it records a pending value and never touches the
/// live flag; the options file carries the value to the configuration reader.
struct DeferredSwitchRow {
    const char* key;  ///< without the "$" that addresses it
    bool* target;
    bool pendingSet;
    bool pendingValue;
    bool defaultValue;
};
struct ColorOptionRow {
    const char* key;
    int32_t* target;
    int32_t defaultValue;
    bool numeric;  ///< true: a plain number; false: a 15-bit colour (5 bits a channel, red highest)
};
/// The numbers, fonts and integers tables share this row.
struct NumberOptionRow {
    const char* key;
    int32_t* target;
    int32_t defaultValue;
};
struct TextOptionRow {
    const char* key;
    std::string* target;
    const char* defaultValue;
};

/// The tables, each ended by a row whose key is null. The font table has one block per language (six).
const SwitchOptionRow* GetSwitchOptionTable();
DeferredSwitchRow* GetDeferredSwitchTable();
const ColorOptionRow* GetColorOptionTable();
const NumberOptionRow* GetNumberOptionTable();
/// The block of a language index (0-5); another index gives the English block.
const NumberOptionRow* GetFontOptionBlock(int languageIndex);
const NumberOptionRow* GetIntOptionTable();
const TextOptionRow* GetTextOptionTable();

/// Raised when a deferred switch gets a different effective value. The options window clears it before it
/// applies its rows and shows its notice when it is raised afterwards.
extern bool PerCharacterOptionChanged;

// ---- Switches: the switch table first; a key ending in "$" then reaches the deferred table ----
bool IsBoolOption(std::u16string_view key);
bool GetOptionBool(std::u16string_view key);
bool GetOptionBoolDefault(std::u16string_view key);
void SetOptionBool(std::u16string_view key, bool value);

// ---- Colours: the colour rows, then "%SpeechHue", "%EmoteHue", "%PartyMessageColor",
// "%GuildChatColor", "%AllianceChatColor" and "%ConferenceChatColor", which code serves ----
bool IsColorOption(std::u16string_view key);
int32_t GetOptionColor(std::u16string_view key);
/// For "%SpeechHue" and "%EmoteHue" a fresh random hue from 1 to 1000 on every call.
int32_t GetOptionColorDefault(std::u16string_view key);
void SetOptionColor(std::u16string_view key, int32_t value);

// ---- Numbers (the options window's sliders) ----
// The client never calls IsNumberOption: no caller asks what kind a number key is.
bool IsNumberOption(std::u16string_view key);
int32_t GetOptionNumber(std::u16string_view key);
int32_t GetOptionNumberDefault(std::u16string_view key);
void SetOptionNumber(std::u16string_view key, int32_t value);
/// The slider names of the same accessors.
inline int32_t GetOptionSlider(std::u16string_view key) { return GetOptionNumber(key); }
inline int32_t GetOptionSliderDefault(std::u16string_view key) { return GetOptionNumberDefault(key); }
inline void SetOptionSlider(std::u16string_view key, int32_t value) { SetOptionNumber(key, value); }

// ---- Fonts, in the block of the current language ----
// The client never calls IsFontOption: no caller asks what kind a font key is.
bool IsFontOption(std::u16string_view key);
int32_t GetFontOption(std::u16string_view key);
int32_t GetFontOptionDefault(std::u16string_view key);
void SetFontOption(std::u16string_view key, int32_t value);

// ---- Integers ----
// The client never calls these: the buff bar reads its two integer variables, which the rows hold.
bool IsIntOption(std::u16string_view key);
int32_t GetOptionInt(std::u16string_view key);
int32_t GetOptionIntDefault(std::u16string_view key);
void SetOptionInt(std::u16string_view key, int32_t value);

// ---- Texts (8-bit; the setter narrows the UTF-16 value to bytes) ----
// The client never calls IsTextOption: no caller asks what kind a text key is.
bool IsTextOption(std::u16string_view key);
std::string GetOptionText(std::u16string_view key);
std::string GetOptionTextDefault(std::u16string_view key);
/// "GamePlayWindowSize" and "FullScreenRes" run the resolution rules, which set each other again.
void SetOptionText(std::u16string_view key, std::u16string_view value);

/// True when an 8-bit key matches a row of any table as `IsOptionLine` asks: switches, colour rows and
/// the code-served colour keys, numbers, the current language's fonts, integers, texts, or the key
/// followed by "$" a deferred switch.
bool MatchesAnyOptionRow(std::string_view key);

// Serves tests.
/// Every deferred switch without a pending value, and the changed flag down (tests).
void ResetOptionStoreForTests();
