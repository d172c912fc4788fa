// The status bars: filing and construction, the two layouts and their bars, the mouse, snapping and
// groups, the party buttons, the stat locks, renaming and the button callbacks.
#include "game_windows/status_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/legacy/localisation.h"
#include "base/time_source.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/health_bar_slots.h"
#include "game_windows/map_gump.h"
#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "net/client_state.h"
#include "net/general_info_requests.h"
#include "net/packet_codec.h"
#include "net/target_cursor.h"
#include "net/window_requests.h"
#include "net/world_requests.h"
#include "render/back_buffer.h"
#include "render/cursor.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "world/character_records.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/spell_tables.h"
#include "world/world_object.h"

namespace {

// Shows a mobile's status as a large sheet or a small bar, painted from a copied status record
// onto three surfaces. UpdateFields paints backgrounds and texts and calls DrawBars, which clears
// the overlay and draws the bars; Draw then blits the current layout with the overlay on top. The
// mouse handlers share pressed, dragging and clickCount to tell a drag from a double click, and a
// snap found while moving becomes a group link on release. The window holds a serial instead of a
// mobile pointer, so code that needs the mobile looks it up and handles its absence.
constexpr int32_t kLargeArt = 10860;
constexpr int32_t kSmallPlayerArt = 2051;
constexpr int32_t kSmallOtherArt = 2052;
constexpr int32_t kSmallWarArt = 2055;
constexpr int32_t kTargetCursorType = 19;
constexpr int32_t kAbsentHue = 902;
constexpr int32_t kTextHue = 902;
constexpr uint16_t kStatLockSubCommand = 0x1A;
constexpr int32_t kAltKey = 0x12;
// The limit itself still counts as a click: a pointer 4 pixels away does not start a drag, one 5
// pixels away does.
constexpr int32_t kDragDistance = 4;

// The large and small surfaces hold one layout's background each. Both layouts share the overlay,
// so it has to be cleared when the layout changes.
constexpr int32_t kSurfaceLarge = 0;
constexpr int32_t kSurfaceSmall = 1;
constexpr int32_t kSurfaceOverlay = 2;

/// Bars that are being destroyed: the finders pass over them.
std::vector<const CStatusGump*> g_closing;

// A bar is listed from the start of its destructor to the end. In that time it may still be in
// TopGumpList, and the list keeps it from being returned or chosen as a snap target.
bool IsClosing(const CStatusGump* bar) {
    return std::find(g_closing.begin(), g_closing.end(), bar) != g_closing.end();
}

uint32_t Now() { return g_timeSource(); }

GumpSurface* Surface(CGump& gump, int32_t slot) {
    // A slot out of range gives null, as does a slot whose surface was not made, and the painting
    // helpers below accept null and draw nothing.
    if (slot < 0 || static_cast<size_t>(slot) >= gump.surfaces.size()) return nullptr;
    return gump.surfaces[static_cast<size_t>(slot)].surface.get();
}

void Clear(GumpSurface* surface) {
    if (surface != nullptr) std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
}

/// Gump art into a surface, hued by a hue index (0: plain), cut to a clip rectangle.
void Art(GumpSurface* surface, int32_t art, int32_t ax, int32_t ay, int32_t hue, const GumpRect* clip = nullptr) {
    if (surface == nullptr) return;
    const GumpRect whole{0, 0, surface->width, surface->height};
    GumpRect cut = whole;
    // The caller's rectangle is cut to the surface, so no pixel outside it is written. A rectangle
    // that misses the surface altogether draws nothing.
    if (clip != nullptr) {
        if (!CGump::RectsIntersect(*clip, whole)) return;
        CGump::ClipRect(*clip, whole, cut);
    }
    // The draw call itself is passed no hue, so the index has to be set before it.
    if (hue != 0) SetSpanHueIndex(hue);
    DrawGumpArtClipped(hue != 0 ? HueTransparentSpan : CopySpanTransparent, art, cut, ax, ay, surface->Pixels(),
                       surface->width, surface->height);
}

void Text(GumpSurface* surface, int32_t tx, int32_t ty, int32_t font, int32_t hue, const char* text) {
    if (surface == nullptr || text == nullptr) return;
    DrawText(tx, ty, font, hue, text, surface->Pixels(), surface->width, GumpRect{0, 0, surface->width, surface->height});
}

int32_t TextWidth(int32_t font, const char* text) {
    int w = 0, h = 0, a = 0;
    MeasureText(font, text, &w, &h, &a);
    return w;
}

void Centred(GumpSurface* surface, int32_t left, int32_t boxWidth, int32_t ty, int32_t font, const char* text) {
    // Half of the spare width goes to the left: a text 20 wide in a box of 50 at x 142 starts at
    // 157. A text wider than its box starts left of it, so one 60 wide starts at 137.
    Text(surface, left + (boxWidth - TextWidth(font, text)) / 2, ty, font, kTextHue, text);
}

std::string Format(const char* format, int64_t a) {
    char text[48];
    std::snprintf(text, sizeof text, format, a);
    return text;
}
std::string Format2(const char* format, int64_t a, int64_t b) {
    char text[48];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

/// The baseline offset of font 1 for "Aq".
int32_t NameBaseline() {
    int w = 0, h = 0, a = 0;
    // A fixed sample keeps the baseline the same for all names, whatever letters they contain.
    MeasureText(1, "Aq", &w, &h, &a);
    return a;
}

/// The members of a bar's group from its head, or the bar alone.
std::vector<CStatusGump*> GroupOf(CStatusGump* bar) {
    // The result is a copy of the list, so callers can raise, move or delete members while they
    // loop over it. The walk stops at 64 members, which also ends it if the links ever formed a
    // ring; bars beyond the 64th are left out.
    std::vector<CStatusGump*> members;
    if (bar->groupHead == nullptr) {
        members.push_back(bar);
        return members;
    }
    for (CStatusGump* m = bar->groupHead; m != nullptr && members.size() < 64; m = m->groupNext) members.push_back(m);
    return members;
}

void RecomputeExtremes(CStatusGump* head) {
    // All four start at the head and change on a strictly smaller or larger coordinate, so on a
    // tie the earlier member stays. Positions alone are compared, not sizes. The results live on
    // the head, which is why StatusGroupEdges insists on being given it.
    head->leftmost = head->rightmost = head->topmost = head->bottommost = head;
    for (CStatusGump* m = head; m != nullptr; m = m->groupNext) {
        if (m->x < head->leftmost->x) head->leftmost = m;
        if (m->x > head->rightmost->x) head->rightmost = m;
        if (m->y < head->topmost->y) head->topmost = m;
        if (m->y > head->bottommost->y) head->bottommost = m;
    }
}

void SendStatLock(int32_t stat, int32_t state) {
    PacketBuffer<16> packet;
    // After the sub-command come two single bytes: the stat's index (0 strength, 1 dexterity, 2
    // intelligence), then its new lock state.
    BeginGeneralInfoPacket(packet, kStatLockSubCommand);
    PacketWriteU8(packet, static_cast<uint8_t>(stat));
    PacketWriteU8(packet, static_cast<uint8_t>(state));
    SendPacket(packet);
}

void AdvanceLock(CGump* parent, int32_t stat) {
    CStatusGump* bar = AsStatusGump(parent);
    if (bar == nullptr) return;
    // The state cycles 0, 1, 2 and back to 0. The bar shows the new state at once and then reports
    // it, without waiting for an answer.
    bar->lockStates[stat] = (bar->lockStates[stat] + 1) % 3;
    bar->UpdateStatLockButtons();
    SendStatLock(stat, bar->lockStates[stat]);
}

void OnPartyButton(CGump* parent) {
    // The callback receives the bar and not the button, so the choice is read from the bar's
    // commandId.
    if (CStatusGump* bar = AsStatusGump(parent)) bar->OnCommand(bar->commandId);
}

struct TooltipColumn {
    int32_t left, right;
    uint32_t texts[4];
};
// Neighbouring columns can overlap, and the first match wins: x 120 lies in both of the first two
// columns and takes its text from the first.
constexpr TooltipColumn kTooltipColumns[] = {
    {46, 124, {1061146, 1061147, 1061148, 1075616}},   {118, 196, {1061149, 1061150, 1061151, 1075620}},
    {211, 289, {1061152, 1061153, 1061154, 1075621}},  {286, 364, {1061155, 1075619, 1061157, 1075629}},
    {371, 449, {1075625, 1075628, 1075617, 1075618}},
};
// Both ends are inclusive and the rows leave gaps, so y 95 belongs to the first row, 97 to the
// second and 96 to neither.
constexpr int32_t kTooltipRows[4][2] = {{69, 95}, {97, 123}, {125, 151}, {153, 179}};
struct TooltipBand {
    int32_t top, bottom;
    uint32_t text;
};
constexpr TooltipBand kResistanceBands[] = {{69, 89, 1061158},  {91, 104, 1061159},  {106, 118, 1061160},
                                            {120, 132, 1061161}, {134, 151, 1061162}, {153, 179, 1061156}};

}  // namespace

constexpr int32_t CStatusGump::kLockArts[3];

// The order of the steps matters. The serial comes first because filing, the party test and the
// mobile lookup use it, and the surfaces must exist before anything calls UpdateFields. The new
// window is not attached to the gump list here; that is left to the caller.
CStatusGump::CStatusGump(CObj* mobileObject, bool startMinimized)
    : CGump(0, 0, 0, mobileObject, 3, GumpStride(GumpArtWidth(kLargeArt)), GumpArtHeight(kLargeArt)) {
    kindName = "status gump";
    // Without an object the serial is 0, for which Mobile() gives null, so the bar is drawn as one
    // whose mobile is absent.
    serial = mobileObject != nullptr ? GetDrawItemSerial(*mobileObject) : 0;
    ownerSerial = serial;
    // The bar keeps the serial and looks the mobile up: the mobile may go and come back while it is open.
    owner = nullptr;
    const bool player = g_player != nullptr && serial == g_player->serial;
    // Filing.
    FileHealthBarSerial(serial);
    // 1. Record, group and click state start clear; the background art.
    artId = kLargeArt;
    // 2. Sizes and the place at the mouse.
    largeWidth = width;
    largeHeight = height;
    const int32_t smallArt = player ? kSmallPlayerArt : kSmallOtherArt;
    smallWidth = GumpArtWidth(smallArt);
    smallHeight = GumpArtHeight(smallArt);
    minimizedWidth = smallWidth;
    minimizedHeight = smallHeight;
    int mx = 0, my = 0;
    GetMousePosition(&mx, &my);
    // The window is centred on the pointer by its small size, even when it opens large: with the
    // pointer at x 400 and a small width of 150 it starts at 325.
    int32_t px = std::max(0, mx - smallWidth / 2);
    int32_t py = std::max(0, my - smallHeight / 2);
    const int32_t w = startMinimized ? smallWidth : largeWidth;
    const int32_t h = startMinimized ? smallHeight : largeHeight;
    // A window that would reach the right edge is pushed back by the width of the layout it opens
    // in. On a screen 800 wide, a bar of 150 at x 700 moves to 649. A window wider than the screen
    // ends at 0.
    if (px + w >= GetScreenWidth() - 1) px = std::max(0, GetScreenWidth() - w - 1);
    if (py + h >= GetScreenHeight() - 1) py = std::max(0, GetScreenHeight() - h - 1);
    x = restoreX = minimizedX = px;
    y = restoreY = minimizedY = py;
    createdMinimized = startMinimized ? 1 : 0;
    minimized = createdMinimized;
    currentSurface = minimized != 0 ? kSurfaceSmall : kSurfaceLarge;
    // 3. The surfaces; the party buttons.
    MakeSurface(kSurfaceLarge, largeWidth, largeHeight);
    MakeSurface(kSurfaceSmall, smallWidth, smallHeight);
    MakeSurface(kSurfaceOverlay, largeWidth, largeHeight);
    // When the mobile is absent no buttons are made here. A later UpdateFields that reaches its
    // party step adds them once the mobile exists.
    if (IsPartyBar()) AddPartyButtons();
    // 4. The stat-lock buttons, hidden until the server sends the lock states.
    const ButtonCallback lockCallbacks[3] = {OnStrLockButton, OnDexLockButton, OnIntLockButton};
    const int32_t lockY[3] = {78, 105, 133};
    for (int32_t i = 0; i < 3; ++i) {
        lockButtons[i] = new CButtonGump(27, lockY[i], this, CButtonGump::kPush, 0, lockCallbacks[i], kLockArts[0],
                                         kLockArts[0], 0);
        lockButtons[i]->visible = 0;
        Attach(lockButtons[i], this);
    }
    // 5. The fields.
    UpdateFields();
    // 6. The minimise hot area and the buff bar button.
    Attach(new CButtonGump(540, 180, 560, 200, this, CButtonGump::kPush, 0, OnStatusMinimizeButton, 0), this);
    Attach(new CButtonGump(40, 49, this, CButtonGump::kPush, 0, OnStatusBuffButton, 30008, 30008, 0), this);
}

CStatusGump::~CStatusGump() {
    // Listed before anything else, so that a search made during the steps below cannot hand out a
    // bar that is half destroyed.
    g_closing.push_back(this);
    if (GetMouseCaptureGump() == this) ReleaseCaptureIfGump(this);
    if (GetPlayerHoverGump() == this) ClearPlayerHoverTarget();
    ReleaseHealthBarSerial(serial);
    // Group members and neighbours hold plain pointers to this bar, so they are unlinked while its
    // own links can still be followed.
    DetachFromGroup();
    // Any bar that still names this one as its snap candidate forgets it.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (CStatusGump* other = AsStatusGump(gump); other != nullptr && other->snapCandidate == this)
            other->snapCandidate = nullptr;
    }
    g_closing.erase(std::remove(g_closing.begin(), g_closing.end(), this), g_closing.end());
}

