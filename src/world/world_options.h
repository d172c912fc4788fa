// Options of the world model that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>

// Program lifetime, main thread only. The censored blood colour lives with the span that draws it
// (render/spans.h).
extern bool AllowPathfind;
extern bool AssumePlayAsGhost;
extern bool CensorFlesh;
extern bool CensorBlood;
extern bool OmitBlood;
/// The six notoriety highlight colours (with their lowest bit set) and the decimal values configured.
extern int32_t HighlightColorInnocent;
extern int32_t HighlightColorFriend;
extern int32_t HighlightColorCanAttack;
extern int32_t HighlightColorCriminal;
extern int32_t HighlightColorEnemy;
extern int32_t HighlightColorMurderer;
extern int32_t HighlightValueInnocent;
extern int32_t HighlightValueFriend;
extern int32_t HighlightValueCanAttack;
extern int32_t HighlightValueCriminal;
extern int32_t HighlightValueEnemy;
extern int32_t HighlightValueMurderer;
extern bool ShowIncomingNames;
extern bool AlwaysRun;
extern bool FilterWeather;
extern bool TreeCanopies;
extern bool Desolation;
extern bool EnglishItemNames;
extern bool BlockWarOnPets;
extern bool BlockWarOnParty;
extern bool BlockWarOnFriendly;
extern bool BlockDismountOnWar;
extern bool OpenNewCorpses;
extern bool ShowAllPublicHousing;
/// Raised when `ShowAllPublicHousing` changes; the next world tick sends the setting and clears it.
extern bool PublicHousingRequestFlag;
extern int32_t HouseCacheSize;
extern bool ColorOutOfRange;
/// The world's draw-everything flag: the radar then colours land graphic 2 as any other land. No key or
/// command sets it, so it stays off.
extern bool DrawAllGraphics;
