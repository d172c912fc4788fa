// Damage numbers (`CDamageNumbersGump`, kind "DamageNumbers Gump"): the amount a mobile lost, rising over it
// for a second and a half, opaque for the first second and half-transparent for the rest. A new number over
// the same mobile is pushed below the previous one while they would overlap.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "gumps/gump.h"

class CDamageNumbersGump : public CGump {
public:
    /// Builds, attaches and places the number.
    CDamageNumbersGump(uint32_t objectSerial, int32_t amount, uint16_t textHue);
    ~CDamageNumbersGump() override;

    void Draw(const GumpRect& clip) override;
    /// Past its life the number deletes itself (the tick pass allows it).
    void Tick() override;
    bool IsDamageNumbersGump() const override { return true; }

    /// The anchor from the object (kept when the object is gone), then `UpdatePosition`.
    void PlaceOverObject();
    /// Anchor, rise and push-down into the gump's screen position.
    void UpdatePosition();

    uint32_t serial = 0;
    uint32_t createdTime = 0;
    uint32_t expiryTime = 0;
    uint32_t fadeTime = 0;
    uint32_t lastRiseTime = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    uint8_t fading = 0;
    std::string text;
    uint16_t hue = 0;
    uint16_t font = 3;
    float riseSpeed = 1.2F;
    float risen = 0.0F;
    int32_t pushDown = 0;
};

/// Every live number, newest first.
extern std::list<CDamageNumbersGump*> DamageNumbersList;

/// The hue of a number over the serial: 52 the player, 19 a party member or a mobile the player may
/// rename, 33 anyone else.
uint16_t DamageNumberHue(uint32_t serial);
/// The gump framework's calls on a damage number: re-placement when the view scrolls, the per-frame
/// position.
void PlaceDamageNumber(CGump* number);
void UpdateDamageNumber(CGump* number);
/// A damage report (0x0B, 0xBF 0x22): nothing for 0, else a number in its hue.
void ShowDamageNumber(uint32_t serial, int32_t amount);
