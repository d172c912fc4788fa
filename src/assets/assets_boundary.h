// What the asset system asks of the floors above it: the configuration's language settings, the word
// filter, the translation client, the renderer's art records and the world's tile flags and redraws. One
// table, claimed at start-up by the frame's wiring.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/definitions/shared_ptr.h"
#include "base/boundary.h"

class CAnimationDefinition;

// Unclaimed, a slot does nothing and answers false or 0: no setting, no art record, no flags. Main thread
// only.
struct AssetsBoundary : BoundaryTable {
    AssetsBoundary() : BoundaryTable("assets") {}

    // ---- Localisation ----
    /// The `UserLanguageCodeString` setting (`ReadConfigKey`): true and the value when there is one.
    BoundarySlot<bool(char* out, size_t outSize)> readUserLanguageCode{this, "readUserLanguageCode"};
    /// The `EnglishItemNames` setting: "~#" tokens and "#" arguments take English texts.
    BoundarySlot<bool()> englishItemNames{this, "englishItemNames"};
    /// `CensorText`: masks the listed words of a wide text in place.
    BoundarySlot<void(char16_t* text)> censorText{this, "censorText"};
    /// Shuts the translation client down.
    BoundarySlot<void()> shutdownTranslationClient{this, "shutdownTranslationClient"};

    // ---- The art alias table ----
    /// True when the renderer has an art record for the art id (an alias is then not stored).
    BoundarySlot<bool(uint16_t artId)> hasArtImage{this, "hasArtImage"};
    /// The world's tile data flags of an item graphic, read and written by the partial-hue repair.
    BoundarySlot<uint64_t(uint32_t graphic)> getItemFlags{this, "getItemFlags"};
    BoundarySlot<void(uint32_t graphic, uint64_t flags)> setItemFlags{this, "setItemFlags"};

    // ---- Art patches ----
    /// The world redraws what shows a patched graphic: every land tile of a land graphic, every placed
    /// object of an item graphic.
    BoundarySlot<void(uint16_t graphic)> redrawLandTiles{this, "redrawLandTiles"};
    BoundarySlot<void(uint16_t graphic)> redrawItemObjects{this, "redrawItemObjects"};

    // ---- Mounts ----
    /// The renderer's mount table: the sequence of a mount body's entry (`GetMountAnimEntry` of
    /// `MountBodyToItem`); empty for a body that is no mount or has no sequence.
    BoundarySlot<SharedPtr<CAnimationDefinition>(int32_t body)> mountSequence{this, "mountSequence"};
};

/// The table in use.
AssetsBoundary& GetAssetsBoundary();
