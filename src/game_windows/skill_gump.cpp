// CSkillGump, the skills window, and SkillStateButton, its lock button.
#include "game_windows/skill_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game_windows/game_window_boundary.h"
#include "game_windows/skill_groups.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/panel_drawers.h"
#include "gumps/thumb_gump.h"
#include "gumps/toggle_control.h"
#include "gumps/waiting_gump.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/general_info_requests.h"
#include "net/packet_codec.h"
#include "net/play_requests.h"
#include "render/colors.h"
#include "render/cursor.h"
#include "render/game_view.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"
#include "base/time_source.h"
#include "world/character_records.h"
#include "world/skill_names.h"

// Keeps the skills window: a scrollable list of skill groups that can be opened, renamed, added to
// and deleted, with skills dragged between them. `BuildLines` turns the skill order, the group
// table and the open flags into one list of lines. `RedrawList` clamps the scroll to that list,
// paints it and recreates the buttons beside it, so handlers change state first and redraw last.
// The mouse handlers record a press and later settle whether it was a click, a skill drag or a
// window move. Changes to the groups go to the global table and are saved at once.
CSkillGump* g_skillGump = nullptr;
// The second window, opened read-only by `OpenLockStateSkillGump`. It can be open beside the
// first, so functions that fill or redraw must pick the right pointer.
CSkillGump* g_lockStateSkillGump = nullptr;

namespace {

// The window's arts and places.
constexpr int32_t kBackgroundArt = 8000;
// Used with `kNarrowWidth` when the art at `kBackgroundArt` does not exist. The constructor and
// `DrawBackground` make the same test, so size and picture agree.
constexpr int32_t kNarrowBackgroundArt = 2080;
constexpr int32_t kNarrowWidth = 345;
constexpr int32_t kHeight = 300;
constexpr int32_t kResizeMinimumHeight = 220;
constexpr int32_t kMinimizedArt = 2105;
constexpr int32_t kMinimizeButtonArt = 2093;
constexpr int32_t kLineUpArt = 2084;
constexpr int32_t kLineDownArt = 2085;
constexpr int32_t kOpenArt = 2086;
constexpr int32_t kShutArt = 2087;
constexpr int32_t kThumbArt = 2088;
constexpr int32_t kDividerArt = 2091;
constexpr int32_t kGripArt = 2094;
constexpr int32_t kGripPressedArt = 2095;
constexpr int32_t kTitleArt = 2100;
constexpr int32_t kHeaderRuleArt = 2101;
constexpr int32_t kTotalLabelArt = 2102;
constexpr int32_t kUseArt = 2103;
constexpr int32_t kUsePressedArt = 2104;
/// The toggles' box: off and on.
constexpr int32_t kToggleOffArt = 2360;
constexpr int32_t kToggleOnArt = 2361;
constexpr int32_t kNewGroupArt = 2445;
constexpr int32_t kLineHeight = 17;
constexpr int32_t kHeaderFont = 6;
constexpr int32_t kSkillFont = 9;
constexpr int32_t kSkillHue = 648;
constexpr int32_t kTotalFont = 3;
constexpr int32_t kTotalHue = 101;
// With its NUL, a name of this length exactly fills the 17 bytes of a group name slot, so raising
// this alone would let `EndGroupRename` write past the slot.
constexpr int32_t kRenameLength = 16;
// Pixels the pointer must exceed on either axis before a press becomes a drag: a move of 4 is
// still a click, 5 is a drag.
constexpr int32_t kDragThreshold = 4;
// How far beyond the left or right edge a dragged skill must go before it turns into an icon.
constexpr int32_t kIconDistance = 20;
constexpr uint8_t kDesktopSkillsType = 4;
constexpr uint8_t kSkillActionType = 0x24;

bool g_skillGumpWanted = false;

/// The "New Group" label sits centred on its button, in bitmap font 1, hue 7.
constexpr int32_t kNewGroupLabelFont = 1;
constexpr int32_t kNewGroupLabelHue = 7;

uint16_t HighlightColour() { return MakeColor(169, 152, 99); }

// Zero when the text cannot be measured, so callers that place or align by the width still get a
// usable number.
int32_t TextWidth(int font, const char* text) {
    int w = 0;
    int h = 0;
    int a = 0;
    if (!MeasureText(font, text, &w, &h, &a)) return 0;
    return w;
}

// Measured on a sample with a tall letter and a descender, so the height depends on the font and
// not on the text to be drawn.
int32_t TextHeight(int font) {
    int w = 0;
    int h = 0;
    int a = 0;
    if (!MeasureText(font, "Aq", &w, &h, &a)) return 0;
    return h;
}

/// The fonts draw a line from its baseline; the window places the tops of its texts. One baseline per
/// font, so that every line of the list sits alike.
int32_t BaselineBelow(int font, int32_t top) {
    // The third measured value is the distance from top to baseline: a top of 72 and a distance of
    // 12 give a baseline of 84. A font that cannot be measured leaves the top unchanged.
    int w = 0;
    int h = 0;
    int a = 0;
    if (!MeasureText(font, "Aq", &w, &h, &a)) return top;
    return top + a;
}

/// A line of bitmap text on a transparent surface of its own; never hit, so presses reach what lies under it.
class SkillGumpLabel : public CGump {
public:
    // The size comes from the text itself and is at least 1 by 1, so an empty or unmeasurable text
    // still gives a surface with pixels.
    SkillGumpLabel(int32_t lx, int32_t ly, const char* text, int font, int hue)
        : CGump(lx, ly, 0, nullptr, 1, std::max(TextWidth(font, text), 1), std::max(TextHeight(font), 1)) {
        kindName = "skill gump label";
        MakeSurface(0, stride, height);
        if (surfaces[0].surface)
            DrawText(0, BaselineBelow(font, 0), font, hue, text, surfaces[0].surface->Pixels(),
                     surfaces[0].surface->width, GumpRect{0, 0, width, height});
    }
    bool HitTest(int, int) override { return false; }
};

// The validity test comes before the virtual `IsSkillGump` call, because a stored pointer may
// outlive its window; the kind test is what makes the cast correct. Callers treat null as "no
// skills window".
CSkillGump* SkillGumpOf(CGump* gump) {
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsSkillGump()) return nullptr;
    return static_cast<CSkillGump*>(gump);
}

