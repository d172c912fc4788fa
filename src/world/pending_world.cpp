// Pending: empty bodies for the world model.
#include "world/pending_world.h"

CPlayer* g_player = nullptr;
uint32_t GetPlayerSerial(const CPlayer*) { return 0; }
void SetPlayerSerial(CPlayer*, uint32_t) {}
void CreatePlayerObject(uint32_t) {}
void DeletePlayerObject() {}
void SpellTable() {}
void InitWorldViewState() {}
void InitFacetView() {}
void AllocTileData() {}
void FreeTileData() {}
void InitPathSearch() {}
void FreePathSearch() {}
void InitFlaggedDrawList() {}
void InitMultiCache() {}
void FreeMultiCache() {}
void InitWeather() {}
void FreeWeather() {}
void CreatePlacementPreview() {}
void ShutdownPlacementPreview() {}
bool IsPlacementPreviewActive() { return false; }
void MovePlacementPreviewToMouse() {}
void ClearPlacementPreview() {}
int32_t GetViewCentreX() { return 0; }
int32_t GetViewCentreY() { return 0; }
int32_t GetPlayerUpdateRange() { return 18; }
int32_t GetEffectiveUpdateRange() { return 18; }
uint16_t GetLandGraphicAt(int32_t, int32_t) { return 0x8001; }
uint32_t GetObjTileGraphic(const CDrawItem&) { return 0; }
bool IsThinMultiComponent(const CDrawItem&) { return false; }
int32_t GetContainerCellOffset(const CDrawItem&) { return 0; }
uint64_t GetItemTileDataFlags(uint32_t) { return 0; }
void SetItemTileDataFlags(uint32_t, uint64_t) {}
void MultiMoveUpdateAll(uint32_t) {}
void PlayerWalkTick(uint32_t) {}
void WorldObjectsTick() {}
void WeatherTick() {}
void UpdateRangeTick() {}
void UpdateWeaponAbilities() {}
void AgeShortLivedObjects() {}
bool IsPlayerInWarMode() { return false; }
void RequestOpenSpellbook(int) {}

bool AllowPathfind = true;
bool AssumePlayAsGhost = false;
bool CensorFlesh = false;
bool CensorBlood = false;
int32_t CensoredBloodColor = 992;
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
bool FlyingAnimations = false;
bool BlockWarOnPets = false;
bool BlockWarOnParty = false;
bool BlockWarOnFriendly = false;
bool BlockDismountOnWar = false;
bool OpenNewCorpses = false;
bool ShowAllPublicHousing = false;
bool PublicHousingRequestFlag = false;
int32_t HouseCacheSize = 100;
bool ColorOutOfRange = false;
void SetColorOutOfRange(bool on) { ColorOutOfRange = on; }
void ShrinkMultiCacheToLimit() {}

int32_t NotorietyHueTable[8] = {0, 89, 63, 946, 946, 144, 34, 53};

AnimatedItem* AnimatedItemList = nullptr;
