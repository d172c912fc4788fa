// CBuffIconsGump: the art table, construction, layout, drawing, the icon list, the tooltip, the rotation
// and the mouse.
#include "game_windows/buff_icons_gump.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/log.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/timer_manager.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "gumps/standard_gumps.h"
#include "render/cursor.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "render/text/surface.h"

namespace {

// Shows the active buffs as a bar of icons with their remaining seconds, painted into one surface
// that the base gump draws. Adding or removing an icon updates the layout, then `Relayout` clamps
// and repaints unless the bar is in a batch. `Tick` repaints when a seconds text has changed, and
// the mouse code uses the same layout numbers to find icons and the rotation button. Rotating does
// not rearrange the live bar: it stores the next orientation, shifts the saved place, hides this
// bar and asks for a new one.
constexpr int32_t kArtTableSize = 3000;
constexpr int32_t kOrientationKey = 160;
constexpr int32_t kMinorAxisKey = 161;
constexpr int32_t kDefaultOrientation = 1;
// Marks the button among the bar's children; `RotationButton` finds it by comparing this text.
constexpr const char* kRotationButtonKind = "Rotation Button";
/// The seconds text is cut to this many characters.
constexpr size_t kSecondsChars = 5;
/// The seconds drawn on an icon: font, hue (0: the font's own light colours, which stand out on any icon)
/// and the gap to the icon's bottom edge.
constexpr int32_t kSecondsFont = 1;
constexpr int32_t kSecondsHue = 0;
constexpr int kSecondsBottomGap = 1;

// Starts as zeros, and 0 would pass for a drawable art, so it has to be filled by
// `InitBuffIconArtTable` before it is read.
int32_t g_buffIconArt[kArtTableSize];

/// A type range mapped element by element to an art range.
struct ArtRun {
    // Both ends belong to the run, and `lastType` must stay below `kArtTableSize` because the fill
    // loop does not check it.
    int32_t firstType;
    int32_t lastType;
    int32_t firstArt;
};

// Types without an entry here keep -1 (1003, 1004 and 1053 among them).
constexpr ArtRun kArtRuns[] = {
    {1001, 1001, 30028}, {1002, 1002, 30026}, {1005, 1005, 30046}, {1006, 1006, 30025}, {1007, 1007, 30033},
    {1008, 1008, 30038}, {1009, 1009, 30010}, {1010, 1010, 30029}, {1011, 1011, 30030}, {1012, 1012, 30053},
    {1013, 1013, 30011}, {1014, 1014, 30019}, {1015, 1015, 30020}, {1016, 1016, 30022}, {1017, 1017, 30044},
    {1018, 1018, 30047}, {1019, 1019, 30054}, {1020, 1020, 30036}, {1021, 1021, 30016}, {1022, 1022, 30056},
    {1023, 1023, 30031}, {1024, 1024, 30032}, {1025, 1025, 30035}, {1026, 1026, 30014}, {1027, 1027, 30045},
    {1028, 1028, 30051}, {1029, 1029, 30050}, {1030, 1030, 30015}, {1031, 1031, 30041}, {1032, 1032, 30039},
    {1033, 1033, 30027}, {1034, 1034, 30013}, {1035, 1035, 30049}, {1036, 1036, 30040}, {1037, 1037, 30043},
    {1038, 1038, 30048}, {1039, 1039, 30017}, {1040, 1040, 30021}, {1041, 1041, 30034}, {1042, 1042, 30057},
    {1043, 1043, 30024}, {1044, 1044, 30042}, {1045, 1045, 30012}, {1046, 1046, 30023}, {1047, 1047, 30055},
    {1048, 1048, 30018}, {1049, 1052, 30090}, {1054, 1054, 30094}, {1055, 1060, 2379},  {1061, 1061, 30014},
    {1062, 1062, 20497}, {1063, 1069, 30096}, {1070, 1070, 30104}, {1071, 1071, 30105}, {1072, 1072, 30107},
    {1073, 1073, 30108}, {1074, 1077, 30110}, {1078, 1082, 30115}, {1083, 1087, 30144}, {1088, 1123, 30194},
    {1124, 1124, 30149}, {1125, 1125, 30198}, {1126, 1126, 30235}, {1127, 1127, 39881}, {1128, 1128, 39861},
    {1129, 1129, 39901}, {1130, 1130, 39878}, {1131, 1131, 39884}, {1132, 1132, 39870}, {1133, 1133, 39869},
    {1134, 1134, 39883}, {1135, 1135, 39880}, {1136, 1136, 39871}, {1137, 1137, 39885}, {1138, 1138, 39872},
    {1139, 1139, 39886}, {1140, 1140, 39873}, {1141, 1141, 39879}, {1142, 1142, 39874}, {1143, 1143, 39863},
    {1144, 1144, 39882}, {1145, 1145, 39862}, {1146, 1150, 39864}, {1151, 1153, 39875}, {1154, 1157, 39890},
    {1158, 1158, 39889}, {1159, 1159, 39894}, {1160, 1160, 39895}, {1161, 1161, 39887}, {1162, 1162, 39896},
    {1163, 1163, 39897}, {1164, 1164, 39899}, {1165, 1165, 39900}, {1166, 1166, 39898}, {1167, 1167, 39888},
    {1168, 1168, 39902}, {1169, 1169, 39903}, {1170, 1170, 49993}, {1171, 1171, 49997}, {1172, 1172, 49998},
    {1173, 1173, 49996}, {1174, 1174, 49995}, {1175, 1175, 49994}, {1176, 1181, 49987}, {1182, 1182, 40158},
    {1183, 1183, 24033}, {1184, 1184, 24031}, {1185, 1185, 24035}, {1186, 1186, 24037}, {1187, 1187, 24036},
    {1188, 1188, 24038}, {1189, 1189, 2385},  {1190, 1190, 49986}, {1191, 1191, 30233}, {1192, 1192, 30050},
    {1193, 1193, 30213}, {1194, 1194, 40302},
};

/// The arguments of an icon text up to their terminator (never past the record's units).
std::u16string ArgsOf(const std::array<char16_t, kBuffIconTextUnits>& units) {
    // Without a terminator `find` gives the array's end, so a completely filled record yields all
    // its units.
    const auto end = std::find(units.begin(), units.end(), u'\0');
    return std::u16string(units.begin(), end);
}

/// A localised text with its arguments substituted.
CWideString TextWithArgs(int32_t cliloc, const std::array<char16_t, kBuffIconTextUnits>& args) {
    CWideString text;
    CliLocLookup(text, static_cast<uint32_t>(cliloc));
    const std::u16string arguments = ArgsOf(args);
    CliLocLookupWithArgs(text, arguments.c_str(), static_cast<uint32_t>(cliloc), false, false);
    return text;
}

void WriteKey(int32_t key, int32_t value) {
    const std::string text = std::to_string(value);
    GetGameWindowBoundary().writeConfigKey(key, text.c_str());
}

}  // namespace

