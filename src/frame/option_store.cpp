// The option store: the seven tables, the accessors by key, the side effects and the resolution rules.
#include "frame/option_store.h"

#include <cstring>
#include <string_view>

#include "assets/asset_options.h"
#include "audio/audio_options.h"
#include "base/std_random.h"
#include "base/wide_string.h"
#include "base/wide_text.h"
#include "chat/chat_options.h"
#include "frame/client_config.h"
#include "frame/config_internal.h"
#include "frame/option_effects.h"
#include "frontend/frontend_options.h"
#include "game_windows/game_window_options.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "net/client_state.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "server_windows/server_window_options.h"
#include "world/world_options.h"
#include "assets/legacy/localisation.h"

bool PerCharacterOptionChanged = false;

namespace {

using ConfigInternal::EqualsNoCase;

// Text options hold at most this many bytes; a longer value is cut.
constexpr size_t kMaxOptionText = 255;
// The resolution rules set each other again; a few levels are all they ever take.
constexpr int kMaxResolutionDepth = 8;
// Hues drawn for the speech and emote defaults run from 1 to this.
constexpr int32_t kMaxRandomHue = 1000;

// ---- The tables ----------------------------------------------------------------------------------

// "Sound" comes first: an empty key finds it, and "Sou" finds it before any other row. Each default is the
// value its option starts with, so that the options window's rows show the values in use.
const SwitchOptionRow kSwitches[] = {
    {"Sound", &Sound, true},
    {"Music", &Music, true},
    {"FullScreen", &FullScreen, false},
    // Popup help itself: the switch in use, which the row sets to what it says (see `GetOptionBool`). Only
    // a line of the configuration file switches it off whatever its value.
    {"PopupHelpEnabled", &PopupHelpEnabled, true},
    {"PopupHelpSticky", &g_popupHelpStickySetting, false},
    {"PopupHelpPersistant", &g_popupHelpPersistantSetting, true},
    {"UseToolTips", &UseToolTips, true},
    {"RememberAcctPW", &RememberAcctPW, false},
    {"CurrentStatusGump", &CurrentStatusGump, false},
    {"ShowAllPublicHousing", &ShowAllPublicHousing, false},
    {"AlwaysRun", &AlwaysRun, false},
    {"FilterWeather", &FilterWeather, false},
    {"TreeCanopies", &TreeCanopies, false},
    {"ShowIncomingNames", &ShowIncomingNames, false},
    {"StatReport", &StatReport, false},
    {"ShiftForContext", &ShiftForContext, false},
    {"ShowTips", &ShowTips, true},
    {"UseCircleTrans", &UseCircleTrans, false},
    {"ColoredLighting", &ColoredLighting, true},
    {"AllowWindowResize", &AllowWindowResize, true},
    {"Footsteps", &Footsteps, true},
    {"AutoCastSpellTarget", &AutoCastSpellTarget, false},
    {nullptr, nullptr, false},
};

// Switches read only at start: the pixel format of the back buffer, the patch data and the item names.
DeferredSwitchRow g_deferred[] = {
    {"use565", &g_use565, false, false, false},
    {"UseVerData", &UseVerData, false, false, false},
    {"EnglishItemNames", &EnglishItemNames, false, false, false},
    {nullptr, nullptr, false, false, false},
};

const ColorOptionRow kColors[] = {
    {"PopupHelpTextColor", &PopupHelpTextColor, 0x7FFF, false},
    {"ToolTipTextColor", &ToolTipTextColor, 0x7FFF, false},
    {"CensoredBloodColor", &CensoredBloodColor, 992, false},
    {nullptr, nullptr, 0, false},
};

const NumberOptionRow kNumbers[] = {
    {"SoundVol", &SoundVol, 255},
    {"MusicVol", &MusicVol, 255},
    {"CircleTransRadius", &CircleTransRadius, 64},
    {"PopupHelpPreDelay", &PopupHelpPreDelay, 1000},
    {"ToolTipPreDelay", &ToolTipPreDelay, 1000},
    {"HouseCacheSize", &HouseCacheSize, 100},
    {nullptr, nullptr, 0},
};

// One block per language (English, Korean, Japanese, German, French, Spanish), with the fonts each
// language starts with; Korean and Japanese keep to the fonts that hold their scripts.
#define KZ_FONT_BLOCK(chat, bark, popup, tip)                                                         \
    {"ChatFontNumber", &ChatFontNumber, chat}, {"BarkFontNumber", &BarkFontNumber, bark},             \
        {"PopupHelpTextFont", &PopupHelpTextFont, popup}, {"ToolTipFont", &ToolTipFont, tip},         \
    {                                                                                                 \
        nullptr, nullptr, 0                                                                           \
    }
constexpr int kFontBlockRows = 5;
const NumberOptionRow kFonts[6][kFontBlockRows] = {
    {KZ_FONT_BLOCK(1, 1, 1, 1)}, {KZ_FONT_BLOCK(0, 0, 0, 0)}, {KZ_FONT_BLOCK(0, 0, 0, 0)},
    {KZ_FONT_BLOCK(1, 1, 1, 1)}, {KZ_FONT_BLOCK(1, 1, 1, 1)}, {KZ_FONT_BLOCK(1, 1, 1, 1)},
};
#undef KZ_FONT_BLOCK

const NumberOptionRow kInts[] = {
    {"BuffIconsGumpOrientation", &BuffIconsGumpOrientation, 1},
    {"BuffIconsGumpMinMinorAxisSize", &BuffIconsGumpMinMinorAxisSize, 2},
    {nullptr, nullptr, 0},
};

const TextOptionRow kTexts[] = {
    {"GamePlayWindowSize", &GamePlayWindowSize, "640x480"},
    {"FullScreenRes", &g_fullScreenRes, "640x480"},
    {"ItemPropsMode", &ItemPropsMode, "Follow Mouse"},
    {"CustomizeBackpack", &CustomizeBackpack, ""},
    {nullptr, nullptr, nullptr},
};

// The colour keys that code serves, after the colour rows.
enum class CodeColor { SpeechHue, EmoteHue, PartyMessage, GuildChat, AllianceChat, ConferenceChat, None };
constexpr const char* kCodeColorKeys[] = {"%SpeechHue",      "%EmoteHue",         "%PartyMessageColor",
                                          "%GuildChatColor", "%AllianceChatColor", "%ConferenceChatColor"};

// ---- Matching ------------------------------------------------------------------------------------

/// The key equals the row's key or is a leading part of it, unit by unit, case-sensitive: the wide
/// string's prefix test against an 8-bit text. A key read from the options file is widened byte by byte.
bool KeyMatches(std::u16string_view key, const char* rowKey) {
    const std::u16string text(key);
    return CWideString(text.c_str()).IsPrefixOfAscii(rowKey);
}
bool KeyMatches(std::string_view key, const char* rowKey) {
    const std::string text(key);
    return CWideString(text.c_str()).IsPrefixOfAscii(rowKey);
}

template <typename Row, typename Key>
Row* FindRow(Row* table, Key key) {
    for (; table->key != nullptr; ++table) {
        if (KeyMatches(key, table->key)) return table;
    }
    return nullptr;
}

template <typename Key>
CodeColor FindCodeColor(Key key) {
    for (size_t i = 0; i < std::size(kCodeColorKeys); ++i) {
        if (KeyMatches(key, kCodeColorKeys[i])) return static_cast<CodeColor>(i);
    }
    return CodeColor::None;
}

bool Names(std::u16string_view key, const char* effectKey) { return KeyMatches(key, effectKey); }

/// A 32-bit row's live value and default; 0 without a row.
int32_t LiveValue(const NumberOptionRow* row) { return row != nullptr ? *row->target : 0; }
int32_t DefaultValue(const NumberOptionRow* row) { return row != nullptr ? row->defaultValue : 0; }

const NumberOptionRow* CurrentFontBlock() { return GetFontOptionBlock(GetLanguageIndex()); }

/// The switch table, then, for a key ending in "$", the deferred table without the "$".
DeferredSwitchRow* FindDeferred(std::u16string_view key) {
    if (key.empty() || key.back() != u'$') return nullptr;
    key.remove_suffix(1);
    return FindRow(g_deferred, key);
}

bool EffectiveValue(const DeferredSwitchRow& row) { return row.pendingSet ? row.pendingValue : *row.target; }

/// The low byte of each unit up to the first 0, at most `kMaxOptionText` bytes.
std::string Narrow(std::u16string_view text) {
    const std::u16string units(text);
    char bytes[kMaxOptionText + 1];
    WideStrToBytesBounded(bytes, sizeof bytes, units.c_str());
    return bytes;
}

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (; *text != '\0'; ++text) wide.push_back(static_cast<unsigned char>(*text));
    return wide;
}