void OnMinimizeButton(CGump* window) {
    if (CSkillGump* skills = SkillGumpOf(window)) skills->Minimize();
}
void OnLineUpButton(CGump* window) {
    if (CSkillGump* skills = SkillGumpOf(window)) skills->LineUp();
}
void OnLineDownButton(CGump* window) {
    if (CSkillGump* skills = SkillGumpOf(window)) skills->LineDown();
}
void OnNewGroupButton(CGump* window) {
    if (CSkillGump* skills = SkillGumpOf(window)) skills->AddGroup();
}
void OnResizeGrip(CGump* window) {
    CSkillGump* skills = SkillGumpOf(window);
    if (skills == nullptr) return;
    // The frame may reach to 20 pixels above the bottom of the game view: a view 600 high with the
    // window at y 100 allows 480. Near the bottom that can drop below the frame's minimum, so the
    // next line raises it to keep the range from inverting.
    int32_t maximum = GetGameViewHeight() - skills->y - 20;
    maximum = std::max(maximum, kResizeMinimumHeight);
    // The same width is passed as minimum and maximum, so the frame can change nothing but the
    // height.
    CGump* frame = GetGameWindowBoundary().createResizeGump(skills->x, skills->y, skills->width, skills->height,
                                                            skills->width, kResizeMinimumHeight, skills->width,
                                                            maximum, skills, 0);
    if (frame != nullptr) CGump::Attach(frame, nullptr);
}
/// The use button carries its skill row as its id, which the press writes into the window.
void OnUseButton(CGump* window) {
    if (window == nullptr || !IsValidObject(window)) return;
    const int32_t row = window->commandId;
    // The row later names a skill in the packet and in `LastUsedSkill`, so an id outside the table
    // ends the press here.
    if (row < 0 || row >= kSkillRows) return;
    char text[32];
    // The request is text: row 21 becomes "21 0", sent with its NUL as 5 bytes.
    std::snprintf(text, sizeof(text), "%d %d", row, 0);
    PacketBuffer<64> packet;
    BuildActionRequestPacket(packet, kSkillActionType, text, static_cast<uint32_t>(std::strlen(text) + 1));
    SendPacket(packet);
    LastUsedSkill = row;
}

}  // namespace

// ---- Globals ----

void FormatSkillTenths(char* out, size_t size, int64_t tenths) {
    // Integer division and remainder avoid rounding: 755 gives "75.5" and 1000 gives "100.0". The
    // value is expected to be zero or more, since a negative remainder would carry its own sign.
    std::snprintf(out, size, "%lld.%lld", static_cast<long long>(tenths / 10), static_cast<long long>(tenths % 10));
}

bool IsSkillGumpWanted() { return g_skillGumpWanted; }
void SetSkillGumpWanted(bool wanted) { g_skillGumpWanted = wanted; }

// Rows 49 to 53 depend on the server. Direct server mode stands in for the character list flag but
// not for the feature bit, so rows 49, 51, 52 and 53 still need theirs. A hidden row gets no line
// in the list but still counts in the total.
bool IsSkillShown(int32_t row) {
    const bool newerList = IsCharacterListFlagSet(5) || IsDirectServerMode();
    const bool newestList = IsCharacterListFlagSet(7) || IsDirectServerMode();
    switch (row) {
        case 49:
        case 51:
            return IsFeatureEnabled(0x10) && newerList;
        case 50:
            return newerList;
        case 52:
        case 53:
            return IsFeatureEnabled(0x40) && newestList;
        default:
            return true;
    }
}

// Reuses the open window when there is one, so the scroll position and the open groups survive;
// else a new one is made at (100, 100), which a stored desktop place may override.
void BringUpSkillGump() {
    if (CSkillGump* skills = SkillGumpOf(g_skillGump)) {
        if (skills->minimized != 0) skills->Maximize();
        // Clamped after the window is restored, since the full window can reach off the screen
        // where its small picture did not.
        CGump::ClampToScreen(skills);
        skills->BringToFront(false);
        return;
    }
    // The pointer is null or no longer names a valid skills window at this point, so it is dropped
    // before a new one is made.
    g_skillGump = nullptr;
    auto* skills = new CSkillGump(100, 100);
    g_skillGump = skills;
    CGump::Attach(skills, nullptr);
}

void OpenLockStateSkillGump() {
    auto* skills = new CSkillGump(100, 100);
    skills->readOnly = 1;
    skills->SetHaveLockStates(true);
    CGump::Attach(skills, nullptr);
    g_lockStateSkillGump = skills;
}

// Stores one row's numbers in the chosen window's own arrays, not in `g_skills`. Nothing happens
// when that window is closed.
void SetSkillGumpEntry(bool lockStateWindow, int32_t index, int32_t value, int32_t baseValue, int32_t lock,
                       int32_t cap) {
    CSkillGump* skills = SkillGumpOf(lockStateWindow ? g_lockStateSkillGump : g_skillGump);
    if (skills == nullptr) return;
    skills->SetSkill(index, value, baseValue, lock, cap);
    if (!lockStateWindow) skills->SetHaveLockStates(false);
}

// For changes made outside the windows, such as new values or names. Each pointer is checked
// separately, as either window may be closed.
void RedrawSkillGumps() {
    if (CSkillGump* skills = SkillGumpOf(g_skillGump)) skills->RedrawList(-1);
    if (CSkillGump* skills = SkillGumpOf(g_lockStateSkillGump)) skills->RedrawList(-1);
}

void CommitSkillGroupRename(CGump* gump) {
    // The focus holder is the rename field; its window ends the rename.
    CGump* window = gump != nullptr && IsValidObject(gump) ? gump->parent : nullptr;
    // While a rename runs, the focus holder is the field and its parent is the skills window. When
    // the window itself holds the focus its parent is no skills window, so the second branch just
    // clears the selection.
    if (CSkillGump* skills = SkillGumpOf(window)) skills->EndGroupRename();
    else if (CSkillGump* self = SkillGumpOf(gump)) self->EndSelection();
}

// ---- SkillStateButton ----

int32_t SkillStateButton::ArtOf(uint8_t lockState) {
    // State 0 and any unexpected value share the default art, so a button has a picture whatever
    // it is given.
    switch (lockState) {
        case 1:
            return 2438;
        case 2:
            return 2092;
        default:
            return 2436;
    }
}

SkillStateButton::SkillStateButton(int32_t bx, int32_t by, int32_t skillRow, uint8_t lockState, bool isReadOnly)
    : CGump(bx, by, 0, nullptr, 1, 1, 1), readOnly(isReadOnly ? 1 : 0), skill(skillRow), lock(lockState) {
    kindName = "SkillStateButton";
    // The player's window shows the global state; a read-only window keeps the state it was given and
    // never writes it into the player's table.
    if (readOnly == 0 && skill >= 0 && skill < kSkillCount) g_skills[skill].lock = lockState;
    // The base was built 1 by 1; this gives the button the real size of its art, which drawing and
    // hit testing rely on.
    Redraw();
}

SkillStateButton::~SkillStateButton() = default;

