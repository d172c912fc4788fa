// The calls overhead text labels make into subsystems they may not include (the journal, chat's
// translation client and bark font, the target cursor, the world view's actions), filled at start-up.
#pragma once

#include <cstdint>

class CGump;
class CObj;

/// A target cursor's answer routine.
using BarkTargetAnswer = void (*)(CObj* target);

// Main thread only. `ResetBarkLinks` puts back the defaults: the placeholders and settings that this
// floor can reach; the program's spine fills the rest (journal, chat) at start-up. A null slot does what
// its comment says.
struct BarkLinks {
    // ---- Chat ----
    /// The Unicode font labels and the typed line draw in (`BarkFontNumber`). Null: font 0.
    int32_t (*barkFontNumber)() = nullptr;
    /// The translation client's translation-on-request flag. Null: off.
    bool (*translateOnRequest)() = nullptr;
    /// `SetTranslationSourceLanguage`: true when the language differs from the client's. Null: false.
    bool (*setTranslationSourceLanguage)(const char* language) = nullptr;
    /// `RequestTranslation` of a text with a reply routine and its data. Null: nothing.
    void (*requestTranslation)(const char16_t* text, void (*reply)(uint32_t data, const char16_t* translated),
                               uint32_t data) = nullptr;

    // ---- The journal ----
    /// Reads the pending prefix (`JournalPrefixMode` 1 plain, 2 speaker name, 3 look; `JournalSpeakerName`
    /// into `name`, 30 characters and a terminator) and sets them back to 1 and empty. Null: 1 and empty.
    uint8_t (*takeJournalPrefix)(char name[31]) = nullptr;
    /// `AddJournalTextNarrow` and `AddJournalText`: one line in a hue. Null: nothing.
    void (*addJournalTextNarrow)(const char* text, int32_t hue) = nullptr;
    void (*addJournalText)(const char16_t* text, int32_t hue) = nullptr;

    // ---- The target cursor ----
    /// True while a target cursor is up. Null: none.
    bool (*targetCursorUp)() = nullptr;
    /// The cursor's answer routine (null when it has none), and its type (1 harmful, 2 helpful).
    BarkTargetAnswer (*targetCursorAnswer)() = nullptr;
    int32_t (*targetCursorType)() = nullptr;
    /// `EndTargetCursor` (the cursor's kind goes with it). Null: nothing.
    void (*endTargetCursor)() = nullptr;
    /// The current facet's warning flag (`GetCurrentFacetFlag`). Null: clear.
    bool (*facetWarningFlag)() = nullptr;
    /// `SetDefaultCursor` with 0. Null: nothing.
    void (*resetPointer)() = nullptr;

    // ---- The world view ----
    /// The world view's double-click action on an object (`DoubleClickWorldObject`). Null: nothing.
    void (*doubleClickObject)(CObj* object) = nullptr;
    /// Opens the criminal-action warning for a target (`ShowCriminalTargetWarning`). Null: nothing.
    void (*showCriminalTargetWarning)(uint32_t serial) = nullptr;
    /// The world view's last press point, in game-area coordinates. Null: (0, 0).
    void (*worldViewPressPoint)(int32_t* x, int32_t* y) = nullptr;
    /// The last press point of a container window or paperdoll, in the window's coordinates. Null: (0, 0).
    void (*windowPressPoint)(CGump* window, int32_t* x, int32_t* y) = nullptr;
};

/// The links in use.
BarkLinks& GetBarkLinks();
/// The defaults: the placeholders of the target cursor and the world view, the rest null.
void ResetBarkLinks();