void InitBuffIconArtTable() {
    // The -1 goes in first, so types that no run covers read as having no art.
    std::fill(std::begin(g_buffIconArt), std::end(g_buffIconArt), -1);
    // The art number advances with the type: in the run {1055, 1060, 2379}, type 1057 gets 2379 +
    // 2 = 2381.
    for (const ArtRun& run : kArtRuns)
        for (int32_t type = run.firstType; type <= run.lastType; ++type)
            g_buffIconArt[type] = run.firstArt + (type - run.firstType);
}

int32_t GetBuffIconArt(int32_t type) {
    // The static's initialiser runs once, on the first call, so the table is filled before any
    // lookup here without a start-up step.
    static const bool filled = (InitBuffIconArtTable(), true);
    (void)filled;
    // Checked before indexing; a type outside the table gives the same -1 as a type without art.
    if (type < 0 || type >= kArtTableSize) return -1;
    return g_buffIconArt[type];
}

// The order matters: the orientation is brought into range before it picks a frame art, the art
// sizes are read before the button is placed, and the surface exists before `Relayout` paints into
// it.
CBuffIconsGump::CBuffIconsGump() : CGump() {
    // 1. An empty bar at the saved place.
    const DesktopPlacement& place = GetDesktopState().buffBar;
    x = place.x;
    y = place.y;
    LogPrint("CBuffIconsGump::CBuffIconsGump - x = %d, y = %d\n", x, y);
    // 2. The orientation of key 160; a value out of range becomes 1 and is written back.
    orientation = BuffIconsGumpOrientation;
    LogPrint("CBuffIconsGump::CBuffIconsGump - precheck orientation  = %d\n", orientation);
    // The value indexes `kFrameArts` and selects the cases of each layout switch, so it must be 0
    // to 3 from here on.
    if (orientation < 0 || orientation > 3) {
        orientation = kDefaultOrientation;
        BuffIconsGumpOrientation = kDefaultOrientation;
        WriteKey(kOrientationKey, kDefaultOrientation);
    }
    LogPrint("CBuffIconsGump::CBuffIconsGump - post orientation  = %d\n", orientation);
    // 3. The minor axis setting is kept (the layout does not use it).
    minMinorAxisSize = BuffIconsGumpMinMinorAxisSize;
    if (minMinorAxisSize != 1) WriteKey(kMinorAxisKey, BuffIconsGumpMinMinorAxisSize);
    // 4.-5. The kind and the art sizes.
    batch = false;
    kindName = "BuffIcons Gump";
    artId = kBackgroundArt;
    GetGumpArtSize(kCellArt, &cellWidth, &cellHeight);
    GetGumpArtSize(kButtonArt, &buttonWidth, &buttonHeight);
    // 6. One surface of the empty layout.
    ComputeNewGumpSize(width, height);
    stride = width;
    surfaceCount = 1;
    surfaces.resize(1);
    MakeSurface(0, width, height);
    // 7. Room for three icons, the button, and the first drawing.
    spareIconSlots = kSpareSlots;
    // Comes after `ComputeNewGumpSize`, since the button's position is derived from the frame and
    // layout sizes.
    CreateRotationButton();
    ClampToScreen(this);
    Relayout();
}