// Measures the art again on each call because the three states use different arts. The size is set
// before the surface is made, so the surface fits the new picture.
void SkillStateButton::Redraw() {
    const int32_t art = ArtOf(lock);
    const GumpArtSize size = GumpArtSizeOf(art);
    width = std::max(size.width, 1);
    height = std::max(size.height, 1);
    stride = GumpStride(width);
    if (!MakeSurface(0, width, height) || !surfaces[0].surface) return;
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpanTransparent, art, 0, 0, surface.Pixels(), surface.width, surface.height);
}

void SkillStateButton::Draw(const GumpRect& clip) { CGump::Draw(clip); }

// The whole rectangle takes the press, transparent pixels of the art included, which makes the
// small picture easier to hit.
bool SkillStateButton::HitTest(int px, int py) { return px >= 0 && py >= 0 && px < width && py < height; }

// With the capture the release comes to this button even if the pointer has left it by then.
void SkillStateButton::OnLeftDown(int, int) { SetMouseCaptureGump(this); }

void SkillStateButton::OnLeftUp(int, int) {
    // Released before the early return, so a read-only button does not keep the mouse.
    SetMouseCaptureGump(nullptr);
    if (readOnly != 0 || skill < 0 || skill >= kSkillCount) return;
    // Steps 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. It starts from the global state and not
    // from the button's copy, which may be older than the last update from the server.
    lock = static_cast<uint8_t>((g_skills[skill].lock + 1) % 3);
    g_skills[skill].lock = lock;
    PacketBuffer<16> packet;
    BuildSkillLockPacket(packet, static_cast<uint16_t>(skill), lock);
    SendPacket(packet);
    // Just the button is redrawn. `RedrawList` would delete every line button, this one included,
    // while its handler is still running.
    Redraw();
}

// ---- CSkillGump: building ----

CSkillGump::CSkillGump(int32_t gx, int32_t gy) : CGump(gx, gy, 0, nullptr, 2, 1, kHeight) {
    kindName = "skill gump";
    // 1. Names fresh from the data file; own values cleared.
    LoadSkillNames();
    // 2. The desktop's place for the window, else the arguments.
    PendingDesktopEntry placed;
    // The result is needed twice: here for the position, and at the end of the constructor for the
    // saved size and minimised state.
    const bool restored = TakePendingDesktopEntry(kDesktopSkillsType, placed);
    if (restored) {
        x = restoreX = placed.x;
        y = restoreY = placed.y;
    }
    // 3. The background family and the size; the minimised picture.
    int32_t artWidth = GumpArtWidth(kBackgroundArt);
    // Falls back to the narrow width when the wide background is missing, because a missing art
    // has no width to offer.
    if (!GumpArtSizeOf(kBackgroundArt).Exists()) artWidth = kNarrowWidth;
    width = artWidth;
    stride = GumpStride(width);
    height = kHeight;
    // Equal limits pin the width, so `Resize` can change the height alone.
    minWidth = maxWidth = width;
    minHeight = kHeight;
    const GumpArtSize small = GumpArtSizeOf(kMinimizedArt);
    minimizedWidth = small.width;
    minimizedHeight = small.height;
    // Surface 1 holds the minimised picture and surface 0 the full window. Sizes of at least 1
    // keep the surface valid when the art is missing.
    if (MakeSurface(1, std::max(small.width, 1), std::max(small.height, 1)) && surfaces[1].surface) {
        GumpSurface& mini = *surfaces[1].surface;
        DrawGumpArt(CopySpanTransparent, kMinimizedArt, 0, 0, mini.Pixels(), mini.width, mini.height);
    }
    MakeSurface(0, stride, height);
    // The lower edge of the list, level with the lower divider. With a grip 10 high it is 300 - 10
    // - 70 = 220. `Resize` repeats the formula, and it must be set before the first `RedrawList`,
    // which uses it to decide which lines fit.
    listBottom = height - GumpArtHeight(kGripArt) - 70;
    // 4. The children.
    BuildChildren();
    // 5. Rows with flag bit 1 get the wider hit area.
    for (int32_t row = 0; row < kSkillRows; ++row)
        hitExtension[row] = (SkillNameTable.Flags(row) & kSkillFlagStateFromZero) != 0 ? 1 : 0;
    // 6. The list from its first group.
    lineCount = CountLines();
    RedrawList(-1);
    // Applied last because `Resize` moves the children and redraws the list, so both must exist.
    // Minimising follows, so the window already has its full size when it is restored.
    if (restored) {
        // A stored height of 0 or less means no size was kept, and the default stays.
        if (placed.height > 0) Resize(placed.width, placed.height, 0);
        if (placed.minimized != 0) Minimize();
    }
}

// Each pointer is cleared only if it names this window, so closing one window leaves the other
// reachable and `BringUpSkillGump` can open a new one.
CSkillGump::~CSkillGump() {
    if (g_skillGump == this) g_skillGump = nullptr;
    if (g_lockStateSkillGump == this) g_lockStateSkillGump = nullptr;
}

// Children of the lower half are placed from `height` and kept in members, because
// `PlaceLowerChildren` must move them with the same offsets after a resize. At the starting height
// of 300 the new group button lies at y 241 and the toggles at 240 and 252. The two buttons at the
// top stay put and need no member.
void CSkillGump::BuildChildren() {
    AttachPushButton(this, 170, 0, kMinimizeButtonArt, kMinimizeButtonArt, kMinimizeButtonArt, OnMinimizeButton);
    AttachPushButton(this, 290, 56, kLineUpArt, kLineUpArt, kLineUpArt, OnLineUpButton);
    const int32_t gripHeight = GumpArtHeight(kGripArt);
    newGroupButton = new CButtonGump(56, height - 59, this, CButtonGump::kPush, 0, OnNewGroupButton, kNewGroupArt,
                                     kNewGroupArt, 0);
    Attach(newGroupButton, this);
    AttachLabel(newGroupButton);
    lineDownButton = new CButtonGump(290, height - gripHeight - 66, this, CButtonGump::kPush, 0, OnLineDownButton,
                                     kLineDownArt, kLineDownArt, 0);
    Attach(lineDownButton, this);
    gripButton = new CButtonGump(170, height - gripHeight - 3, this, CButtonGump::kPush, 0, OnResizeGrip, kGripArt,
                                 kGripPressedArt, 0);
    Attach(gripButton, this);
    // The thumb's track ends with the list, above the line-down arrow.
    thumb = new CThumbGump(width - 50, 72, true, height - gripHeight - 70, this, kThumbArt);
    Attach(thumb, this);
    // `OnChildKey` tells the two toggles apart by these pointers.
    showRealToggle = new CToggleControl(width - 150, height - 60, this, kToggleOffArt, kToggleOnArt, 1, 902,
                                        "- Show Real", 0, 0, 0);
    Attach(showRealToggle, this);
    showCapsToggle = new CToggleControl(width - 150, height - 48, this, kToggleOffArt, kToggleOnArt, 1, 902,
                                        "- Show Caps", 0, 0, 0);
    Attach(showCapsToggle, this);
}

