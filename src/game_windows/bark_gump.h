// Overhead text labels: `CBarkGump` (8-bit text in a bitmap font) and `CUnicodeBarkGump` (UTF-16 text in
// the bark font), their stacks per speaker, following, fitting, drawing, clicks and expiry.
#pragma once

#include <cstdint>

#include "gumps/gump.h"
#include "gumps/gump_handle.h"

class CObj;

// A label is a top-level gump with one surface holding its rendered text. The labels of one speaker form a
// stack (newest nearest the speaker): the speaker's `overheadTexts` names its newest label, each label
// links to the next older and newer one; labels without a speaker stack on `SystemBarkChain`. The speaker
// is the gump's `owner`; the owner window (a container window or paperdoll the label belongs to) is only
// compared, never followed. Labels are made through `CreateBarkGump` and `CreateUnicodeBarkGump`, which
// answer null when the label cannot be shown. Main thread only.
class CBarkGump : public CGump {
public:
    /// The `CGump` defaults, keep flag 0, every click field 0, no links, the client's language.
    CBarkGump();
    /// Builds, places and attaches an 8-bit label (see bark_gump.cpp); check `Abandoned` after.
    CBarkGump(CObj* speaker, const char* text, uint16_t textHue, uint16_t textFont, CGump* window, int32_t keep);
    /// Leaves the stack; unless labels are deleted in bulk, the speaker's other labels are placed again.
    ~CBarkGump() override;

    // ---- Slots of `CGump` ----
    /// Half-blended into the back buffer while a newer label covers it, else the plain copy.
    void Draw(const GumpRect& clip) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    /// Deletes the label.
    void OnRightUp(int px, int py) override;
    /// The pointer over the label: it rises to the front and a clickable label lights in hue 53.
    void OnMouseOver(int px, int py) override;
    void OnMouseLeave() override;
    /// A lone click fires once the double-click time has passed.
    void OnHover() override;
    /// Game-area coordinates, unless the speaker lies in a container or is worn.
    bool IsGameViewRelative() const override;
    bool CloseWithAll() const override { return false; }
    bool IsBarkGump() const override { return true; }

    // ---- Slots it adds ----
    /// Places the label again after its speaker moved (a mobile only when its action changed or forced).
    virtual void FollowSpeaker(bool force);
    /// Renders the text again into the surface in a hue, clipped to a rectangle of the surface.
    virtual void RedrawText(uint16_t textHue, const GumpRect& rect);
    virtual bool IsNarrowText() const { return true; }

    /// Trims (oldest first) and restacks the stack the label belongs to.
    void FitStack();
    bool IsKept() const { return keep != 0; }
    /// True when a label drawn after this one overlaps it.
    bool IsCoveredByNewerLabel() const;
    /// The world view's double-click action on a mobile or corpse speaker.
    void ActivateSpeaker();
    /// A target cursor's answer, or a translation request.
    void OnSingleClick(int px, int py);
    /// The speaker while it is alive, else null.
    CObj* Speaker() const;
    /// True when the label could not be shown (its window is not open): the factory deletes it.
    bool Abandoned() const { return abandoned; }

    static constexpr int32_t kTextCapacity = 1024;  ///< 1023 characters and a terminator
    static constexpr uint16_t kHighlightHue = 53;

    uint32_t createdTime = 0;
    uint32_t duration = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t desiredX = 0;
    int32_t desiredY = 0;
    int32_t keep = 0;
    CBarkGump* older = nullptr;
    CBarkGump* newer = nullptr;
    GumpHandle ownerWindow;
    int32_t held = 0;
    int32_t pressed = 0;
    uint32_t firstClickTime = 0;
    int32_t clickState = 0;  ///< 0 idle, 1 one click waiting, 2 second click seen
    char text[kTextCapacity] = {};
    uint16_t hue = 0;
    uint16_t font = 0;
    char language[4] = {};
    int32_t lastAction = 0;

protected:
    /// Steps 3-12 of the construction, after the text and the journal line: joins the stack, places,
    /// measures, renders and attaches. `look`: a look label.
    void Settle(CObj* speaker, bool look);
    /// The text's size wrapped to a width (the Unicode label adds its outline's 2 pixels).
    virtual void MeasureLabel(int32_t wrapWidth, int32_t& w, int32_t& h);
    /// The label's text for a translation request.
    virtual void TextForTranslation(char16_t* out, int32_t capacity) const;
    /// Whether the speaker lies in a container or is worn.
    bool SpeakerIsContained() const;
    /// The right and bottom limits of the label's placement.
    void Bounds(int32_t& right, int32_t& bottom) const;
    /// The speaker's anchor in game-area coordinates (mobiles by their figure).
    void SpeakerAnchor(int32_t& ax, int32_t& ay) const;

