// Weapon abilities: the 31 special moves, the two a weapon offers, the weapons that carry one, the weapon
// the player holds and the ability the player has armed.
#pragma once

#include <cstdint>

// Abilities are numbered 1-31; 0 means none. The ability book, the ability icons and the macros call these
// operations. Main thread only.

inline constexpr int32_t kAbilityCount = 31;

/// Graphic of the weapon whose abilities are shown; 0 when the player holds none.
extern int32_t currentWeaponGraphic;
/// The ability the player has armed, 0 when none.
extern int32_t armedAbility;

/// The name, or "Invalid" outside 1-31.
const char* GetAbilityName(int32_t id);
/// The localised name (one shared buffer), or "Invalid" outside 1-31. The client never calls it: the
/// ability book writes the English name and the icons take the name's number as their tool tip.
const char16_t* GetAbilityNameText(int32_t id);

/// The name's number; ids outside 1-31 count as 1.
uint32_t GetAbilityNameCliloc(int32_t id);
/// The number of the second text (no range check).
uint32_t GetAbilitySecondCliloc(int32_t id);
/// The icon art; ids outside 1-31 count as 1.
int32_t GetAbilityIconGump(int32_t id);
/// The weapon's abilities: unlisted graphics (and no weapon, 0) give 5 and 11.
int32_t GetWeaponPrimaryAbility(int32_t graphic);
int32_t GetWeaponSecondaryAbility(int32_t graphic);
/// Writes the representative weapons of an ability into `list` (when given, room for 16) and returns their
/// count; 0 outside 1-31.
int32_t GetWeaponsWithAbility(int32_t id, uint16_t* list);
/// The abilities of the weapon held (1 when the map gave 0) and their icons.
int32_t GetPrimaryAbility();
int32_t GetSecondaryAbility();
int32_t GetPrimaryAbilityIcon();
int32_t GetSecondaryAbilityIcon();

/// The world tick's check of the weapon in the player's hands (layer 1, else layer 2).
void UpdateWeaponAbilities();
/// Arms an ability, or disarms it when it is armed already, and tells the server (0xD7 command 25).
void SelectAbility(int32_t id);
/// Disarms without telling the server.
void ClearAbility();
/// Has the open ability windows show the current abilities (the armed one highlighted with hue 33).
void RefreshAbilityGumps();
/// Serves tests: both state values back to 0.
void ResetWeaponAbilities();
