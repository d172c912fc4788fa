// The party table's calls, the party manifest and the party chat window.
#include "game_windows/party_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game_windows/game_window_boundary.h"
#include "gumps/button_gump.h"
#include "gumps/chat_scroll_bar.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/toggle_control.h"
#include "net/party_requests.h"
#include "net/target_cursor.h"
#include "render/back_buffer.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "world/player.h"

// Keeps two single-instance party windows over the shared PartyMembers table. In the manifest a
// pressed button reaches OnCommand through OnPartyButton, and its id decides whether to send a
// request, fill the speech line, print a system message or close. Draw watches the loot toggle,
// paints two surfaces and the children, then rebuilds the rows for the following frame. The chat
// window is a set of child controls placed by LayOut, its scroll bar and text box linked through
// their parent. Constructors store the window in its global and destructors clear it, so the open
// functions can raise an existing one.
CPartyGump* g_partyGump = nullptr;
CPartyChatGump* g_partyChatGump = nullptr;

namespace {

constexpr int32_t kTextHue = 902;
constexpr int32_t kPartySpeechMode = 11;
constexpr int32_t kFrameArts[9] = {2600, 2601, 2602, 2603, 2604, 2605, 2606, 2607, 2608};
constexpr int32_t kRowArt = 1141;
constexpr int32_t kInviteArt = 4008;

void SystemLine(const char* text) { GetGumpBoundary().showSystemMessage(0, 3, text); }

// The party chat's border arts: above and below, and beside.
constexpr int32_t kPartyChatEdgeArt = 2700;
constexpr int32_t kPartyChatSideArt = 2701;

void OnPartyChatGrip(CGump* window) {
    if (window != nullptr && IsValidObject(window) && window == g_partyChatGump) g_partyChatGump->StartResize();
}

int32_t Baseline(int32_t font, const char* text) {
    int w = 0, h = 0, a = 0;
    MeasureText(font, text, &w, &h, &a);
    return a;
}

int32_t Width(int32_t font, const char* text) {
    int w = 0, h = 0, a = 0;
    MeasureText(font, text, &w, &h, &a);
    return w;
}

void Text(GumpSurface* surface, int32_t tx, int32_t ty, int32_t font, const char* text) {
    if (surface == nullptr) return;
    DrawText(tx, ty, font, kTextHue, text, surface->Pixels(), surface->width,
             GumpRect{0, 0, surface->width, surface->height});
}

GumpSurface* Slot(CGump& gump, size_t slot) {
    return slot < gump.surfaces.size() ? gump.surfaces[slot].surface.get() : nullptr;
}

// The callback receives only the parent, so the pressed button's id is read back from the parent's
// commandId, which must be set before this runs.
void OnPartyButton(CGump* parent) {
    if (parent != nullptr && IsValidObject(parent) && parent->IsPartyGump()) parent->OnCommand(parent->commandId);
}

CButtonGump* PartyButton(CGump* window, int32_t bx, int32_t by, int32_t up, int32_t pressed, int32_t hover, int32_t id) {
    auto* button = new CButtonGump(bx, by, window, CButtonGump::kPush, 0, OnPartyButton, up, pressed, 0);
    button->hoverArt = hover;
    button->buttonId = id;
    button->hasButtonId = 1;
    CGump::Attach(button, window);
    return button;
}

/// A surface onto the frame's back buffer at a screen point, cut to the clip and the screen, zero pixels
/// skipped.
void BlitSurface(const GumpSurface* surface, int32_t sx, int32_t sy, const GumpRect& clip) {
    uint16_t* back = GetGumpDrawBits();
    if (surface == nullptr || back == nullptr) return;
    const int32_t pitch = GetScreenWidth();
    const GumpRect area{sx, sy, sx + surface->width, sy + surface->height};
    const GumpRect screen{0, 0, GetScreenWidth(), GetScreenHeight()};
    // The surface can meet the clip and the screen in two separate places, so passing this test
    // does not prove a common area; the emptiness test after the cuts catches that case.
    if (!CGump::RectsIntersect(area, clip) || !CGump::RectsIntersect(area, screen)) return;
    GumpRect cut;
    CGump::ClipRect(area, clip, cut);
    CGump::ClipRect(cut, screen, cut);
    if (cut.right <= cut.left || cut.bottom <= cut.top) return;
    // Destination and source start at the same cut corner, each in its own coordinates. With sx =
    // -20 and a clip covering the screen, cut.left is 0 and copying starts at source column 20.
    // Rows advance by the screen width on one side and the surface width on the other.
    CGump::BlitRows16(cut.bottom - cut.top, cut.right - cut.left, back + cut.top * pitch + cut.left,
                      surface->Pixels() + (cut.top - sy) * surface->width + (cut.left - sx), pitch, surface->width);
}

bool PlayerInParty() { return g_player != nullptr && PartyHasMember(g_player->serial); }

void SetSpeechLine(const char* text) {
    std::u16string wide;
    // Going through unsigned char keeps bytes above 127 from sign-extending where char is signed:
    // 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char* p = text; *p != 0; ++p) wide.push_back(static_cast<unsigned char>(*p));
    GetGameWindowBoundary().setSpeechLine(wide.c_str(), kPartySpeechMode);
}

}  // namespace