CBuffIconsGump::~CBuffIconsGump() = default;

// Sets the frame and layout sizes and the grid's rows and columns from the icon count and
// orientation. The frame size is read from the art again on each call, so the 20 pixels added
// below do not pile up.
void CBuffIconsGump::ComputeNewGumpSize(int32_t& outWidth, int32_t& outHeight) {
    GetGumpArtSize(kFrameArts[orientation], &frameWidth, &frameHeight);
    const int32_t n = static_cast<int32_t>(icons.size());
    LogPrint("CBuffIconsGump::ComputeNewGumpSize - Num Icons = %d\n", n);
    // Orientations 0 and 1 are vertical bars with one column; 2 and 3 are horizontal with one row.
    if (orientation <= 1) {
        frameHeight += 20;
        layoutWidth = frameWidth;
        // Three icons fit the frame; each further one adds a cell and a 3 pixel gap. With cells 30
        // high, five icons add 2 x 33 = 66 pixels.
        layoutHeight = frameHeight + (n >= 4 ? (n - 3) * (cellHeight + 3) : 0);
        rows = n;
        columns = 1;
    } else {
        frameWidth += 20;
        layoutWidth = frameWidth + (n >= 4 ? (n - 3) * (cellWidth + 3) : 0);
        layoutHeight = frameHeight;
        rows = 1;
        columns = n;
    }
    outWidth = layoutWidth;
    outHeight = layoutHeight;
    LogPrint("CBuffIconsGump::ComputeNewGumpSize - width = %d, height = %d\n", columns, rows);
}

