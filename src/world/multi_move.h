// Moving multis (ships): one record per multi the server moves, each step animated over the time its speed
// gives, carrying the multi's components, the objects aboard, and the player and the view when aboard.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "world/fwd.h"

/// An object a step carries, with its place at the step's end.
struct CarriedObject {
    uint32_t serial = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int16_t z = 0;
};

/// Milliseconds of a one-tile step by speed 0-4 (0: standing). A faster speed than 4 steps as 4.
inline constexpr uint32_t kMultiStepTimes[] = {0, 1000, 1000, 500, 250};
uint32_t MultiStepTime(int32_t speed);

/// The base of a movement record, with its operations in their slot order.
class CMultiMove {
public:
    virtual ~CMultiMove() = default;
    virtual int32_t GetSpeed() const { return speed; }
    virtual bool QueryA() const { return false; }
    virtual bool QueryB() const { return false; }
    virtual int32_t QueryC() const { return 0; }
    virtual int32_t QueryD() const { return 0; }
    virtual bool SetFacing(uint8_t newFacing) = 0;
    virtual void Advance(int32_t elapsedMs) = 0;
    virtual int32_t QueryE() const { return 0; }
    virtual bool QueryF() const { return false; }
    virtual void SetValid(uint8_t value) { valid = value; }

    uint32_t serial = 0;
    int32_t speed = 0;
    uint8_t facing = 0;
    uint8_t direction = 0;
    uint16_t targetX = 0;
    uint16_t targetY = 0;
    int16_t targetZ = 0;
    /// The multi object exists in the world with its components.
    uint8_t valid = 0;
};

class CMultiMoveClient : public CMultiMove {
public:
    void Advance(int32_t) override {}
};

/// The record the client uses. Main thread only (packet dispatch and the world tick).
class CMultiMoveClientLegacy : public CMultiMoveClient {
public:
    explicit CMultiMoveClientLegacy(uint32_t multiSerial) { serial = multiSerial; }

    bool SetFacing(uint8_t newFacing) override {
        facing = newFacing;
        return true;
    }
    /// One world tick of the step under way.
    void Advance(int32_t elapsedMs) override;
    /// A new step (or a stop, speed 0) from the server; a step under way finishes first.
    bool Update(int32_t newSpeed, uint8_t newDirection, uint8_t newFacing, int32_t x, int32_t y, int32_t z,
                const std::vector<CarriedObject>& carried);

    int32_t elapsed = 0;
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    /// The multi itself has reached its target in this step.
    uint8_t stepDone = 1;
    /// The player's queued step has been shifted for this step.
    uint8_t playerShifted = 1;
    /// Items and absent objects at the front, mobiles present at the end.
    std::list<CarriedObject> carried;
};

/// The one manager: the records by multi serial, made on first use and kept to the end of the program.
class CMultiMoveManager {
public:
    virtual ~CMultiMoveManager() = default;
    /// Makes a record for the serial; none when the multi is not present.
    virtual CMultiMove* Create(uint32_t serial) = 0;
};

class CMultiMoveManagerClientLegacy : public CMultiMoveManager {
public:
    CMultiMove* Create(uint32_t serial) override;
    CMultiMoveClientLegacy* Find(uint32_t serial);
    /// The record, made when missing, then marked valid.
    CMultiMoveClientLegacy* FindOrCreate(uint32_t serial);
    /// A step packet: false when the multi is not present and no record exists.
    bool OnMultiMovePacket(uint32_t serial, int32_t speed, uint8_t direction, uint8_t facing, int32_t x, int32_t y,
                           int32_t z, const std::vector<CarriedObject>& carried);
    /// Stops the record's movement; the old speed (0 without a record).
    int32_t Stop(uint32_t serial);
    /// `Stop`, and the serial leaves every carried list (its object is going).
    void Forget(uint32_t serial);
    void SetArea(uint32_t serial, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
    /// The first valid record, in serial order, whose area holds the object's tile; null for none.
    CMultiMoveClientLegacy* FindMovingMultiHolding(const CObj& object);
    /// Advances every valid record that moves.
    void MultiMoveUpdateAll(uint32_t elapsedMs);
    /// Forgets every record (tests and the end of the world session).
    void Clear() { records_.clear(); }
    size_t Count() const { return records_.size(); }

private:
    std::map<uint32_t, std::unique_ptr<CMultiMoveClientLegacy>> records_;
};

CMultiMoveManagerClientLegacy& GetMultiMoveManager();

/// Moves the player with the multi: the single queued step's target moves one tile (once a step), and the
/// player takes that target; without exactly one queued step the player takes its carried place.
void MovePlayerWithMulti(uint8_t direction, const CarriedObject& place, uint8_t& playerShifted);
/// The draw offset of a step in a direction after m of T milliseconds.
void MultiStepOffset(uint8_t direction, int32_t m, int32_t t, int32_t& ox, int32_t& oy);

// The world's calls.
/// Once per world tick with the milliseconds since the previous one.
void MultiMoveUpdateAll(uint32_t elapsedMs);
/// The serial of the moving multi whose area holds the object; 0 for none.
uint32_t FindMovingMultiHolding(const CObj& object);
/// A world object leaves: its own record stops, and no record carries it any more.
void RemoveFromMovingMultis(uint32_t serial);
