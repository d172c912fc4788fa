// The start-location page of character creation and the Next that sends the new character.
#include "frontend/orsk_map_gump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/time_source.h"
#include "base/wide_string.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_boundary.h"
#include "frontend/frontend_registry.h"
#include "frontend/login_road.h"
#include "frontend/char_creation_gump.h"
#include "frontend/profession_gump.h"
#include "gumps/button_gump.h"
#include "gumps/double_click_time.h"
#include "gumps/gump_boundary.h"
#include "gumps/html_box.h"
#include "gumps/mouse_input.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "render/spans.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

const StartMapFacet kStartMapFacets[kStartMapFacetCount] = {
    {5593, 0, 0, 5120, 4096},   {5594, 0, 0, 5120, 4096}, {5595, 0, 0, 2304, 1600},
    {5596, 512, 0, 2560, 2048}, {5597, 0, 0, 1448, 1448}, {5598, 256, 2752, 1280, 4096},
};

int32_t COrskMapGump::frameWidth = 0;
int32_t COrskMapGump::frameHeight = 0;

namespace {

// The page's layout: the map inside its frame, the buttons, the facet name's line and the description box.
constexpr int kMapX = 62;
constexpr int kMapY = 54;
constexpr int kFrameX = 57;
constexpr int kFrameY = 49;
// A label that would pass these (the frame's size added) turns to the other side of its marker.
constexpr int kLabelRightLimit = 47;
constexpr int kLabelBottomLimit = 39;
constexpr int kLabelFont = 3;
constexpr int kChosenHue = 1153;
constexpr int kHoveredHue = 153;
constexpr int kPlainHue = 88;
constexpr int kFacetNameY = 440;
constexpr int kArrowY = 440;
constexpr int kArrowCentreOffset = 57;
constexpr int kRightArrowOffset = 50;
constexpr int kLeftArrowOffset = 65;
constexpr uint32_t kDescriptionFlags = 0x2002;
constexpr GumpRect kDescriptionRect{452, 60, 452 + 173, 60 + 367};
// The hit area reaches past the window to the right and below.
constexpr int kHitMarginX = 200;
constexpr int kHitMarginY = 150;
// A marker's offset on the map is held to this many pixels, whatever a location's coordinates are.
constexpr double kMarkerOffsetLimit = 100000.0;

uint32_t Now() { return g_timeSource != nullptr ? g_timeSource() : 0; }

const std::vector<StartLocation>& Locations() { return GetCharacterList().locations; }

bool Contains(const GumpRect& r, int px, int py) {
    // Locations on another facet have no rectangle.
    if (r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1) return false;
    return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
}

/// The marker's offset along one axis: the coordinate's share of the facet's span times the frame's size.
int MarkerOffset(uint32_t coordinate, int32_t low, int32_t high, int32_t frameSize) {
    const double share = (static_cast<double>(coordinate) - low) / (high - low) * frameSize;
    return static_cast<int>(std::trunc(std::clamp(share, -kMarkerOffsetLimit, kMarkerOffsetLimit)));
}

void CopyCityName(char (&to)[64], const std::string& city) {
    std::snprintf(to, sizeof(to), "%s", city.c_str());
}

void NextFacetButton(CGump* window) {
    if (COrskMapGump* map = GetStartLocationWindow(); map != nullptr && map == window) map->NextFacet();
}
void PreviousFacetButton(CGump* window) {
    if (COrskMapGump* map = GetStartLocationWindow(); map != nullptr && map == window) map->PreviousFacet();
}

CCharCreationGump* CreationWindow() {
    CGump* gump = CurrentCharCreation;
    return gump != nullptr && IsValidObject(gump) && gump->IsCharCreationGump() ? static_cast<CCharCreationGump*>(gump)
                                                                                : nullptr;
}

/// Step 1 of Next: the appearance page's choices; hues are sent one higher than the pickers give them.
void CopyAppearance(const CCharCreationGump& creation, NewCharacterRecord& record) {
    record.sex = creation.sex != 0 ? 1 : 0;
    record.race = static_cast<uint8_t>(creation.race);
    record.skinHue = static_cast<uint16_t>(creation.skinHue + 1);
    record.hairStyle = static_cast<uint16_t>(creation.hairGraphic);
    record.hairHue = static_cast<uint16_t>(creation.hairHue + 1);
    // Only a male human or gargoyle wears a beard or facial horns; whatever the page keeps hidden goes as 0.
    const bool facial = record.sex == 0 && (creation.race == 1 || creation.race == 3);
    record.facialStyle = facial ? static_cast<uint16_t>(creation.facialGraphic) : 0;
    record.facialHue = facial ? static_cast<uint16_t>(creation.facialHue + 1) : 0;
    record.pantsHue = static_cast<uint16_t>(creation.pantsHue + 1);
    record.shirtHue = static_cast<uint16_t>(creation.shirtHue + 1);
}

/// Step 3 of Next: the lowest list index that no character of the selection window holds, looking at as
/// many rows as the account may fill; 0 without the window.
uint32_t FirstFreeSlot() {
    CLoginGump* selection = GetCharacterSelection();
    if (selection == nullptr) return 0;
    bool taken[CLoginGump::kSlotCount] = {};
    const int rows = std::clamp(GetExpansionLevel(), 1, CLoginGump::kSlotCount);
    for (int i = 0; i < rows; ++i) {
        const int32_t index = selection->slotValue[i];
        if (index >= 0 && index < CLoginGump::kSlotCount) taken[index] = true;
    }
    uint32_t slot = 0;
    while (slot < CLoginGump::kSlotCount && taken[slot]) ++slot;
    return slot;
}

}  // namespace