// ---- The resolution rules ------------------------------------------------------------------------

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool Is(int w, int h) const { return width == w && height == h; }
};

/// "%dx%d": numbers not read stay 0.
ScreenSize ParseSize(const std::string& text) {
    ScreenSize size;
    const char* p = text.c_str();
    char* end = nullptr;
    const long width = std::strtol(p, &end, 10);
    if (end == p) return size;
    size.width = static_cast<int>(width);
    if (*end != 'x') return size;
    p = end + 1;
    const long height = std::strtol(p, &end, 10);
    if (end != p) size.height = static_cast<int>(height);
    return size;
}

struct FullScreenState {
    bool fs640 = false;
    bool fs800 = false;
    bool fs1024 = false;
    bool fsOther = false;
};

FullScreenState ReadFullScreenState() {
    FullScreenState state;
    state.fs640 = EqualsNoCase(g_fullScreenRes, "640x480");
    state.fs800 = EqualsNoCase(g_fullScreenRes, "800x600");
    state.fs1024 = EqualsNoCase(g_fullScreenRes, "1024x768");
    state.fsOther = GetOptionEffects().IsFullScreenNow() && !state.fs800 && !state.fs1024;
    return state;
}

int g_resolutionDepth = 0;

void SetTextNested(const char* key, const char* value) {
    if (g_resolutionDepth >= kMaxResolutionDepth) return;
    ++g_resolutionDepth;
    SetOptionText(Widen(key), Widen(value));
    --g_resolutionDepth;
}

