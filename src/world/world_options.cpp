// Options of the world model that the configuration file (kz.cfg) sets, with their defaults.
#include "world/world_options.h"

// Gives storage and start values to the settings that the world model reads as plain globals. Each
// starts from a constant, so its default is in place before any start-up code runs. Assigning one
// has no side effect here: code that changes ShowAllPublicHousing must also raise
// PublicHousingRequestFlag, or the world tick sends nothing.
bool AllowPathfind = true;
bool AssumePlayAsGhost = false;
bool CensorFlesh = false;
bool CensorBlood = false;
bool OmitBlood = false;
int32_t HighlightColorInnocent = 0;
int32_t HighlightColorFriend = 0;
int32_t HighlightColorCanAttack = 0;
int32_t HighlightColorCriminal = 0;
int32_t HighlightColorEnemy = 0;
int32_t HighlightColorMurderer = 0;
int32_t HighlightValueInnocent = 0;
int32_t HighlightValueFriend = 0;
int32_t HighlightValueCanAttack = 0;
int32_t HighlightValueCriminal = 0;
int32_t HighlightValueEnemy = 0;
int32_t HighlightValueMurderer = 0;
bool ShowIncomingNames = false;
bool AlwaysRun = false;
bool FilterWeather = false;
bool TreeCanopies = false;
bool Desolation = false;
bool EnglishItemNames = false;
bool BlockWarOnPets = false;
bool BlockWarOnParty = false;
bool BlockWarOnFriendly = false;
bool BlockDismountOnWar = false;
bool OpenNewCorpses = false;
bool ShowAllPublicHousing = false;
// Starts lowered, so the default setting alone causes no request.
bool PublicHousingRequestFlag = false;
int32_t HouseCacheSize = 100;
bool ColorOutOfRange = false;
bool DrawAllGraphics = false;