void RemovePartyMember(uint32_t serial) {
    // The loop does not stop at the first match, so a serial entered twice leaves no second copy.
    // Entries are reset in place and later rows do not move up.
    for (PartyMember& member : PartyMembers)
        if (member.serial == serial) member = PartyMember();
}

void ClearPartyMembers() { ClearPartyTable(); }

CPartyGump::CPartyGump()
    : CGump(0, 0, 0, nullptr, 2, GumpStride(GumpArtWidth(202) + GumpArtWidth(203) + 455), kFrameHeight) {
    kindName = "PartyGump";
    g_partyGump = this;
    // Centred on the screen; a window larger than the screen would get a negative position, so it
    // starts at 0 instead.
    x = std::max(0, (GetScreenWidth() - width) / 2);
    y = std::max(0, (GetScreenHeight() - height) / 2);
    MakeSurface(0, width, height);
    MakeSurface(1, width, height);
    // The ids encode the row: 10 + i for tell here, 20 + i for kick in ShowLeaderButtons.
    // OnCommand subtracts the base again, so bases, ranges and kPartySize have to change together.
    for (int32_t i = 0; i < kPartySize; ++i)
        tellButtons[i] = PartyButton(this, 35, 50 + 25 * i, 4029, 4031, 4030, 10 + i);
    PartyButton(this, 70, 310, 4029, 4031, 4030, 60);
    lootToggle = new CToggleControl(70, 335, this, 4002, 4009, 2, kTextHue, "", PartyCanLoot != 0 ? 1 : 0, 0, 0);
    Attach(lootToggle, this);
    PartyButton(this, 70, 360, 4014, 4016, 4015, 70);
    PartyButton(this, 225 - GumpArtWidth(249) / 2, 430, 249, 248, 247, 99);
    ShowLeaderButtons(PartyCanLead != 0);
    RedrawFrame();
}

CPartyGump::~CPartyGump() {
    if (g_partyGump == this) g_partyGump = nullptr;
}

// Can be called repeatedly with the same flag: a button is made only where its pointer is null,
// and the member branch nulls each pointer after the delete, so a later promotion builds them anew
// and nothing is deleted twice.
void CPartyGump::ShowLeaderButtons(bool leader) {
    if (leader) {
        for (int32_t i = 0; i < kPartySize; ++i)
            if (kickButtons[i] == nullptr) kickButtons[i] = PartyButton(this, 80, 50 + 25 * i, 4017, 4019, 4018, 20 + i);
        if (inviteButton == nullptr) inviteButton = PartyButton(this, 70, 385, 4008, 4010, 4009, 50);
    } else {
        for (CButtonGump*& button : kickButtons) {
            delete button;
            button = nullptr;
        }
        delete inviteButton;
        inviteButton = nullptr;
    }
}