CMobile* CStatusGump::Mobile() const {
    // Looked up anew on each call, since the mobile may have left the world since the last one.
    // Serial 0 and an object that is not a mobile both give null.
    CItem* object = serial != 0 ? FindObjBySerial(serial) : nullptr;
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

bool CStatusGump::IsPartyBar() const { return PartyHasMember(serial); }

void CStatusGump::UpdateFields(int32_t, int32_t, int32_t, int32_t) {
    // A hidden bar does nothing at all: the status request, the pending cast and the repaint wait
    // for a call made while it is visible. Callers that show a bar therefore set visible first.
    if (visible == 0) return;
    CMobile* mobile = Mobile();
    // 1. Binding: once the mobile exists its status is asked for.
    if (mobile != nullptr && bound == 0) {
        // The flag keeps repeated repaints from sending the request again. It is cleared while the
        // mobile is absent, so a mobile that comes back is asked about anew.
        bound = 1;
        SendStatusRequest(kStatusRequestStatus, serial);
    } else if (mobile == nullptr) {
        bound = 0;
    }
    // 2. A pending cast is answered on this bar's mobile.
    if (pendingCast != 0 && IsTargetCursorActive()) {
        // OnCommand has cast the spell earlier and left pendingCast set; the first update that
        // finds a target cursor active answers it with this mobile. With the mobile gone the
        // cursor is cancelled instead. Clearing the flag afterwards keeps a later, unrelated
        // cursor from being answered here.
        if (mobile != nullptr) {
            AnswerTargetCursor(mobile);
        } else {
            CancelTargetCursor();
        }
        if (IsTargetCursorActive()) EndTargetCursor();
        pendingCast = 0;
    }
    const bool party = IsPartyBar();
    const bool player = g_player != nullptr && serial == g_player->serial;
    GumpSurface* large = Surface(*this, kSurfaceLarge);
    GumpSurface* small = Surface(*this, kSurfaceSmall);
    GumpSurface* overlay = Surface(*this, kSurfaceOverlay);
    // 3. The large background (only while it shows: every return to the large layout runs this again).
    if (minimized == 0) {
        ::Clear(large);
        Art(large, kLargeArt, 0, 0, 0);
    }
    // 4. The small background.
    if (!party) {
        ::Clear(small);
        if (player) {
            Art(small, mobile != nullptr && mobile->warMode != 0 ? kSmallWarArt : kSmallPlayerArt, 0, 0, 0);
        } else {
            int32_t hue = kAbsentHue;
            if (mobile != nullptr) {
                // Notorieties 3 and 4 leave the art plain (hue 0) and other values take the
                // notoriety's hue. A bar whose mobile is absent keeps kAbsentHue.
                const int32_t notoriety = mobile->GetNotoriety();
                hue = notoriety == 3 || notoriety == 4 ? 0 : GetNotorietyHue(mobile);
            }
            Art(small, kSmallOtherArt, 0, 0, hue);
        }
    }
    // 5. Nothing more for a bar without a name to show.
    if (record.name[0] == 0 && nameEntry == nullptr) return;
    // This has to precede the texts, because it clears the overlay they are written on.
    DrawBars();
    if (party) {
        // Adding or removing the buttons calls UpdateFields again, and that inner call finishes
        // the painting, so this one returns. The recursion ends there because the inner call finds
        // the buttons in the state it wants.
        if (mobile == nullptr && partyButtons[0] != nullptr) {
            RemovePartyButtons();
            return;
        }
        if (mobile != nullptr && (partyButtons[0] == nullptr || partyButtons[1] == nullptr)) {
            AddPartyButtons();
            return;
        }
    }
    // 6. The sheet's texts.
    if (minimized == 0 && overlay != nullptr) {
        const StatusRecord& r = record;
        GumpSurface* s = overlay;
        char name[31];
        std::snprintf(name, sizeof name, "%s", r.name);
        Centred(s, 90, 350, 50, 1, name);
        Text(s, 75, 87, 1, kTextHue, Format("%u", r.strength).c_str());
        Text(s, 75, 115, 1, kTextHue, Format("%u", r.dexterity).c_str());
        Text(s, 75, 143, 1, kTextHue, Format("%u", r.intelligence).c_str());
        // The record's scattered extended fields are gathered into one array that the lines below
        // index. Elements 0 to 4 are the second numbers of the five resistance rows.
        int16_t e[15] = {};
        StatusExtendedValues(r, e);
        Text(s, 75, 171, 1, kTextHue, Format("%d", e[7]).c_str());
        // Hits, stamina and mana, in that order. The maximum goes 13 pixels below the current
        // value, so hits are written at y 70 and their maximum at y 83.
        const int32_t pairs[3][2] = {{r.hits, r.maxHits}, {r.stamina, r.maxStamina}, {r.mana, r.maxMana}};
        const int32_t pairY[3] = {70, 98, 126};
        for (int i = 0; i < 3; ++i) {
            Centred(s, 142, 50, pairY[i], 1, Format("%u", pairs[i][0]).c_str());
            Centred(s, 142, 50, pairY[i] + 13, 1, Format("%u", pairs[i][1]).c_str());
            // The same underscores are drawn at four shifted positions, which merge into one line
            // longer than a single string.
            for (int32_t ruleX : {144, 150, 153, 156}) Text(s, ruleX, pairY[i] + 13, 1, kTextHue, "____");
        }
        Text(s, 147, 171, 1, kTextHue, Format2("%d/%d", e[5], e[6]).c_str());
        Text(s, 240, 87, 1, kTextHue, Format("%u", r.statCap).c_str());
        Text(s, 240, 115, 1, kTextHue, Format("%d", r.luck).c_str());
        Centred(s, 237, 34, 126, 1, Format("%u", r.weight).c_str());
        Centred(s, 237, 34, 139, 1, Format("%u", r.maxWeight).c_str());
        Text(s, 235, 139, 1, kTextHue, "____");
        Text(s, 237, 139, 1, kTextHue, "___");
        Text(s, 240, 171, 1, kTextHue, Format("%d", e[14]).c_str());
        Text(s, 315, 87, 1, kTextHue, Format2("%u-%u", r.damageMinimum, r.damageMaximum).c_str());
        Text(s, 315, 115, 1, kTextHue, Format("%d", e[9]).c_str());
        Text(s, 315, 143, 1, kTextHue, Format2("%u/%u", r.followers, r.maxFollowers).c_str());
        Text(s, 315, 171, 1, kTextHue, Format("%d", e[8]).c_str());
        // The last two are exchanged: the rows from top to bottom show elements 10, 11, 13 and 12.
        const int32_t rightColumn[4] = {e[10], e[11], e[13], e[12]};
        const int32_t rightY[4] = {87, 115, 143, 171};
        for (int i = 0; i < 4; ++i) Text(s, 400, rightY[i], 1, kTextHue, Format("%d", rightColumn[i]).c_str());
        const int32_t resistances[5] = {r.armour, r.fireResistance, r.coldResistance, r.poisonResistance,
                                        r.energyResistance};
        const int32_t resistanceY[5] = {84, 101, 116, 129, 143};
        int32_t energyX = 475;
        for (int i = 0; i < 5; ++i) {
            // A negative value starts 2 pixels further left, which leaves room for its minus sign.
            // The last row's x is kept for the gold below, so the two line up.
            const int32_t rx = resistances[i] < 0 ? 473 : 475;
            if (i == 4) energyX = rx;
            Text(s, rx, resistanceY[i], 1, kTextHue, Format2("%d/%d", resistances[i], e[i]).c_str());
        }
        Text(s, energyX, 173, 1, kTextHue, Format("%u", r.gold).c_str());
    }
    // 7. The small layout's name.
    if (nameEntry == nullptr && small != nullptr) {
        const int32_t baseline = NameBaseline();
        // The name may cover x 16 up to 154, or less when the small surface is narrower; a longer
        // name is cut off at that edge.
        const GumpRect nameClip{16, 0, std::min<int32_t>(16 + 138, small->width), small->height};
        char name[31];
        std::snprintf(name, sizeof name, "%s", record.name);
        if (party) {
            // The background step passes over party bars, so their small surface is cleared here
            // before the name is written. Without that, a changed name or hue would be drawn over
            // the old one.
            if (minimized != 0) {
                ::Clear(small);
                const bool present = mobile != nullptr;
                const char* shown = player ? "[* SELF *]" : name;
                const int32_t hue = player ? 1153 : (present ? GetNotorietyHue(mobile) : kAbsentHue);
                // A present member's name uses font 3 and its notoriety hue, or 1153 for the
                // player; an absent member's uses font 1. The player's entry shows a fixed label
                // instead of the name.
                DrawText(16, baseline + 4, present ? 3 : 1, hue, shown, small->Pixels(), small->width, nameClip);
            }
        } else if (!player) {
            // Another mobile's bar outside the party gets its name on the art. The player's own
            // small bar has none.
            DrawText(16, baseline + 14, 1, kTextHue, name, small->Pixels(), small->width, nameClip);
        }
    }
}

// For the large sheet this just clears the overlay, since the sheet shows numbers instead of bars.
// In the small layout a party member and the player get three bars, and any other mobile gets one
// for its hits.
void CStatusGump::DrawBars() {
    GumpSurface* overlay = Surface(*this, kSurfaceOverlay);
    if (minimized == 0) {
        ::Clear(overlay);
        return;
    }
    // In the small layout only the bar's corner of the overlay is ever drawn: switching layouts clears the
    // whole overlay.
    if (overlay != nullptr) {
        const int32_t rows = std::min<int32_t>(smallHeight, overlay->height);
        const int32_t columns = std::min<int32_t>(smallWidth, overlay->width);
        for (int32_t row = 0; row < rows && columns > 0; ++row)
            std::fill_n(overlay->pixels.begin() + static_cast<ptrdiff_t>(row) * overlay->width, columns, uint16_t{0});
    }
    CMobile* mobile = Mobile();
    const bool party = IsPartyBar();
    const bool player = g_player != nullptr && serial == g_player->serial;
    int32_t hitsArt = 2054;
    int32_t partyHitsHue = 0;
    if (mobile != nullptr) {
        // A state counts when it has an entry with a nonzero value. State 1 is tested before state
        // 2 and wins when both are set. The result changes the fill's art on ordinary bars and its
        // hue on party bars.
        const auto state = [&](uint16_t kind) {
            const auto found = mobile->objectStates.find(kind);
            return found != mobile->objectStates.end() && found->second != 0;
        };
        if (state(1)) {
            hitsArt = 2056;
            partyHitsHue = 368;
        } else if (state(2)) {
            hitsArt = 2057;
            partyHitsHue = 53;
        }
    }
    const StatusRecord& r = record;
    if (party) {
        if (mobile != nullptr) {
            DrawBar(34, 20, 109, 11, r.hits, r.maxHits, kSurfaceOverlay, 41, partyHitsHue);
            DrawBar(34, 33, 109, 11, r.mana, r.maxMana, kSurfaceOverlay, 41, 1153);
            DrawBar(34, 46, 109, 11, r.stamina, r.maxStamina, kSurfaceOverlay, 41, 16);
        } else {
            // An absent party member gets three full bars: 1 of 1 gives a ratio of 1, drawn in the
            // absent hue.
            for (int32_t barY : {20, 33, 46}) DrawBar(34, barY, 109, 11, 1, 1, kSurfaceOverlay, 41, kAbsentHue);
        }
    } else if (player) {
        DrawBar(34, 12, 109, 11, r.hits, r.maxHits, kSurfaceOverlay, hitsArt, 0);
        DrawBar(34, 25, 109, 11, r.mana, r.maxMana, kSurfaceOverlay, 2054, 0);
        DrawBar(34, 38, 109, 11, r.stamina, r.maxStamina, kSurfaceOverlay, 2054, 0);
    } else {
        DrawBar(34, 38, 109, 11, r.hits, r.maxHits, kSurfaceOverlay, hitsArt, 0);
    }
}

void CStatusGump::DrawBar(int32_t bx, int32_t by, int32_t bw, int32_t bh, int32_t current, int32_t maximum,
                          int32_t slot, int32_t art, int32_t hue) {
    GumpSurface* surface = Surface(*this, slot);
    if (surface == nullptr) return;
    // A maximum of 0 or a current value above the maximum counts as full, which also avoids
    // dividing by zero. For 50 of 100 in a bar 109 wide, 54.5 is cut to 54, and a bar at x 34 is
    // filled up to x 87.
    const double ratio = maximum != 0 && current <= maximum ? static_cast<double>(current) / maximum : 1.0;
    const int32_t filled = static_cast<int32_t>(bw * ratio);
    // The fill's right and bottom edges are exclusive of the last column and row of the bar's box.
    const GumpRect fill{bx, by, bx + filled - 1, by + bh - 1};
    // A fill that would have no width is not drawn: 1 of 100 gives 1 column of 109, less the
    // excluded one leaves 0.
    const bool hasFill = filled - 1 > 0;
    if (IsPartyBar()) {
        Art(surface, 40, bx, by, 0);
        if (hasFill) Art(surface, art, bx, by, hue, &fill);
        return;
    }
    // Outside the party, a bar without its mobile shows just the frame in hue 972, whatever values
    // the record still holds.
    if (Mobile() == nullptr) {
        Art(surface, 2053, bx, by, 972);
        return;
    }
    Art(surface, 2053, bx, by, 0);
    if (hasFill) Art(surface, art, bx, by, 0, &fill);
}

void CStatusGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    currentSurface = minimized != 0 ? kSurfaceSmall : kSurfaceLarge;
    GumpSurface* surface = CurrentSurface();
    GumpSurface* overlay = Surface(*this, kSurfaceOverlay);
    int sx = 0, sy = 0;
    LocalToScreen(this, sx, sy);
    uint16_t* back = GetGumpDrawBits();
    const int32_t pitch = GetScreenWidth();
    const GumpRect screen{0, 0, GetScreenWidth(), GetScreenHeight()};
    GumpRect cut;
    for (GumpSurface* layer : {surface, overlay}) {
        if (layer == nullptr || back == nullptr) continue;
        // The overlay is as large as the sheet, so it is cut to the size of the layout being
        // shown; in the small layout just its upper left corner is blitted.
        const int32_t lw = std::min(layer->width, surface != nullptr ? surface->width : layer->width);
        const int32_t lh = std::min(layer->height, surface != nullptr ? surface->height : layer->height);
        const GumpRect area{sx, sy, sx + lw, sy + lh};
        if (!RectsIntersect(area, clip) || !RectsIntersect(area, screen)) continue;
        ClipRect(area, clip, cut);
        ClipRect(cut, screen, cut);
        if (cut.right <= cut.left || cut.bottom <= cut.top) continue;
        // The source starts at the same offset that clipping took off the target. For a window at
        // x -10 the cut begins at screen column 0, and the copy starts at column 10 of the layer.
        BlitRows16(cut.bottom - cut.top, cut.right - cut.left, back + cut.top * pitch + cut.left,
                   layer->Pixels() + (cut.top - sy) * layer->width + (cut.left - sx), pitch, layer->width);
    }
    // Children: a button shows on its page's layout, anything else only on the sheet.
    std::vector<CGump*> children;
    // The children are copied from the last to the first before any is drawn, so the first in the
    // list is painted last and ends on top.
    for (CGump* child = lastChild; child != nullptr; child = child->prev) children.push_back(child);
    for (CGump* child : children) {
        if (!IsValidObject(child) || child->visible == 0) continue;
        const bool shows = child->IsButton() ? static_cast<CButtonGump*>(child)->page == (minimized != 0 ? 1 : 0)
                                             : minimized == 0;
        if (shows) child->Draw(clip);
    }
}

