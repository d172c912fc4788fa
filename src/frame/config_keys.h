// The configuration file's key table: every key name with its number.
#pragma once

#include <cstdint>

/// Every key in table row order as X(name, number). The numbers run from 0 to 182 and equal the row
/// positions, except four pairs whose rows stand swapped (OrderCache/OrderCacheOnStartup,
/// Mouse/MouseThread, ToolTipPreDelay/ToolTipFont, AllowWindowResize/SpamLimit). Number 23 belongs to
/// no key of this client.
#define KZ_CONFIG_KEY_LIST(X) \
    X(CdRomDataPath, 0) \
    X(CacheSize, 1) \
    X(HdUsage, 2) \
    X(PlayerName, 3) \
    X(Password, 4) \
    X(Sound, 5) \
    X(SoundVol, 6) \
    X(Music, 7) \
    X(MusicVol, 8) \
    X(ObscenityFilter, 9) \
    X(ObsceneWord, 10) \
    X(FilterPassword, 11) \
    X(PageFlip, 12) \
    X(GDIFullScreen, 13) \
    X(FrameCounter, 14) \
    X(SavePassword, 15) \
    X(FullScreen, 16) \
    X(FullScreenRes, 17) \
    X(GamePlayWindowSize, 18) \
    X(UserLanguageCodeString, 19) \
    X(EditServer, 20) \
    X(InternalServer, 21) \
    X(UserCentral, 22) \
    X(ShowIntroAnim, 24) \
    X(use565, 25) \
    X(EnableMessenger, 26) \
    X(KZMessengerPing, 27) \
    X(autoLogIn, 28) \
    X(OrderCache, 30) \
    X(OrderCacheOnStartup, 29) \
    X(RememberAcctPW, 31) \
    X(GlobalQueue, 32) \
    X(LoginServerFile, 33) \
    X(LoginServer, 34) \
    X(BackupLoginServer, 35) \
    X(AcctID, 36) \
    X(AcctLastName, 37) \
    X(AcctPassword, 38) \
    X(NextLoginKey, 39) \
    X(DefaultChar, 40) \
    X(Mouse, 42) \
    X(MouseThread, 41) \
    X(UseVerData, 43) \
    X(SaveJournal, 44) \
    X(JournalSaveFile, 45) \
    X(JournalSaveUnicode, 46) \
    X(NotorietyQuery, 47) \
    X(UseCircleTrans, 48) \
    X(CircleTransRadius, 49) \
    X(CircleTransPos, 50) \
    X(FilterPWOn, 51) \
    X(Footsteps, 52) \
    X(ShowTips, 53) \
    X(LastTip, 54) \
    X(CurrentVer, 55) \
    X(BarkTimeModifier, 56) \
    X(ScaleBarkTimes, 57) \
    X(CombatHueColor, 58) \
    X(FrameSkipping, 59) \
    X(AllowPathfind, 60) \
    X(HoldTabForCombat, 61) \
    X(OffsetGumps, 62) \
    X(AutoArrangeMinimized, 63) \
    X(UnicodeSpeech, 64) \
    X(AltKeyModNum, 65) \
    X(Sound8Bit, 66) \
    X(ReverseSpeakers, 67) \
    X(ChatColorSelfText, 68) \
    X(ChatColorSelfName, 69) \
    X(ChatColorOpsText, 70) \
    X(ChatColorOpsName, 71) \
    X(ChatColorMutedText, 72) \
    X(ChatColorMutedName, 73) \
    X(ChatColorText, 74) \
    X(ChatColorName, 75) \
    X(ChatColorMenuOption, 76) \
    X(ChatColorInput, 77) \
    X(ChatColorSystemMessage, 78) \
    X(ChatColorConferenceMenuBackground, 79) \
    X(ChatColorCommandMenuBackground, 80) \
    X(ChatColorUserListBackground, 81) \
    X(ChatColorTextBackground, 82) \
    X(ChatColorInputBackground, 83) \
    X(ChatColorDialogBackground, 84) \
    X(ChatFontNumber, 85) \
    X(ChatSpaceWidth, 86) \
    X(ChatAntiAlias, 87) \
    X(BarkFontNumber, 88) \
    X(ProfileColor1, 89) \
    X(ProfileColor2, 90) \
    X(HighlightColorInnocent, 91) \
    X(HighlightColorFriend, 92) \
    X(HighlightColorCanAttack, 93) \
    X(HighlightColorCriminal, 94) \
    X(HighlightColorEnemy, 95) \
    X(HighlightColorMurderer, 96) \
    X(AssumePlayAsGhost, 97) \
    X(UseToolTips, 98) \
    X(ToolTipPreDelay, 100) \
    X(ToolTipFont, 99) \
    X(ToolTipTextColor, 101) \
    X(PopupHelpEnabled, 102) \
    X(PopupHelpPreDelay, 103) \
    X(PopupHelpTextColor, 104) \
    X(PopupHelpTextFont, 105) \
    X(PopupHelpSticky, 106) \
    X(PopupHelpPersistant, 107) \
    X(PartyMessageColor, 108) \
    X(CensorFlesh, 109) \
    X(CensorBlood, 110) \
    X(CensoredBloodColor, 111) \
    X(OmitBlood, 112) \
    X(TranslationServer, 113) \
    X(TranslationServerIPAddress, 114) \
    X(TranslationServerTranslatorName, 115) \
    X(TranslationServerSystranNFWMarker, 116) \
    X(TranslationServerSystranTopicalGlossaries, 117) \
    X(TranslationServerSystranDocumentType, 118) \
    X(TranslationServerAutomatic, 119) \
    X(AllowWindowResize, 121) \
    X(SpamLimit, 120) \
    X(FileManagerAddSearchPath, 122) \
    X(GMHelpQueueLinesPerRequest, 123) \
    X(GMHelpQueueMaxCharactersPerLine, 124) \
    X(ColoredLighting, 125) \
    X(ShadedFonts, 126) \
    X(ClientFirstLaunch, 127) \
    X(SkillReportDiff, 128) \
    X(ShowIncomingNames, 129) \
    X(StatReport, 130) \
    X(LastServerID, 131) \
    X(DarkNights, 132) \
    X(AlwaysRun, 133) \
    X(NewbieDesktop, 134) \
    X(SaveDesktop, 135) \
    X(CancelGumpOpen, 136) \
    X(FilterWeather, 137) \
    X(Season, 138) \
    X(NumPassTries, 139) \
    X(TreeCanopies, 140) \
    X(Desolation, 141) \
    X(CombatMusic, 142) \
    X(ClientLogin, 143) \
    X(ColorOutOfRange, 144) \
    X(RuntimeDebugMsg, 145) \
    X(ShiftForContext, 146) \
    X(QuestionFlags, 147) \
    X(DisableMenubar, 148) \
    X(ItemPropsMode, 149) \
    X(ItemPropsIcon, 150) \
    X(HouseCacheSize, 151) \
    X(CollectMetrics, 152) \
    X(ObjectHandles, 153) \
    X(GuildChatColor, 154) \
    X(IgnoreGuildChat, 155) \
    X(AllianceChatColor, 156) \
    X(IgnoreAllianceChat, 157) \
    X(ReduceFramerate, 158) \
    X(AutoCastSpellTarget, 159) \
    X(BuffIconsGumpOrientation, 160) \
    X(BuffIconsGumpMinMinorAxisSize, 161) \
    X(ShowBuffIconsGumpAtStartup, 162) \
    X(CurrentStatusGump, 163) \
    X(CurrentChatChannel, 164) \
    X(ConferenceChatColor, 165) \
    X(EnglishItemNames, 166) \
    X(CustomizeBackpack, 167) \
    X(FlyingAnimations, 168) \
    X(LargeBankVaultGumps, 169) \
    X(FilterBardMusic, 170) \
    X(FilterCrafting, 171) \
    X(FilterSpiritSpeak, 172) \
    X(FilterPackSounds, 173) \
    X(FilterVariousAnimals, 174) \
    X(FilterVariousMonsters, 175) \
    X(BlockWarOnPets, 176) \
    X(BlockWarOnParty, 177) \
    X(BlockWarOnFriendly, 178) \
    X(BlockDismountOnWar, 179) \
    X(OpenNewCorpses, 180) \
    X(ReadableJournal, 181) \
    X(ShowAllPublicHousing, 182)