COrskMapGump::COrskMapGump(CGump*, int32_t backgroundArt) : CGump(0, 0, 0, nullptr, 1, 640, 480) {
    kindName = "map gump";
    artId = backgroundArt;
    MakeSurface(0, width, height);
    // 1.-2. The first location is picked; the page opens on the lowest facet 0-5 that has a location.
    selected = 0;
    selectionMade = 0;
    hovered = 0;
    facet = kStartMapFacetCount;
    const std::vector<StartLocation>& locations = Locations();
    if (!locations.empty()) CopyCityName(selectedName, locations.front().city);
    for (const StartLocation& location : locations) {
        if (location.facet >= kStartMapFacetCount || facetPresent[location.facet] != 0) continue;
        facetPresent[location.facet] = 1;
        ++facetCount;
        facet = std::min<int32_t>(facet, static_cast<int32_t>(location.facet));
    }
    // Without a location on a facet 0-5 there is nothing to show but facet 0's map.
    if (facetCount == 0) facet = 0;
    // 3. The frame's size places markers, labels, arrows and the facet's name.
    const GumpArtSize frame = GumpArtSizeOf(kStartMapFrameArt);
    frameWidth = frame.width;
    frameHeight = frame.height;
    // 4.-5. Next and Back; the facet arrows when there is more than one facet to see.
    nextButton = AttachPushButton(this, 610, 435, 5540, 5542, 5541, OnStartLocationNext);
    backButton = AttachPushButton(this, 586, 435, 5537, 5539, 5538, OnStartLocationBack);
    if (facetCount >= 2) {
        const int c = frameWidth / 2 + kArrowCentreOffset;
        nextFacetButton = AttachPushButton(this, c + kRightArrowOffset, kArrowY, 5540, 5542, 5541, NextFacetButton);
        previousFacetButton =
            AttachPushButton(this, c - kLeftArrowOffset, kArrowY, 5537, 5539, 5538, PreviousFacetButton);
    }
    // 6.
    ShowLocationDescription();
    Redraw();
}

COrskMapGump::~COrskMapGump() {
    if (CurrentStartLocation == this) CurrentStartLocation = nullptr;
}