void CSkillGump::AttachLabel(CGump* button) {
    newGroupLabel = new SkillGumpLabel(0, 0, "New Group", kNewGroupLabelFont, kNewGroupLabelHue);
    // Half the spare room goes on either side: a button at x 56, 100 wide, puts a label 60 wide at
    // 56 + 20 = 76. The button must be built first, as its size comes from its art.
    newGroupLabel->x = button->x + (button->width - newGroupLabel->width) / 2;
    newGroupLabel->y = button->y + (button->height - newGroupLabel->height) / 2;
    Attach(newGroupLabel, this);
}

// Stores the numbers in 16 bits and draws nothing, so a caller can fill many rows and redraw once.
// They show only while `useOwnValues` is set.
void CSkillGump::SetSkill(int32_t row, int32_t value, int32_t baseValue, int32_t lock, int32_t cap) {
    if (row < 0 || row >= kSkillRows) return;
    ownValue[row] = static_cast<uint16_t>(value);
    ownBase[row] = static_cast<uint16_t>(baseValue);
    ownLock[row] = static_cast<uint16_t>(lock);
    ownCap[row] = static_cast<uint16_t>(cap);
}

// ---- Lines ----

int32_t CSkillGump::SkillsInGroup(int32_t group) const {
    // Counts by the stored group, so a skill being dragged still counts where it came from until
    // it is dropped. Rows that `IsSkillShown` hides are counted too.
    int32_t count = 0;
    for (int32_t i = 0; i < SkillNameTable.count; ++i)
        count += SkillGroupTable.GroupOf(SkillNameTable.sortedIndex[i]) == group ? 1 : 0;
    return count;
}

int32_t CSkillGump::CountLines() const {
    // A header for each group, then the skills of the open ones: three groups with one open that
    // holds five skills give 8.
    int32_t count = SkillGroupTable.groupCount;
    for (int32_t group = 0; group < SkillGroupTable.groupCount; ++group)
        if (expanded[group] != 0) count += SkillsInGroup(group);
    return count;
}

std::vector<CSkillGump::Line> CSkillGump::BuildLines() const {
    std::vector<Line> lines;
    // `draggedSkill` is a place in the sorted order, not a skill row. It is turned into a row
    // here, or -1, which matches no row.
    const int32_t draggedRow = draggedSkill >= 0 && draggedSkill < SkillNameTable.count
                                   ? SkillNameTable.sortedIndex[draggedSkill]
                                   : -1;
    for (int32_t group = 0; group < SkillGroupTable.groupCount; ++group) {
        // A header is listed even for a closed or empty group, so it can still be clicked or
        // chosen as a drop target.
        lines.push_back({true, group, 0, 0});
        if (expanded[group] == 0) continue;
        for (int32_t pos = 0; pos < SkillNameTable.count; ++pos) {
            const int32_t row = SkillNameTable.sortedIndex[pos];
            // While a skill is dragged it is listed under the group it would drop into. This shows
            // the result without touching the stored table, so giving up the drag needs no undo.
            const int32_t shownIn = row == draggedRow && dropGroup >= 0 ? dropGroup : SkillGroupTable.GroupOf(row);
            if (shownIn != group || !IsSkillShown(row)) continue;
            // Both numbers are kept because they serve different tables: the sorted place
            // identifies a pressed or dragged skill, the row finds its name, values and group.
            lines.push_back({false, group, pos, row});
        }
    }
    return lines;
}

void CSkillGump::ClampScroll() {
    const auto lines = BuildLines();
    const int32_t last = static_cast<int32_t>(lines.size()) - 1;
    // Keeps the top line on an existing line: with 12 lines a scroll of 20 becomes 11. The inner
    // maximum gives a valid range when the list is empty.
    scrollLine = std::clamp(scrollLine, 0, std::max(last, 0));
    if (!lines.empty()) {
        topIsGroup = lines[scrollLine].isGroup ? 1 : 0;
        topLine = lines[scrollLine].isGroup ? lines[scrollLine].group : lines[scrollLine].sortedPos;
    }
}

// Returns the place among the visible lines, not in the whole list, so callers add `scrollLine`
// and check it against the list's size. -1 means no line.
int32_t CSkillGump::LineAt(int py) const {
    if (py < listTop + 2 || py >= listBottom - 2) return -1;
    const int32_t visible = (py - listTop - 2) / kLineHeight;
    return LineFits(visible) ? visible : -1;
}

int32_t CSkillGump::ShownValue(int32_t row) const {
    if (row < 0 || row >= kSkillRows) return 0;
    // Caps win over real values, and real values over the shown ones. All three are in tenths, so
    // every caller formats them alike.
    if (useOwnValues != 0) return showCaps != 0 ? ownCap[row] : showReal != 0 ? ownBase[row] : ownValue[row];
    const SkillEntry& entry = g_skills[row];
    return showCaps != 0 ? entry.cap : showReal != 0 ? entry.baseValue : entry.value;
}

// ---- Drawing ----

void CSkillGump::DrawBackground() {
    GumpSurface& surface = *surfaces[0].surface;
    // Cleared first because the art is copied without its transparent pixels; otherwise the last
    // list's text would show through the gaps.
    std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
    const int32_t family = GumpArtSizeOf(kBackgroundArt).Exists() ? kBackgroundArt : kNarrowBackgroundArt;
    const int32_t minimizeHeight = GumpArtHeight(kMinimizeButtonArt);
    const int32_t gripHeight = GumpArtHeight(kGripArt);
    DrawVerticalTiledArt(family, 2, surface, minimizeHeight - 1, gripHeight);
    DrawGumpArt(CopySpanTransparent, kTitleArt, 150, minimizeHeight + 10, surface.Pixels(), surface.width,
                surface.height);
    DrawGumpArt(CopySpanTransparent, kTotalLabelArt, 30, height - gripHeight - 56, surface.Pixels(), surface.width,
                surface.height);
    DrawGumpArt(CopySpanTransparent, kDividerArt, 65, minimizeHeight + 36, surface.Pixels(), surface.width,
                surface.height);
    // Drawn at the height that `listBottom` holds, so the lines end at the divider.
    DrawGumpArt(CopySpanTransparent, kDividerArt, 65, height - gripHeight - 70, surface.Pixels(), surface.width,
                surface.height);
}

