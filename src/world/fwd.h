// Forward declarations of the world model's classes.
#pragma once

class CDrawItem;
class CObj;
class CItem;
class CContainer;
class CSpellbook;
class CCorpse;
class CMapItem;
class CMobile;
class CPlayer;
class CPreviewObj;
class CLandTileObj;
class CStretchedLandObj;
struct PendingOverheadText;