void CPartyGump::RedrawFrame() {
    GumpSurface* frame = Slot(*this, 0);
    if (frame == nullptr) return;
    std::fill(frame->pixels.begin(), frame->pixels.end(), uint16_t{0});
    DrawArtToSurface(this, 0, 0, kFrameWidth, kFrameHeight, kFrameArts, true, 0, 0);
    const int32_t rowArtWidth = GumpArtWidth(kRowArt);
    // Centres the row art in the frame, then shifts it 45 pixels right; an art 200 wide would
    // start at (450 - 200) / 2 + 45 = 170.
    const int32_t rowX = (kFrameWidth - rowArtWidth) / 2 + 45;
    for (int32_t i = 0; i < kPartySize; ++i) {
        const int32_t rowY = 50 + 25 * i;
        DrawGumpArt(CopySpanTransparent, kRowArt, rowX, rowY, frame->Pixels(), frame->width, frame->height);
        char row[48];
        std::snprintf(row, sizeof row, "[%d] %s", i + 1, PartyMembers[i].name);
        const int32_t textX = rowX + (rowArtWidth - Width(2, row)) / 2;
        Text(frame, textX, rowY + Baseline(2, row), 2, row);
    }
    const char* title = "Party Manifest";
    Text(frame, (kFrameWidth - Width(2, title)) / 2, Baseline(2, title) + 20, 2, title);
    Text(frame, 40, Baseline(1, "Tell") + 30, 1, "Tell");
    const int32_t labelX = GumpArtWidth(kInviteArt) + 80;
    const char* tellAll = "Send the party a message";
    Text(frame, labelX, Baseline(2, tellAll) + 307, 2, tellAll);
}

void CPartyGump::Draw(const GumpRect& clip) {
    // 1. The loot toggle's changes.
    const int32_t state = lootToggle != nullptr ? lootToggle->isOn : 0;
    // lastToggleState starts at 1, so a toggle built in the off state differs on the first frame;
    // the second test then finds it equal to PartyCanLoot and sends nothing. After a click both
    // tests pass, and the new permission is stored even outside a party but sent only inside one.
    if (state != lastToggleState) {
        lastToggleState = state;
        if (state != PartyCanLoot) {
            PartyCanLoot = static_cast<uint8_t>(state);
            if (PlayerInParty()) SendPartyLootPermission();
        }
    }
    // Surface 1: the texts that follow the lead flag and the toggle.
    if (GumpSurface* texts = Slot(*this, 1)) {
        // Rebuilt before the blits below, so a changed toggle or lead flag shows in this same
        // frame, whereas a table change made elsewhere waits for the RedrawFrame at the end.
        std::fill(texts->pixels.begin(), texts->pixels.end(), uint16_t{0});
        const int32_t labelX = GumpArtWidth(kInviteArt) + 80;
        const char* loot = state != 0 ? "Party can loot me" : "Party CANNOT loot me";
        Text(texts, labelX, Baseline(2, loot) + 334, 2, loot);
        if (PartyCanLead != 0) {
            Text(texts, labelX, Baseline(2, "Disband the party") + 360, 2, "Disband the party");
            Text(texts, 80, Baseline(1, "Kick") + 30, 1, "Kick");
            Text(texts, labelX, Baseline(2, "Add New Member") + 385, 2, "Add New Member");
        } else {
            Text(texts, labelX, Baseline(2, "Leave the party") + 360, 2, "Leave the party");
        }
    }
    // Surfaces 0 and 1, then the children.
    int sx = 0, sy = 0;
    LocalToScreen(this, sx, sy);
    BlitSurface(Slot(*this, 0), sx, sy, clip);
    BlitSurface(Slot(*this, 1), sx, sy, clip);
    for (CGump* child = lastChild; child != nullptr; child = child->prev) {
        if (!IsValidObject(child)) break;
        child->Draw(clip);
    }
    // 2.-3. The rows and titles for the next frame.
    RedrawFrame();
}

bool CPartyGump::HitTest(int px, int py) {
    GumpSurface* surface = Slot(*this, minimized != 0 ? 1 : 0);
    if (surface == nullptr || px < 0 || py < 0 || px >= surface->width || py >= surface->height) return false;
    // Zero pixels count as outside, so presses on the see-through parts of the art miss the
    // window.
    return surface->pixels[static_cast<size_t>(py * surface->width + px)] != 0;
}

void CPartyGump::OnLeftDown(int px, int py) {
    dragX = px;
    dragY = py;
    pressed = 1;
    BringToFront(false);
}

void CPartyGump::OnLeftUp(int, int) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
}

void CPartyGump::OnRightUp(int, int) { delete this; }

void CPartyGump::OnMouseMove(int px, int py) {
    if (pressed != 0) MoveClamped(this, px - dragX, py - dragY, true, nullptr, true);
}

void CPartyGump::OnKey(uint32_t) {}