/// The key numbers by name: `ConfigKey::Sound` is 5.
namespace ConfigKey {
// Turns one row into a typed constant, so `X(Sound, 5)` becomes `inline constexpr int32_t Sound =
// 5;`. The list puts nothing between its rows, so the expansion has to bring its own semicolon, as
// the table's row macro brings its own comma. The name is pasted in as an identifier, so a key has
// to be a valid C++ name and must not be a macro where this header is included: such a macro would
// change or break the constant, while the table's `#name` would still keep the spelling from the
// list.
#define KZ_CONFIG_KEY_CONSTANT(name, number) inline constexpr int32_t name = number;
// Constants and table rows expand from the same list, so a key added there gets both and the two
// can't drift apart. A name used twice fails to compile here as a redefinition, but a number used
// twice compiles: both names then look up to that number, and `GetConfigKeyName` gives the earlier
// row's name. The namespace matters because several keys share their spelling with global options,
// such as `FullScreen` and `LoginServerFile` in client_config.h. Write `ConfigKey::FullScreen` for
// the key; the bare name means the option there.
KZ_CONFIG_KEY_LIST(KZ_CONFIG_KEY_CONSTANT)
#undef KZ_CONFIG_KEY_CONSTANT
/// A name that is not in the table, and, as a key argument, all keys.
inline constexpr int32_t None = 183;
// Equal to `None`, so the meaning depends on direction: 183 coming out of `LookupConfigKey` is an
// unknown name, while 183 going into `LoadConfigFile` lifts the limit to one key. Check a lookup's
// result before passing it on as a limit, or a misspelt name selects every key. No key may take
// the number 183 itself, as its lookup would look like a failure.
inline constexpr int32_t All = 183;
}  // namespace ConfigKey

// One entry of the table that both lookups walk from the first row to the marker. The index can't
// stand in for the number: the two agree up to 22, but 23 has no row, so `ShowIntroAnim` (24) sits
// at index 23 and the last key, 182, at index 181, with the marker at 182. The swapped pairs shift
// further. Search by `number` instead of indexing.
struct ConfigKeyRow {
    // The loops stop on this null alone and don't check the array's bound, so the marker has to
    // stay in the table and a real row can't have a null name. The text points to a string literal
    // and is never freed.
    const char* name;  ///< null in the end marker
    // In the marker this is 183, but neither lookup reads it there: both leave the loop first, so
    // `GetConfigKeyName(183)` gives null.
    int32_t number;
};

/// The 182 keys in row order, then the end marker {null, 183}.
extern const ConfigKeyRow ConfigKeyTable[183];

/// The key's number (names compare without regard to case), or 183 when the name is not in the table.
int32_t LookupConfigKey(const char* name);
/// The key's name, or null for 23 and for numbers outside 0-182.
const char* GetConfigKeyName(int32_t number);