bool CStatusGump::HitTest(int px, int py) {
    if (hitTestDisabled != 0) return false;
    GumpSurface* surface = Surface(*this, minimized != 0 ? kSurfaceSmall : kSurfaceLarge);
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    // Normally a transparent pixel (0) does not count as a hit, so the pointer reaches what lies
    // beneath. An absent mobile's bar and a party bar take the whole rectangle instead; a party
    // bar's small surface holds little more than the name.
    if (Mobile() == nullptr || IsPartyBar()) return true;
    return surface->pixels[static_cast<size_t>(py * surface->width + px)] != 0;
}

void CStatusGump::OnLeftDown(int px, int py) {
    pressPointX = px;
    pressPointY = py;
    pressed = 1;
    // With the target cursor up, the press also picks the bar's mobile as the target. An absent
    // mobile is passed over and the press goes on as usual.
    if (GetCurrentCursorType() == kTargetCursorType) {
        if (CMobile* mobile = Mobile()) TargetWithNotorietyCheck(mobile);
    }
    // The handle tells whether this window still exists after the other members have been raised.
    // This bar is raised last, so it ends on top of its group.
    const GumpHandle self(this);
    for (CStatusGump* member : GroupOf(this)) member->BringToFront(false);
    if (!self) return;
    BringToFront(false);
    // The first press sets 1 and the next sets 2; the release that finds 2 runs the double-click
    // action. A drag sets the count back to 0.
    if (clickCount == 1) {
        clickCount = 2;
    } else {
        clickCount = 1;
        firstClickTime = Now();
    }
}