// Fits the surface to the current icon count without painting it; callers follow with `Relayout`.
// The margin enlarges only the surface, while `layoutWidth` and `layoutHeight`, from which icons
// and button are placed, stay without it.
void CBuffIconsGump::Regrow() {
    int32_t w = 0;
    int32_t h = 0;
    ComputeNewGumpSize(w, h);
    width = w + kGrowthMargin;
    height = h + kGrowthMargin;
    stride = width;
    MakeSurface(0, width, height);
    // From now on each added icon comes through here, even when earlier ones were removed.
    spareIconSlots = 0;
}

// Repaints everything from the icon list and records the seconds texts it drew, which `Tick` later
// compares against.
void CBuffIconsGump::DrawFrameAndIcons() {
    GumpSurface* surface = CurrentSurface();
    if (surface == nullptr) return;
    // Frame and icons are copied with transparent pixels left out, so old icons and digits would
    // show through without this.
    std::fill(surface->pixels.begin(), surface->pixels.end(), 0);
    uint16_t* const pixels = surface->Pixels();
    const int sw = surface->width;
    const int sh = surface->height;
    const int32_t frame = kFrameArts[orientation];
    const int frameArtWidth = GumpArtWidth(frame);
    const int frameArtHeight = GumpArtHeight(frame);
    // The frame art keeps its size while the bar grows, so it is pinned to the end where the first
    // icon sits: the bottom for 0, the right for 3, the origin for 1 and 2.
    switch (orientation) {
        case 0: DrawGumpArt(CopySpanTransparent, frame, 0, layoutHeight - frameArtHeight, pixels, sw, sh); break;
        case 3: DrawGumpArt(CopySpanTransparent, frame, layoutWidth - frameArtWidth, 0, pixels, sw, sh); break;
        default: DrawGumpArt(CopySpanTransparent, frame, 0, 0, pixels, sw, sh); break;
    }
    int ix = 0;
    int iy = 0;
    int dx = 0;
    int dy = 0;
    // Start and step of the icon row. For orientation 0 with a layout 200 high and cells 30 high,
    // the first icon is at y = 150 and the next at 117, so the bar fills upwards.
    switch (orientation) {
        case 0: ix = 7, iy = layoutHeight - cellHeight - 20, dy = -(cellHeight + 3); break;
        case 1: ix = 25, iy = 25, dy = cellHeight + 3; break;
        case 2: ix = 20, iy = 7, dx = cellWidth + 3; break;
        default: ix = layoutWidth - cellWidth - 20, iy = 7, dx = -(cellWidth + 3); break;
    }
    shownSeconds.clear();
    for (const BuffIconRecord& icon : icons) {
        // An icon without art still takes its cell and shows its seconds, which keeps positions in
        // step with `IconAtPoint`.
        if (icon.artId >= 0) DrawGumpArt(CopySpanTransparent, icon.artId, ix, iy, pixels, sw, sh);
        // The seconds left, centred along the icon's bottom edge: the very number its tooltip gives.
        const std::string seconds = SecondsLeftText(icon);
        if (!seconds.empty()) {
            int tw = 0;
            int th = 0;
            int ascent = 0;
            MeasureText(kSecondsFont, seconds.c_str(), &tw, &th, &ascent);
            // Half the spare width goes to the left: a text 12 wide in a cell 30 wide starts 9
            // pixels in.
            DrawText(ix + (cellWidth - tw) / 2, iy + cellHeight - th - kSecondsBottomGap, kSecondsFont, kSecondsHue,
                     seconds.c_str(), pixels, sw, GumpRect{0, 0, sw, sh});
        }
        // Empty texts are stored too, because `Tick` matches entries to icons by index.
        shownSeconds.push_back(seconds);
        ix += dx;
        iy += dy;
    }
}

// Gives an empty text for an icon with a negative duration or no timer. Painting, `Tick` and the
// tooltip all use it, so they agree on when seconds are shown.
std::string CBuffIconsGump::SecondsLeftText(const BuffIconRecord& icon) {
    if (icon.duration < 0 || icon.timerId == -1) return {};
    const int64_t seconds = static_cast<int64_t>(GetTimerManager().GetTimeLeft(icon.timerId));
    std::string digits = std::to_string(seconds);
    // Keeps the leading characters; up to 99999 seconds, more than 27 hours, nothing is cut.
    if (digits.size() > kSecondsChars) digits.resize(kSecondsChars);
    return digits;
}

