// The configuration's key rules: the options they set, their defaults and the value parsers.
#include "frame/client_config.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "assets/asset_options.h"
#include "assets/legacy/localisation.h"
#include "audio/audio_options.h"
#include "base/files/file_manager.h"
#include "base/log.h"
#include "chat/chat_options.h"
#include "chat/translation_client.h"
#include "frame/config_internal.h"
#include "frame/filter_password.h"
#include "frame/main_loop.h"
#include "frame/server_settings_sync.h"
#include "frontend/frontend_options.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/game_window_options.h"
#include "gumps/gump_options.h"
#include "net/client_state.h"
#include "net/net_options.h"
#include "net/server_address.h"
#include "render/back_buffer.h"
#include "render/circle_trans.h"
#include "render/colors.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "render/render_options.h"
#include "render/spans.h"
#include "server_windows/journal.h"
#include "server_windows/server_window_options.h"
#include "world/design_cache.h"
#include "world/property_requests.h"
#include "world/update_range.h"
#include "world/world_options.h"

using ConfigInternal::EqualsNoCase;

// --- The frame's options -------------------------------------------------------------------------

std::string CdRomDataPath;
// The plain values given to these flags double as the reset defaults: the capture functions below
// copy them at start-up, and ResetOptionDefaults writes them back. Changing an initialiser here
// therefore changes what a reset restores.
bool ObscenityFilter = true;
bool FilterPWOn = false;
bool FullScreen = false;
// Keeps the text as the file gave it; the numbers parsed from it go to SetGameViewSize. Strings
// are not among the captured defaults, so ResetOptionDefaults leaves this one alone.
std::string GamePlayWindowSize = "640x480";
bool ShowIntroAnim = false;
// On until a file says otherwise: the first start writes "ClientFirstLaunch=no".
bool ClientFirstLaunch = true;
bool AllowWindowResize = true;
bool HoldTabForCombat = false;
std::string LoginServerFile;
bool CollectMetrics = false;
std::string CustomizeBackpack;
// Records what the file last said about the sticky key. PopupHelpSticky itself is only switched on
// by that key, so the two can differ after an "off".
bool g_popupHelpStickySetting = false;
// The counterpart for the persistent key, which starts on: PopupHelpPersistant is only switched
// off by its key, while this records either answer.
bool g_popupHelpPersistantSetting = true;
// While this is set, ApplyTextKey ignores the AcctPassword key, so a stored password is not
// loaded.
bool ForgetPasswordFlag = false;