// Draws from `scrollLine` until the list ends or a line no longer fits. `RebuildButtons` walks the
// same lines with the same limits, which keeps each button beside its text.
void CSkillGump::DrawLines(const std::vector<Line>& lines) {
    GumpSurface& surface = *surfaces[0].surface;
    const GumpRect whole{0, 0, width, height};
    for (int32_t i = 0; scrollLine + i < static_cast<int32_t>(lines.size()) && LineFits(i); ++i) {
        const Line& line = lines[scrollLine + i];
        const int32_t top = LineY(i);
        if (line.isGroup) {
            const char* name = SkillGroupTable.groupNames[line.group];
            const bool editing = renaming != 0 && selectedGroup == line.group;
            int32_t nameWidth = TextWidth(kHeaderFont, name);
            // A closed group cannot show the dragged skill as a line of its own, so its header is
            // highlighted to mark the drop target.
            const bool dropOver = draggedSkill >= 0 && dropGroup == line.group && expanded[line.group] == 0;
            if (selectedGroup == line.group || dropOver) {
                // Behind a plain name the highlight gets an odd width: 40 becomes 41 and 41 stays.
                // During a rename it runs to the right side of the list, as the text may grow.
                int32_t right = editing ? listRight - 2 : listLeft + 16 + (nameWidth % 2 == 0 ? nameWidth + 1 : nameWidth);
                // The lower edge is capped so the highlight of the last line does not run over the
                // divider.
                FillSurfaceRect(listLeft + 16, top, right, std::min(top + 16, listBottom - 2), HighlightColour(), surface);
            }
            // An empty group gets no arrow, in step with `HeaderClick`, which ignores a press
            // there.
            if (SkillsInGroup(line.group) > 0)
                DrawGumpArt(CopySpanTransparent, expanded[line.group] != 0 ? kOpenArt : kShutArt, listLeft, top - 1,
                            surface.Pixels(), surface.width, surface.height);
            // During a rename the input field lies over the name and shows the text, so the stored
            // name and the rule after it are left out.
            if (!editing) {
                DrawTextEllipsis(listLeft + 16, BaselineBelow(kHeaderFont, top), kHeaderFont, 0, name,
                                 surface.Pixels(), surface.width, GumpRect{0, 0, width, height});
                // The rule starts 4 pixels after the name and stops 12 short of the list's right
                // side. A long name could make the length negative, which becomes 0.
                FillRectWithArt(kHeaderRuleArt, surface, listLeft + 20 + nameWidth, top + 4,
                                std::max(0, listRight - 12 - (listLeft + 20 + nameWidth)),
                                GumpArtHeight(kHeaderRuleArt));
            }
            continue;
        }
        if (draggedSkill == line.sortedPos && dropGroup == line.group) {
            // Keeps the right edge odd: a width of 345 gives 295, and 348 gives 297 instead of
            // 298.
            int32_t right = width - 50;
            if (right % 2 == 0) right = width - 51;
            FillSurfaceRect(listLeft + 22, top, right, top + 16, HighlightColour(), surface);
        }
        // The name is cut at `width - 90`, which leaves the space to its right for the number.
        DrawTextEllipsis(listLeft + 22, BaselineBelow(kSkillFont, top), kSkillFont, kSkillHue,
                         SkillNameTable.Name(line.row), surface.Pixels(), surface.width,
                         GumpRect{0, 0, width - 90, height});
        char number[32];
        FormatSkillTenths(number, sizeof(number), ShownValue(line.row));
        // Right-aligned, so the decimals line up: in a window 345 wide a number 30 wide starts at
        // 241 and ends at 271.
        DrawText(width - 74 - TextWidth(kSkillFont, number), BaselineBelow(kSkillFont, top), kSkillFont,
                 kSkillHue, number, surface.Pixels(), surface.width, whole);
    }
}

void CSkillGump::RebuildButtons(const std::vector<Line>& lines) {
    // Buttons belong to lines and not to skills, so each redraw throws them away and makes new
    // ones for what is now visible. The check skips a button that was already destroyed.
    for (CGump* button : lineButtons)
        if (IsValidObject(button)) delete button;
    lineButtons.clear();
    for (int32_t i = 0; scrollLine + i < static_cast<int32_t>(lines.size()) && LineFits(i); ++i) {
        const Line& line = lines[scrollLine + i];
        if (line.isGroup) continue;
        const int32_t top = LineY(i);
        // The remainder brings any stored number into the three states 0 to 2 that the button can
        // show and step through.
        const uint8_t lock =
            static_cast<uint8_t>(useOwnValues != 0 ? ownLock[line.row] : g_skills[line.row].lock) % 3;
        // Unless the window is read-only, creating the button also writes this state into
        // `g_skills`.
        auto* state = new SkillStateButton(listRight + 24, top, line.row, lock, readOnly != 0);
        Attach(state, this);
        lineButtons.push_back(state);
        if (!SkillNameTable.IsUsable(line.row)) continue;
        auto* use = new CButtonGump(listLeft + 8, top + 1, this, CButtonGump::kPush, 0, OnUseButton, kUseArt,
                                    kUsePressedArt, 0);
        // A press copies this id into the window's `commandId`, where `OnUseButton` reads it; this
        // is how one handler serves all the rows.
        use->buttonId = line.row;
        use->hasButtonId = 1;
        Attach(use, this);
        lineButtons.push_back(use);
    }
}

// The one way to bring the window up to date; the argument is ignored and the whole list is
// redrawn. It deletes and recreates the line buttons, so a line button's own handler must not call
// it.
void CSkillGump::RedrawList(int32_t) {
    if (surfaces.empty() || !surfaces[0].surface) return;
    // New names may have left a dragged skill's place in the order behind.
    if (draggedSkill >= SkillNameTable.count) {
        // -1 stands for no dragged skill and -2 for no drop group. They are reset together, since
        // `BuildLines` and `DrawLines` read them as a pair.
        draggedSkill = -1;
        dropGroup = -2;
    }
    lineCount = CountLines();
    // The scroll is clamped before the lines are drawn, because closing a group or deleting one
    // may have left it past the end.
    ClampScroll();
    const auto lines = BuildLines();
    DrawBackground();
    DrawLines(lines);
    RebuildButtons(lines);
    // The total of every skill, hidden ones included.
    int64_t total = 0;
    // A window with its own values adds up the base values. Otherwise the sum follows the "Show
    // Real" toggle; showing caps does not turn it into a sum of caps.
    for (int32_t row = 0; row < kSkillRows; ++row)
        total += useOwnValues != 0 ? ownBase[row] : showReal != 0 ? g_skills[row].baseValue : g_skills[row].value;
    char text[32];
    FormatSkillTenths(text, sizeof(text), total);
    GumpSurface& surface = *surfaces[0].surface;
    DrawText(width - 100, BaselineBelow(kTotalFont, height - 72), kTotalFont, kTotalHue, text,
             surface.Pixels(), surface.width, GumpRect{0, 0, width, height});
    // The range is at least 1, so the thumb has a usable scale even for an empty list.
    if (thumb != nullptr && IsValidObject(thumb)) thumb->SetPosition(scrollLine, std::max(lineCount, 1));
}