void ApplyGameViewSize(const ScreenSize& size) { GetOptionEffects().ApplyGameViewSize(size.width, size.height); }

/// The game-play window size's rule before the row is stored; false when the requested size must not be
/// stored (a smaller one was set instead).
bool ApplyWindowSizeRule(const FullScreenState& before, const ScreenSize& size) {
    const bool large = size.Is(1024, 768) || size.Is(1152, 864) || size.Is(1280, 720);
    if ((before.fs640 || before.fsOther) && size.Is(800, 600)) {
        SetTextNested("FullScreenRes", "800x600");
    } else if (before.fs800 && size.Is(1024, 768)) {
        SetTextNested("FullScreenRes", "1024x768");
    } else if ((before.fs640 || before.fsOther || before.fs800) && large) {
        SetTextNested("FullScreenRes", "1024x768");
        if (FullScreen) {
            SetTextNested("GamePlayWindowSize", "1024x768");
            return false;
        }
    } else if (before.fs1024 && (size.Is(1152, 864) || size.Is(1280, 720)) && FullScreen) {
        SetTextNested("GamePlayWindowSize", "1024x768");
        return false;
    }
    ApplyGameViewSize(size);
    return true;
}

/// After the row is stored: the two texts brought back in step with each other.
void KeepResolutionsInStep(bool resolutionChanged) {
    const FullScreenState now = ReadFullScreenState();
    const bool gp800 = GamePlayWindowSize == "800x600";
    const bool gp1024 = GamePlayWindowSize == "1024x768";
    const bool gpWide = GamePlayWindowSize == "1152x864" || GamePlayWindowSize == "1280x720";
    const bool limitWindow = FullScreen || (resolutionChanged && GetOptionEffects().IsFullScreenNow());
    if ((now.fs640 || now.fsOther) && gp800) {
        SetTextNested("FullScreenRes", "800x600");
    } else if (now.fs800 && gp1024) {
        SetTextNested("FullScreenRes", "1024x768");
    } else if ((now.fs640 || now.fsOther || now.fs800) && (gp1024 || gpWide)) {
        SetTextNested("FullScreenRes", "1024x768");
        if (limitWindow) SetTextNested("GamePlayWindowSize", "1024x768");
    } else if (now.fs1024 && gpWide && limitWindow) {
        SetTextNested("GamePlayWindowSize", "1024x768");
    }
}