void CStatusGump::OnHover() {
    // A button held down longer than the double-click time turns into a drag, so its release does
    // not leave a first click behind.
    if (clickCount == 1 && pressed != 0 && ElapsedTicks(Now(), firstClickTime) > kDoubleClickTimeMs) {
        dragging = 1;
        clickCount = 0;
    }
}

void CStatusGump::OnMouseMove(int px, int py) {
    if (pressed == 0) return;
    if (dragging == 0) {
        // Both axes must stay within the limit. After a press at (50, 10), the pointer at (54, 14)
        // is still a click and at (55, 10) it is a drag.
        if (std::abs(px - pressPointX) <= kDragDistance && std::abs(py - pressPointY) <= kDragDistance) return;
        dragging = 1;
        clickCount = 0;
    }
    const int32_t dx = px - pressPointX;
    const int32_t dy = py - pressPointY;
    const int32_t oldX = x;
    const int32_t oldY = y;
    MoveClamped(this, dx, dy, true, nullptr, true);
    // The group follows the distance this bar really moved, not the one the pointer asked for. If
    // the pointer asks for 20 pixels and the bar stops after 12, the others move 12, and the group
    // keeps its shape.
    const int32_t movedX = x - oldX;
    const int32_t movedY = y - oldY;
    if (groupHead != nullptr) {
        for (CStatusGump* member : GroupOf(this))
            if (member != this) MoveClamped(member, movedX, movedY, true, nullptr, false);
        return;
    }
    // Forgotten on each move of an ungrouped bar and searched for again, so a bar dragged away
    // from its candidate is not linked to it on release.
    snapCandidate = nullptr;
    snapSide = 0;
    if (minimized == 0) return;
    // The first visible small bar, front to back, that has a free side near this one.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CStatusGump* other = AsStatusGump(gump);
        if (other == nullptr || other == this || other->visible == 0 || other->minimized == 0 || IsClosing(other))
            continue;
        const int32_t ox = x - other->x;
        const int32_t oy = y - other->y;
        // Near means less than one small bar's width and height apart, measured between the upper
        // left corners.
        if (!(-smallWidth < ox && ox < smallWidth && -smallHeight < oy && oy < smallHeight)) continue;
        int32_t side = 0;
        // The larger offset decides the axis; a tie goes to above or below. With offsets of 140
        // and 10 this bar goes to the right side. If the right side is taken the left one is
        // tried, and the upper one when the lower is taken. With no side found, the search goes on
        // to the next bar.
        if (std::abs(ox) > std::abs(oy)) {
            if (ox >= 0 && other->rightNeighbour == nullptr) {
                side = kSnapRight;
            } else if (other->leftNeighbour == nullptr) {
                side = kSnapLeft;
            }
        } else if (oy >= 0 && other->bottomNeighbour == nullptr) {
            side = kSnapBelow;
        } else if (other->topNeighbour == nullptr) {
            side = kSnapAbove;
        }
        if (side == 0) continue;
        snapCandidate = other;
        snapSide = side;
        // To the right or below, the other bar's size gives the distance; to the left or above,
        // this bar's own does. The two can differ, since the player's small art is not the one
        // other mobiles use.
        int32_t nx = other->x, ny = other->y;
        if (side == kSnapRight) nx = other->x + other->smallWidth;
        if (side == kSnapLeft) nx = other->x - smallWidth;
        if (side == kSnapBelow) ny = other->y + other->smallHeight;
        if (side == kSnapAbove) ny = other->y - smallHeight;
        MoveTo(this, nx, ny, true, nullptr, false);
        return;
    }
}