void CPartyGump::OnCommand(int id) {
    if (id == 99) {
        // Nothing may touch a member after this delete, hence the return straight after it.
        delete this;
        return;
    }
    if (id == 50) {
        if (!IsTargetCursorActive()) SendPartyAddMember(0);
        return;
    }
    if (id >= 20 && id <= 29) {
        const PartyMember& member = PartyMembers[id - 20];
        if (member.serial == 0) {
            SystemLine("There is no one in that party slot.");
        } else if (PartyCanLead == 0) {
            SystemLine("You are not the party leader. You shouldn't have this button.");
        } else {
            // member refers into PartyMembers, which RemovePartyMember resets, so the serial is
            // copied first. The row is emptied at once, without waiting for a reply.
            const uint32_t serial = member.serial;
            SendPartyRemoveMember(serial);
            RemovePartyMember(serial);
            RedrawFrame();
        }
        return;
    }
    if (id == 70) {
        if (PlayerInParty()) {
            // One request serves both labels, Disband and Leave: the player's own serial is sent
            // whatever PartyCanLead holds. Unlike a kick, this branch leaves the table as it is.
            SendPartyRemoveMember(g_player->serial);
            RedrawFrame();
        } else {
            SystemLine("You are not in a party.");
        }
        return;
    }
    if (id == 60) {
        if (PlayerInParty()) {
            SetSpeechLine(" ");
        } else {
            SystemLine("You are not in a party.");
        }
        return;
    }
    if (id >= 10 && id <= 19) {
        if (PartyMembers[id - 10].serial == 0) {
            SystemLine("There is no one in that party slot.");
            return;
        }
        char text[8];
        // The first row's id 10 gives "t1" and the tenth's 19 gives "t10", matching the number
        // printed in the row.
        std::snprintf(text, sizeof text, "t%d", id - 9);
        SetSpeechLine(text);
    }
}

void OpenPartyManifest() {
    if (g_partyGump != nullptr && IsValidObject(g_partyGump)) {
        CGump::ClampToScreen(g_partyGump);
        g_partyGump->BringToFront(false);
        return;
    }
    CGump::Attach(new CPartyGump(), nullptr);
}

void ShowPartyGumpControls(bool leader) {
    if (g_partyGump != nullptr) g_partyGump->ShowLeaderButtons(leader);
}

PartyChatLayout ComputePartyChatLayout(int32_t w, int32_t h) {
    const int32_t b = GumpArtHeight(kPartyChatEdgeArt);
    const int32_t c = GumpArtWidth(kPartyChatSideArt);
    const int32_t e = GumpArtWidth(ChatScrollBar::kDownArt);
    const int32_t gw = GumpArtWidth(CPartyChatGump::kGripArt), gh = GumpArtHeight(CPartyChatGump::kGripArt);
    PartyChatLayout layout;
    layout.topBorder = GumpRect{0, 0, w, b};
    layout.bottomBorder = GumpRect{0, h - b, w, h};
    layout.leftBorder = GumpRect{0, b, c, h - b};
    layout.rightBorder = GumpRect{w - c, b, w, h - b};
    layout.scrollBar = GumpRect{c, b, c + e, h - b};
    // The scroll bar sits left of the text. The added terms cancel, leaving the box's right edge
    // at w - c and its bottom at h - b: for 200 x 100, with b and c of 5 and e of 15, it spans 20
    // to 195 across and 5 to 95 down.
    layout.textBox = GumpRect{c + e, b, c + e + (w - 2 * c - e), b + (h - 2 * b)};
    layout.resizeGrip = GumpRect{w - gw - c, h - gh - b, w - c, h - b};
    return layout;
}

CPartyChatGump::CPartyChatGump() : ChatControl(1, 1, 0, nullptr, 1, 200, 100) {
    kindName = "party chat gump";
    g_partyChatGump = this;
    for (ChatBorder*& border : borders) border = new ChatBorder(this);
    scrollBar = new ChatScrollBar(this);
    textBox = new ChatTextBox(this, true, false, kMaxLines, 0, 0);
    grip = new CButtonGump(0, 0, this, CButtonGump::kPush, 0, OnPartyChatGrip, kGripArt, kGripArt, 0);
    CGump::Attach(grip, this);
    // LayOut dereferences every border, the bar, the box and the grip, so it has to come after all
    // of them are made.
    LayOut();
}