namespace {

// The longest data path kept, in characters; a longer value is cut to this length, not refused.
constexpr size_t kMaxCdRomDataPath = 259;
constexpr const char* kBuiltInLoginHost = "login.veloria-online.example";
// SetDefaultLoginServers makes one entry per port, in this order, so the first port belongs to the
// server selected by default.
constexpr uint16_t kBuiltInLoginPorts[2] = {7775, 7776};
// The highest font number, inclusive, for tooltips and popup help; a configured 20 becomes 12.
constexpr int32_t kMaxFont = 12;
// The lower limit of both the tooltip and the popup help delay. It also catches text that is not a
// number, which parses as 0 and so becomes 100.
constexpr int32_t kMinPreDelayMs = 100;
// An upper limit only: 250 becomes 100, while a negative value passes through unchanged.
constexpr int32_t kMaxSkillReportDiff = 100;

// Process-wide state: `GDIFullScreen` once given keeps `PageFlip` from changing it.
bool g_gdiFullScreenGiven = false;

// --- Small text helpers --------------------------------------------------------------------------

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test has to come first so that a text shorter than the prefix is refused. An
    // empty prefix would match every text.
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

/// The decimal value as the runtime's atoi reads it (blanks, a sign, digits), held to 32 bits; 0 when the
/// text does not start with a number.
int32_t ParseDecimal(const char* text) {
    // ParseBoolTrue checks for null before it calls this, and ApplyConfigKey replaces null by an
    // empty text, so this guard serves direct callers.
    if (text == nullptr) return 0;
    // strtoll stops at the first character that is not part of the number, so "12abc" gives 12. A
    // value too large for it comes back as its own limit, which the clamp then brings down:
    // "99999999999" gives 2147483647.
    const long long value = std::strtoll(text, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// Narrower than ParseBoolTrue: "true" and "1" count as off here. Moving a key between the two flag
// tables therefore changes which values turn it on.
bool IsOnFlag(const char* value) { return EqualsNoCase(value, "on") || EqualsNoCase(value, "yes"); }

// A plain range test does not depend on the locale and takes negative char values, for which the
// library's isdigit is undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Reads decimal numbers separated by the given characters, as a scan format "%d<c>%d<c>..." reads them:
/// each number may follow blanks and carry a sign, and the reading stops at the first mismatch. Values
/// are held to 32 bits; numbers not read are left as they were. Returns the count read.
int ScanNumbers(const char* text, std::string_view separators, int32_t* numbers, int count) {
    // The caller must supply at least count - 1 separators, since separator i - 1 is read before
    // number i.
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // The separator must follow the previous number directly: "800 x600" stops with one
            // number read, while "800x 600" gives both because strtoll skips blanks before a
            // number.
            if (*p != separators[i - 1]) return i;
            ++p;
        }
        char* end = nullptr;
        const long long value = std::strtoll(p, &end, 10);
        // An unmoved end pointer means no digits were found. Without this test a missing number
        // would be stored as 0 and counted as read.
        if (end == p) return i;
        numbers[i] = static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
        p = end;
    }
    return count;
}

/// Reads "%d.%d.%d.%d,%d" into an address and port; parts not read stay 0.
void ParseDottedAddress(const char* text, uint8_t address[4], uint16_t& port) {
    // Zeroed beforehand because ScanNumbers leaves the numbers it does not reach untouched; this
    // is what makes the missing parts 0.
    int32_t parts[5] = {0, 0, 0, 0, 0};
    // The four separators stand between the five numbers: three dots inside the address, then the
    // comma before the port.
    ScanNumbers(text, "...,", parts, 5);
    for (int i = 0; i < 4; ++i) address[i] = static_cast<uint8_t>(parts[i]);
    port = static_cast<uint16_t>(parts[4]);
}

/// A server entry from a value: the dotted shape with a port, or a host name with address and port 0.
ConfiguredServer ServerFromValue(const char* value) {
    ConfiguredServer server;
    if (IsDottedAddressWithPort(value)) {
        ParseDottedAddress(value, server.address, server.port);
    } else {
        server.hostName = value;
    }
    return server;
}

// --- Applying ------------------------------------------------------------------------------------

struct FlagOption {
    int32_t key;
    // Points at the option's own global, so applying a row writes the live setting directly. The
    // same pointer is used to capture the start value and to restore it.
    bool* target;
};
struct NumberOption {
    int32_t key;
    int32_t* target;
};

// On-flags: "on" or "yes" in any case, else off.
const FlagOption kOnFlags[] = {
    {ConfigKey::Sound, &Sound},
    {ConfigKey::Music, &Music},
    {ConfigKey::ObscenityFilter, &ObscenityFilter},
    {ConfigKey::FrameCounter, &FrameCounter},
    {ConfigKey::FullScreen, &FullScreen},
    {ConfigKey::ShowIntroAnim, &ShowIntroAnim},
    {ConfigKey::autoLogIn, &autoLogIn},
    {ConfigKey::OrderCacheOnStartup, &OrderCacheOnStartup},
    {ConfigKey::RememberAcctPW, &RememberAcctPW},
    {ConfigKey::UseVerData, &UseVerData},
    {ConfigKey::JournalSaveUnicode, &JournalSaveUnicode},
    {ConfigKey::NotorietyQuery, &NotorietyQuery},
    {ConfigKey::UseCircleTrans, &UseCircleTrans},
    {ConfigKey::FilterPWOn, &FilterPWOn},
    {ConfigKey::Footsteps, &Footsteps},
    {ConfigKey::ShowTips, &ShowTips},
    {ConfigKey::ScaleBarkTimes, &ScaleBarkTimes},
    {ConfigKey::FrameSkipping, &FrameSkipping},
    {ConfigKey::AllowPathfind, &AllowPathfind},
    {ConfigKey::HoldTabForCombat, &HoldTabForCombat},
    {ConfigKey::OffsetGumps, &OffsetGumps},
    {ConfigKey::AutoArrangeMinimized, &AutoArrangeMinimized},
    {ConfigKey::UnicodeSpeech, &UnicodeSpeech},
    {ConfigKey::Sound8Bit, &Sound8Bit},
    {ConfigKey::ReverseSpeakers, &ReverseSpeakers},
    {ConfigKey::ChatAntiAlias, &ChatAntiAlias},
    {ConfigKey::AssumePlayAsGhost, &AssumePlayAsGhost},
    {ConfigKey::UseToolTips, &UseToolTips},
    {ConfigKey::CensorFlesh, &CensorFlesh},
    {ConfigKey::CensorBlood, &CensorBlood},
    {ConfigKey::OmitBlood, &OmitBlood},
    {ConfigKey::ColoredLighting, &ColoredLighting},
    {ConfigKey::ShadedFonts, &ShadedFonts},
    {ConfigKey::ClientFirstLaunch, &ClientFirstLaunch},
    {ConfigKey::ShowIncomingNames, &ShowIncomingNames},
    {ConfigKey::StatReport, &StatReport},
    {ConfigKey::DarkNights, &DarkNights},
    {ConfigKey::AlwaysRun, &AlwaysRun},
    {ConfigKey::NewbieDesktop, &NewbieDesktop},
    {ConfigKey::FilterWeather, &FilterWeather},
    {ConfigKey::TreeCanopies, &TreeCanopies},
    {ConfigKey::Desolation, &Desolation},
    {ConfigKey::CombatMusic, &CombatMusic},
    {ConfigKey::ShiftForContext, &ShiftForContext},
    {ConfigKey::DisableMenubar, &DisableMenubar},
    {ConfigKey::ItemPropsIcon, &ItemPropsIcon},
    {ConfigKey::CollectMetrics, &CollectMetrics},
    {ConfigKey::ObjectHandles, &ObjectHandles},
    {ConfigKey::CurrentStatusGump, &CurrentStatusGump},
    {ConfigKey::FilterBardMusic, &FilterBardMusic},
    {ConfigKey::FilterCrafting, &FilterCrafting},
    {ConfigKey::FilterSpiritSpeak, &FilterSpiritSpeak},
    {ConfigKey::FilterPackSounds, &FilterPackSounds},
    {ConfigKey::FilterVariousAnimals, &FilterVariousAnimals},
    {ConfigKey::FilterVariousMonsters, &FilterVariousMonsters},
};

// True-flags: `ParseBoolTrue`, so numbers count too.
const FlagOption kTrueFlags[] = {
    {ConfigKey::EnableMessenger, &EnableMessenger},
    {ConfigKey::KZMessengerPing, &KZMessengerPing},
    {ConfigKey::IgnoreGuildChat, &IgnoreGuildChat},
    {ConfigKey::IgnoreAllianceChat, &IgnoreAllianceChat},
    {ConfigKey::EnglishItemNames, &EnglishItemNames},
    {ConfigKey::FlyingAnimations, &FlyingAnimations},
    {ConfigKey::LargeBankVaultGumps, &LargeBankVaultGumps},
    {ConfigKey::BlockWarOnPets, &BlockWarOnPets},
    {ConfigKey::BlockWarOnParty, &BlockWarOnParty},
    {ConfigKey::BlockWarOnFriendly, &BlockWarOnFriendly},
    {ConfigKey::BlockDismountOnWar, &BlockDismountOnWar},
    {ConfigKey::OpenNewCorpses, &OpenNewCorpses},
    {ConfigKey::ReadableJournal, &ReadableJournal},
};

// Three-state flags: on for `ParseBoolTrue`, off for `ParseBoolFalse`, else unchanged.
const FlagOption kThreeStateFlags[] = {
    {ConfigKey::AllowWindowResize, &AllowWindowResize},
    {ConfigKey::AutoCastSpellTarget, &AutoCastSpellTarget},
};

// Numbers: the decimal value, 0 for a text that is not a number.
const NumberOption kNumbers[] = {
    {ConfigKey::CacheSize, &CacheSize},
    {ConfigKey::SoundVol, &SoundVol},
    {ConfigKey::MusicVol, &MusicVol},
    {ConfigKey::LastTip, &LastTip},
    {ConfigKey::CurrentVer, &CurrentVer},
    {ConfigKey::BarkTimeModifier, &BarkTimeModifier},
    {ConfigKey::AltKeyModNum, &AltKeyModNum},
    {ConfigKey::ChatFontNumber, &ChatFontNumber},
    {ConfigKey::ChatSpaceWidth, &ChatSpaceWidth},
    {ConfigKey::BarkFontNumber, &BarkFontNumber},
    {ConfigKey::SpamLimit, &g_loginSettings.spamLimit},
    {ConfigKey::ClientLogin, &g_loginSettings.clientLogin},
    {ConfigKey::QuestionFlags, &QuestionFlags},
    {ConfigKey::GuildChatColor, &GuildChatColor},
    {ConfigKey::AllianceChatColor, &AllianceChatColor},
    {ConfigKey::ConferenceChatColor, &ConferenceChatColor},
};

// Colours: `ParseColorValue`.
const NumberOption kColors[] = {
    {ConfigKey::CombatHueColor, &CombatHueColor},
    {ConfigKey::ChatColorSelfText, &ChatColorSelfText},
    {ConfigKey::ChatColorSelfName, &ChatColorSelfName},
    {ConfigKey::ChatColorOpsText, &ChatColorOpsText},
    {ConfigKey::ChatColorOpsName, &ChatColorOpsName},
    {ConfigKey::ChatColorMutedText, &ChatColorMutedText},
    {ConfigKey::ChatColorMutedName, &ChatColorMutedName},
    {ConfigKey::ChatColorText, &ChatColorText},
    {ConfigKey::ChatColorName, &ChatColorName},
    {ConfigKey::ChatColorMenuOption, &ChatColorMenuOption},
    {ConfigKey::ChatColorInput, &ChatColorInput},
    {ConfigKey::ChatColorSystemMessage, &ChatColorSystemMessage},
    {ConfigKey::ChatColorConferenceMenuBackground, &ChatColorConferenceMenuBackground},
    {ConfigKey::ChatColorCommandMenuBackground, &ChatColorCommandMenuBackground},
    {ConfigKey::ChatColorUserListBackground, &ChatColorUserListBackground},
    {ConfigKey::ChatColorTextBackground, &ChatColorTextBackground},
    {ConfigKey::ChatColorInputBackground, &ChatColorInputBackground},
    {ConfigKey::ChatColorDialogBackground, &ChatColorDialogBackground},
    {ConfigKey::ProfileColor1, &ProfileColor1},
    {ConfigKey::ProfileColor2, &ProfileColor2},
    {ConfigKey::ToolTipTextColor, &ToolTipTextColor},
    {ConfigKey::PopupHelpTextColor, &PopupHelpTextColor},
    {ConfigKey::CensoredBloodColor, &CensoredBloodColor},
};

// Highlight colours: the colour with its lowest bit set, and the decimal value beside it.
struct HighlightOption {
    int32_t key;
    int32_t* color;
    // Filled from the same text as the colour but without the forced low bit, so both fields
    // change together.
    int32_t* value;
};
const HighlightOption kHighlights[] = {
    {ConfigKey::HighlightColorInnocent, &HighlightColorInnocent, &HighlightValueInnocent},
    {ConfigKey::HighlightColorFriend, &HighlightColorFriend, &HighlightValueFriend},
    {ConfigKey::HighlightColorCanAttack, &HighlightColorCanAttack, &HighlightValueCanAttack},
    {ConfigKey::HighlightColorCriminal, &HighlightColorCriminal, &HighlightValueCriminal},
    {ConfigKey::HighlightColorEnemy, &HighlightColorEnemy, &HighlightValueEnemy},
    {ConfigKey::HighlightColorMurderer, &HighlightColorMurderer, &HighlightValueMurderer},
};

/// The value of a prefix table: the index of the first entry the text starts with (case ignored).
template <size_t N>
int32_t PrefixIndex(const char* text, const char* const (&prefixes)[N]) {
    // The order of the table matters when one entry is a prefix of another, as the earlier one
    // wins. Text after the prefix is ignored, so "Follow Mouse Cursor" gives 2 with the item
    // property modes.
    for (size_t i = 0; i < N; ++i) {
        if (StartsWithNoCase(text, prefixes[i])) return static_cast<int32_t>(i);
    }
    // No entry matched. The callers rely on -1: the item property mode then stays as it was, and
    // the backpack style becomes 0.
    return -1;
}

// The position in this list is the mode number handed to SetItemPropsMode, so reordering the
// entries changes what a saved setting means.
const char* const kItemPropsModes[] = {"At Icon", "Always Up", "Follow Mouse", "Single Click"};
// The style number is the position plus one: "Suede" is 1, "Polar Bear" 2 and "Ghoul Skin" 3,
// which leaves 0 for a value that names none of them.
const char* const kBackpackStyles[] = {"Suede", "Polar Bear", "Ghoul Skin"};

/// Two numbers of a text such as "800x600" or "320,240"; numbers not read are 0.
void ParseNumberPair(const char* text, char separator, int& first, int& second) {
    // Both outputs are overwritten whatever the text holds: "800" gives 800 and 0, and a text
    // without a number gives 0 and 0.
    int32_t numbers[2] = {0, 0};
    // The separator list is a view of the one-character parameter; it is not terminated, but it
    // lives as long as the call needs it.
    ScanNumbers(text, std::string_view(&separator, 1), numbers, 2);
    first = numbers[0];
    second = numbers[1];
}

// Works on a copy because UnscrambleText changes its text in place and the value belongs to the
// caller. The scrambling keeps the length, so the string's size stays right.
std::string Unscrambled(const char* value) {
    std::string text = value;
    UnscrambleText(text.data());
    return text;
}

/// Finds the key's row in a table; null when the key has none.
template <typename Row, size_t N>
const Row* FindRow(const Row (&table)[N], int32_t key) {
    // The first matching row wins, so a second row with the same key in one table would have no
    // effect.
    for (const Row& row : table) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// Handles the keys whose rule is a plain conversion into one global. True means the key is done
// and ApplyConfigKey goes no further, so a key listed in one of these tables never reaches a case
// in the switch functions below.
bool ApplyTableKey(int32_t key, const char* value) {
    if (const FlagOption* option = FindRow(kOnFlags, key)) {
        *option->target = IsOnFlag(value);
        return true;
    }
    if (const FlagOption* option = FindRow(kTrueFlags, key)) {
        *option->target = ParseBoolTrue(value);
        return true;
    }
    for (const FlagOption& option : kThreeStateFlags) {
        if (option.key != key) continue;
        // "1" or "yes" turns the option on and "0" or "no" turns it off. An empty or unknown text
        // passes neither test and leaves the earlier setting in place.
        if (ParseBoolTrue(value)) {
            *option.target = true;
        } else if (ParseBoolFalse(value)) {
            *option.target = false;
        }
        // The key counts as handled even when its value was not understood, which keeps it from
        // the later rules.
        return true;
    }
    if (const NumberOption* option = FindRow(kNumbers, key)) {
        *option->target = ParseDecimal(value);
        return true;
    }
    if (const NumberOption* option = FindRow(kColors, key)) {
        *option->target = ParseColorValue(value);
        return true;
    }
    // The text is read twice, once as a colour and once as a decimal number. Setting the lowest
    // bit makes the stored colour odd: a parsed colour of 36 is kept as 37.
    for (const HighlightOption& option : kHighlights) {
        if (option.key != key) continue;
        *option.color = ParseColorValue(value) | 1;
        *option.value = ParseDecimal(value);
        return true;
    }
    return false;
}

void ApplyServerKey(int32_t key, const char* value) {
    LoginSettings& login = g_loginSettings;
    switch (key) {
        case ConfigKey::EditServer: {
            ConfiguredServer server;
            // Unlike ServerFromValue, this resolves a name at once and does not keep it in the
            // entry, so the edit server is stored by address and port.
            if (IsDottedAddressWithPort(value)) {
                ParseDottedAddress(value, server.address, server.port);
            } else {
                ResolveServerAddress(value, server.address, server.port);
            }
            login.editServer = server;
            // The same entry is stored twice, as the current and as the saved edit server, before
            // ApplyEditServer receives it.
            login.savedEditServer = server;
            ApplyEditServer(server);
            break;
        }
        case ConfigKey::InternalServer:
            login.internalServer = ServerFromValue(value);
            login.internalServerConfigured = true;
            break;
        case ConfigKey::UserCentral:
            // Starts from a fresh entry so that nothing of an earlier value remains. Only the
            // dotted form is read here; a host name leaves the address and port at 0.
            login.userCentral = ConfiguredServer();
            ParseDottedAddress(value, login.userCentral.address, login.userCentral.port);
            break;
        case ConfigKey::LoginServer:
            // Each LoginServer line adds an entry instead of replacing the last, so repeated keys
            // build the list in file order, duplicates included.
            login.loginServers.push_back(ServerFromValue(value));
            // Lifts a negative selection to the first entry and leaves an existing choice alone.
            login.selectedLoginServer = std::max(login.selectedLoginServer, 0);
            break;
        case ConfigKey::BackupLoginServer:
            login.backupLoginServers.push_back(ServerFromValue(value));
            break;
        // Any other key is ignored here without an error, because ApplyConfigKey offers the same
        // key to each of the four switch functions in turn.
        default:
            break;
    }
}

void ApplyPopupHelpKey(int32_t key, const char* value) {
    switch (key) {
        case ConfigKey::PopupHelpEnabled:
            // Whatever the value: off, and chosen by the user.
            PopupHelpEnabled = false;
            PopupHelpChosenByUser = true;
            break;
        case ConfigKey::PopupHelpSticky:
            // A true value sets both the live option and the record of the setting. Any other
            // value changes the record alone and leaves PopupHelpSticky as it is.
            if (ParseBoolTrue(value)) {
                PopupHelpSticky = true;
                g_popupHelpStickySetting = true;
            } else {
                g_popupHelpStickySetting = false;
            }
            break;
        case ConfigKey::PopupHelpPersistant:
            // The mirror of the sticky rule: it takes an explicit "false", "no", "off" or "0" to
            // switch this off, and any other text counts as on in the record.
            if (ParseBoolFalse(value)) {
                PopupHelpPersistant = false;
                g_popupHelpPersistantSetting = false;
            } else {
                g_popupHelpPersistantSetting = true;
            }
            break;
        case ConfigKey::PopupHelpPreDelay:
            // A value of 50, or a text without a number, gives 100.
            PopupHelpPreDelay = std::max(ParseDecimal(value), kMinPreDelayMs);
            break;
        case ConfigKey::PopupHelpTextFont:
            PopupHelpTextFont = std::clamp(ParseDecimal(value), 0, kMaxFont);
            break;
        default:
            break;
    }
}

void ApplyTextKey(int32_t key, const char* value) {
    LoginSettings& login = g_loginSettings;
    switch (key) {
        case ConfigKey::CdRomDataPath:
            CdRomDataPath = std::string(value).substr(0, kMaxCdRomDataPath);
            break;
        case ConfigKey::PlayerName:
            login.playerName = value;
            break;
        case ConfigKey::AcctID:
            // An empty value does not erase an account name that is already set; the last name
            // below follows the same rule.
            if (value[0] != '\0') login.acctId = value;
            break;
        case ConfigKey::AcctLastName:
            if (value[0] != '\0') login.acctLastName = value;
            break;
        case ConfigKey::Password:
            // Login settings hold the password in its unscrambled form, so whatever writes it to a
            // file has to scramble it again.
            login.password = Unscrambled(value);
            break;
        case ConfigKey::FilterPassword:
            // The lock's password is stored as its hash; a value from before the hash is scrambled.
            login.filterPassword = IsFilterPasswordHash(value) ? std::string(value) : Unscrambled(value);
            break;
        case ConfigKey::AcctPassword:
            // The flag must be set before the file is read to have an effect, since an already
            // loaded password is not cleared here.
            if (!ForgetPasswordFlag) login.acctPassword = Unscrambled(value);
            break;
        case ConfigKey::LoginServerFile:
            LoginServerFile = value;
            break;
        case ConfigKey::CurrentChatChannel:
            CurrentChatChannel = value;
            break;
        case ConfigKey::JournalSaveFile: {
            // The server's copy of the settings may name any path: from there only a bare file name in
            // the client folder is taken. A local file keeps its path.
            const std::string name = ConfigInternal::ApplyingServerSettingsFile ? BareJournalFileName(value) : value;
            // An empty name, whether from the file or left over by the bare-name rule, changes
            // neither the journal file nor the saving flag.
            if (name.empty()) break;
            JournalSaveFile = name;
            // Naming a file is also what switches journal saving on; this key has no value that
            // switches it off.
            JournalSaveEnabled = true;
            break;
        }
        case ConfigKey::FileManagerAddSearchPath: {
            // The file manager ends the program on an overlong folder or a 17th path; a line of a text file
            // must not do that, so such a line is refused here.
            const bool full = FileManager::getSearchPath(FileManager::kMaxSearchPaths - 1) != nullptr;
            // A path in the last slot is taken to mean that all slots are used, which relies on
            // the file manager filling them in order. A folder of exactly the maximum length is
            // still accepted.
            if (full || std::strlen(value) > FileManager::kMaxSearchPathLength) {
                // The message prints at most 64 characters of the folder, which keeps an overlong
                // value from flooding the log.
                LogError("The configuration's search folder \"%.64s\" was not added.\n", value);
            } else {
                FileManager::addSearchPath(value);
            }
            break;
        }
        default:
            break;
    }
}

void ApplyRuleKey(int32_t key, const char* value) {
    // Scratch numbers shared by the cases that read a pair. For the circle's position they hold
    // the two centre coordinates, not a size.
    int width = 0;
    int height = 0;
    switch (key) {
        case ConfigKey::HdUsage:
            // Only "max" turns this on; "on" and "yes" count as off.
            HdUsage = EqualsNoCase(value, "max");
            break;
        case ConfigKey::PageFlip:
            // The value "gdi" is not an on-word, so it switches page flipping off and GDI full
            // screen on in one step.
            g_pageFlipOption = IsOnFlag(value);
            // Makes the result independent of the order of the two keys: an earlier GDIFullScreen
            // is kept, and a later one overwrites what was set here.
            if (!g_gdiFullScreenGiven) g_gdiFullScreenOption = EqualsNoCase(value, "gdi");
            break;
        case ConfigKey::GDIFullScreen:
            g_gdiFullScreenOption = IsOnFlag(value);
            g_gdiFullScreenGiven = true;
            break;
        case ConfigKey::FullScreenRes:
            g_fullScreenRes = value;
            ParseNumberPair(value, 'x', width, height);
            SelectFullScreenSize(width, height);
            break;
        case ConfigKey::GamePlayWindowSize:
            GamePlayWindowSize = value;
            ParseNumberPair(value, 'x', width, height);
            // While the size is held, the new text is still stored but the game view keeps its
            // present size.
            if (!ConfigInternal::HoldGameViewSize) SetGameViewSize(width, height);
            break;
        case ConfigKey::use565:
            SetUse565(IsOnFlag(value));
            break;
        case ConfigKey::OrderCache: {
            bool startup = false;
            std::string_view rest = value;
            // Walks a comma-separated list until it finds "startup" or runs out of commas. For
            // "items,startup" the first round compares "items" and the second "startup", which
            // ends the loop.
            while (!startup) {
                const size_t comma = rest.find(',');
                // Without a comma the position is npos, and substr then takes the whole remaining
                // text, so the last or sole entry is compared too.
                startup = EqualsNoCase(rest.substr(0, comma), "startup");
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            // Assigned even when the word was not found, so a list without "startup" switches the
            // option off. It shares its target with the OrderCacheOnStartup key, and whichever
            // comes later wins.
            OrderCacheOnStartup = startup;
            break;
        }
        case ConfigKey::NextLoginKey:
            // An empty value keeps the earlier key; otherwise the number is reduced to its low
            // eight bits.
            if (value[0] != '\0') g_loginSettings.nextLoginKey = static_cast<uint8_t>(ParseDecimal(value));
            break;
        case ConfigKey::DefaultChar: {
            const int32_t slot = ParseDecimal(value);
            // Slots outside 0 to 4 leave the earlier choice in place. A text that is not a number
            // parses as 0 and so selects the first slot.
            if (slot >= 0 && slot <= 4) g_loginSettings.defaultChar = slot;
            break;
        }
        case ConfigKey::MouseThread:
            MouseThread = IsOnFlag(value) || EqualsNoCase(value, "fast");
            break;
        case ConfigKey::Mouse:
            // Any word other than these two leaves MouseThread as it was, whereas the MouseThread
            // key treats an unknown word as off.
            if (EqualsNoCase(value, "slow")) MouseThread = false;
            if (EqualsNoCase(value, "fast")) MouseThread = true;
            break;
        case ConfigKey::CircleTransRadius:
            // Two places need the radius: the option, which a reset restores, and the circle
            // object, which is told separately.
            CircleTransRadius = ParseDecimal(value);
            GetCircleTrans().SetRadius(CircleTransRadius);
            break;
        case ConfigKey::CircleTransPos:
            ParseNumberPair(value, ',', width, height);
            GetCircleTrans().SetCentre(width, height);
            break;
        case ConfigKey::ToolTipFont:
            ToolTipFont = std::clamp(ParseDecimal(value), 0, kMaxFont);
            break;
        case ConfigKey::ToolTipPreDelay:
            ToolTipPreDelay = std::max(ParseDecimal(value), kMinPreDelayMs);
            break;
        case ConfigKey::PartyMessageColor:
            PartyMessageColor = ParseDecimal(value);
            // The hue is the low 16 bits of the colour number, so a value of 70000 gives the hue
            // 4464. Both must be set together to stay in step.
            PartyMessageHue = static_cast<uint16_t>(PartyMessageColor);
            break;
        case ConfigKey::SkillReportDiff:
            SkillReportDiff = std::min(ParseDecimal(value), kMaxSkillReportDiff);
            break;
        case ConfigKey::LastServerID:
            LastServerID = std::max(ParseDecimal(value), 0);
            break;
        case ConfigKey::ColorOutOfRange:
            SetRangeDisplay(IsOnFlag(value));
            break;
        case ConfigKey::GlobalQueue:
            // One-way: an off value does not switch the option back. ResetOptionDefaults does, and
            // the same holds for the next two keys.
            if (IsOnFlag(value)) GlobalQueue = true;
            break;
        case ConfigKey::ReduceFramerate:
            if (IsOnFlag(value)) ReduceFramerate = true;
            break;
        case ConfigKey::RuntimeDebugMsg:
            // Stricter than the two keys above, as "yes" does not count here.
            if (EqualsNoCase(value, "on")) RuntimeDebugMsg = true;
            break;
        case ConfigKey::ItemPropsMode: {
            // The text is kept even when it names no known mode; in that case the mode number and
            // the active mode stay as they were.
            ItemPropsMode = value;
            const int32_t mode = PrefixIndex(value, kItemPropsModes);
            if (mode >= 0) g_itemPropsMode = mode;
            if (mode >= 0) SetItemPropsMode(mode, false);
            break;
        }
        case ConfigKey::HouseCacheSize:
            HouseCacheSize = ParseDecimal(value);
            // Has to follow the assignment, so that a smaller limit takes effect at once on what
            // the cache already holds.
            ShrinkMultiCacheToLimit();
            break;
        case ConfigKey::BuffIconsGumpOrientation: {
            const int32_t orientation = ParseDecimal(value);
            // Anything outside 0 to 3 falls back to 1, so 7 gives 1. A text without a number
            // parses as 0, which is in range and is kept.
            BuffIconsGumpOrientation = (orientation >= 0 && orientation <= 3) ? orientation : 1;
            break;
        }
        case ConfigKey::BuffIconsGumpMinMinorAxisSize:
            BuffIconsGumpMinMinorAxisSize = std::max(ParseDecimal(value), 2);
            break;
        case ConfigKey::ShowBuffIconsGumpAtStartup: {
            const int32_t show = ParseDecimal(value);
            // The same fallback pattern: 0 and 1 are kept, and any other number counts as 1.
            ShowBuffIconsGumpAtStartup = (show == 0 || show == 1) ? show : 1;
            break;
        }
        case ConfigKey::CustomizeBackpack:
            CustomizeBackpack = value;
            BackpackStyle = PrefixIndex(value, kBackpackStyles) + 1;
            break;
        case ConfigKey::ShowAllPublicHousing: {
            const bool on = ParseBoolTrue(value);
            // The comparison must come before the assignment below, because it detects a change.
            // Repeating the present value raises no request, and the flag is not lowered here.
            if (on != ShowAllPublicHousing) PublicHousingRequestFlag = true;
            ShowAllPublicHousing = on;
            break;
        }
        default:
            break;
    }
}

// The bool and 32-bit options that `ResetOptionDefaults` puts back, with the values they start from. The
// start values are taken once, during static initialisation: every option here is a constant-initialised
// global, so they are in place before any dynamic initialiser runs, and nothing can have changed them.
struct ByteDefault {
    bool* target;
    // The value the target held when the table was captured.
    bool value;
};
struct IntDefault {
    int32_t* target;
    int32_t value;
};

// Reads each option through the pointer of its rule row, so a flag added to one of the three
// tables gets its reset default without further work.
std::vector<ByteDefault> CaptureByteDefaults() {
    std::vector<ByteDefault> rows;
    for (const FlagOption& option : kOnFlags) {
        // The first-launch mark is a start-up state, not a setting a server-stored file starts from.
        if (option.target != &ClientFirstLaunch) rows.push_back({option.target, *option.target});
    }
    for (const FlagOption& option : kTrueFlags) rows.push_back({option.target, *option.target});
    for (const FlagOption& option : kThreeStateFlags) rows.push_back({option.target, *option.target});
    // These flags are set by the switch functions and stand in no rule table, so they are listed
    // by hand. A new flag of that kind must be added here or a reset will not restore it.
    // PopupHelpChosenByUser is not listed and keeps its value through a reset.
    for (bool* target : {&g_pageFlipOption, &g_gdiFullScreenOption, &HdUsage, &MouseThread, &GlobalQueue,
                         &ReduceFramerate, &RuntimeDebugMsg, &ColorOutOfRange, &ShowAllPublicHousing, &g_use565,
                         &JournalSaveEnabled, &PopupHelpEnabled, &PopupHelpSticky, &PopupHelpPersistant,
                         &g_popupHelpStickySetting, &g_popupHelpPersistantSetting}) {
        rows.push_back({target, *target});
    }
    return rows;
}

std::vector<IntDefault> CaptureIntDefaults() {
    std::vector<IntDefault> rows;
    for (const NumberOption& option : kNumbers) {
        // These two numbers belong to the login settings, which a reset of the options leaves
        // alone.
        if (option.target != &g_loginSettings.spamLimit && option.target != &g_loginSettings.clientLogin) {
            rows.push_back({option.target, *option.target});
        }
    }
    for (const NumberOption& option : kColors) rows.push_back({option.target, *option.target});
    for (const HighlightOption& option : kHighlights) {
        rows.push_back({option.color, *option.color});
        rows.push_back({option.value, *option.value});
    }
    // The numbers that have rules of their own. The tooltip and popup help fonts are absent
    // because ResetOptionDefaults takes them from the language's font row.
    for (int32_t* target : {&CircleTransRadius, &ToolTipPreDelay, &PopupHelpPreDelay, &PartyMessageColor,
                            &SkillReportDiff, &LastServerID, &HouseCacheSize, &BuffIconsGumpOrientation,
                            &BuffIconsGumpMinMinorAxisSize, &ShowBuffIconsGumpAtStartup, &BackpackStyle}) {
        rows.push_back({target, *target});
    }
    return rows;
}

// Captured once and constant from then on; the rows keep pointers to the globals, so a later reset
// writes straight into them.
const std::vector<ByteDefault> g_byteDefaults = CaptureByteDefaults();
const std::vector<IntDefault> g_intDefaults = CaptureIntDefaults();

// The fonts each language starts with: English, Korean, Japanese, German, French, Spanish. Korean and
// Japanese keep to the fonts that hold their scripts (numbers 0-2).
constexpr LanguageFontRow kLanguageFontRows[6] = {
    {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
};

}  // namespace

// --- Key rules ---------------------------------------------------------------------------------

const char* GetGamePlayWindowSize() { return GamePlayWindowSize.c_str(); }

bool IsObscenityFilterOn() { return ObscenityFilter; }

// The entry point for one key and its value. The tables are tried first, then the translation
// keys, then the four switch functions, each of which ignores keys it does not know.
void ApplyConfigKey(int32_t key, const char* value, bool perCharacter) {
    // Relies on ShowAllPublicHousing being the highest key number; a key added after it would be
    // dropped here until this bound is moved.
    if (key < 0 || key > ConfigKey::ShowAllPublicHousing) return;
    // The rules below read the first character or build strings from the value, so none of them
    // may see null.
    if (value == nullptr) value = "";
    // A per-character source may not change the server lists. LoginServer and BackupLoginServer
    // append, so each such source would otherwise add further entries.
    if (perCharacter && (key == ConfigKey::LoginServer || key == ConfigKey::BackupLoginServer ||
                         key == ConfigKey::InternalServer)) {
        return;
    }
    if (ApplyTableKey(key, value)) return;
    // Depends on the translation keys having consecutive numbers; a key inserted between these two
    // goes to the translation rules, unless a table claimed it first.
    if (key >= ConfigKey::TranslationServer && key <= ConfigKey::TranslationServerAutomatic) {
        ApplyTranslationConfigKey(key, value);
        return;
    }
    ApplyServerKey(key, value);
    ApplyPopupHelpKey(key, value);
    ApplyTextKey(key, value);
    ApplyRuleKey(key, value);
}

bool ParseBoolTrue(const char* text) {
    if (text == nullptr) return false;
    // After the words, any number other than 0 counts as true, so "1" and "-3" are true while "0",
    // an empty text and an unknown word are not.
    return EqualsNoCase(text, "true") || EqualsNoCase(text, "yes") || EqualsNoCase(text, "on") ||
           ParseDecimal(text) != 0;
}

bool ParseBoolFalse(const char* text) {
    if (text == nullptr) return false;
    // Not the opposite of ParseBoolTrue: a text such as "maybe", "00" or an empty one fails both,
    // which is what the three-state flags use to leave an option unchanged.
    return EqualsNoCase(text, "false") || EqualsNoCase(text, "no") || EqualsNoCase(text, "off") ||
           EqualsNoCase(text, "0");
}

bool IsDottedAddressWithPort(const char* text) {
    if (text == nullptr) return false;
    // Checks the shape alone, without blanks or signs, and does not test whether each part fits a
    // byte.
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        int digits = 0;
        while (IsDigit(*p) && digits < 4) ++p, ++digits;
        // The loop above may take a fourth digit, which is how a part that is too long is noticed
        // and refused here.
        if (digits < 1 || digits > 3) return false;
        // At the end of the text the comparison fails and the function returns, so the pointer is
        // not read past the terminator.
        if (*p++ != (part < 3 ? '.' : ',')) return false;
    }
    int digits = 0;
    while (IsDigit(*p) && digits < 6) ++p, ++digits;
    return digits >= 4 && digits <= 5;
}

void SetDefaultLoginServers() {
    LoginSettings& login = g_loginSettings;
    // One configured server is enough to keep the built-in ones out. This has to run after the
    // configuration is read, since later LoginServer lines would be added behind the built-in
    // entries.
    if (!login.loginServers.empty()) return;
    // The entries share a host and differ in their port. Unlike host names read from a file, which
    // get port 0, these carry a port of their own.
    for (uint16_t port : kBuiltInLoginPorts) {
        ConfiguredServer server;
        server.hostName = kBuiltInLoginHost;
        server.port = port;
        login.loginServers.push_back(server);
    }
    login.selectedLoginServer = 0;
}

bool HasLoginServers() { return !g_loginSettings.loginServers.empty(); }

const LanguageFontRow& GetLanguageFontRow(int languageIndex) {
    // An unknown language gets the first row, so the returned reference is valid for any index.
    if (languageIndex < 0 || languageIndex >= 6) languageIndex = 0;
    return kLanguageFontRows[languageIndex];
}

void ApplyLanguageFontRow(const LanguageFontRow& row) {
    // Writes the four font options directly, without the limits the configuration keys apply, so
    // the row itself must hold valid font numbers.
    ChatFontNumber = row.chatFont;
    BarkFontNumber = row.barkFont;
    PopupHelpTextFont = row.popupHelpFont;
    ToolTipFont = row.toolTipFont;
}

void ResetOptionDefaults() {
    // Restores the globals alone: no setter is called, and strings and login settings keep their
    // values.
    for (const ByteDefault& row : g_byteDefaults) *row.target = row.value;
    for (const IntDefault& row : g_intDefaults) *row.target = row.value;
    // Must come last: the chat and bark fonts are also among the captured numbers, and the rows
    // above would otherwise undo the language's choice.
    ApplyLanguageFontRow(GetLanguageFontRow(GetLanguageIndex()));
}

bool IsGlobalOnlyConfigKey(int32_t key) {
    switch (key) {
        case ConfigKey::RememberAcctPW:
        case ConfigKey::GlobalQueue:
        case ConfigKey::AcctPassword:
        case ConfigKey::NextLoginKey:
        case ConfigKey::NumPassTries:
        case ConfigKey::EnglishItemNames:
            return true;
        case ConfigKey::FullScreen:
            // The one answer that depends on the current state: this key is global only while no
            // server files are in use.
            return !CServerSettingsSync::UsesServerFiles();
        default:
            // Both ranges depend on the numeric order of the keys, so a key inserted between their
            // ends becomes global-only as well.
            return (key >= ConfigKey::TranslationServer && key <= ConfigKey::TranslationServerSystranDocumentType) ||
                   (key >= ConfigKey::FlyingAnimations && key <= ConfigKey::ShowAllPublicHousing);
    }
}

// --- Scrambling ----------------------------------------------------------------------------------

void ScrambleText(char* text) {
    if (text == nullptr) return;
    for (; *text; ++text) {
        // The cast to unsigned keeps bytes above 127 from becoming negative numbers. 'A' is 65 and
        // becomes 78, which is 'N'.
        int byte = static_cast<unsigned char>(*text) + 13;
        // Results of 128 and more wrap round by 95, the count of printable ASCII characters: 's'
        // is 115, gives 128 and ends as 33, which is '!'.
        if (byte & 0x80) byte -= 95;
        *text = static_cast<char>(byte);
    }
}

void UnscrambleText(char* text) {
    if (text == nullptr) return;
    for (; *text; ++text) {
        int byte = static_cast<unsigned char>(*text) - 13;
        // Undoes the wrap: 33 gives 20, which is below the blank, and adding 95 returns 115, the
        // 's' it came from. The round trip holds for the characters 32 to 126.
        if (byte < 32) byte += 95;
        *text = static_cast<char>(byte);
    }
}

namespace ConfigInternal {

// Must be true while the server's copy of the settings is applied; the JournalSaveFile rule reads
// it to decide whether a path may be taken.
bool ApplyingServerSettingsFile = false;
// While true, the GamePlayWindowSize key stores its text without resizing the game view.
bool HoldGameViewSize = false;

void ResetOptionStates() {
    // Lets a PageFlip value decide GDI full screen again. ResetOptionDefaults does not clear this
    // mark, so a complete restart of the options needs both calls.
    g_gdiFullScreenGiven = false;
    ResetServerAddressRotation();
}

}  // namespace ConfigInternal
