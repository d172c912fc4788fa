// The profession page of character creation (`ProfessionGump`): the professions of "prof.txt" as a tree of
// buttons, or the custom template with its statistic and skill sliders and skill pickers.
#pragma once

#include <cstdint>
#include <vector>

#include "gumps/gump.h"
#include "gumps/notify_target.h"

class CButtonGump;
class CInputControl;
class ListBoxGump;
class ProfessionGump;
class SliderGroup;
class SliderGump;
class TextButton;
struct ProfessionEntry;

/// One profession, category or the custom template (no entry) on the page: a 195 x 60 button with a frame,
/// the entry's art and its name. The release tells the window, which may destroy the button.
class ProfessionButton : public CGump {
public:
    ProfessionButton(ProfessionEntry* professionEntry, ProfessionGump* ownerWindow);
    ~ProfessionButton() override;

    /// Repaints the frame, the art (pressed or not) and the label.
    void Paint();

    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnMouseOver(int, int) override {}
    void OnMouseLeave() override {}
    void OnHover() override {}
    /// The entry's description while a profession page exists (the custom template's for no entry).
    CWideString GetTooltipText(int px, int py) override;
    bool CloseWithAll() const override { return false; }

    ProfessionEntry* entry = nullptr;
    ProfessionGump* window = nullptr;
    int32_t pressed = 0;

    static constexpr int32_t kWidth = 195;
    static constexpr int32_t kHeight = 60;
};

// `ProfessionGump` (640 x 480 at the corner) is `CurrentProfession` from the appearance page's Next until its
// own Back, the start-location page's Back (which makes a fresh one) or the end of the front end; its
// destructor clears the entry. It is hidden, not destroyed, while the start-location page shows. Every
// change of statistics, skills or profession is written at once into the new-character record. The slider
// groups belong to the window; the buttons, sliders, pickers and list are its children. Main thread only.
class ProfessionGump : public CGump, public NotifyTarget {
public:
    ProfessionGump();
    ~ProfessionGump() override;

    /// Repaints the frame, the ornaments and, while `statsShown`, the statistic and skill values.
    void Redraw();
    /// A button for the entry (null: the custom template) at the n-th place of the listing.
    void AddProfessionButton(ProfessionEntry* entry, int n);
    void ClearProfessionButtons();
    /// Lists the top level (null), shows a profession's values, or lists a category's children.
    void SelectProfession(ProfessionEntry* entry);
    /// A profession button was released (the button may be gone afterwards).
    void OnProfessionButton(ProfessionButton* button);
    /// 0 up one level; 8-11 a skill picker; 12 the list's pick; 13 and 14 a slider group moved.
    void Notify(int32_t code) override;
    /// Writes statistics, skills and the profession number into the new-character record.
    void CommitProfession();
    /// True when the four chosen skills are pairwise different.
    bool SkillsAreUnique() const;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int, int) override { return true; }
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    bool CloseWithAll() const override { return false; }

    ListBoxGump* skillList = nullptr;
    int32_t pickerIndex = 0;
    TextButton* skillPickers[4] = {};
    SliderGroup* statGroup = nullptr;
    SliderGump* statSliders[3] = {};
    SliderGroup* skillGroup = nullptr;
    SliderGump* skillSliders[4] = {};
    int32_t chosenSkills[4] = {};
    int32_t professionNumber = 0;
    uint8_t statsShown = 0;
    ProfessionEntry* current = nullptr;
    ProfessionEntry* previous = nullptr;
    std::vector<ProfessionButton*> buttons;
    CInputControl* caption = nullptr;
    CButtonGump* nextButton = nullptr;
    CButtonGump* backButton = nullptr;

    /// The code a press on the up-one-level art sends, and the codes of the pickers, list and groups.
    static constexpr int32_t kUpOneLevel = 0;
    static constexpr int32_t kFirstPickerCode = 8;
    static constexpr int32_t kSkillListCode = 12;
    static constexpr int32_t kStatGroupCode = 13;
    static constexpr int32_t kSkillGroupCode = 14;

private:
    void BuildControls();
    void FillSkillList();
    void ShowTemplateControls(bool sliders, bool pickers);
};

/// Set while the custom template is chosen; `SelectProfession` and Back clear it (program lifetime).
extern uint8_t g_customTemplateChosen;

/// The registered profession page, or null.
ProfessionGump* GetProfessionWindow();
/// A fresh profession page as `CurrentProfession` (an earlier one destroyed), attached at the top.
void OpenProfessionGump();

/// Whether a new character may start with the skill (its name from the skill names table, any case): never
/// stealth, remove trap or spellweaving; the expansions' skills by feature and list flags; throwing not
/// for humans and elves, archery not for gargoyles while the appearance page exists.
bool IsSkillOffered(int32_t skill);

/// Next: four unique skills lead to the start-location page; else the box that shows the page again.
void OnProfessionNext(CGump* window);
/// Back: the appearance page shows again (made when there is none); this page goes.
void OnProfessionBack(CGump* window);

/// The page's texts.
inline constexpr const char* kFourUniqueSkillsText = "You must have four unique skills chosen!";
inline constexpr const char* kMissingProfessionFormat =
    "Couldn't find Profession %s in profession.txt.  Please insure that KZ is fully installed on your computer.";
inline constexpr const char* kMissingProfessionCaption = "Profession Gump";
inline constexpr const char* kSkillPickerText = "Click here";
/// The refusals of professions whose expansion the shard does not offer.
inline constexpr uint32_t kProfessionNeedsFeature10Cliloc = 1062042;
inline constexpr uint32_t kProfessionNeedsFeature40Cliloc = 1063016;
