// The macro list: keys bound to short lists of steps, the macro file that stores them, and the step texts.
//
// A macro binds a key with Ctrl, Alt and Shift states to at most ten steps; the runner (macro_runner.h)
// runs them when the key is pressed in the world. The list lives from the first load to shut-down; every
// load, and every `ReplaceMacroList` (the options window's Apply), replaces it whole, and replacing the list
// stops a running macro, since the runner's place belonged to the old list. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// A macro holds at most this many steps; further step lines of a block in the file are dropped.
/// The macro file of the editor and the runner (an older "macros.txt" is copied to it once).
inline constexpr const char* kMacroFileName = "macros2d.txt";
inline constexpr int32_t kMacroStepLimit = 10;
/// Step lines are cut to this many UTF-16 units, and a step's text to `kMacroTextLimit` units.
inline constexpr size_t kMacroLineLimit = 255;
inline constexpr size_t kMacroTextLimit = 127;
/// The key-name file has one line per scan code 0 to 88.
inline constexpr int32_t kMacroKeyNameCount = 89;
/// The line that ends a macro block in the file.
inline constexpr std::string_view kMacroEndLine = "########";

/// The action numbers of a step; the keyword each one has in the macro file is `MacroKeyword`.
enum class MacroAction : int32_t {
    None = 0,
    Say = 1, Emote, Whisper, Yell, Walk, WarPeace, Paste, Open, Close, Minimize,
    Maximize = 11, OpenDoor, UseSkill, LastSkill, CastSpell, LastSpell, LastObject, Bow, Salute, QuitGame,
    AllNames = 21, LastTarget, TargetSelf, ArmDisarm, WaitForTarget, TargetNext, AttackLast, Delay,
    CircleTrans, Nothing,
    CloseGumps = 31, AlwaysRun, SaveDesktop, KillGumpOpen, PrimaryAbility, SecondaryAbility, EquipLastWeapon,
    SetUpdateRange, ModifyUpdateRange, IncreaseUpdateRange,
    DecreaseUpdateRange = 41, MaxUpdateRange, MinUpdateRange, DefaultUpdateRange, UpdateRangeInfo,
    EnableRangeColor, DisableRangeColor, ToggleRangeColor, InvokeVirtue, SelectNext,
    SelectPrevious = 51, SelectNearest, AttackSelectedTarget, UseSelectedTarget, CurrentTarget,
    TargetSystemOnOff, ToggleBuffIconWindow, BandageSelf, BandageTarget, ToggleGargoyleFlying,
    RecordDress = 61, Undress, Dress, RecordArm, Disarm, Arm, UseObject,
};
inline constexpr int32_t kMacroActionCount = 67;

/// One step: an action, a number whose meaning depends on the action, and the text of the text actions.
struct MacroStep {
    int32_t action = 0;    ///< 1 to 67 (`MacroAction`); 0 = empty
    int32_t argument = 0;  ///< direction, window, skill row, spell id, hand, set, virtue, category or object kind
    std::u16string text;   ///< the text actions' text (at most `kMacroTextLimit` units); empty otherwise

    bool operator==(const MacroStep&) const = default;
};

/// One macro: its key and modifier states and its steps.
struct MacroRecord {
    int32_t virtualKey = 0;  ///< Windows virtual-key number of the key
    int32_t keyParam = 0;    ///< the key's scan code shifted left by 16, as key messages carry it
    int32_t ctrl = 0;        ///< 0 or 1 each: the modifiers that must be down
    int32_t alt = 0;
    int32_t shift = 0;
    int32_t stepCount = 0;   ///< 0 to `kMacroStepLimit`
    std::array<MacroStep, kMacroStepLimit> steps{};
    /// The block's lines after the steps that the reader could not take (a step it does not know and the
    /// rest of the block, steps past the tenth), as the file held them, line ends included. A save writes
    /// them back after the steps, so that a macro written by a reader that knew more loses nothing here.
    std::string unreadLines;

    bool operator==(const MacroRecord&) const = default;
};

// ---- The list ----

/// The macros in file order; position n is macro number n.
const std::vector<MacroRecord>& GetMacroList();
/// Replaces the whole list (the options window's Apply), stopping a running macro. Does not save.
void ReplaceMacroList(std::vector<MacroRecord> list);

/// Reloads the key names and then the current character's macro file (only the key names while no shard
/// or character is chosen); replaces the list, stopping a running macro. A damaged file keeps the macros it
/// gives and leaves one warning naming the file and its first line at fault; a key name table that is
/// missing or short is named by its own warning, and the macros on the keys it cannot name are not loaded.
/// What the reader could not take (whole blocks, and the lines of a block after its last readable step)
/// is kept as it stood, for the save.
void LoadMacros();
/// Writes the whole list to the current character's macro file ("macros2d.txt" in the working folder when
/// no character folder takes it), with the blocks the last load could not read back in their places: a
/// save never holds less than the file it was loaded from. False when no place could be written (logged,
/// the program goes on).
bool SaveMacros();
/// Empties the list, forgets the key names and the blocks kept unread (shut-down).
void FreeMacros();

// ---- Keys ----

/// The name a key is stored under: the platform's name of `keyParam`'s scan code (bits 16-23), at most
/// 19 characters; "" for no key.
std::string MacroKeyName(int32_t keyParam);

// ---- Step texts ----

/// The argument a step line carries for an action.
enum class MacroArgument {
    None,        ///< nothing after the keyword
    Text,        ///< the rest of the line, runs of blanks shrunk to one
    Direction,   ///< "NW" 0 ... "W" 7
    Window,      ///< "Configuration" 0 ... "BardSpellBook" 22
    Skill,       ///< a skill name; the number is its row in the skill-name table
    Spell,       ///< a spell name; the number is its spell id
    Hand,        ///< "LeftHand" 1, "RightHand" 2
    Virtue,      ///< "Honor" 1, "Sacrifice" 2, "Valor" 3
    Category,    ///< "Hostile" 1 ... "Mobile" 5
    DressRecord, ///< "RecordDress1".."RecordDress4" 1-4, followed by the set's serials
    DressSet,    ///< "Dress1".."Dress4"
    ArmRecord,   ///< "RecordArm1".."RecordArm4", followed by the set's serials
    ArmSet,      ///< "Arm1".."Arm4"
    ObjectKind,  ///< "HealPotion" 1 ... "SpellTrigger" 14
};

/// One word of an argument vocabulary and the number it stands for.
struct MacroWord {
    const char* word;
    int32_t value;
};

/// The keyword of an action 1-67 as the file stores it ("Say", "Arm/Disarm"), or null for another number.
const char* MacroKeyword(int32_t action);
/// The argument kind of an action (`None` for a number outside 1-67).
MacroArgument MacroArgumentOf(int32_t action);
/// The words of a vocabulary in number order (empty for None, Text, Skill and Spell, which use the skill
/// and spell tables). The window list holds all 23 windows.
std::span<const MacroWord> MacroVocabulary(MacroArgument kind);

/// Reads a step line (the text after the "+" of the file, already UTF-16) into `step`, which is cleared
/// first. False when the first word is not a keyword; true otherwise, also when the argument is missing
/// or matches nothing. Dress and arm record lines also fill the recorded set (macro_runner.h).
bool ParseMacroStep(std::u16string_view line, MacroStep& step);
/// The line of a step: keyword, one blank, the argument word or text.
std::u16string FormatMacroStep(const MacroStep& step);
