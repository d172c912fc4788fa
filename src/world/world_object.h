// CObj: the base of every world object (statics, items, mobiles, placement ghosts), and the hue and art
// rules that every object shares.
#pragma once

#include <cstdint>

#include "assets/legacy/anim_data.h"
#include "assets/legacy/data_files.h"
#include "world/draw_item.h"
#include "world/fwd.h"
#include "world/tile_data.h"
#include "world/world_options.h"

class CGump;

/// Whether a graphic is drawn: always, never, or only while the player is not of the race that draws the
/// animated no-draw graphics.
enum class NoDrawRule : uint8_t { Drawn, Never, OnlyForAnimatingRace };

// A world object is a draw item with a graphic, its art graphic after the art alias table, a graphic
// increment (added to the graphic for every tile-data lookup and for the art; the animated-item pass keeps
// the frame's offset there), an amount, a hue and the hue it is drawn with, its links in the world's lists
// and its object flags. Plain `CObj` objects are the statics of the map and come from the static pool
// (`AllocStaticObj`); `CItem` adds the serial. Every object is also an animated item: objects whose tile
// data says they animate are linked into the animated-item list while they lie in the world, and the
// animated-item pass steps their increment. Main thread only.
class CObj : public CDrawItem, public AnimatedItem {
public:
    /// What an object's graphic alone decides, kept between draws: every object drawn would otherwise
    /// look up the same tile records, graphic lists and art each frame. The tile answers hold while the
    /// graphic, art graphic, increment, amount and the tile data (`GetTileDataStamp`) stay; the art also
    /// while the data files' record generation and the flesh censoring stay.
    struct GraphicAnswers {
        const uint8_t* artData = nullptr;  ///< `GetShownArt`, with its length and art id
        uint64_t tileFlags = 0;            ///< the record of graphic + increment (`GetTileFlags`)
        uint64_t artFlags = 0;             ///< the record of art graphic + increment
        uint32_t artSize = 0;
        int32_t artId = -1;
        uint32_t tileStamp = 0;  ///< 0: nothing kept
        uint32_t artGeneration = 0;
        uint16_t graphic = 0;
        uint16_t artGraphic = 0;
        uint16_t amount = 0;
        int8_t increment = 0;
        int8_t censorFlesh = -1;  ///< -1: no art kept
        NoDrawRule noDraw = NoDrawRule::Drawn;  ///< `GetNoDrawRule` of the art graphic
        bool pile = false;        ///< `ShowsAsPile`
        bool listed = false;      ///< `IsListedGraphicNumber` of graphic + increment
        bool shortListed = false;
        bool dynamic = false;  ///< `IsDynamic`, which the object's class decides
        ArtImage Art() const;
    };

    CObj();
    ~CObj() override;

    // ---- Operations after those of the draw item, in their order ----

    /// Places the object on the ground at the position: the ground list's tail, the cell grid, and the
    /// animated, foliage and light lists by its tile data.
    virtual void MoveTo(int32_t tileX, int32_t tileY, int32_t tileZ);
    /// `RemoveFromWorld` when attached, then `MoveTo`.
    virtual void MoveToInWorld(int32_t tileX, int32_t tileY, int32_t tileZ);
    virtual bool IsCorpse() const { return false; }
    virtual bool IsEquipped() const { return false; }
    virtual bool IsMovable() const { return false; }
    virtual bool IsSpellbook() const { return false; }
    virtual bool IsMapItem() const { return false; }
    virtual bool IsRenamable() const { return false; }
    /// A query that nothing answers with yes.
    virtual bool IsReservedQuery() const { return false; }
    /// True for a multi component (object flag bit 0).
    virtual bool HasObjFlag1() const { return (objectFlags & kObjFlagMultiComponent) != 0; }
    virtual bool IsPreview() const { return false; }
    /// Object flag 0x400, which nothing sets.
    virtual bool HasObjFlag400() const { return (objectFlags & kObjFlag400) != 0; }
    virtual void SetObjFlag1() { objectFlags |= kObjFlagMultiComponent; }
    /// The tile-data height of graphic + increment.
    virtual int32_t GetHeight() const;
    /// The tile-data animation value of graphic + increment.
    virtual int32_t GetAnimId() const;
    /// The item art of the object: art graphic + increment, or for a coin the stack picture by amount; null
    /// for an art graphic above 65500.
    virtual const uint8_t* GetArt() const;
    /// True for a stackable graphic (tile flag 0x800) that is not a coin, with an amount above 1.
    virtual bool ShowsAsPile() const;
    /// True for the coin graphics 654, 3821 and 3824.
    virtual bool IsCoin() const;

