// The race change window: the server asks the player to restyle a character of a given sex and race.
#pragma once

#include <cstdint>

#include "frontend/hair_styles.h"
#include "gumps/gump.h"

class CButtonGump;
class CHueControl;
class CInputControl;
class CNameInputControl;
class CPanelChoiceGump;

// One window at a time (594 x 400, centred on the game view), held by a global pointer that its
// destructor clears. The sex and race come from the server and never change here; OK sends the styles and
// colours back, a right click sends the bare sub-command. Main thread only.
class RaceChangeGump : public CGump {
public:
    /// A window for a sex of 0 or 1 and a race of 1-3 (the opener refuses others).
    RaceChangeGump(int32_t sexValue, int32_t raceValue);
    ~RaceChangeGump() override;

    void Redraw();
    void OnChoiceClicked(CGump* field);

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnHover() override {}
    void OnChildKey(CGump* child) override;
    void OnEnter() override {}
    void OnEscape() override {}
    void OnDropDownClicked(CGump* input) override { OnChoiceClicked(input); }
    bool IsRaceChangeGump() const override { return true; }
    bool CloseWithAll() const override { return false; }

    /// The five values OK sends, in their order.
    void ReplyValues(uint16_t (&values)[5]) const;

    int32_t skinHue = 0;
    int32_t hairHue = 0;
    int32_t facialHue = 0;
    int32_t hairIndex = 1;
    int32_t facialIndex = 0;
    int32_t hairGraphic = 0;
    int32_t facialGraphic = 0;
    int32_t sex = kSexMale;
    int32_t race = kRaceHuman;
    HairStyleTables tables = MakeHairStyleTables(RecedingForFemales::Allowed);

    CNameInputControl* hairField = nullptr;
    CNameInputControl* facialField = nullptr;
    CInputControl* hairLabel = nullptr;
    CInputControl* hornLabel = nullptr;
    CInputControl* facialHairLabel = nullptr;
    CInputControl* facialHornLabel = nullptr;
    CPanelChoiceGump* skinPanel = nullptr;
    CPanelChoiceGump* hairColourPanel = nullptr;
    CPanelChoiceGump* hornColourPanel = nullptr;
    CPanelChoiceGump* facialHairColourPanel = nullptr;
    CPanelChoiceGump* facialHornColourPanel = nullptr;
    CHueControl* humanSkinPicker = nullptr;
    CHueControl* elfSkinPicker = nullptr;
    CHueControl* gargoyleSkinPicker = nullptr;
    CHueControl* humanHairPicker = nullptr;
    CHueControl* elfHairPicker = nullptr;
    CHueControl* hornPicker = nullptr;
    CHueControl* humanFacialPicker = nullptr;
    CHueControl* facialHornPicker = nullptr;
    CButtonGump* maleIndicator = nullptr;
    CButtonGump* femaleIndicator = nullptr;
    CButtonGump* humanIndicator = nullptr;
    CButtonGump* elfIndicator = nullptr;
    CButtonGump* okButton = nullptr;
    int32_t pressed = 0;

    static constexpr int kWidth = 594;
    static constexpr int kHeight = 400;

private:
    void BuildControls();
    CHueControl* SkinPicker() const;
    CHueControl* HairPicker() const;
    CHueControl* FacialPicker() const;
    bool HasFacial() const { return sex == kSexMale && (race == kRaceHuman || race == kRaceGargoyle); }
};

/// The open race change window, or null.
RaceChangeGump* GetRaceChangeGump();
/// The server's request: the open window goes; a sex of 0-1 and a race of 1-3 open a new one at the top.
/// Other values open nothing (logged).
void OpenRaceChangeGump(int32_t sexValue, int32_t raceValue);
/// Destroys the open window, if any.
void CloseRaceChangeGump();
/// OK: sends the five values and destroys the window.
void OnRaceChangeOk(CGump* window);