void CSkillGump::Draw(const GumpRect& clip) { DrawRestoredOrMinimized(clip); }

bool CSkillGump::HitTest(int px, int py) {
    // The whole rectangle of the small picture counts, transparent pixels included, so it is easy
    // to grab.
    if (minimized != 0) return px >= 0 && py >= 0 && px < minimizedWidth && py < minimizedHeight;
    // The background's pixels, and the buttons that hang outside it: the minimise button above its top
    // edge, the grip below its bottom.
    if (CGump::HitTest(px, py)) return true;
    // Children are placed relative to the window, so the point is shifted into each child's own
    // coordinates before it is asked.
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        // The walk stops at an invalid child, because its `next` could no longer be followed.
        if (!IsValidObject(child)) break;
        if (child->visible != 0 && child->HitTest(px - child->x, py - child->y)) return true;
    }
    return false;
}

// ---- Scrolling ----

void CSkillGump::LineUp() {
    // A rename ends before the list moves: its field stays at a fixed height and would end up over
    // another line. Without a rename this call does nothing.
    EndGroupRename();
    if (scrollLine > 0) --scrollLine;
    RedrawList(-1);
}

void CSkillGump::LineDown() {
    EndGroupRename();
    if (scrollLine + 1 < static_cast<int32_t>(BuildLines().size())) ++scrollLine;
    RedrawList(-1);
}

void CSkillGump::OnWheel(int, int, int notches) {
    // One event moves one line, however many notches it reports.
    if (notches > 0) LineUp();
    else if (notches < 0) LineDown();
}

void CSkillGump::OnThumbMoved(int position, int range, CGump*) {
    if (range <= 0) range = 1;
    scrollLine = static_cast<int32_t>(static_cast<int64_t>(lineCount) * position / range);
    RedrawList(-1);
}

// ---- Mouse ----

void CSkillGump::OnLeftDown(int px, int py) {
    BringToFront(false);
    pressed = 1;
    pressX = px;
    pressY = py;
    // `clickState` is 1 after a first press that may become a double click, 2 after the second,
    // and 0 when nothing waits. `OnHover` ends the wait when the double click time has passed.
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        pressTime = g_timeSource();
    }
    // Both marks are cleared first, so a press on empty space leaves neither set and a drag from
    // there moves the window.
    pressedGroup = 0;
    pressedSkill = 0;
    if (minimized != 0) return;
    const int32_t visible = px >= listLeft + 2 && px < listRight - 2 ? LineAt(py) : -1;
    if (visible < 0) return;
    const auto lines = BuildLines();
    if (scrollLine + visible >= static_cast<int32_t>(lines.size())) return;
    const Line& line = lines[scrollLine + visible];
    if (line.isGroup) {
        // The press counts on the arrow, the name and a little beyond it; further right it acts
        // like a press on the background.
        const int32_t reach = 50 + TextWidth(kHeaderFont, SkillGroupTable.groupNames[line.group]);
        if (px < listLeft + 2 || px >= listLeft + 2 + reach) return;
        pressedGroup = 1;
        pressedLine = line.group;
        // A header does not wait for a double click: state 0 lets the release act at once. It also
        // keeps a press on a header from starting a drag, since `OnMouseMove` asks for a state
        // above 0.
        clickState = 0;
    } else {
        char text[128];
        // This text is measured to find how far right the press may lie; it is not drawn.
        std::snprintf(text, sizeof(text), "%s - %d%%", SkillNameTable.Name(line.row), ShownValue(line.row));
        const int32_t reach = TextWidth(kSkillFont, text) + (hitExtension[line.row] != 0 ? 30 : 0);
        if (px < listLeft + 22 || px >= listLeft + 22 + reach) return;
        pressedSkill = 1;
        // The place in the sorted order, where a header press stores a group number;
        // `pressedGroup` and `pressedSkill` tell which one it is.
        pressedLine = line.sortedPos;
    }
}

// Left of the name a click opens or closes the group. On the name the first click selects the
// group and a second one, while it is still selected, starts the rename.
void CSkillGump::HeaderClick(int px) {
    if (pressedGroup == 0) return;
    // Ending a rename also clears the selection, so a click on the header that was being renamed
    // selects it again rather than reopening the field.
    EndGroupRename();
    const int32_t group = pressedLine;
    // The group was noted at the press and the table may have changed since, so it is checked
    // again.
    if (group < 0 || group >= SkillGroupTable.groupCount) return;
    if (px <= listLeft + 20) {
        if (SkillsInGroup(group) == 0) return;
        expanded[group] = expanded[group] != 0 ? 0 : 1;
        RedrawList(-1);
        return;
    }
    if (selectedGroup == group) {
        const auto lines = BuildLines();
        // Used if the header is not among the lines from the scroll position on: the field then
        // opens at the first line.
        int32_t lineY = listTop + 2;
        for (int32_t i = 0; scrollLine + i < static_cast<int32_t>(lines.size()); ++i)
            if (lines[scrollLine + i].isGroup && lines[scrollLine + i].group == group) {
                lineY = LineY(i);
                break;
            }
        StartRename(group, lineY);
        return;
    }
    // The selected group takes the keys (Delete) until the focus goes elsewhere.
    selectedGroup = group;
    SetFocusGump(this);
    RedrawList(-1);
}

void CSkillGump::EndSelection() {
    // A rename in progress ends through its own field.
    if (renaming != 0 || selectedGroup < 0) return;
    selectedGroup = -1;
    RedrawList(-1);
}

void CSkillGump::StartRename(int32_t group, int32_t lineY) {
    renaming = 1;
    selectedGroup = group;
    const int32_t fieldHeight = TextHeight(kHeaderFont) + 4;
    // The field accepts 16 characters, in the header's font, so the text looks the same while it
    // is edited.
    renameField = new CInputControl(CInputControl::NoArt::Field, listLeft + 13, lineY, this,
                                    listRight - listLeft, fieldHeight, CInputControl::kText, kRenameLength,
                                    kHeaderFont, 0, 1, 0, 0);
    renameField->kindName = "skill group name";
    // Its text lies where the header's name was: the field's margin above the name's line.
    renameField->y = lineY - renameField->marginY;
    Attach(renameField, this);
    renameField->SetText(SkillGroupTable.groupNames[group]);
    // The caret goes behind the existing name, so typing adds to it.
    renameField->caret = renameField->TextLength();
    renameField->EnsureCaretVisible();
    // `Tick` ends a rename whose field lacks the focus, so the field must have it before this
    // method returns.
    SetFocusGump(renameField);
    RedrawList(-1);
}

