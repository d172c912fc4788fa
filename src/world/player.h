// CPlayer: the mobile of the player's own character, and the one global player object.
#pragma once

#include <cstdint>

#include "world/mobile.h"

struct PlayerShardState;

// Created once at start-up with the player serial then known, body 0 and direction 0, and kept until the
// program ends; its destruction clears the global. It is a member of the object list and lies in the world
// once the login confirmation moves it there. Main thread only.
/// The statistics the status packet last reported for the player, which its change messages compare with:
/// -1 until a status packet reports them. World entry and the logout set all three to -1, so that the first
/// status after either shows no change messages.
struct LastReportedStatistics {
    int32_t strength = -1;
    int32_t dexterity = -1;
    int32_t intelligence = -1;
};

class CPlayer : public CMobile {
public:
    CPlayer(uint32_t playerSerial, uint16_t body, uint8_t playerDirection);
    ~CPlayer() override;

    bool IsPlayer() const override { return true; }
    /// Only while unplaced: the cut-away never hides the player.
    bool IsHidden() const override;
    bool IsNotInnocent() const override { return true; }
    bool IsNotHostile() const override { return true; }
    /// Stores the notoriety and redraws every mobile.
    void SetNotoriety(int32_t value) override;

    /// The player's frames come from its walk: the walk animation frame advances.
    void UpdateAnimation() override;
    /// The player tick of the world tick: idles, facing the opponent, attached texts.
    virtual void PlayerTick();
    /// The drawing height during a step (`drawZ`) and the view corner that keeps the player at the centre.
    void UpdateMovement() override;

    uint8_t GetUpdateRange() const { return updateRange; }
    /// The range becomes `range` when the view range is at least that or `force` is set, else the view
    /// range.
    void SetUpdateRange(uint8_t range, bool force);
    /// Stores 24 and announces it.
    void ResetUpdateRange();
    /// Changes the global light level by the difference to the stored level, stores the level, and unless
    /// the player is detached rebuilds the overview map and redraws the world view.
    void SetPersonalLight(int32_t level);

    static constexpr uint8_t kDefaultUpdateRange = 24;
    // The follow state's places in `followState`.
    static constexpr int kFollowFlag = 0;
    static constexpr int kFollowedSerial = 1;
    /// The follow offset: player position minus the followed mobile's (x, then y).
    static constexpr int kFollowOffsetX = 2;
    static constexpr int kFollowOffsetY = 3;

    int32_t walkState[4] = {-1, -1, -1, -1};  ///< walking (the walk code's)
    int32_t followState[8] = {};              ///< following: the flag and the followed serial, then walking
    uint8_t updateRange = 0;                  ///< the range the server granted; 0 until set
    uint8_t movementMode = 0;                 ///< set to 0 at world entry
    uint32_t fastWalkKeys[5] = {};            ///< the server's fast-walk keys; 0 marks a free slot
    LastReportedStatistics reportedStatistics;
    uint32_t tithingPoints = 0;  ///< from the status packet of version 4 and above
    CGump* hoverGump = nullptr;  ///< the gump whose pointer target the player is
    uint32_t hoverSerial = 0;    ///< the object that gump names
};

/// The one player object; null before `CreatePlayerObject` and after `DeletePlayerObject`.
extern CPlayer* g_player;
/// Creates the player with the serial (body 0, direction 0) as the global player object.
void CreatePlayerObject(uint32_t savedSerial);
/// Releases the player object.
void DeletePlayerObject();
uint32_t GetPlayerSerial(const CPlayer* player);
void SetPlayerSerial(CPlayer* player, uint32_t serial);
/// The player's update range, 0 without a player.
int32_t GetPlayerUpdateRange();
/// What a shard connection keeps of the player when the player leaves its shard: serial, position, status
/// flag byte, the current facet, update range and fast-walk keys. False, nothing read, without a player.
bool ReadPlayerShardState(PlayerShardState& state);
/// The player takes back what a shard connection kept: serial, update range (0 keeps the present one),
/// fast-walk keys, facet (a new facet builds the map again) and status flag byte. Nothing without a player.
void ApplyPlayerShardState(const PlayerShardState& state);
/// The player's hover gump; null without a player or without a target.
CGump* GetPlayerHoverGump();
/// Invalidates the object the player's hover target names, then clears the target's gump and serial.
void ClearPlayerHoverTarget();
/// The player object's war flag; false without a player.
bool IsPlayerInWarMode();
/// Set while the player rides the silent mount (graphic 16022 on layer 25).
extern bool g_playerSilentMount;
/// True while the player follows the mobile of the serial.
bool IsPlayerFollowing(uint32_t serial);
/// Ends the player's following when it follows the serial.
void StopFollowing(uint32_t serial);
/// Turns the player toward the current opponent in war mode, while no step is queued.
void FaceAttackTarget();
/// The world direction toward the signs (-1, 0, 1) of a tile delta: the first direction 0-6 whose delta
/// they are, else 7 (so the same tile gives 7).
int32_t DirectionTowardSigns(int32_t signX, int32_t signY);