// ---- The other text keys ---------------------------------------------------------------------------

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

void ApplyItemPropsMode(const std::string& value) {
    static constexpr const char* kModes[] = {"At Icon", "Always Up", "Follow Mouse", "Single Click"};
    for (int32_t mode = 0; mode < static_cast<int32_t>(std::size(kModes)); ++mode) {
        if (StartsWithNoCase(value, kModes[mode])) {
            GetOptionEffects().SetItemPropsMode(mode);
            return;
        }
    }
}

void ApplyBackpackStyle(const std::string& value) {
    static constexpr const char* kStyles[] = {"Suede", "Polar Bear", "Ghoul Skin"};
    int32_t style = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kStyles)); ++i) {
        if (StartsWithNoCase(value, kStyles[i])) {
            style = i + 1;
            break;
        }
    }
    const bool changed = style != BackpackStyle;
    BackpackStyle = style;
    GetOptionEffects().RefreshBackpackWindows(changed);
}

}  // namespace

// ---- The tables ----------------------------------------------------------------------------------

const SwitchOptionRow* GetSwitchOptionTable() { return kSwitches; }
DeferredSwitchRow* GetDeferredSwitchTable() { return g_deferred; }
const ColorOptionRow* GetColorOptionTable() { return kColors; }
const NumberOptionRow* GetNumberOptionTable() { return kNumbers; }
const NumberOptionRow* GetFontOptionBlock(int languageIndex) {
    if (languageIndex < 0 || languageIndex >= 6) languageIndex = 0;
    return kFonts[languageIndex];
}
const NumberOptionRow* GetIntOptionTable() { return kInts; }
const TextOptionRow* GetTextOptionTable() { return kTexts; }

// ---- Switches --------------------------------------------------------------------------------------

bool IsBoolOption(std::u16string_view key) {
    return FindRow(kSwitches, key) != nullptr || FindDeferred(key) != nullptr;
}

bool GetOptionBool(std::u16string_view key) {
    if (const SwitchOptionRow* row = FindRow(kSwitches, key)) {
        // Popup help is switched by the language the first time it is used, unless the user chose: that is
        // settled before its value is shown, so that the row shows the switch in use and a later first use
        // does not undo what the row sets.
        if (row->target == &PopupHelpEnabled) UpdatePopupHelpFlag();
        return *row->target;
    }
    if (const DeferredSwitchRow* row = FindDeferred(key)) return EffectiveValue(*row);
    return false;
}

bool GetOptionBoolDefault(std::u16string_view key) {
    if (const SwitchOptionRow* row = FindRow(kSwitches, key)) return row->defaultValue;
    if (const DeferredSwitchRow* row = FindDeferred(key)) return row->defaultValue;
    return false;
}

void SetOptionBool(std::u16string_view key, bool value) {
    if (key.empty()) return;
    OptionEffects& effects = GetOptionEffects();
    if (Names(key, "FullScreen")) effects.SetFullScreenMode(value);
    if (Names(key, "PopupHelpSticky")) PopupHelpSticky = value;
    if (Names(key, "PopupHelpPersistant")) PopupHelpPersistant = value;
    if (Names(key, "Sound")) effects.EnableSound(value);
    if (Names(key, "Music")) effects.EnableMusic(value);
    if (Names(key, "CurrentStatusGump")) effects.SetTargetSystem(value);
    if (Names(key, "ShowAllPublicHousing") && value != ShowAllPublicHousing) PublicHousingRequestFlag = true;
    if (const SwitchOptionRow* row = FindRow(kSwitches, key)) {
        *row->target = value;
        return;
    }
    if (DeferredSwitchRow* row = FindDeferred(key)) {
        if (EffectiveValue(*row) != value) PerCharacterOptionChanged = true;
        row->pendingSet = true;
        row->pendingValue = value;
    }
}