// Stores the typed name, removes the field, clears the selection and saves. It is called at the
// start of most actions that change the list, and returns at once when no rename is open.
void CSkillGump::EndGroupRename() {
    if (renaming == 0 && renameField == nullptr) return;
    CInputControl* field = renameField;
    // The members are cleared before the field is deleted, so a nested call finds no rename and
    // returns without deleting it twice.
    renameField = nullptr;
    renaming = 0;
    const int32_t group = selectedGroup;
    if (field != nullptr && IsValidObject(field)) {
        // Cut to 16 bytes, so the copy below leaves the last byte of the cleared slot as the NUL.
        // An empty text keeps the old name.
        const std::string text = field->text.substr(0, kRenameLength);
        if (!text.empty() && group >= 0 && group < SkillGroupTable.groupCount) {
            std::memset(SkillGroupTable.groupNames[group], 0, kSkillGroupNameBytes);
            std::memcpy(SkillGroupTable.groupNames[group], text.data(), text.size());
        }
        // The focus is dropped before the field is deleted, or the global pointer would be left
        // naming a destroyed object.
        if (FocusGump == field) FocusGump = nullptr;
        delete field;
    }
    selectedGroup = -1;
    SaveSkillGroups();
    RedrawList(-1);
}

void CSkillGump::StartDrag() {
    dragging = 1;
    // No real pointer position equals this, so the first `DragTo` of a new drag is not taken for a
    // repeat.
    lastDragX = lastDragY = INT32_MIN;
    EndGroupRename();
    // A press on a skill drags that skill. Any other press leaves `draggedSkill` below 0, and
    // `DragTo` then moves the whole window.
    if (pressedSkill != 0 && pressedLine >= 0 && pressedLine < SkillNameTable.count) {
        draggedSkill = pressedLine;
        // The drag starts in the skill's own group, so a drop without moving to another group
        // changes nothing.
        dropGroup = SkillGroupTable.GroupOf(SkillNameTable.sortedIndex[pressedLine]);
        RedrawList(-1);
    }
}

void CSkillGump::DragTo(int px, int py) {
    if (draggedSkill < 0) {
        MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
        return;
    }
    const int32_t row = SkillNameTable.sortedIndex[draggedSkill];
    // Only leaving by the sides counts, as above and below the list a drag scrolls. At a width of
    // 345 the skill leaves when x is below -20 or above 365.
    if (SkillNameTable.IsUsable(row) && (px < -kIconDistance || px > width + kIconDistance)) {
        // Out of the window: the skill becomes an icon that takes over the drag.
        int screenX = px;
        int screenY = py;
        LocalToScreen(this, screenX, screenY);
        // The drag is cancelled before the redraw, so the skill returns to its stored group and
        // nothing is saved.
        draggedSkill = -1;
        dropGroup = -2;
        dragging = 0;
        pressed = 0;
        clickState = 0;
        // The capture is given up before the icon is created, so the icon can take over the mouse.
        SetMouseCaptureGump(nullptr);
        RedrawList(-1);
        GetGameWindowBoundary().createSkillIcon(screenX, screenY, row);
        return;
    }
    // The framework repeats the last pointer position every frame: only a pointer that moved chooses again,
    // so lines that moved under a still pointer never undo the choice they followed from.
    if (px == lastDragX && py == lastDragY) return;
    lastDragX = px;
    lastDragY = py;
    // Away from the lines the skill goes back to its own group, so releasing it there moves
    // nothing.
    int32_t newDrop = SkillGroupTable.GroupOf(row);
    const int32_t visible = LineAt(py);
    const auto lines = BuildLines();
    const bool overLine = visible >= 0 && scrollLine + visible < static_cast<int32_t>(lines.size());
    if (overLine) newDrop = lines[scrollLine + visible].group;
    if (newDrop == dropGroup) return;
    dropGroup = newDrop;
    // The dragged skill leaves one group and joins another, which moves the lines below either place: the
    // list scrolls by as many lines as came or went above the pointer, so the line it chose stays under it.
    if (overLine) {
        // Taken from the list built before `dropGroup` changed, as the line the pointer is really
        // over.
        const Line chosen = lines[scrollLine + visible];
        const auto moved = BuildLines();
        for (size_t i = 0; i < moved.size(); ++i) {
            // Headers are matched by group and skills by row, because a line's index is exactly
            // what the change may have shifted.
            const bool same = moved[i].isGroup == chosen.isGroup &&
                              (chosen.isGroup ? moved[i].group == chosen.group : moved[i].row == chosen.row);
            if (!same) continue;
            scrollLine = std::max(0, static_cast<int32_t>(i) - visible);
            break;
        }
    }
    RedrawList(-1);
}

// Needs a dragged skill, which `OnLeftUp` checks. This is where a drag reaches the stored table;
// until then only the display has changed.
void CSkillGump::DropSkill() {
    const int32_t row = SkillNameTable.sortedIndex[draggedSkill];
    if (dropGroup >= 0 && dropGroup < SkillGroupTable.groupCount) SkillGroupTable.skillGroup[row] = dropGroup;
    draggedSkill = -1;
    dropGroup = -2;
    SaveSkillGroups();
    RedrawList(-1);
}

void CSkillGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    if (dragging == 0) {
        // A press on a header has state 0 and does not start a drag here, however far the pointer
        // moves.
        if (clickState > 0 && (std::abs(px - pressX) > kDragThreshold || std::abs(py - pressY) > kDragThreshold))
            StartDrag();
        else
            return;
    }
    DragTo(px, py);
}

void CSkillGump::OnHover() {
    // When the wait for a second press is over, a button that is still held starts a drag even
    // without movement.
    if (clickState == 1 && g_timeSource() - pressTime > kDoubleClickTimeMs) {
        clickState = 0;
        if (pressed == 0) HeaderClick(pressX);
        else if (dragging == 0) StartDrag();
    }
    // Holding a dragged skill above or below the list scrolls it a line per call, so groups out of
    // view can be reached. The pointer is read afresh, as it may be resting.
    if (dragging != 0 && draggedSkill >= 0) {
        int px = 0;
        int py = 0;
        GetMousePosition(&px, &py);
        ScreenToLocal(this, px, py);
        if (py < listTop) LineUp();
        else if (py > listBottom) LineDown();
    }
}

