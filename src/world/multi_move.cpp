// Moving multis: the records, the steps and what they carry.
#include "world/multi_move.h"

#include <cstdlib>

#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/cell_grid.h"
#include "world/cut_away.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/walk_queue.h"
#include "world/walkability.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_view.h"

namespace {

/// A one-tile step's move on the screen, by world direction.
constexpr int32_t kScreenDelta[8][2] = {{22, -22}, {44, 0}, {22, 22}, {0, 44}, {-22, 22}, {-44, 0}, {-22, -22}, {0, -44}};

/// Directions in which x + y grows: the load goes to its new tiles at the start of the step.
bool MovesForward(uint8_t direction) { return direction >= 2 && direction <= 4; }

/// The multi object of a record, when it is present with its components.
CItem* PresentMulti(uint32_t serial) {
    CItem* multi = FindObjBySerial(serial);
    // The component list is part of the test because `Advance` walks `multiComponents->first`
    // without checking it again.
    return multi != nullptr && multi->multiComponents != nullptr ? multi : nullptr;
}

/// Moves an object to a tile, out of the grid and back when it is placed.
void SetObjectPosition(CObj& object, int32_t x, int32_t y, int32_t z) {
    // `Unplace` has to run while the old coordinates are still set, and `Place` after the new
    // ones. An object that was not placed only takes the coordinates and stays out of the grid.
    const bool wasPlaced = object.placed != 0;
    if (wasPlaced) object.Unplace();
    object.x = static_cast<int16_t>(x);
    object.y = static_cast<int16_t>(y);
    object.z = static_cast<int16_t>(z);
    if (wasPlaced) object.Place();
}

void SetOffsets(CObj& object, int32_t ox, int32_t oy) {
    object.extraDrawOffsetX = ox;
    object.extraDrawOffsetY = oy;
}

/// Re-places an object after its offsets changed: its rectangle follows.
void Replace(CObj& object) {
    object.Invalidate();
    // An object outside the grid is left outside; having new offsets is no reason to enter it.
    if (object.placed != 0) {
        object.Unplace();
        object.Place();
    }
}

/// What follows the player's screen position: the view here; the weather, missiles and overhead texts
/// through the world's table.
void FollowPlayerScreenMove(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return;
    // Scrolling keeps what is already drawn, so it serves only moves smaller than the view's width
    // and half its height; a larger jump redraws everything. The signs flip because the picture
    // slides against the corner: a corner move of (44, 0) scrolls by (-44, 0).
    if (std::abs(dx) < GetGameViewWidth() && std::abs(dy) < GetGameViewHeight() / 2) {
        ScrollWorldView(-dx, -dy);
    } else {
        InvalidateWorldView();
    }
    GetWorldBoundary().playerScreenMoved(dx, dy);
}

}  // namespace

uint32_t MultiStepTime(int32_t speed) {
    // A time of 0 makes `Advance` take its end-of-step branch at once, since no elapsed time is
    // below it.
    if (speed <= 0) return 0;
    return kMultiStepTimes[speed > 4 ? 4 : speed];
}

void MultiStepOffset(uint8_t direction, int32_t m, int32_t t, int32_t& ox, int32_t& oy) {
    ox = oy = 0;
    // Guards the divisions below; a standing multi keeps offsets of 0.
    if (t <= 0) return;
    const int32_t* delta = kScreenDelta[direction & 7];
    // The offsets count against the direction of travel. A forward step already stands on its new
    // tile, so its offset shrinks to 0: direction 2 at 125 of 500 ms gives 22 * 375 / 500 = 16.
    // Other steps still stand on the old tile, so theirs grows from 0: direction 6 at the same
    // time gives 22 * 125 / 500 = 5.
    if (MovesForward(direction & 7)) {
        ox = delta[0] * (t - m) / t;
        oy = delta[1] * (t - m) / t;
    } else {
        ox = -(delta[0] * m) / t;
        oy = -(delta[1] * m) / t;
    }
}