    bool abandoned = false;
    /// Lit in the highlight hue under the pointer.
    bool lit = false;
    /// The speaker lay in a container or was worn when the label was made: screen coordinates over a window.
    bool contained = false;
};

/// A UTF-16 label: always drawn in the bark font, in colour 30 of its hue, with a one-pixel outline.
class CUnicodeBarkGump : public CBarkGump {
public:
    /// Builds, places and attaches the label; language null: "enu".
    CUnicodeBarkGump(CObj* speaker, const char16_t* text, uint16_t textHue, uint16_t textFont,
                     const char* languageCode, CGump* window);
    ~CUnicodeBarkGump() override;
    void RedrawText(uint16_t textHue, const GumpRect& rect) override;
    bool IsNarrowText() const override { return false; }

    char16_t wideText[kTextCapacity] = {};

protected:
    void MeasureLabel(int32_t wrapWidth, int32_t& w, int32_t& h) override;
    void TextForTranslation(char16_t* out, int32_t capacity) const override;
};

/// The newest label without a speaker.
extern CBarkGump* SystemBarkChain;

/// A label's lifetime for its height: `BarkTimeModifier` x 4000 / 100 ms, times the lines (height / 15, at
/// least 1) when `ScaleBarkTimes` is on.
uint32_t BarkDurationMs(int32_t height);

/// Makes a label; null when it cannot be shown (a contained speaker whose window is not open).
CBarkGump* CreateBarkGump(CObj* speaker, const char* text, uint16_t hue, uint16_t font, CGump* window,
                          int32_t keep);
CBarkGump* CreateUnicodeBarkGump(CObj* speaker, const char16_t* text, uint16_t hue, uint16_t font,
                                 const char* languageCode, CGump* window);

/// A label without speaker centred on a point of the game area: at (x - its width / 2, y - its height / 2).
CBarkGump* ShowBarkLabelCentredAt(const char* text, int32_t hue, int32_t font, int32_t x, int32_t y);
/// A `CUnicodeBarkGump` without speaker showing one system line.
CBarkGump* ShowUnicodeBarkGump(const char16_t* text, uint16_t hue, uint16_t font, const char* languageCode);

/// The translation's reply: the text over the object with the serial (hue 53, bark font, the client's
/// language); nothing when the object is gone.
void OnBarkTranslation(uint32_t serial, const char16_t* translated);

// ---- The gump framework's and the world's calls on labels ----

/// The label's age passed its duration (item property labels included).
bool BarkGumpExpired(CGump* gump, uint32_t now);
/// The window a label belongs to, or null.
CGump* BarkOwnerWindow(CGump* gump);
/// For the newest label of a stack: follows the speaker with every label, then fits a speaker's stack.
void PlaceBarkStack(CGump* gump);
/// Deletes every label of an object (in bulk: no restacking).
void DeleteObjectLabels(CObj& object);
/// Deletes every label there is, over objects and without a speaker alike (in bulk).
void DeleteAllOverheadTexts();
/// Deletes the object's labels that are not kept, oldest first, while it has at least `keepBelow` (0:
/// all that are not kept).
void TrimObjectLabels(CObj& object, int32_t keepBelow);
/// The movement step: every label of the object follows (forced when it moved), then the stack is fitted.
void FollowObjectLabels(CObj& object, bool moved);
/// The number of labels in an object's stack.
int32_t CountObjectLabels(const CObj& object);