void CSkillGump::OnLeftUp(int, int) {
    pressed = 0;
    if (dragging == 0) {
        // A second press restores a minimised window and does nothing to a full one. A release in
        // state 1 does nothing yet, so the wait for the second press goes on.
        if (clickState == 2) {
            clickState = 0;
            if (minimized != 0) Maximize();
        } else if (clickState == 0) {
            HeaderClick(pressX);
        }
    } else {
        dragging = 0;
        // A window drag has already moved the window, so just a dragged skill has something left
        // to do.
        if (draggedSkill >= 0) DropSkill();
    }
    SetMouseCaptureGump(nullptr);
}

void CSkillGump::OnRightUp(int, int) {
    SetMouseCaptureGump(nullptr);
    // The window is gone after this, so the capture is released first and nothing may follow.
    delete this;
}

void CSkillGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

// ---- Keys, groups and toggles ----

void CSkillGump::OnKey(uint32_t code) {
    if (code == 0xE02E) DeleteSelectedGroup();
}

void CSkillGump::OnEnter() { EndGroupRename(); }

void CSkillGump::Tick() {
    // A click elsewhere takes the focus from the field, which ends the rename and keeps the typed
    // name.
    if (renaming != 0 && renameField != nullptr && FocusGump != renameField) EndGroupRename();
}

void CSkillGump::DeleteSelectedGroup() {
    // Copied first, because `EndGroupRename` below may reset `selectedGroup` to -1.
    const int32_t group = selectedGroup;
    if (group < 0 || group >= SkillGroupTable.groupCount) return;
    // Group 0 takes in the skills of deleted groups, so it has to exist at all times.
    if (group == 0) {
        ShowWaitingGump("Cannot delete this group.", nullptr, true, false, false);
        return;
    }
    EndGroupRename();
    bool moved = false;
    for (int32_t row = 0; row < kSkillRows; ++row) {
        // Skills of the deleted group go to group 0 and higher numbers close the gap: when group 2
        // goes, 2 becomes 0, 3 becomes 2 and 1 stays.
        int32_t& of = SkillGroupTable.skillGroup[row];
        if (of == group) {
            of = 0;
            // Rows beyond the named skills are not in the list, so moving them alone does not
            // bring up the message.
            moved = moved || row < SkillNameTable.count;
        } else if (of > group) {
            --of;
        }
    }
    // Names and open flags move down in step with the group numbers, so each group keeps its own.
    for (int32_t g = group; g + 1 < SkillGroupTable.groupCount; ++g) {
        std::memcpy(SkillGroupTable.groupNames[g], SkillGroupTable.groupNames[g + 1], kSkillGroupNameBytes);
        expanded[g] = expanded[g + 1];
    }
    const int32_t last = SkillGroupTable.groupCount - 1;
    std::memset(SkillGroupTable.groupNames[last], 0, kSkillGroupNameBytes);
    expanded[last] = 0;
    // Lowered after the loop and the clearing of the last slot, which both rely on the old count.
    --SkillGroupTable.groupCount;
    selectedGroup = -1;
    SaveSkillGroups();
    RedrawList(-1);
    // Without a selection the window has no use for the keys: typing goes back to the speech line.
    if (FocusGump == this) CommitFocusGump();
    if (moved) GetGumpBoundary().showSystemMessage(0, 3, "Skills moved to Miscellaneous.");
}

void CSkillGump::AddGroup() {
    if (SkillGroupTable.groupCount >= kMaxSkillGroups) {
        ShowWaitingGump("Too many skill groups.", nullptr, true, false, false);
        return;
    }
    EndGroupRename();
    // The old count is the new group's number: with 3 groups, numbered 0 to 2, it becomes group 3
    // and the count 4.
    const int32_t group = SkillGroupTable.groupCount++;
    std::memset(SkillGroupTable.groupNames[group], 0, kSkillGroupNameBytes);
    // Copies the 9 letters without a NUL; the cleared slot supplies it.
    std::memcpy(SkillGroupTable.groupNames[group], "New Group", 9);
    expanded[group] = 0;
    // The new header becomes the top line.
    const auto lines = BuildLines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].isGroup && lines[i].group == group) scrollLine = static_cast<int32_t>(i);
    SaveSkillGroups();
    RedrawList(-1);
}

// The toggles exclude each other: switching one on switches the other off, and with both off the
// plain values show. Children other than the two toggles cause no redraw.
void CSkillGump::OnChildKey(CGump* child) {
    if (child == showRealToggle && showRealToggle != nullptr) {
        showReal = showRealToggle->isOn;
        if (showReal != 0 && showCapsToggle != nullptr) {
            showCaps = 0;
            showCapsToggle->isOn = 0;
            showCapsToggle->Redraw();
        }
    } else if (child == showCapsToggle && showCapsToggle != nullptr) {
        showCaps = showCapsToggle->isOn;
        if (showCaps != 0 && showRealToggle != nullptr) {
            showReal = 0;
            showRealToggle->isOn = 0;
            showRealToggle->Redraw();
        }
    } else {
        return;
    }
    RedrawList(-1);
}

// ---- Resizing ----

void CSkillGump::PlaceLowerChildren() {
    // The children of the lower half follow the bottom edge; the thumb's track grows instead.
    const int32_t gripHeight = GumpArtHeight(kGripArt);
    auto place = [](CGump* child, int32_t newY) {
        if (child != nullptr && IsValidObject(child)) child->y = newY;
    };
    // The offsets repeat those in `BuildChildren` and must change with them: at a height of 400
    // the toggles lie at 340 and 352 and the button at 341.
    place(showRealToggle, height - 60);
    place(showCapsToggle, height - 48);
    place(newGroupButton, height - 59);
    // The label is a separate child, so it is centred on the button again once the button has
    // moved.
    if (newGroupButton != nullptr && IsValidObject(newGroupButton) && newGroupLabel != nullptr &&
        IsValidObject(newGroupLabel))
        newGroupLabel->y = newGroupButton->y + (newGroupButton->height - newGroupLabel->height) / 2;
    place(lineDownButton, height - gripHeight - 66);
    place(gripButton, height - gripHeight - 3);
    // The lower limit leaves room for the thumb's own height and does not go above the upper one,
    // so a short window cannot turn the track upside down.
    if (thumb != nullptr && IsValidObject(thumb))
        thumb->maxY = std::max(thumb->minY, height - gripHeight - 70 - thumb->height);
}

void CSkillGump::Resize(int w, int h, int) {
    // The width stays the background's; the height keeps to the minimum.
    width = GumpStride(std::clamp(w, minWidth, maxWidth));
    height = std::max(h, minHeight);
    stride = GumpStride(width);
    // A new surface for the new size, made before the redraw that fills it.
    MakeSurface(0, stride, height);
    // Must precede `RedrawList`, which uses it to decide how many lines and buttons fit.
    listBottom = height - GumpArtHeight(kGripArt) - 70;
    PlaceLowerChildren();
    RedrawList(-1);
}