void MovePlayerWithMulti(uint8_t direction, const CarriedObject& place, uint8_t& playerShifted) {
    if (g_player == nullptr) return;
    WalkQueue& queue = GetWalkQueue();
    if (queue.count == 1) {
        WalkStep& step = queue.steps[0];
        // The flag belongs to the record and is cleared by `Update` for each new step. Without it,
        // a second call in the same step would push the queued target one more tile.
        if (playerShifted == 0) {
            int32_t dx = 0;
            int32_t dy = 0;
            WalkDirectionDelta(direction & 7, dx, dy);
            step.x = static_cast<int16_t>(step.x + dx);
            step.y = static_cast<int16_t>(step.y + dy);
            playerShifted = 1;
        }
        SetObjectPosition(*g_player, step.x, step.y, step.z);
    } else {
        // Reached with an empty queue as well as with two or more steps waiting; the queue itself
        // is left untouched.
        SetObjectPosition(*g_player, place.x, place.y, place.z);
    }
}

// ---- The record ----

bool CMultiMoveClientLegacy::Update(int32_t newSpeed, uint8_t newDirection, uint8_t newFacing, int32_t x, int32_t y,
                                    int32_t z, const std::vector<CarriedObject>& newCarried) {
    // 1. Only for a multi that is present.
    if (valid == 0) {
        // A record that came through `FindOrCreate` is already marked valid, so this lookup runs
        // only while the flag is still 0. `Advance` tests for the multi again on each call.
        if (PresentMulti(serial) == nullptr) return false;
        valid = 1;
    }
    // 2. A step under way ends now: its objects snap to their targets.
    if (speed != 0 && elapsed < static_cast<int32_t>(MultiStepTime(speed))) {
        // Filling up the time and advancing by 0 forces the end branch: at speed 3 with 200 ms
        // elapsed, `elapsed` becomes 500 and equals the step time. This must come before the
        // fields below are overwritten, because it still needs the old target, direction and load.
        elapsed = static_cast<int32_t>(MultiStepTime(speed));
        Advance(0);
    }
    // 3.-4. The new step.
    if (newSpeed != 0) {
        // A stop leaves both flags alone, as it starts no step that would have to move the multi
        // or the player.
        stepDone = 0;
        playerShifted = 0;
    }
    // Set only after the old step was finished, since the end branch of `Advance` resets the speed
    // to 0.
    speed = newSpeed;
    elapsed = 0;
    SetFacing(newFacing);
    direction = newDirection & 7;
    targetX = static_cast<uint16_t>(x);
    targetY = static_cast<uint16_t>(y);
    targetZ = static_cast<int16_t>(z);
    // 5.-6. The load: mobiles present at the end, the rest at the front.
    carried.clear();
    // Items are pushed to the front and so end up in reverse order, while mobiles keep the
    // packet's order. `Advance` therefore handles the items before the mobiles.
    for (const CarriedObject& record : newCarried) {
        const CItem* object = FindObjBySerial(record.serial);
        if (object == nullptr || !object->IsMobile()) {
            carried.push_front(record);
            continue;
        }
        carried.push_back(record);
        if (object != g_player || newSpeed == 0) continue;
        // The player aboard: the confirmed position moves one tile, and a single queued move is carried.
        int32_t dx = 0;
        int32_t dy = 0;
        WalkDirectionDelta(direction, dx, dy);
        // Only x and y follow the step here; the height stays the player's own. At the end of the
        // step `Advance` sets the centre again from the player's actual tile.
        SetViewCentre(GetViewCentreX() + dx, GetViewCentreY() + dy, g_player->z);
        const WalkQueue& queue = GetWalkQueue();
        // Only a queued step that keeps the facing the player had before it counts as a move that
        // shifts the place.
        if (queue.count == 1 && queue.steps[0].direction == queue.steps[0].facingBefore) {
            int32_t sx = 0;
            int32_t sy = 0;
            WalkDirectionDelta(queue.steps[0].direction & 7, sx, sy);
            // The list's copy is changed, not the caller's record. `MovePlayerWithMulti` falls
            // back on this place when the queue does not hold exactly one step, so it has to
            // include the tile being walked.
            carried.back().x = static_cast<uint16_t>(carried.back().x + sx);
            carried.back().y = static_cast<uint16_t>(carried.back().y + sy);
        }
    }
    return true;
}

