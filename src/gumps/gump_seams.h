// Where the gump framework's tests stand their own world in: what the framework reads of world objects and
// what the pointer asks of the world view. Each slot starts as the world model's own answer.
#pragma once

#include <cstdint>

class CDrawItem;
class CGump;
class CObj;

// The world lies below the framework, so these are plain calls; they go through this table only so that
// tests can stand objects in. Every slot is set (`ResetGumpSeams` puts the world model's answers back). Main
// thread only.
struct GumpSeams {
    // ---- What the framework reads of an owner object: the world model's answers for a live object
    // (false, 0 or null for one that is gone) ----
    bool (*objectIsPlayer)(const CObj* object);
    bool (*objectIsMobile)(const CObj* object);
    bool (*objectIsContainer)(const CObj* object);
    bool (*objectIsCorpse)(const CObj* object);
    uint32_t (*objectSerial)(const CObj* object);
    /// The object's status flag byte (a status bar shows it).
    bool (*objectHasStatusFlag)(const CObj* object);
    /// The container or mobile that holds the object.
    CObj* (*objectParent)(const CObj* object);
    /// Clears the object's reference to its open gump, and a container's reference to its container
    /// gump, when they name the gump.
    void (*forgetObjectGump)(CObj* object, CGump* gump);
    /// The window a container records as showing it (its container gump, top-level or inside another
    /// window such as a trade window), or null.
    CGump* (*containerWindow)(const CObj* object);

    // ---- What the pointer asks of the world view ----
    /// The topmost draw item at a view point (`PickDrawItemAtScreenPoint`, which the world registers with
    /// the renderer), or null.
    CDrawItem* (*pickDrawItem)(int32_t viewX, int32_t viewY, bool noMapTiles, bool rectOnly);
    /// The serial of a world object; 0 for a draw item that is none.
    uint32_t (*serialOf)(const CDrawItem& item);
    /// True while a world object of that serial exists (`FindObjBySerial`).
    bool (*objectExists)(uint32_t serial);
    /// The player's hover gump, and the call that invalidates the object the player's hover target names
    /// and clears the target.
    CGump* (*playerHoverGump)();
    void (*clearPlayerHover)();
};

/// The table in use.
GumpSeams& GetGumpSeams();
/// Every slot back to the world model's answer.
void ResetGumpSeams();