void CBuffIconsGump::Tick() {
    // The timers step on the game frame's beat; an icon whose seconds changed is drawn again.
    if (batch || shownSeconds.size() != icons.size()) return;
    // One changed text is enough: the repaint covers every icon and renews `shownSeconds`, so the
    // search ends there.
    for (size_t i = 0; i < icons.size(); ++i) {
        if (SecondsLeftText(icons[i]) != shownSeconds[i]) {
            DrawFrameAndIcons();
            return;
        }
    }
}

// During a batch this does nothing; whoever clears `batch` has to call it once afterwards to show
// the collected changes.
void CBuffIconsGump::Relayout(int) {
    if (batch) return;
    ClampToScreen(this);
    DrawFrameAndIcons();
}

void CBuffIconsGump::AddIcon(BuffIconRecord icon, bool fromRepository) {
    // 1. Every added icon looks its timer up: a buff whose timer was restarted (or kept over a logout)
    // still shows its seconds.
    (void)fromRepository;
    // A timer id already in the record is kept; -1 means none is known yet. The record is taken by
    // value, so the caller's copy stays unchanged.
    if (icon.timerId == -1) icon.timerId = GetTimerManager().FindTimerByMaster(icon.masterId);
    // 2.-4. Append; past the first three the bar grows.
    LogPrint("CBuffIconsGump::AddIcon - Adding Icon, with gump_id = %d\n", icon.artId);
    icons.push_back(icon);
    const int32_t count = static_cast<int32_t>(icons.size());
    // The surface made by the constructor already has room for these icons, so only the grid
    // counts change. `IconAtPoint` depends on them, and `ComputeNewGumpSize` is not called on this
    // path.
    if (spareIconSlots > 0) {
        --spareIconSlots;
        rows = orientation <= 1 ? count : 1;
        columns = orientation <= 1 ? 1 : count;
    } else {
        // The button is moved after the layout has grown, because in orientations 0 and 3 its
        // place follows from the new size.
        Regrow();
        PlaceRotationButton();
    }
    // 5. Unless batched, clamp and draw.
    Relayout();
}

void CBuffIconsGump::RemoveIcon(const BuffIconRecord& icon) {
    LogPrint("CBuffIconsGump::RemoveIcon - gump id  = %d\n", icon.artId);
    // Two buff types may share an art: the icon of this very buff goes.
    const auto found =
        std::find_if(icons.begin(), icons.end(), [&](const BuffIconRecord& shown) { return SameIcon(shown, icon); });
    if (found == icons.end()) return;
    LogPrint("CBuffIconsGump::RemoveIcon - found gump id  = %d and erasing\n", icon.artId);
    // Later icons move up one place and keep their order. If the caller passed an element of
    // `icons`, the reference no longer names that buff after this.
    icons.erase(found);
    // Needed for a smaller bar too: it recomputes the layout and the row and column counts from
    // the shortened list.
    Regrow();
    Relayout();
}

// Uses the same match as `RemoveIcon` and `UpdateIcon`, so a true answer means those two will find
// the icon.
bool CBuffIconsGump::HasIcon(const BuffIconRecord& icon) const {
    return std::any_of(icons.begin(), icons.end(), [&](const BuffIconRecord& shown) { return SameIcon(shown, icon); });
}

// Replaces only the texts. Art, timer and duration stay as they were, so nothing is repainted; the
// tooltip reads the new texts the next time it is built.
void CBuffIconsGump::UpdateIcon(const BuffIconRecord& icon) {
    for (BuffIconRecord& shown : icons) {
        if (!SameIcon(shown, icon)) continue;
        shown.titleCliloc = icon.titleCliloc;
        shown.titleArgs = icon.titleArgs;
        shown.descriptionCliloc = icon.descriptionCliloc;
        shown.descriptionArgs = icon.descriptionArgs;
    }
}