    // ---- Draw item operations ----
    void Release() override;
    void Draw(const ClipRect& clip) override;
    void ComputeScreenRect() override;
    /// Sort key z, minus 1 for a background tile, plus 1 with height; an object that is not in the world
    /// stays unplaced.
    void Place() override;
    bool IsObj() const override { return true; }
    bool IsDynamic() const override { return false; }
    uint64_t GetTileFlags() const override;
    /// Hidden by the cut-away: unplaced, without a player, above the cut or the roof, cut-away roofs,
    /// design-hidden pieces, and foliage by its cached answer (cut_away.h).
    bool IsHidden() const override;
    /// z + the tile height (half of it for a bridge or stair).
    int32_t GetTopZ() const override;
    void RemoveFromWorld() override;
    /// Yes for the player; else the distance test from the object's effective position (its outermost
    /// container's, or a mobile's last queued step), widened by a multi's radius.
    bool IsInRange(int32_t range, int32_t px, int32_t py) const override;
    /// In range of the view with the player's update range (the effective range for mobiles).
    bool IsInUpdateRange() const override;

    // ---- Animated item ----
    bool AnimIsValid() const override;
    uint16_t AnimGetGraphic() const override { return graphic; }
    void AnimSetGraphicIncrement(int8_t value) override { increment = value; }
    uint64_t AnimGetTileFlags() const override;
    bool AnimIsHidden() const override { return IsHidden(); }
    void AnimUnplace() override { Unplace(); }
    void AnimPlace() override { Place(); }

    /// True while the object lies on the ground in the world: attached and not held by a container.
    virtual bool IsInWorld() const { return detached == 0; }
    /// The tile-data index of the object: graphic + increment.
    int32_t TileGraphic() const { return static_cast<int32_t>(graphic) + increment; }
    /// The singular or (stackable, amount above 1) plural name of graphic + increment.
    const char* GetTileName() const;
    /// True for a light source: tile flag 0x800000, or graphics 14612-14633 and 15874-15883.
    bool IsLightSource() const;
    /// Gore and blood graphics (graphic + increment; graphic_classes.h).
    bool IsGoreGraphic() const;
    bool IsListedGraphic() const;

    /// Clears the fields of `CObj` as a freshly taken pooled object has them.
    void ResetObjFields();
    /// The kept answers with the tile answers current (the art may be stale).
    const GraphicAnswers& KeptTileAnswers() const {
        return TileAnswersHold() ? kept : RefreshTileAnswers();
    }
    /// The kept answers with the tile answers and the art current.
    const GraphicAnswers& KeptDrawAnswers() const {
        return TileAnswersHold() && kept.artGeneration == GetDataRecordGeneration() &&
                       kept.censorFlesh == (CensorFlesh ? 1 : 0)
                   ? kept
                   : RefreshDrawAnswers();
    }

    // ---- Overhead text labels (world/overhead_text.h) ----
    /// With three or more labels, deletes the oldest labels that are not kept until fewer than three remain.
    void TrimOverheadText();
    /// Trims, then a new 8-bit label over the object; null when none could be shown (a contained object
    /// whose window is not open).
    CGump* ShowOverheadText(const char* text, uint16_t textHue, uint16_t font, CGump* window, int32_t keep);
    /// Deletes every label that is not kept, then a new label that is not kept.
    CGump* ReplaceOverheadText(const char* text, uint16_t textHue, uint16_t font, CGump* window);
    /// The same for UTF-16 text in the Unicode bark font with its three-letter language (null: "enu").
    CGump* ShowOverheadTextW(const char16_t* text, uint16_t textHue, uint16_t font, const char* language,
                             CGump* window);
    CGump* ReplaceOverheadTextW(const char16_t* text, uint16_t textHue, uint16_t font, const char* language,
                                CGump* window);

    static constexpr uint64_t kObjFlagMultiComponent = 0x1;
    static constexpr uint64_t kObjFlag400 = 0x400;