// ---- Colours ---------------------------------------------------------------------------------------

bool IsColorOption(std::u16string_view key) {
    return FindRow(kColors, key) != nullptr || FindCodeColor(key) != CodeColor::None;
}

int32_t GetOptionColor(std::u16string_view key) {
    if (const ColorOptionRow* row = FindRow(kColors, key)) return *row->target;
    switch (FindCodeColor(key)) {
        case CodeColor::SpeechHue:
            return g_playerSpeech.speechHue;
        case CodeColor::EmoteHue:
            return g_playerSpeech.emoteHue;
        case CodeColor::PartyMessage:
            return PartyMessageColor;
        case CodeColor::GuildChat:
            return GuildChatColor;
        case CodeColor::AllianceChat:
            return AllianceChatColor;
        case CodeColor::ConferenceChat:
            return ConferenceChatColor;
        case CodeColor::None:
            break;
    }
    return 0;
}

int32_t GetOptionColorDefault(std::u16string_view key) {
    if (const ColorOptionRow* row = FindRow(kColors, key)) return row->defaultValue;
    const CodeColor served = FindCodeColor(key);
    if (served == CodeColor::SpeechHue || served == CodeColor::EmoteHue) {
        return DrawStdRandom() % kMaxRandomHue + 1;
    }
    return 0;
}

void SetOptionColor(std::u16string_view key, int32_t value) {
    if (key.empty()) return;
    if (Names(key, "PopupHelpTextColor")) PopupHelpTextColor = value;
    if (Names(key, "%PartyMessageColor")) {
        PartyMessageColor = value;
        PartyMessageHue = static_cast<uint16_t>(value);
    }
    if (const ColorOptionRow* row = FindRow(kColors, key)) {
        *row->target = value;
        return;
    }
    // Only a key that no colour row matched reaches the hues and colours that code serves.
    PlayerSpeechSettings& speech = g_playerSpeech;
    const bool slotValid = speech.selectedEntry >= 0 && speech.selectedEntry < kSpeechHueEntries;
    if (Names(key, "%SpeechHue")) {
        speech.speechHue = static_cast<uint16_t>(value);
        if (slotValid) speech.speechHues[speech.selectedEntry] = static_cast<uint16_t>(value);
    }
    if (Names(key, "%EmoteHue")) {
        speech.emoteHue = static_cast<uint16_t>(value);
        if (slotValid) speech.emoteHues[speech.selectedEntry] = static_cast<uint16_t>(value);
    }
    if (Names(key, "%GuildChatColor")) GuildChatColor = value;
    if (Names(key, "%AllianceChatColor")) AllianceChatColor = value;
    if (Names(key, "%ConferenceChatColor")) ConferenceChatColor = value;
}

// ---- Numbers ---------------------------------------------------------------------------------------

bool IsNumberOption(std::u16string_view key) { return FindRow(kNumbers, key) != nullptr; }

int32_t GetOptionNumber(std::u16string_view key) {
    return LiveValue(FindRow(kNumbers, key));
}

int32_t GetOptionNumberDefault(std::u16string_view key) {
    return DefaultValue(FindRow(kNumbers, key));
}

void SetOptionNumber(std::u16string_view key, int32_t value) {
    if (key.empty()) return;
    OptionEffects& effects = GetOptionEffects();
    if (Names(key, "CircleTransRadius")) effects.SetCircleTransRadius(value);
    if (Names(key, "PopupHelpPreDelay")) PopupHelpPreDelay = value;
    if (Names(key, "SoundVol")) effects.SetSoundVolume(value);
    if (Names(key, "MusicVol")) effects.SetMusicVolume(value);
    if (const NumberOptionRow* row = FindRow(kNumbers, key)) *row->target = value;
    // The cache is held to its new limit once the limit is stored.
    if (Names(key, "HouseCacheSize")) effects.ShrinkMultiCacheToLimit();
}

// ---- Fonts -----------------------------------------------------------------------------------------

bool IsFontOption(std::u16string_view key) { return FindRow(CurrentFontBlock(), key) != nullptr; }