// Turns a point in the bar's coordinates into an index in `icons`, or -1. It first tests the
// grid's outer bounds, then finds column and row, then counts from the end where the first icon
// sits. An empty bar gives -1 in each orientation.
int CBuffIconsGump::IconAtPoint(int px, int py) const {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    switch (orientation) {
        case 0:
            left = 7, right = (cellWidth + 3) * columns + 11;
            top = layoutHeight - (cellHeight + 3) * rows - 17, bottom = layoutHeight - 20;
            break;
        case 1:
            left = 25, right = (cellWidth + 3) * columns + 47;
            top = 25, bottom = (cellHeight + 3) * rows + 47;
            break;
        case 2:
            left = 20, right = (cellWidth + 3) * columns + 17;
            top = 7, bottom = (cellHeight + 3) * rows + 4;
            break;
        default:
            left = layoutWidth - (cellWidth + 3) * columns - 17, right = layoutWidth - 20;
            top = 7, bottom = (cellHeight + 3) * rows + 4;
            break;
    }
    if (px < left || px > right || py < top || py > bottom) return -1;
    int column = -1;
    for (int c = 0; c < columns; ++c) {
        // Neighbouring ranges overlap, so the scan must go upwards and stop at the first match.
        // With cells 30 wide, the offsets are 0 to 30, 30 to 63 and 60 to 96; offset 62 belongs to
        // column 1, and a gap counts with the cell after it.
        if (left + c * cellWidth <= px && px <= left + (c + 1) * cellWidth + 3 * c) {
            column = c;
            break;
        }
    }
    int row = -1;
    for (int r = 0; r < rows; ++r) {
        if (top + r * cellHeight <= py && py <= top + (r + 1) * cellHeight + 3 * r) {
            row = r;
            break;
        }
    }
    // The outer bounds can reach past the last cell. In orientation 1 with one cell 30 high they
    // end at y = 80, but the cell ends at 55, so y = 70 gives -1 here.
    if (column < 0 || row < 0) return -1;
    switch (orientation) {
        // Row 0 is the top one, which holds the newest icon because this bar fills upwards: with
        // two rows, row 0 is index 1.
        case 0: return rows - 1 - row;
        case 1: return row;
        case 2: return column;
        default: return columns - 1 - column;
    }
}

// Takes screen coordinates. Away from the icons the text is the general hint; over an icon it is
// title, description and any seconds left.
void CBuffIconsGump::GetToolTipString(CWideString& text, int screenX, int screenY) {
    int lx = screenX;
    int ly = screenY;
    ScreenToLocal(this, lx, ly);
    // Cleared before the early returns below, so an icon with an unset title or description leaves
    // an empty text and not the caller's old one.
    text = CWideString();
    const int index = IconAtPoint(lx, ly);
    if (index < 0) {
        CliLocLookup(text, kNoIconText);
        return;
    }
    if (icons.empty() || index >= static_cast<int>(icons.size())) return;
    const BuffIconRecord& icon = icons[static_cast<size_t>(index)];
    if (icon.titleCliloc == kBuffClilocNotSet || icon.descriptionCliloc == kBuffClilocNotSet) return;
    text += CWideString("<body align=left>");
    text += CWideString("<B>");
    text += TextWithArgs(icon.titleCliloc, icon.titleArgs);
    text += CWideString("<B>");
    text += CWideString("<br>");
    text += TextWithArgs(icon.descriptionCliloc, icon.descriptionArgs);
    if (const std::string digits = SecondsLeftText(icon); !digits.empty()) {
        LogPrint("CBuffIconsGump::GetToolTipString - time left  = %d for timer id %d\n",
                 static_cast<int>(GetTimerManager().GetTimeLeft(icon.timerId)), icon.timerId);
        LogPrint("CBuffIconsGump::GetToolTipString - buf  = %s\n", digits.c_str());
        CWideString seconds16;
        CliLocLookup(seconds16, kSecondsLeftText);
        // Widening each character is enough, as the text holds only decimal digits and perhaps a
        // minus sign.
        const std::u16string argument(digits.begin(), digits.end());
        CliLocLookupWithArgs(seconds16, argument.c_str(), kSecondsLeftText, false, false);
        text += CWideString("<br>");
        text += seconds16;
    }
    text += CWideString("</body>");
}

