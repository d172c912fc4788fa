// The first page of character creation: name, sex, race, hair and facial styles and five colours over a
// paper-doll preview.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/hair_styles.h"
#include "gumps/gump.h"

class CButtonGump;
class CHueControl;
class CInputControl;
class CNameInputControl;
class CPanelChoiceGump;

// `CCharCreationGump` (640 x 480 at the corner) is `CurrentCharCreation` from New until Back or the end
// of the front end. It is hidden, not destroyed, while the later creation pages show, so its choices
// survive their Back; the start-location page reads its state for the create request. Main thread only.
class CCharCreationGump : public CGump {
public:
    /// Which colour a picker or panel stands for.
    enum class ColourGroup { Skin, Hair, Facial, Shirt, Pants };

    CCharCreationGump();
    /// Clears `CurrentCharCreation` when it names the window.
    ~CCharCreationGump() override;

    /// Repaints the surface: body, clothes, hair, facial hair, swatches, and the style fields.
    void Redraw();
    /// A style field was clicked: opens its list of allowed styles.
    void OnChoiceClicked(CGump* field);

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnMouseMove(int, int) override {}
    void OnHover() override {}
    void OnChildKey(CGump* child) override;
    void OnEnter() override;
    void OnEscape() override;
    void OnDropDownClicked(CGump* input) override { OnChoiceClicked(input); }
    bool IsCharCreationGump() const override { return true; }
    bool CloseWithAll() const override { return false; }

    /// The name as typed, trailing spaces removed.
    std::string TrimmedName() const;

    int32_t sex = kSexMale;
    int32_t race = kRaceHuman;
    int32_t hairIndex = 1;
    int32_t facialIndex = 0;
    int32_t hairGraphic = 8251;
    int32_t facialGraphic = 0;
    int32_t skinHue = 0;
    int32_t hairHue = 0;
    int32_t facialHue = 0;
    int32_t pantsHue = 0;
    int32_t shirtHue = 0;
    HairStyleTables tables = MakeHairStyleTables(RecedingForFemales::Refused);

    CNameInputControl* nameField = nullptr;
    CNameInputControl* hairField = nullptr;
    CNameInputControl* facialField = nullptr;
    CInputControl* hairLabel = nullptr;
    CInputControl* hornLabel = nullptr;
    CInputControl* facialHairLabel = nullptr;
    CInputControl* facialHornLabel = nullptr;
    CPanelChoiceGump* skinPanel = nullptr;
    CPanelChoiceGump* shirtPanel = nullptr;
    CPanelChoiceGump* pantsPanel = nullptr;
    CPanelChoiceGump* skirtPanel = nullptr;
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
    CHueControl* shirtPicker = nullptr;
    CHueControl* pantsPicker = nullptr;
    /// Per sex row (male, female) and race row (human, elf, gargoyle): the button and its two markers.
    CButtonGump* sexButtons[2] = {};
    CButtonGump* sexSelected[2] = {};
    CButtonGump* sexUnselected[2] = {};
    CButtonGump* raceButtons[3] = {};
    CButtonGump* raceSelected[3] = {};
    CButtonGump* raceUnselected[3] = {};
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;
    int32_t pressed = 0;

    /// Sets the sex (the sex buttons' rule).
    void ChooseSex(int newSex);
    /// Sets the race (the race buttons' rule); a gargoyle without its feature changes nothing.
    void ChooseRace(int newRace);

    /// The preview's top-left and the sizes of the layout.
    static constexpr int kPreviewX = 238;
    static constexpr int kPreviewY = 98;
    static constexpr int kSwatchX = 490;
    static constexpr int kSwatchY = 154;
    static constexpr int kRowStep = 45;
    static constexpr int kSwatchWidth = 121;
    static constexpr int kSwatchHeight = 24;

private:
    void BuildControls();
    CHueControl* SkinPicker() const;
    CHueControl* HairPicker() const;
    ColourGroup GroupOf(const CHueControl* picker) const;
    void ShowPicker(CHueControl* picker);
    void ShowSexMarkers();
    void ShowRaceMarkers();
    void ShowFacialItems();
    void ShowPantsPanel();
};

/// The window registered as `CurrentCharCreation`, or null.
CCharCreationGump* GetCharacterCreation();
/// The creation window as `CurrentCharCreation` (an earlier one destroyed), attached at the top.
void OpenCharacterCreationWindow();

// The button actions, each given the window.
void OnCreationMale(CGump* window);
void OnCreationFemale(CGump* window);
void OnCreationHuman(CGump* window);
void OnCreationElf(CGump* window);
void OnCreationGargoyle(CGump* window);
void OnCreationNext(CGump* window);
void OnCreationBack(CGump* window);

/// The refusals of a name.
inline constexpr const char* kNameTooShortText = "Your character name is too short.";
inline constexpr const char* kNameUnacceptableText = "Unacceptable name.";
inline constexpr const char* kNameEndsWithPeriodText = "Your character name may not end with a period('.').";

/// Server feature bits and the character-list flag the races need.
inline constexpr uint32_t kFeatureElves = 0x80;
inline constexpr uint32_t kFeatureGargoyles = 0x10000;
inline constexpr int kListFlagElvesBit = 8;  ///< the list flag 0x100