int32_t GetFontOption(std::u16string_view key) {
    return LiveValue(FindRow(CurrentFontBlock(), key));
}

int32_t GetFontOptionDefault(std::u16string_view key) {
    return DefaultValue(FindRow(CurrentFontBlock(), key));
}

void SetFontOption(std::u16string_view key, int32_t value) {
    if (key.empty()) return;
    if (Names(key, "PopupHelpTextFont")) PopupHelpTextFont = value;
    if (Names(key, "ToolTipFont")) ToolTipFont = value;
    if (const NumberOptionRow* row = FindRow(CurrentFontBlock(), key)) *row->target = value;
}

// ---- Integers --------------------------------------------------------------------------------------

bool IsIntOption(std::u16string_view key) { return FindRow(kInts, key) != nullptr; }

int32_t GetOptionInt(std::u16string_view key) {
    return LiveValue(FindRow(kInts, key));
}

int32_t GetOptionIntDefault(std::u16string_view key) {
    return DefaultValue(FindRow(kInts, key));
}

void SetOptionInt(std::u16string_view key, int32_t value) {
    if (key.empty()) return;
    if (const NumberOptionRow* row = FindRow(kInts, key)) *row->target = value;
}

// ---- Texts -----------------------------------------------------------------------------------------

bool IsTextOption(std::u16string_view key) { return FindRow(kTexts, key) != nullptr; }

std::string GetOptionText(std::u16string_view key) {
    const TextOptionRow* row = FindRow(kTexts, key);
    return row != nullptr ? *row->target : std::string();
}

std::string GetOptionTextDefault(std::u16string_view key) {
    const TextOptionRow* row = FindRow(kTexts, key);
    return row != nullptr ? std::string(row->defaultValue) : std::string();
}

void SetOptionText(std::u16string_view key, std::u16string_view value) {
    if (key.empty()) return;
    const std::string text = Narrow(value);
    // 1. The full-screen resolution as stored before the change.
    const FullScreenState before = ReadFullScreenState();
    // 2. The game-play window size's rule.
    if (Names(key, "GamePlayWindowSize") && !ApplyWindowSizeRule(before, ParseSize(text))) return;
    // 3. The full-screen resolution, and whether it changes.
    bool resolutionChanged = false;
    if (Names(key, "FullScreenRes")) {
        const ScreenSize size = ParseSize(text);
        GetOptionEffects().SelectFullScreenSize(size.width, size.height);
        resolutionChanged = !EqualsNoCase(g_fullScreenRes, text);
    }
    // 4. The other keys' effects.
    if (Names(key, "ItemPropsMode")) ApplyItemPropsMode(text);
    if (Names(key, "CustomizeBackpack")) ApplyBackpackStyle(text);
    // 5. The row.
    if (const TextOptionRow* row = FindRow(kTexts, key)) *row->target = text;
    // 6. The two sizes in step again.
    KeepResolutionsInStep(resolutionChanged);
    // 7. A new resolution takes effect by leaving full screen and entering it again.
    if (resolutionChanged && GetOptionEffects().IsFullScreenNow()) {
        GetOptionEffects().SetFullScreenMode(false);
        GetOptionEffects().SetFullScreenMode(true);
    }
}

// ---- The options file's question -------------------------------------------------------------------

bool MatchesAnyOptionRow(std::string_view key) {
    if (FindRow(kSwitches, key) != nullptr || FindRow(kColors, key) != nullptr) return true;
    if (FindCodeColor(key) != CodeColor::None) return true;
    if (FindRow(kNumbers, key) != nullptr || FindRow(CurrentFontBlock(), key) != nullptr) return true;
    if (FindRow(kInts, key) != nullptr || FindRow(kTexts, key) != nullptr) return true;
    // The key followed by "$" reaches the deferred table: the key itself matches one of its rows.
    return FindRow(g_deferred, key) != nullptr;
}

void ResetOptionStoreForTests() {
    for (DeferredSwitchRow* row = g_deferred; row->key != nullptr; ++row) {
        row->pendingSet = false;
        row->pendingValue = false;
    }
    PerCharacterOptionChanged = false;
    g_resolutionDepth = 0;
}