void CStatusGump::OnLeftUp(int, int) {
    // This comes before the linking below, so it undoes the old group and not a link made by this
    // release.
    if (GetGumpBoundary().isKeyDown(kAltKey)) DetachFromGroup();
    CStatusGump* candidate = snapCandidate;
    // The candidate was noted during an earlier mouse move and may have been closed since, so it
    // is checked again.
    if (candidate != nullptr && IsValidObject(candidate) && candidate != this && !IsClosing(candidate)) {
        // Takes references to the pointers and sets both directions in one step; DetachFromGroup
        // relies on the back link to clear the neighbour's side.
        const auto link = [](CStatusGump*& from, CStatusGump* to, CStatusGump*& back, CStatusGump* self) {
            from = to;
            back = self;
        };
        switch (snapSide) {
            case kSnapRight:
                link(leftNeighbour, candidate, candidate->rightNeighbour, this);
                // Links the bar diagonally next to the candidate too. Take A above B and C right
                // of A: when D is dropped right of B, D gets B on its left and C above it, and C
                // gets D below. The same is done for the row underneath.
                if (candidate->topNeighbour != nullptr && candidate->topNeighbour->rightNeighbour != nullptr)
                    link(topNeighbour, candidate->topNeighbour->rightNeighbour,
                         candidate->topNeighbour->rightNeighbour->bottomNeighbour, this);
                if (candidate->bottomNeighbour != nullptr && candidate->bottomNeighbour->rightNeighbour != nullptr)
                    link(bottomNeighbour, candidate->bottomNeighbour->rightNeighbour,
                         candidate->bottomNeighbour->rightNeighbour->topNeighbour, this);
                break;
            case kSnapLeft:
                // The mirror image: this bar stands left of the candidate, so the bars above and
                // below it are found through the left neighbours of the candidate's own.
                link(rightNeighbour, candidate, candidate->leftNeighbour, this);
                if (candidate->topNeighbour != nullptr && candidate->topNeighbour->leftNeighbour != nullptr)
                    link(topNeighbour, candidate->topNeighbour->leftNeighbour,
                         candidate->topNeighbour->leftNeighbour->bottomNeighbour, this);
                if (candidate->bottomNeighbour != nullptr && candidate->bottomNeighbour->leftNeighbour != nullptr)
                    link(bottomNeighbour, candidate->bottomNeighbour->leftNeighbour,
                         candidate->bottomNeighbour->leftNeighbour->topNeighbour, this);
                break;
            case kSnapBelow:
                // Here the side links are completed instead: the bars below the candidate's left
                // and right neighbours become this bar's left and right.
                link(topNeighbour, candidate, candidate->bottomNeighbour, this);
                if (candidate->leftNeighbour != nullptr && candidate->leftNeighbour->bottomNeighbour != nullptr)
                    link(leftNeighbour, candidate->leftNeighbour->bottomNeighbour,
                         candidate->leftNeighbour->bottomNeighbour->rightNeighbour, this);
                if (candidate->rightNeighbour != nullptr && candidate->rightNeighbour->bottomNeighbour != nullptr)
                    link(rightNeighbour, candidate->rightNeighbour->bottomNeighbour,
                         candidate->rightNeighbour->bottomNeighbour->leftNeighbour, this);
                break;
            case kSnapAbove:
                // As for below, but through the upper neighbours of the bars beside the candidate.
                link(bottomNeighbour, candidate, candidate->topNeighbour, this);
                if (candidate->leftNeighbour != nullptr && candidate->leftNeighbour->topNeighbour != nullptr)
                    link(leftNeighbour, candidate->leftNeighbour->topNeighbour,
                         candidate->leftNeighbour->topNeighbour->rightNeighbour, this);
                if (candidate->rightNeighbour != nullptr && candidate->rightNeighbour->topNeighbour != nullptr)
                    link(rightNeighbour, candidate->rightNeighbour->topNeighbour,
                         candidate->rightNeighbour->topNeighbour->leftNeighbour, this);
                break;
            default:
                break;
        }
        // A bar without a group joins at the end of the candidate's list, so the head stays the
        // same for the others. A candidate without a group becomes the head: dropping B on a lone
        // A gives A the head A and the next bar B, and B the head A.
        if (groupHead == nullptr) {
            CStatusGump* head = candidate->groupHead;
            if (head == nullptr) {
                head = candidate;
                candidate->groupHead = candidate;
                candidate->groupNext = nullptr;
            }
            CStatusGump* last = head;
            while (last->groupNext != nullptr) last = last->groupNext;
            last->groupNext = this;
            groupHead = head;
            groupNext = nullptr;
            RecomputeExtremes(head);
        }
    }
    snapCandidate = nullptr;
    snapSide = 0;
    pressed = 0;
    ReleaseCaptureIfGump(this);
    // The end of a drag is not a click, so the double-click action is passed over. Linking has
    // already been done above.
    if (dragging != 0) {
        dragging = 0;
        clickCount = 0;
        return;
    }
    // After a first click the count stays at 1, so that the next press can raise it to 2.
    if (clickCount != 2) return;
    clickCount = 0;
    // The double-click action.
    const bool player = g_player != nullptr && serial == g_player->serial;
    if (minimized != 0 && player) {
        // The layout changes first, because UpdateFields paints the large background and the
        // sheet's texts while minimized is 0.
        Maximize();
        // The sheet is far wider than the bar it grew from: a bar near the screen's edge must not leave
        // the sheet's columns outside it.
        ClampToScreen(this);
        ::Clear(Surface(*this, kSurfaceOverlay));
        // The sheet does not stay in a group of small bars; the bars left behind keep their own
        // links.
        DetachFromGroup();
        UpdateFields();
    } else if (minimized != 0) {
        if (CMobile* mobile = Mobile()) DoubleClickWorldObject(mobile);
    } else {
        DetachFromGroup();
    }
}