    uint16_t graphic = 0;
    uint16_t artGraphic = 0;  ///< the graphic after the art alias table
    int8_t increment = 0;
    uint16_t amount = 0;  ///< stack amount; a corpse's dead body; a static's tile-data value
    uint16_t hue = 0;     ///< bits 0-13 hue number, 14 and 15 drawing modifiers
    uint16_t drawHue = 0;
    // What every draw reads lies together, ahead of the list links that drawing never reads.
    uint64_t objectFlags = 0;
    /// Drawing flags added to the drawing mode (0x4: not drawn; 0x8: translucent); nothing sets them yet.
    uint64_t drawFlags = 0;
    /// The foliage answer of the cut-away's last refresh: hidden in front of the player.
    mutable uint8_t foliageHidden = 0;
    /// Refreshed by `KeptTileAnswers` and `KeptDrawAnswers` whenever what they depend on changed.
    mutable GraphicAnswers kept;
    CObj* groundNext = nullptr;  ///< ground list, or the contents of the holding container
    CObj* groundPrev = nullptr;
    CObj* lightNext = nullptr;
    CObj* lightPrev = nullptr;
    CObj* foliageNext = nullptr;
    CObj* foliagePrev = nullptr;
    CObj* componentNext = nullptr;
    CObj* componentPrev = nullptr;
    CGump* overheadTexts = nullptr;  ///< the first attached overhead text gump
    uint8_t detached = 1;            ///< in neither the ground list nor a container
    uint8_t inLightList = 0;
    uint8_t direction = 0;  ///< facing in bits 0-2; a light source's light id
    int32_t extraDrawOffsetX = 0;  ///< a moving multi's pixel offset
    int32_t extraDrawOffsetY = 0;
    uint8_t createdAsItem = 0;  ///< made by an update of kind 3
    CItem* multiOwner = nullptr;
    // List membership, so that leaving a list is safe whatever the object's state.
    uint8_t inGroundList = 0;
    uint8_t inFoliageList = 0;
    uint8_t inComponentList = 0;
    /// Set for objects taken from a pool; their release gives them back instead of deleting them.
    uint8_t fromPool = 0;

private:
    /// Do the kept tile answers still hold?
    bool TileAnswersHold() const {
        return kept.tileStamp == GetTileDataStamp() && kept.graphic == graphic &&
               kept.artGraphic == artGraphic && kept.increment == increment && kept.amount == amount;
    }
    const GraphicAnswers& RefreshTileAnswers() const;
    const GraphicAnswers& RefreshDrawAnswers() const;

    // The animation state lives in the animated-item base: `frameIndex` is the animation frame (-1 until
    // the animation starts, 0 after a graphic change), `holdFlag` the loop-animation byte given at creation
    // and `lastAdvanceTick` the pass of the last advance.

protected:
    /// The part of `RemoveFromWorld` that every object shares: out of the cell grid and of the animated,
    /// light and foliage lists.
    void LeaveDrawLists();
    /// The effective position for range tests.
    virtual void GetRangePosition(int32_t& px, int32_t& py) const;
    /// The radius that widens the range test.
    virtual int32_t GetRangeRadius() const { return 0; }
};

/// The hue stored for a hue from the server: number 0 keeps only bit 15; 1-2999 keep both modifier bits;
/// 3000 and above become 1 with both modifier bits.
uint16_t NormalizeHue(uint16_t hue);
/// The art graphic of a graphic: the art alias table's target for graphic + 0x4000, masked with 0x3FFF,
/// or the graphic itself.
uint16_t RemapArtGraphic(uint16_t graphic);
/// The hue an object is drawn with: the normalised hue, or the art alias's hue when the graphic has an
/// alias and the normalised hue is 0.
uint16_t ComputeDrawHue(uint16_t graphic, uint16_t normalisedHue);

/// The item art an object shows for a graphic: null above 65500; a coin's stack picture by amount (1 or
/// less: the graphic, 2-5: graphic + 1, 6 and more: graphic + 2, without the increment); otherwise the
/// item art of graphic + increment.
const uint8_t* GetArtFor(const CObj& object, int32_t graphic);
/// The item art an object shows, one choice for its rectangle, drawing and picking: under `CensorFlesh` a
/// gore graphic shows the neutral item art 0x2127; otherwise `GetArtFor` of its art graphic.
const uint8_t* GetShownArt(const CObj& object);
/// True for graphics that are never drawn: 1, 8600-8612, 8636, 16168, 25555, 40524, 40548, 40549, 40573,
/// 41470-41473 and 42337-42340, and graphics with tile flag 0x2000000 (unless they also animate and the
/// player's race is 3).
bool IsNoDrawGraphic(int32_t graphic);
/// The part of `IsNoDrawGraphic` that the graphic and its tile data decide, and the answer under it for the
/// current player.
NoDrawRule GetNoDrawRule(int32_t graphic);
bool IsNoDrawUnder(NoDrawRule rule);
/// True for the graphics 14612-14633 and 15874-15883, which give light whatever their tile data says.
bool IsLightGraphic(int32_t graphic);

// What the cell grid asks of world objects.
/// A world object's graphic + increment (asked only of items whose `IsObj` is true).
uint32_t GetObjTileGraphic(const CDrawItem& item);
/// True for an object that is a multi component with a tile-data height of 1 or less.
bool IsThinMultiComponent(const CDrawItem& item);
/// The cell offset of a container (`IsContainer`): set by corpses and mobiles, else 0.
int32_t GetContainerCellOffset(const CDrawItem& item);
/// The serial of a world object with one (an item, container, mobile...); 0 for every other draw item.
uint32_t GetDrawItemSerial(const CDrawItem& item);