CWideString CBuffIconsGump::GetTooltipText(int px, int py) {
    int sx = px;
    int sy = py;
    // `GetToolTipString` converts back to local coordinates, so the local point has to be turned
    // into a screen point first.
    LocalToScreen(this, sx, sy);
    CWideString text;
    GetToolTipString(text, sx, sy);
    return text;
}

// Called once, from the constructor. The position is also kept in `buttonX` and `buttonY`, which
// the hover tests in `Draw` and `OnHover` read.
void CBuffIconsGump::CreateRotationButton() {
    int bx = 0;
    int by = 0;
    switch (orientation) {
        case 0: bx = frameWidth - buttonWidth - 5, by = layoutHeight - buttonHeight; break;
        case 1: break;
        case 2: bx = -2, by = frameHeight - buttonHeight - 3; break;
        default: bx = layoutWidth - buttonWidth - 3, by = layoutHeight - buttonHeight - 3; break;
    }
    auto* button =
        new CButtonGump(bx, by, this, CButtonGump::kPush, 0, RotationButtonCallback, kButtonArt, kButtonArt, 0);
    button->kindName = kRotationButtonKind;
    Attach(button, this);
    buttonX = bx;
    buttonY = by;
}

CGump* CBuffIconsGump::RotationButton() const {
    // The validity test comes before `kindName` is read, and the names are compared by content,
    // not by pointer.
    for (CGump* child = firstChild; child != nullptr; child = child->next)
        if (IsValidObject(child) && std::string(child->kindName) == kRotationButtonKind) return child;
    return nullptr;
}

void CBuffIconsGump::PlaceRotationButton() {
    CGump* button = RotationButton();
    // In orientations 1 and 2 the button's place does not depend on the icon count, so growth
    // leaves it where it is.
    if (button == nullptr || (orientation != 0 && orientation != 3)) return;
    if (orientation == 3) button->x = layoutWidth - buttonWidth - 3;
    if (orientation == 0) button->y = layoutHeight - buttonHeight;
    buttonX = button->x;
    buttonY = button->y;
}

// `orientation` itself stays at the old value, since the sizes used below belong to the old
// layout; the next bar reads the stored setting in its constructor.
void CBuffIconsGump::HandleRotationButtonPressed() {
    // 1. The next orientation, stored.
    const int32_t old = orientation;
    // Wraps round: 3 is followed by 0.
    const int32_t next = (orientation + 1) % 4;
    BuffIconsGumpOrientation = next;
    WriteKey(kOrientationKey, next);
    // 2. The saved place moves so that the new bar's frame lies where the old one was.
    DesktopPlacement& place = GetDesktopState().buffBar;
    // For orientation 0 with a frame 60 wide, a layout 200 high and a 15 x 15 button, the place
    // moves by (45, 165). The old button was at (40, 185) and the new one sits at its bar's
    // origin, so it appears close to the old one.
    switch (old) {
        case 0:
            place.x += frameWidth - buttonWidth;
            place.y += layoutHeight - buttonHeight - 20;
            break;
        case 1: place.y -= buttonHeight + 3; break;
        case 2: place.x += buttonWidth - layoutWidth + 17; break;
        default:
            place.x += layoutWidth - buttonWidth - frameHeight + 5;
            place.y += buttonHeight + layoutHeight - layoutWidth;
            break;
    }
    // 3. The game frame replaces the bar on its next step; until then it is hidden and lets go of the
    // pointer (it is inside its own button's callback here).
    LogPrint("CBuffIconsGump::HandleRotationButtonPressed - x = %d, y = %d\n", x, y);
    BuffBarOpenRequested = true;
    // Being hidden also makes `HitTest` fail and `RotationButtonCallback` ignore another press, so
    // the place is not shifted twice before the new bar arrives.
    visible = 0;
    dragging = 0;
    ReleaseCaptureIfGump(this);
}