void CStatusGump::OnRightUp(int, int) {
    // A right click closes the whole group. The members are gathered first because deleting one
    // changes the list links, and a handle tells whether each still exists when its turn comes.
    // This bar is among them, so nothing of it may be used after the loop.
    std::vector<CStatusGump*> members = GroupOf(this);
    std::vector<GumpHandle> handles;
    for (CStatusGump* member : members) handles.emplace_back(member);
    for (size_t i = 0; i < members.size(); ++i)
        if (handles[i]) delete members[i];
}

void CStatusGump::OnMouseOver(int px, int py) {
    CGump::OnMouseOver(px, py);
    GetGumpBoundary().setDefaultCursor(IsTargetCursorActive() ? kTargetCursorType : 0);
    // The pointer on a bar marks its mobile in the world as the one the player points at.
    CMobile* mobile = Mobile();
    // Returning when this serial is already marked keeps the mobile from being redrawn on each
    // call while the pointer rests on the bar.
    if (mobile == nullptr || g_player == nullptr || g_player->hoverSerial == serial) return;
    g_player->hoverSerial = serial;
    g_player->hoverGump = this;
    mobile->Invalidate();
}

void CStatusGump::OnEnter() {
    if (nameEntry == nullptr) return;
    const std::string entered = nameEntry->text;
    // A nonzero result means the name is refused: the notice opens, nothing is sent, and the focus
    // is left alone so the text can be corrected.
    if (ValidateCharacterName(entered.c_str()) != 0) {
        GetGameWindowBoundary().openNoticeBox("Unacceptable name.");
        return;
    }
    PacketBuffer<40> packet;
    BuildRenamePacket(packet, serial, entered.c_str());
    SendPacket(packet);
    // The focus is dropped once the request has gone out. The record and the field are not changed
    // here.
    SetFocusGump(nullptr);
}