void COrskMapGump::Redraw() {
    GumpSurface* surface = surfaces.empty() ? nullptr : surfaces[0].surface.get();
    if (surface == nullptr) return;
    uint16_t* pixels = surface->Pixels();
    const GumpRect clip{0, 0, surface->width, surface->height};
    // 1. The map in its frame.
    std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    const StartMapFacet& shown = kStartMapFacets[std::clamp(facet, 0, kStartMapFacetCount - 1)];
    DrawGumpArt(CopySpanTransparent, shown.art, kMapX, kMapY, pixels, surface->width, surface->height);
    DrawGumpArt(CopySpanTransparent, kStartMapFrameArt, kFrameX, kFrameY, pixels, surface->width, surface->height);
    labelRects.clear();
    markerRects.clear();
    // 2. Every location of this facet: its marker and its city's name beside it.
    const GumpArtSize marker = GumpArtSizeOf(kStartMarkerArt);
    const std::vector<StartLocation>& locations = Locations();
    for (size_t i = 0; i < locations.size(); ++i) {
        const StartLocation& location = locations[i];
        if (static_cast<int64_t>(location.facet) != facet) {
            labelRects.push_back({-1, -1, -1, -1});
            markerRects.push_back({-1, -1, -1, -1});
            continue;
        }
        const int px = kFrameX + MarkerOffset(location.x, shown.x0, shown.x1, frameWidth);
        const int py = kFrameY + MarkerOffset(location.y, shown.y0, shown.y1, frameHeight);
        int w = 0;
        int h = 0;
        int b = 0;
        MeasureText(kLabelFont, location.city.c_str(), &w, &h, &b);
        const int lx = px + w > frameWidth + kLabelRightLimit ? px - w : px;
        const int ly = py + h > frameHeight + kLabelBottomLimit ? py - h : py;
        labelRects.push_back({lx, ly - b, lx + w, ly - b + h});
        markerRects.push_back({px, py, px + marker.width, py + marker.height});
        const int index = static_cast<int>(i);
        const bool chosen = index == selected;
        const bool lit = chosen || index == hovered;
        const int hue = chosen ? kChosenHue : index == hovered ? kHoveredHue : kPlainHue;
        DrawGumpArt(CopySpanTransparent, lit ? kStartMarkerChosenArt : kStartMarkerArt, px, py, pixels, surface->width,
                    surface->height);
        DrawTextEllipsis(lx, ly, kLabelFont, hue, location.city.c_str(), pixels, surface->width, clip);
    }
    // 3. The facet's name, centred under the map.
    const char* name = GetFacetName(facet);
    int w = 0;
    int h = 0;
    int b = 0;
    MeasureText(kLabelFont, name, &w, &h, &b);
    DrawText((frameWidth - w) / 2 + kFrameX, kFacetNameY + b, kLabelFont, kChosenHue, name, pixels, surface->width,
             clip);
}

int COrskMapGump::LocationAt(int px, int py) const {
    for (size_t i = 0; i < labelRects.size(); ++i)
        if (Contains(labelRects[i], px, py)) return static_cast<int>(i);
    for (size_t i = 0; i < markerRects.size(); ++i)
        if (Contains(markerRects[i], px, py)) return static_cast<int>(i);
    return -1;
}

void COrskMapGump::SelectLocationAt(int px, int py) {
    const int i = LocationAt(px, py);
    const std::vector<StartLocation>& locations = Locations();
    if (i != -1 && i != selected && static_cast<size_t>(i) < locations.size()) {
        CopyCityName(selectedName, locations[static_cast<size_t>(i)].city);
        selected = i;
        selectionMade = 1;
        ShowLocationDescription();
    }
    Redraw();
}

void COrskMapGump::ShowLocationDescription() {
    if (selected == -1) return;
    const std::vector<StartLocation>& locations = Locations();
    CWideString text;
    const char16_t* shown = u"";
    if (selected >= 0 && static_cast<size_t>(selected) < locations.size()) {
        CliLocLookup(text, locations[static_cast<size_t>(selected)].description);
        if (text.c_str() != nullptr) shown = text.c_str();
    }
    DestroyGumpIfLive(description);
    description = CreateHTMLBox(this, kDescriptionFlags, shown, kDescriptionRect);
}

void COrskMapGump::NextFacet() {
    for (int step = 1; step <= kStartMapFacetCount - 1; ++step) {
        const int candidate = (facet + step) % kStartMapFacetCount;
        if (facetPresent[candidate] != 0) {
            facet = candidate;
            break;
        }
    }
    Redraw();
}