void CMultiMoveClientLegacy::Advance(int32_t dt) {
    // 1. A multi that went stops the record.
    CItem* multi = PresentMulti(serial);
    if (multi == nullptr) {
        // The record stays in the manager but is skipped from now on, until `FindOrCreate` or
        // `Update` marks it valid again.
        valid = 0;
        return;
    }
    // 2. The time into the step.
    const int32_t t = static_cast<int32_t>(MultiStepTime(speed));
    // Time beyond the step is dropped: at speed 4, 240 ms plus a tick of 16 gives 250, not 256,
    // and the step ends in this call.
    elapsed = std::min(t, elapsed + dt);
    const int32_t m = elapsed;
    bool playerCarried = false;
    // Read before anything moves, so that the difference at the end of the method is the whole
    // screen move of this call.
    const int32_t oldCornerX = ViewCorner.x;
    const int32_t oldCornerY = ViewCorner.y;
    const bool forward = MovesForward(direction);

    if (m < t) {
        // 3. Under way: everything drawn at its offset.
        int32_t ox = 0;
        int32_t oy = 0;
        MultiStepOffset(direction, m, t, ox, oy);
        SetOffsets(*multi, ox, oy);
        for (MultiComponentNode* node = multi->multiComponents->first; node != nullptr; node = node->next) {
            if (node->object == nullptr) continue;
            SetOffsets(*node->object, ox, oy);
            Replace(*node->object);
        }
        for (const CarriedObject& record : carried) {
            CItem* object = FindObjBySerial(record.serial);
            // The load may name the multi itself; it is moved separately below and must not be
            // moved twice.
            if (object == nullptr || object == multi) continue;
            if (forward) {
                if (object == g_player) {
                    // `stepDone` is still 0 only in the first call of a forward step, as it is set
                    // after this loop. Later calls leave the player's tile to the walk, while
                    // other objects are simply set to the same target again.
                    if (stepDone == 0) MovePlayerWithMulti(direction, record, playerShifted);
                } else {
                    SetObjectPosition(*object, record.x, record.y, record.z);
                }
            }
            object->Invalidate();
            SetOffsets(*object, ox, oy);
            // The player is not re-placed here; that happens once in step 6, after its scroll
            // offset is known.
            if (object == g_player) {
                playerCarried = true;
            } else {
                Replace(*object);
            }
        }
        if (forward && stepDone == 0) {
            // Done after the loop because the player's move above depends on `stepDone` still
            // being 0.
            SetObjectPosition(*multi, targetX, targetY, targetZ);
            stepDone = 1;
        }
        // Has to follow the multi's own move, since the components take their tiles from its
        // current position. In a step that is not forward, that is still the old tile.
        MoveComponentsWithItem(*multi);
        multi->Invalidate();
    } else {
        // 4. The step ended: everything at its target without offsets.
        speed = 0;
        SetOffsets(*multi, 0, 0);
        for (const CarriedObject& record : carried) {
            CItem* object = FindObjBySerial(record.serial);
            if (object == nullptr || object == multi) continue;
            if (object == g_player) {
                // A forward step normally moved the player in its first call, so this acts for the
                // other directions and for a forward step that ends in its very first call.
                if (stepDone == 0) MovePlayerWithMulti(direction, record, playerShifted);
            } else {
                SetObjectPosition(*object, record.x, record.y, record.z);
            }
            SetOffsets(*object, 0, 0);
            if (object == g_player) {
                SetViewCentre(g_player->x, g_player->y, g_player->z);
                playerCarried = true;
            } else {
                Replace(*object);
            }
        }
        if (stepDone == 0) {
            SetObjectPosition(*multi, targetX, targetY, targetZ);
            stepDone = 1;
        }
        MoveComponentsWithItem(*multi);
    }
    // 5. The multi in its place.
    multi->MoveToInWorld(multi->x, multi->y, multi->z);
    // 6. The player aboard: its light, its scroll, the roof and what follows its screen position.
    if (playerCarried && g_player != nullptr) {
        InvalidateCarriedLights(*g_player);
        // Taken out before the scroll offset changes and placed again after it. Unlike in
        // `Replace`, `Place` then runs even if the player was not placed before.
        if (g_player->placed != 0) g_player->Unplace();
        const WalkQueue& queue = GetWalkQueue();
        SetWalkScrollOffset(g_player->direction & 7, queue.stepFrame);
        g_player->Place();
        g_player->UpdateMovement();
        UpdateRoofHeight();
        FollowPlayerScreenMove(ViewCorner.x - oldCornerX, ViewCorner.y - oldCornerY);
    }
}

// ---- The manager ----

CMultiMoveManagerClientLegacy& GetMultiMoveManager() {
    static CMultiMoveManagerClientLegacy manager;
    return manager;
}