CWideString CStatusGump::GetTooltipText(int px, int py) {
    CWideString text;
    if (minimized == 0) {
        for (const TooltipColumn& column : kTooltipColumns) {
            if (px < column.left || px > column.right) continue;
            for (int row = 0; row < 4; ++row)
                if (py >= kTooltipRows[row][0] && py <= kTooltipRows[row][1])
                    return CliLocLookup(text, column.texts[row], 0, 1);
        }
        // Reached when no column and row matched. At x 447, y 96 the last column has no row, so
        // the second band here supplies the text.
        if (px >= 446 && px <= 524)
            for (const TooltipBand& band : kResistanceBands)
                if (py >= band.top && py <= band.bottom) return CliLocLookup(text, band.text, 0, 1);
    }
    // With neither a sheet text nor a tooltip of its own, the bar returns the empty string.
    if (tooltipId == -1 || tooltipId == kTooltipNotSet) return text;
    return CliLocLookup(text, static_cast<uint32_t>(tooltipId), 0, 1);
}

void CStatusGump::OnCommand(int id) {
    // Needs a party bar with both buttons and an id of 0 or 1. Any other call casts nothing and
    // drops a cast still waiting for its target.
    if (!IsPartyBar() || partyButtons[0] == nullptr || partyButtons[1] == nullptr || (id != 0 && id != 1)) {
        pendingCast = 0;
        return;
    }
    CastSpell(id == 0 ? 29 : 11, 0, true);
    // The target is not given here: UpdateFields answers the target cursor on this bar's mobile
    // once the cursor is active.
    pendingCast = 1;
}

void CStatusGump::AddNameEntry() {
    if (nameEntry != nullptr) return;
    nameEntry = new CInputControl(CInputControl::NoArt::Field, 13, 12, this, smallWidth - 32, 16,
                                  CInputControl::kText, 29, 1, 14, 1, 0, 0);
    Attach(nameEntry, this);
    // The name is handed to the field before it is blanked in the record; the other order would
    // leave the field empty. UpdateFields still paints a bar with a blank name, because it also
    // tests for the field.
    nameEntry->SetText(record.name);
    record.name[0] = 0;
}

void CStatusGump::AddPartyButtons() {
    if (Mobile() == nullptr || !IsPartyBar()) return;
    const int32_t arts[2] = {2360, 2361};
    const int32_t ys[2] = {20, 33};
    for (int32_t i = 0; i < 2; ++i) {
        // Buttons that exist are kept, so repeated calls make no duplicates and a single missing
        // button is replaced.
        if (partyButtons[i] != nullptr) continue;
        partyButtons[i] = new CButtonGump(16, ys[i], this, CButtonGump::kPush, 0, OnPartyButton, arts[i], 2362, 1);
        // The ids 0 and 1 are the two that OnCommand accepts.
        partyButtons[i]->buttonId = i;
        partyButtons[i]->hasButtonId = 1;
        Attach(partyButtons[i], this);
    }
    UpdateFields();
}

void CStatusGump::RemovePartyButtons() {
    // The loop takes references, so the members themselves become null before UpdateFields tests
    // them. If the serial is still a party member with a live mobile, that call can create the
    // buttons again, so the party list has to change first.
    for (CButtonGump*& button : partyButtons) {
        if (button != nullptr) delete button;
        button = nullptr;
    }
    UpdateFields();
}

bool CStatusGump::MoveToPartySlot() { return MoveSerialToPartySlot(serial); }
bool CStatusGump::MoveToOtherSlot() { return MoveSerialToOtherSlot(serial); }

