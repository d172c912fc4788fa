// CPlayer: the mobile of the player's own character, and the one global player object.
#pragma once

#include <cstdint>

#include "world/mobile.h"

// Created once at start-up with the player serial then known, body 0 and direction 0, and kept until the
// program ends; its destruction clears the global. It is a member of the object list and lies in the world
// once the login confirmation moves it there. Main thread only.
class CPlayer : public CMobile {
public:
    CPlayer(uint32_t playerSerial, uint16_t body, uint8_t playerDirection);
    ~CPlayer() override;

    bool IsPlayer() const override { return true; }
    bool IsNotInnocent() const override { return true; }
    bool IsNotHostile() const override { return true; }
    /// Stores the notoriety and redraws every mobile.
    void SetNotoriety(int32_t value) override;

    /// The player tick of the world tick: idles, facing the opponent, attached texts.
    virtual void PlayerTick();

    int32_t walkState[4] = {-1, -1, -1, -1};  ///< walking and following (the walk code's)
    int32_t followState[8] = {};
    uint8_t updateRange = 0;  ///< the range the server granted; 0 until set
    uint8_t extraByte = 0;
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
/// The player's hover gump; null without a player or without a target.
CGump* GetPlayerHoverGump();
/// Invalidates the object the player's hover target names, then clears the target's gump and serial.
void ClearPlayerHoverTarget();
/// The player object's war flag; false without a player.
bool IsPlayerInWarMode();
/// Set while the player rides the silent mount (graphic 16022 on layer 25).
extern bool g_playerSilentMount;