CMultiMove* CMultiMoveManagerClientLegacy::Create(uint32_t serial) {
    if (PresentMulti(serial) == nullptr) return nullptr;
    auto record = std::make_unique<CMultiMoveClientLegacy>(serial);
    CMultiMoveClientLegacy* made = record.get();
    // An existing record of the serial would be destroyed here, leaving pointers to it dangling;
    // `FindOrCreate` calls this only when there is none.
    records_[serial] = std::move(record);
    return made;
}

CMultiMoveClientLegacy* CMultiMoveManagerClientLegacy::Find(uint32_t serial) {
    const auto it = records_.find(serial);
    return it == records_.end() ? nullptr : it->second.get();
}

CMultiMoveClientLegacy* CMultiMoveManagerClientLegacy::FindOrCreate(uint32_t serial) {
    CMultiMoveClientLegacy* record = Find(serial);
    // The downcast holds because `Create` makes no other kind of record.
    if (record == nullptr) record = static_cast<CMultiMoveClientLegacy*>(Create(serial));
    if (record != nullptr) record->SetValid(1);
    return record;
}

bool CMultiMoveManagerClientLegacy::OnMultiMovePacket(uint32_t serial, int32_t speed, uint8_t direction,
                                                      uint8_t facing, int32_t x, int32_t y, int32_t z,
                                                      const std::vector<CarriedObject>& carried) {
    CMultiMoveClientLegacy* record = FindOrCreate(serial);
    if (record == nullptr) return false;
    return record->Update(speed, direction, facing, x, y, z, carried);
}

int32_t CMultiMoveManagerClientLegacy::Stop(uint32_t serial) {
    CMultiMoveClientLegacy* record = Find(serial);
    if (record == nullptr) return 0;
    const int32_t old = record->speed;
    // Only the speed changes: tiles, draw offsets and the load stay as the last call left them,
    // and the record remains for a later packet.
    record->speed = 0;
    return old;
}

// The serial may be a multi or something aboard one, so both cases are handled. Its own record is
// stopped but not erased.
void CMultiMoveManagerClientLegacy::Forget(uint32_t serial) {
    Stop(serial);
    for (auto& [multiSerial, record] : records_)
        record->carried.remove_if([serial](const CarriedObject& c) { return c.serial == serial; });
}

void CMultiMoveManagerClientLegacy::SetArea(uint32_t serial, int32_t minX, int32_t minY, int32_t maxX,
                                            int32_t maxY) {
    CMultiMoveClientLegacy* record = Find(serial);
    // An area given before the record exists is not kept; a new record starts with all four bounds
    // at 0.
    if (record == nullptr) return;
    record->minX = minX;
    record->minY = minY;
    record->maxX = maxX;
    record->maxY = maxY;
}

CMultiMoveClientLegacy* CMultiMoveManagerClientLegacy::FindMovingMultiHolding(const CObj& object) {
    for (auto& [serial, record] : records_) {
        // Speed is not tested, so a multi that has stopped still counts while its record is valid.
        // The bounds are inclusive: 10 to 12 holds the tiles 10, 11 and 12.
        if (record->valid == 0) continue;
        if (object.x >= record->minX && object.x <= record->maxX && object.y >= record->minY &&
            object.y <= record->maxY)
            return record.get();
    }
    return nullptr;
}

void CMultiMoveManagerClientLegacy::MultiMoveUpdateAll(uint32_t elapsedMs) {
    // A step may release nothing, but the walk keeps to the map as it stands.
    for (auto& [serial, record] : records_) {
        // `Advance` changes records but neither adds nor erases any, which keeps this loop's
        // iterator valid; code called from it must keep to that.
        if (record->valid != 0 && record->GetSpeed() != 0) record->Advance(static_cast<int32_t>(elapsedMs));
    }
}

// ---- The world's calls ----

void MultiMoveUpdateAll(uint32_t elapsedMs) { GetMultiMoveManager().MultiMoveUpdateAll(elapsedMs); }

uint32_t FindMovingMultiHolding(const CObj& object) {
    const CMultiMoveClientLegacy* record = GetMultiMoveManager().FindMovingMultiHolding(object);
    return record != nullptr ? record->serial : 0;
}

void RemoveFromMovingMultis(uint32_t serial) { GetMultiMoveManager().Forget(serial); }