CPartyChatGump::~CPartyChatGump() {
    if (g_partyChatGump == this) g_partyChatGump = nullptr;
}

void CPartyChatGump::LayOut() {
    layout = ComputePartyChatLayout(width, height);
    const auto length = [](const GumpRect& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; };
    const GumpRect* strips[4] = {&layout.topBorder, &layout.bottomBorder, &layout.leftBorder, &layout.rightBorder};
    for (int i = 0; i < 4; ++i) {
        const bool vertical = i >= 2;
        borders[i]->BuildTiledStrip(vertical, vertical ? kPartyChatSideArt : kPartyChatEdgeArt, strips[i]->left,
                                    strips[i]->top, length(*strips[i], vertical));
    }
    scrollBar->SetBounds(layout.scrollBar.left, layout.scrollBar.top, layout.scrollBar.bottom - layout.scrollBar.top);
    textBox->SetBounds(layout.textBox.left, layout.textBox.top, layout.textBox.right - layout.textBox.left,
                       layout.textBox.bottom - layout.textBox.top);
    grip->x = grip->restoreX = layout.resizeGrip.left;
    grip->y = grip->restoreY = layout.resizeGrip.top;
}

bool CPartyChatGump::HitTest(int px, int py) {
    for (CGump* child = firstChild; child != nullptr; child = child->next) {
        if (!IsValidObject(child)) break;
        // Children test points in their own coordinates, so their offset is subtracted. A hidden
        // child takes no hits, and a point that no child takes falls outside the window.
        if (child->visible != 0 && child->HitTest(px - child->x, py - child->y)) return true;
    }
    return false;
}

void CPartyChatGump::OnLeftDown(int px, int py) {
    dragX = px;
    dragY = py;
    pressed = 1;
    BringToFront(false);
}

void CPartyChatGump::OnLeftUp(int, int) {
    pressed = 0;
    ReleaseCaptureIfGump(this);
}

void CPartyChatGump::OnRightUp(int, int) { delete this; }

void CPartyChatGump::OnMouseMove(int px, int py) {
    if (pressed != 0) MoveClamped(this, px - dragX, py - dragY, true, nullptr, true);
}

void CPartyChatGump::Resize(int w, int h, int) {
    // A size of zero or less becomes 1. The stride follows the new width, and LayOut comes last
    // since it reads width and height.
    width = std::max(w, 1);
    height = std::max(h, 1);
    stride = GumpStride(width);
    LayOut();
}

void CPartyChatGump::OnContentChanged(int position, int range, int) {
    if (scrollBar != nullptr) scrollBar->SetThumbPosition(position, range);
}

void CPartyChatGump::OnBarThumbMoved(int value, int range, ChatScrollBar*) {
    // textBox is still null while the constructor builds the scroll bar, hence the test before
    // forwarding.
    if (textBox != nullptr) textBox->ScrollToThumb(value, range);
}

void CPartyChatGump::OnBarArrow(int direction, ChatScrollBar*) {
    if (textBox != nullptr) textBox->ScrollByLine(direction);
}

void CPartyChatGump::StartResize() { GetGameWindowBoundary().startFreeResize(this); }

void CPartyChatGump::AddLine(const CWideString& text) {
    const auto colour = static_cast<uint16_t>(GetGameWindowBoundary().partyMessageColour());
    textBox->AddLine(text.c_str(), colour, colour, -1, -1, nullptr);
}

void AddPartyChatLine(const char16_t* line) {
    // With no chat window open the line is dropped, not stored for later.
    if (g_partyChatGump != nullptr && IsValidObject(g_partyChatGump) && line != nullptr)
        g_partyChatGump->AddLine(CWideString(line));
}

CPartyChatGump* OpenPartyChat() {
    if (g_partyChatGump != nullptr && IsValidObject(g_partyChatGump)) {
        g_partyChatGump->BringToFront(false);
        return g_partyChatGump;
    }
    // Membership is tested only for a new window; one that is already open is raised and returned
    // even after the player has left the party.
    if (!PlayerInParty()) return nullptr;
    auto* chat = new CPartyChatGump();
    CGump::Attach(chat, nullptr);
    chat->AddLine(CWideString(u"Party Chat"));
    return chat;
}