void CStatusGump::UpdateStatLockButtons() {
    for (int32_t i = 0; i < 3; ++i) {
        if (lockButtons[i] == nullptr) continue;
        // A state outside the range picks the nearest art, so 5 is shown as 2. Pressed and idle
        // use the same art, and the first call makes the hidden buttons visible.
        const int32_t state = std::clamp(lockStates[i], 0, 2);
        lockButtons[i]->artId = kLockArts[state];
        lockButtons[i]->pressedArt = kLockArts[state];
        lockButtons[i]->visible = 1;
    }
}

void CStatusGump::DetachFromGroup() {
    if (groupHead != nullptr) {
        CStatusGump* head = groupHead;
        if (head == this) {
            // When the head leaves, the next member takes over and the remaining members are
            // pointed at it. The extremes were stored on the old head, so they are worked out
            // again below.
            CStatusGump* newHead = groupNext;
            for (CStatusGump* m = newHead; m != nullptr; m = m->groupNext) m->groupHead = newHead;
            head = newHead;
        } else {
            // The list has no backward links, so the member in front of this one is found from the
            // head and joined to the one after it.
            for (CStatusGump* m = head; m != nullptr; m = m->groupNext)
                if (m->groupNext == this) {
                    m->groupNext = groupNext;
                    break;
                }
        }
        int32_t remaining = 0;
        for (CStatusGump* m = head; m != nullptr; m = m->groupNext) ++remaining;
        // A group needs at least two bars, so a single one left over is set free completely.
        // Membership does not depend on touching: with A, B and C in a row, taking out B leaves A
        // and C in one group.
        if (remaining >= 2) {
            RecomputeExtremes(head);
        } else if (head != nullptr) {
            head->groupHead = head->groupNext = nullptr;
            head->leftNeighbour = head->rightNeighbour = head->topNeighbour = head->bottomNeighbour = nullptr;
            head->leftmost = head->rightmost = head->topmost = head->bottommost = nullptr;
        }
    }
    // A neighbour's link is cleared when it really points back here. This must come before the
    // bar's own pointers are set to null, since the neighbours are reached through them.
    if (leftNeighbour != nullptr && leftNeighbour->rightNeighbour == this) leftNeighbour->rightNeighbour = nullptr;
    if (rightNeighbour != nullptr && rightNeighbour->leftNeighbour == this) rightNeighbour->leftNeighbour = nullptr;
    if (topNeighbour != nullptr && topNeighbour->bottomNeighbour == this) topNeighbour->bottomNeighbour = nullptr;
    if (bottomNeighbour != nullptr && bottomNeighbour->topNeighbour == this) bottomNeighbour->topNeighbour = nullptr;
    groupHead = groupNext = nullptr;
    leftNeighbour = rightNeighbour = topNeighbour = bottomNeighbour = nullptr;
    leftmost = rightmost = topmost = bottommost = nullptr;
}

void StatusExtendedValues(const MobileStatusRecord& r, int16_t e[15]) {
    e[0] = r.extended1;
    for (int i = 0; i < 4; ++i) e[1 + i] = r.extended2to5[i];
    // The first two of this group are exchanged: element 5 takes index 1 and element 6 index 0.
    // The sheet prints them as element 5, a slash and element 6.
    e[5] = r.extended7698[1];
    e[6] = r.extended7698[0];
    e[7] = r.extended7698[2];
    e[8] = r.extended7698[3];
    for (int i = 0; i < 5; ++i) e[9 + i] = r.extended10to14[i];
    e[14] = r.extended15;
}

CStatusGump* AsStatusGump(CGump* gump) {
    // Validity is tested before the virtual call, which needs a live object. The cast gives null
    // for a gump that answers true to IsStatusGump but is of another class.
    if (gump == nullptr || !IsValidObject(gump) || !gump->IsStatusGump()) return nullptr;
    return dynamic_cast<CStatusGump*>(gump);
}

CStatusGump* FindStatusGumpBySerial(uint32_t serial) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        CStatusGump* bar = AsStatusGump(gump);
        // The topmost match is returned. A bar in its destructor is passed over, so a second bar
        // of the same serial can still be found.
        if (bar != nullptr && bar->serial == serial && !IsClosing(bar)) return bar;
    }
    return nullptr;
}

void OnStatusMinimizeButton(CGump* parent) {
    CStatusGump* bar = AsStatusGump(parent);
    if (bar == nullptr || bar->minimized != 0) return;
    // The whole overlay is cleared here, because in the small layout DrawBars clears no more than
    // the bar's corner and the sheet's texts beyond it would remain.
    Clear(Surface(*bar, kSurfaceOverlay));
    bar->Minimize();
    bar->UpdateFields();
}

void OnStatusBuffButton(CGump*) { OpenBuffIconsGump(); }
void OnStrLockButton(CGump* parent) { AdvanceLock(parent, 0); }
void OnDexLockButton(CGump* parent) { AdvanceLock(parent, 1); }
void OnIntLockButton(CGump* parent) { AdvanceLock(parent, 2); }

void OpenStatusForSerial(uint32_t serial) {
    if (serial == 0) return;
    const bool player = g_player != nullptr && serial == g_player->serial;
    if (CStatusGump* bar = FindStatusGumpBySerial(serial)) {
        // An open bar is reused. The player's grows to the sheet, while another mobile's keeps its
        // layout.
        if (player && bar->minimized != 0) bar->Maximize();
        if (PartyHasMember(serial)) bar->MoveToPartySlot();
        // Set before UpdateFields, which returns at once for a hidden bar.
        bar->visible = 1;
        CGump::ClampToScreen(bar);
        bar->BringToFront(false);
        bar->DetachFromGroup();
        bar->UpdateFields();
    } else {
        CItem* object = FindObjBySerial(serial);
        if (object == nullptr || !object->IsMobile()) return;
        // The player's window opens as the sheet and other mobiles' as the small bar. An unknown
        // serial, or one of an object that is not a mobile, opens nothing and sends nothing.
        CGump::Attach(new CStatusGump(object, !player), nullptr);
    }
    // Sent for a bar that was already open too, since its bound flag keeps UpdateFields from
    // asking again.
    SendStatusRequest(kStatusRequestStatus, serial);
}

void OpenStatusFromPaperdoll(CGump* paperdoll) {
    if (paperdoll == nullptr || !IsValidObject(paperdoll)) return;
    // The stored serial comes first, and the owner object is asked when it is 0. If both give 0,
    // the call below does nothing.
    uint32_t serial = paperdoll->ownerSerial;
    if (serial == 0 && paperdoll->owner != nullptr) serial = GetDrawItemSerial(*paperdoll->owner);
    OpenStatusForSerial(serial);
}