void CBuffIconsGump::Draw(const GumpRect& clip) {
    if (visible == 0) return;
    // Ends a hover when the pointer has left the button without `OnHover` noticing; it never
    // starts one.
    if (buttonHovered) {
        int px = 0;
        int py = 0;
        GetMousePosition(&px, &py);
        ScreenToLocal(this, px, py);
        if (px < buttonX || px > buttonX + buttonWidth || py < buttonY || py > buttonY + buttonHeight) {
            buttonHovered = false;
            if (CGump* button = RotationButton()) button->artId = kButtonArt;
        }
    }
    CGump::Draw(clip);
}

// Accepts the surface's whole rectangle, see-through pixels and growth margin included.
bool CBuffIconsGump::HitTest(int px, int py) {
    const GumpSurface* surface = CurrentSurface();
    return visible != 0 && surface != nullptr && px >= 0 && py >= 0 && px < surface->width && py < surface->height;
}

void CBuffIconsGump::OnLeftDown(int px, int py) {
    // The grab point in the bar's own coordinates; it stays fixed for the whole drag.
    pressX = px;
    pressY = py;
    dragging = 1;
}

void CBuffIconsGump::HandleCapturedMouseMove(int px, int py) {
    if (dragging == 0) {
        LogPrint("CBuffIconsGump::HandleCapturedMouseMove (LButton not down) - MouseX = %d, MouseY = %d\n", px, py);
        return;
    }
    // The bar moves by the pointer's distance from the grab point: grabbed at (10, 5) with the
    // pointer now at (14, 5), it goes 4 to the right, which brings the grab point back under the
    // pointer.
    MoveClamped(this, px - pressX, py - pressY, true, nullptr, true);
    BringToFront(false);
    // Saved after the move, so the stored place is the clamped one, and a bar made later opens
    // there.
    DesktopPlacement& place = GetDesktopState().buffBar;
    place.x = x;
    place.y = y;
    LogPrint("CBuffIconsGump::HandleCapturedMouseMove - x = %d, y = %d\n", x, y);
}

void CBuffIconsGump::OnLeftUp(int, int) {
    dragging = 0;
    ReleaseCaptureIfGump(this);
}

void CBuffIconsGump::OnRightUp(int, int) {
    ReleaseCaptureIfGump(this);
    // Must stay last: the capture is released while the object still exists, and no member may be
    // touched afterwards.
    delete this;
}

void CBuffIconsGump::OnMouseOver(int, int) { GetGumpBoundary().setDefaultCursor(0); }

void CBuffIconsGump::OnHover() {
    int px = 0;
    int py = 0;
    GetMousePosition(&px, &py);
    ScreenToLocal(this, px, py);
    const bool inside = px >= buttonX && px <= buttonX + buttonWidth && py >= buttonY && py <= buttonY + buttonHeight;
    // The art is switched only when the pointer enters or leaves the button, which spares the
    // child search on other calls.
    if (inside == buttonHovered) return;
    buttonHovered = inside;
    if (CGump* button = RotationButton()) button->artId = inside ? kButtonHoverArt : kButtonArt;
}

CBuffIconsGump* GetBuffIconsGump() {
    // Every gump that answers the buff bar's type test is a buff bar.
    return static_cast<CBuffIconsGump*>(FindBuffIconsGump());
}

void RotationButtonCallback(CGump* parent) {
    CBuffIconsGump* bar = GetBuffIconsGump();
    // The parent is compared with the current bar before anything is read through it, so a press
    // reported for another gump does nothing.
    if (bar != nullptr && bar == parent && bar->visible != 0) bar->HandleRotationButtonPressed();
}

CGump* CreateBuffIconsGump() { return new CBuffIconsGump(); }