void COrskMapGump::PreviousFacet() {
    for (int step = 1; step <= kStartMapFacetCount - 1; ++step) {
        const int candidate = (facet - step + kStartMapFacetCount) % kStartMapFacetCount;
        if (facetPresent[candidate] != 0) {
            facet = candidate;
            break;
        }
    }
    Redraw();
}

bool COrskMapGump::HitTest(int px, int py) {
    return px >= 0 && py >= 0 && px < width + kHitMarginX && py < height + kHitMarginY;
}

void COrskMapGump::OnLeftDown(int px, int py) {
    const uint32_t now = Now();
    SelectLocationAt(px, py);
    pressed = true;
    pressPointX = px;
    pressPointY = py;
    pressTime = now;
    pressFrames = 0;
    heldMarker = LocationAt(px, py);
    BringToFront(false);
    if (clickState == 1 && ElapsedTicks(now, firstClickTime) <= kDoubleClickTimeMs) {
        clickState = 2;
    } else {
        clickState = 1;
        firstClickTime = now;
    }
}

void COrskMapGump::OnLeftUp(int px, int py) {
    if (clickState == 2) {
        SelectLocationAt(px, py);
        clickState = 0;
    }
    pressed = false;
    heldMarker = -1;
    SetMouseCaptureGump(nullptr);
}

void COrskMapGump::OnMouseOver(int px, int py) {
    GetGumpBoundary().setDefaultCursor(0);
    const int under = LocationAt(px, py);
    if (under == hovered) return;
    hovered = under;
    Redraw();
}

void COrskMapGump::Tick() {
    if (!pressed) return;
    if (++pressFrames == 1) SelectLocationAt(pressPointX, pressPointY);
    if (ElapsedTicks(Now(), pressTime) > kDoubleClickTimeMs) clickState = 0;
}

COrskMapGump* GetStartLocationWindow() {
    CGump* gump = CurrentStartLocation;
    return gump != nullptr && IsValidObject(gump) ? static_cast<COrskMapGump*>(gump) : nullptr;
}

void OnStartLocationBack(CGump* gump) {
    COrskMapGump* window = GetStartLocationWindow();
    if (window == nullptr || window != gump) return;
    // The profession page starts afresh: its earlier choices are lost; the appearance page keeps its own.
    DestroyRegisteredGump(CurrentProfession);
    CGump* profession = new ProfessionGump();
    CurrentProfession = profession;
    profession->visible = 1;
    CGump::Attach(profession, nullptr);
    window->visible = 0;
    DestroyRegisteredGump(CurrentStartLocation);
}

void OnStartLocationNext(CGump* gump) {
    COrskMapGump* window = GetStartLocationWindow();
    if (window == nullptr || window != gump) return;
    NewCharacterRecord& record = GetNewCharacterRecord();
    // 1. The appearance.
    if (const CCharCreationGump* creation = CreationWindow()) CopyAppearance(*creation, record);
    // 2. The picked location's own number.
    const std::vector<StartLocation>& locations = Locations();
    const size_t at = static_cast<size_t>(std::max(window->selected, 0));
    record.startLocation = at < locations.size() ? static_cast<uint8_t>(locations[at].index) : 0;
    // 3. The first free slot.
    record.slot = FirstFreeSlot();
    // 4. The new character speaks and emotes in the default hues.
    SetPlayerSpeechHue(kNewCharacterSpeechHue);
    g_playerSpeech.emoteHue = kNewCharacterEmoteHue;
    // 5. The list shows the new character in its slot, and the login names it.
    const std::string name(record.name, strnlen(record.name, sizeof(record.name)));
    if (record.slot < static_cast<uint32_t>(kCharacterSlotCount))
        GetCharacterList().slots[record.slot].name = name.substr(0, kMaxCharacterText);
    g_loginChoices.characterName = name;
    // 6. The configuration remembers it.
    char slotText[16];
    std::snprintf(slotText, sizeof(slotText), "%d", static_cast<int>(record.slot));
    const FrontEndBoundary& boundary = GetFrontEndBoundary();
    boundary.writeConfigKey("PlayerName", name.c_str());
    boundary.writeConfigKey("DefaultChar", slotText);
    // 7. The box over this window, and the request.
    CreateCharacter(record);
}
