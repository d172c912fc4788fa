// The software pointer's state, its pictures in frames and on the screen, and the 25 ms timer.
#include "render/cursor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

#include "net/game_connection.h"
#include "platform/messages.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "render/art.h"
#include "render/back_buffer.h"
#include "render/colors.h"
#include "render/cursor_images.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "render/render_options.h"

// Keeps the state of a software-drawn mouse pointer and draws it into frames and, between frames,
// straight onto the screen. InitCursorTable must run before InitCursors, which adds hot spots,
// sizes and pictures from the art. The main thread publishes the game state through atomics, and
// the timer call reads it from there to choose a type. For a frame, DrawCursorIntoBackBuffer saves
// the pixels it covers and RestoreUnderCursor puts them back after presentation, handing them on
// as the screen's save. DrawSoftwareCursor uses that save to erase the old pointer before it draws
// the new one.
CursorTypeEntry CursorTypeTable[kCursorTypeCount];

namespace {

// Limit for 9 * dx² + 16 * dy², an ellipse about the view centre: straight sideways 213 pixels are
// still near (408321) and 214 are not (412164); straight up or down the limit is exactly 160.
constexpr int kNearLimit = 409600;
constexpr int kSaveMinimumSide = 4;

// The four locks, always taken in this order.
std::mutex g_positionLock;
std::mutex g_typeLock;
std::mutex g_sizeLock;

// Position group (position lock): the picture's top-left.
int g_pointerX = 0;
int g_pointerY = 0;
// Type group (type lock), with the override and the changed flag exchanged atomically.
int g_currentType = -1;
int g_currentArtId = -1;
// 0 stands for no override, so type 0 cannot be forced this way; UpdateCursorType then chooses by
// the mouse.
std::atomic<int> g_overrideType{0};
// Raised when the type or the override changes and lowered once the pointer is drawn or a frame
// presented; it makes the timer redraw a pointer that has not moved.
std::atomic<bool> g_changed{false};
// Size group (size lock).
int g_pictureWidth = 0;
int g_pictureHeight = 0;

// Main thread.
int g_waitCounter = 0;
int g_animationCounter = 0;
// Nothing is drawn while this is false. InitCursorTable clears it, so EnableSoftwareCursor has to
// come afterwards.
std::atomic<bool> g_softwareCursor{false};

// What the main thread publishes for the timer.
struct PublishedState {
    std::atomic<bool> connected{false};
    std::atomic<bool> hasPlayer{false};
    std::atomic<bool> warMode{false};
    std::atomic<int32_t> facet{0};
    std::atomic<bool> moviePlaying{false};
    std::atomic<bool> gumpsDestroying{false};
    std::atomic<int32_t> viewX{0};
    std::atomic<int32_t> viewY{0};
    std::atomic<int32_t> viewWidth{640};
    std::atomic<int32_t> viewHeight{480};
};
PublishedState g_published;

// The pictures, by art id - 24659: the plain art, the war set (tinted) and the peace set (made on first
// need by the main thread, then only read).
std::array<CursorImage, kCursorArtCount> g_plainSet;
std::array<CursorImage, kCursorArtCount> g_warSet;
std::array<CursorImage, kCursorArtCount> g_peaceSet;
std::atomic<bool> g_peaceSetReady{false};
int g_saveWidth = kSaveMinimumSide;
int g_saveHeight = kSaveMinimumSide;

// Drawing lock: the back-buffer pixels under the pointer of the frame being presented (screen rectangle),
// and the screen pixels under the pointer the screen shows.
struct SavedArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The rectangle and pixels count only while this is true; the vector is kept between uses to
    // save allocations.
    bool saved = false;
    std::vector<uint16_t> pixels;
};
SavedArea g_backSave;
SavedArea g_screenSave;
// The picture composed over its background, so that the screen receives one finished write.
std::vector<uint16_t> g_work;

std::atomic<Platform::Window*> g_screen{nullptr};
std::atomic<MousePositionSource> g_mouseSource{&Platform::GetLastMousePosition};

// The timer and its busy flag.
Platform::Timer g_timer;
std::atomic<bool> g_timerStopping{false};
// Guards only the flag and is held briefly; a timer call that finds the flag set returns instead
// of waiting.
std::mutex g_busyLock;
bool g_timerBusy = false;

// Reads the table by the current type, so callers hold the type lock. A type of -1, or one whose
// art did not load, gets the default hot spot.
CursorHotSpot HotSpotOf(int type) {
    if (type < 0 || type >= kCursorTypeCount || CursorTypeTable[type].loaded == 0) return {};
    return {CursorTypeTable[type].hotSpotX, CursorTypeTable[type].hotSpotY};
}

/// The art range of a type of the first set (0-22); the second set adds 23 to both.
void FirstSetRange(int type, int& first, int& last) {
    if (type < 8) {
        first = last = kCursorFirstArtId + type;
    } else if (type < 16) {
        // Types 8-15 reuse the eight pictures of types 0-7: type 10 gets the first art id + 2,
        // just like type 2.
        first = last = kCursorFirstArtId + type - 8;
    } else if (type == 16) {
        first = last = kCursorFirstArtId + 8;
    } else if (type == kCursorTypeOutside) {
        // The one type of the set with two pictures, and so the only one whose art
        // StepCursorAnimation can change.
        first = kCursorFirstArtId + 9;
        last = kCursorFirstArtId + 10;
    } else {
        first = last = kCursorFirstArtId + 11 + (type - 18);
    }
}

// War mode counts only with a player present; facet 0 never uses the peace set.
bool UsesPeaceSet(const CursorGameState& state) { return state.facet != 0 && !(state.hasPlayer && state.warMode); }

void BuildPeaceSet() {
    for (int i = 0; i < kCursorArtCount; ++i) {
        g_peaceSet[static_cast<size_t>(i)] = g_plainSet[static_cast<size_t>(i)];
        HueCursorImage(g_peaceSet[static_cast<size_t>(i)], kPeaceSetHueIndex);
    }
    // Stored last and with release order: a timer call that reads true with acquire order also
    // sees the finished pictures.
    g_peaceSetReady.store(true, std::memory_order_release);
}

/// The picture of an art id for the state: the peace set once it exists and the state calls for it.
const CursorImage* PictureOf(int artId, const CursorGameState& state) {
    const int index = artId - kCursorFirstArtId;
    // Also catches art id -1, the state before the first type is chosen.
    if (index < 0 || index >= kCursorArtCount) return nullptr;
    if (UsesPeaceSet(state) && g_peaceSetReady.load(std::memory_order_acquire))
        return &g_peaceSet[static_cast<size_t>(index)];
    // The war set also serves facet 0 out of war mode, and stands in until the peace set has been
    // built.
    return &g_warSet[static_cast<size_t>(index)];
}

/// What the pointer shows now, copied under its locks.
struct PointerSnapshot {
    int x = 0;
    int y = 0;
    int type = -1;
    int artId = -1;
    int width = 0;
    int height = 0;
};
// Holds all three locks at once, so position, type, art and size belong together. The copy lets
// the drawing go on without them.
PointerSnapshot TakeSnapshot() {
    PointerSnapshot shot;
    std::lock_guard<std::mutex> position(g_positionLock);
    std::lock_guard<std::mutex> type(g_typeLock);
    std::lock_guard<std::mutex> size(g_sizeLock);
    shot.x = g_pointerX;
    shot.y = g_pointerY;
    shot.type = g_currentType;
    shot.artId = g_currentArtId;
    shot.width = g_pictureWidth;
    shot.height = g_pictureHeight;
    return shot;
}

bool InsideView(int x, int y, const CursorGameState& view) {
    // The right and bottom edges are exclusive: in a view at 0 that is 640 wide, x = 639 is inside
    // and 640 is not.
    return x >= view.viewX && y >= view.viewY && x < view.viewX + view.viewWidth && y < view.viewY + view.viewHeight;
}

void ReadMouse(int32_t& x, int32_t& y) {
    x = 0;
    y = 0;
    const MousePositionSource source = g_mouseSource.load();
    if (source != nullptr) source(x, y);
}

// Old contents no longer fit the new size, so both saves are marked empty. The caller holds the
// drawing lock.
void ResizeSaves() {
    const size_t count = static_cast<size_t>(g_saveWidth) * g_saveHeight;
    g_backSave.pixels.assign(count, 0);
    g_screenSave.pixels.assign(count, 0);
    g_work.assign(count, 0);
    g_backSave.saved = false;
    g_screenSave.saved = false;
}

}  // namespace

CursorGameState RenderDefaults::CursorStateAlone() {
    CursorGameState state;
    state.connected = IsGameConnectionUp();
    state.viewWidth = GetGameViewWidth();
    state.viewHeight = GetGameViewHeight();
    return state;
}

// ---- Published state, screen and mouse ----

void RefreshCursorGameState() {
    const CursorGameState state = GetRenderBoundary().cursorGameState();
    g_published.connected.store(state.connected);
    g_published.hasPlayer.store(state.hasPlayer);
    g_published.warMode.store(state.warMode);
    g_published.facet.store(state.facet);
    g_published.moviePlaying.store(state.moviePlaying);
    g_published.gumpsDestroying.store(state.gumpsDestroying);
    g_published.viewX.store(state.viewX);
    g_published.viewY.store(state.viewY);
    g_published.viewWidth.store(state.viewWidth);
    g_published.viewHeight.store(state.viewHeight);
    // Built once after each InitCursors, on the first refresh that needs it, so that the timer
    // call never has to build pictures.
    if (UsesPeaceSet(state) && !g_peaceSetReady.load(std::memory_order_acquire)) BuildPeaceSet();
}

CursorGameState GetPublishedCursorGameState() {
    CursorGameState state;
    state.connected = g_published.connected.load();
    state.hasPlayer = g_published.hasPlayer.load();
    state.warMode = g_published.warMode.load();
    state.facet = g_published.facet.load();
    state.moviePlaying = g_published.moviePlaying.load();
    state.gumpsDestroying = g_published.gumpsDestroying.load();
    state.viewX = g_published.viewX.load();
    state.viewY = g_published.viewY.load();
    state.viewWidth = g_published.viewWidth.load();
    state.viewHeight = g_published.viewHeight.load();
    return state;
}

void SetCursorScreen(Platform::Window* screen) {
    std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
    g_screen.store(screen);
    // The saved pixels came from the previous screen; the next draw would otherwise paint them
    // onto the new one.
    g_screenSave.saved = false;
}

void SetCursorMouseSource(MousePositionSource source) {
    g_mouseSource.store(source != nullptr ? source : &Platform::GetLastMousePosition);
}

// ---- Start-up and shut-down ----

void InitCursorTable() {
    {
        std::lock_guard<std::mutex> position(g_positionLock);
        std::lock_guard<std::mutex> type(g_typeLock);
        std::lock_guard<std::mutex> size(g_sizeLock);
        g_pointerX = g_pointerY = 0;
        g_currentType = -1;
        g_currentArtId = -1;
        g_pictureWidth = g_pictureHeight = 0;
    }
    g_overrideType.store(0);
    g_changed.store(false);
    g_waitCounter = 0;
    g_animationCounter = 0;
    g_softwareCursor.store(false);
    for (int type = 0; type < kCursorTypeCount; ++type) {
        int first = 0;
        int last = 0;
        // A type of the second set is looked up as its partner in the first: kCursorSetOffset + 2
        // gets the range of type 2, with both ends raised by the same offset.
        FirstSetRange(type < kCursorSetOffset ? type : type - kCursorSetOffset, first, last);
        const int offset = type < kCursorSetOffset ? 0 : kCursorSetOffset;
        CursorTypeTable[type] = CursorTypeEntry{first + offset, last + offset, 0, 0, 0, 0, 0, 0};
    }
}

void InitCursors() {
    // Hot spots and sizes, type by type.
    for (CursorTypeEntry& entry : CursorTypeTable) {
        // A type counts as loaded only if every art of its range is valid; one bad art ends the
        // loop and clears the hot spot.
        bool all = entry.firstArtId >= 0;
        for (int artId = entry.firstArtId; all && artId <= entry.lastArtId; ++artId) {
            const ArtImage art(GetArtImage(artId));
            if (!art.IsValid()) {
                all = false;
                break;
            }
            const CursorHotSpot spot = FindCursorHotSpot(art);
            // In a range of several arts the last one's hot spot stays; the sizes below take the
            // largest instead, so an animated type keeps one size throughout.
            entry.hotSpotX = static_cast<uint8_t>(std::clamp(spot.x, 0, 255));
            entry.hotSpotY = static_cast<uint8_t>(std::clamp(spot.y, 0, 255));
            // The width is rounded down to an even number (31 gives 30). The maximum starts from
            // the table's value, which InitCursorTable has set to 0.
            entry.largestWidth = std::max(entry.largestWidth, std::min(art.Width() & ~1, kCursorPictureLimit));
            entry.largestHeight = std::max(entry.largestHeight, std::min(art.Height(), kCursorPictureLimit));
        }
        entry.loaded = all ? 1 : 0;
        if (!all) entry.hotSpotX = entry.hotSpotY = 0;
    }
    // The pictures: plain, and the war set tinted.
    g_peaceSetReady.store(false);
    g_saveWidth = kSaveMinimumSide;
    g_saveHeight = kSaveMinimumSide;
    for (int i = 0; i < kCursorArtCount; ++i) {
        const int artId = kCursorFirstArtId + i;
        CursorImage& plain = g_plainSet[static_cast<size_t>(i)];
        plain = BuildCursorImage(ArtImage(GetArtImage(artId)));
        CursorImage& war = g_warSet[static_cast<size_t>(i)];
        war = plain;
        // With a combat hue of 0, or past the last tinted art, the war picture stays equal to the
        // plain one.
        if (CombatHueColor != 0 && artId <= kCursorLastTintedArtId)
            TintCursorImage(war, static_cast<uint16_t>(CombatHueColor));
        g_peaceSet[static_cast<size_t>(i)] = CursorImage{};
        g_saveWidth = std::max(g_saveWidth, plain.width);
        g_saveHeight = std::max(g_saveHeight, plain.height);
    }
    // The save-under buffers: the largest picture, at least 4 x 4, the width a multiple of 4.
    g_saveWidth = (g_saveWidth + 3) & ~3;
    std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
    ResizeSaves();
}

// Empties pictures and saves under the drawing lock, so that a DrawSoftwareCursor call that takes
// the lock cannot meet them half cleared. InitCursors has to run again before the pointer can be
// shown.
void ShutdownCursors() {
    std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
    for (size_t i = 0; i < g_plainSet.size(); ++i) {
        g_plainSet[i] = CursorImage{};
        g_warSet[i] = CursorImage{};
        g_peaceSet[i] = CursorImage{};
    }
    g_peaceSetReady.store(false);
    g_backSave = SavedArea{};
    g_screenSave = SavedArea{};
    g_work.clear();
}

void EnableSoftwareCursor() { g_softwareCursor.store(true); }

// ---- State ----

void SetMousePosition(int x, int y) {
    std::lock_guard<std::mutex> position(g_positionLock);
    std::lock_guard<std::mutex> type(g_typeLock);
    const CursorHotSpot spot = HotSpotOf(g_currentType);
    // The stored point is the picture's corner, not the mouse: with the mouse at (100, 80) and a
    // hot spot of (5, 3) it is (95, 77). GetMousePosition adds the hot spot back, so a change of
    // type alone shifts the point it returns.
    g_pointerX = x - spot.x;
    g_pointerY = y - spot.y;
}

void GetMousePosition(int* x, int* y) {
    std::lock_guard<std::mutex> position(g_positionLock);
    std::lock_guard<std::mutex> type(g_typeLock);
    const CursorHotSpot spot = HotSpotOf(g_currentType);
    if (x != nullptr) *x = g_pointerX + spot.x;
    if (y != nullptr) *y = g_pointerY + spot.y;
}

// Gives the picture's top-left corner without the hot spot, unlike GetMousePosition.
void GetMousePositionLocked(int* x, int* y) {
    std::lock_guard<std::mutex> position(g_positionLock);
    if (x != nullptr) *x = g_pointerX;
    if (y != nullptr) *y = g_pointerY;
}

// Either pointer may be null. The size is 0 x 0 until UpdateCursorType has chosen a type.
void GetCursorSize(int* width, int* height) {
    std::lock_guard<std::mutex> size(g_sizeLock);
    if (width != nullptr) *width = g_pictureWidth;
    if (height != nullptr) *height = g_pictureHeight;
}

int GetCurrentCursorType() {
    std::lock_guard<std::mutex> type(g_typeLock);
    return g_currentType;
}

int GetCurrentCursorArtId() {
    std::lock_guard<std::mutex> type(g_typeLock);
    return g_currentArtId;
}

// Returns the type really set, which may differ from the one asked for. The steps run in order:
// without a connection the request becomes the outside type, so a wait request is not counted
// then, but a wait counter already above 0 still wins over both.
int SetCursorType(int type) {
    RefreshCursorGameState();
    int effective = type;
    if (!g_published.connected.load()) effective = kCursorTypeOutside;
    // Repeated wait requests do not add up, so one EndWaitCursor ends them; calls to
    // BeginWaitCursor do add up and need one EndWaitCursor each.
    if (effective == kCursorTypeWait && g_waitCounter <= 0) ++g_waitCounter;
    if (g_waitCounter > 0) effective = kCursorTypeWait;
    SetCursorOverride(effective);
    return effective;
}

// Only counts; the picture changes with the next SetCursorType. The same holds for EndWaitCursor,
// which stops at 0.
void BeginWaitCursor() { ++g_waitCounter; }
void EndWaitCursor() { g_waitCounter = std::max(0, g_waitCounter - 1); }
int GetWaitCounter() { return g_waitCounter; }

int GetCursorOverride() { return g_overrideType.load(); }

void SetCursorOverride(int type) {
    // The exchange returns the old value, so setting the same override again causes no redraw.
    if (g_overrideType.exchange(type) != type) g_changed.exchange(true);
}

void SetCursorChanged(bool changed) { g_changed.exchange(changed); }
bool IsCursorChanged() { return g_changed.load(); }

// Splits the plane into eight sectors, clockwise from 0 at the top, with y growing downwards and
// borders at slopes 2 and 1/2. In a 640 x 480 view at (0, 0) the centre is (320, 240); a mouse at
// (420, 140) gives dx = 100, dy = -100. The first test fails (-100 < -200), the second holds (-200
// < -100), and the result is 1, up and right.
int DirectionFromViewCentre(int x, int y, const CursorGameState& view) {
    const int64_t dx = int64_t{x} - (view.viewX + view.viewWidth / 2);
    const int64_t dy = int64_t{y} - (view.viewY + view.viewHeight / 2);
    if (dx > 0) {
        if (dy < -2 * dx) return 0;
        if (2 * dy < -dx) return 1;
        if (2 * dy < dx) return 2;
        if (dy < 2 * dx) return 3;
        return 4;
    }
    if (dy > -2 * dx) return 4;
    if (2 * dy > -dx) return 5;
    if (2 * dy > dx) return 6;
    if (dy > 2 * dx) return 7;
    // The exact centre also ends up here, since with dx = dy = 0 every strict comparison above
    // fails.
    return 0;
}

bool IsNearViewCentre(int x, int y, const CursorGameState& view) {
    // 64-bit, so that the squares below cannot overflow for far-off points.
    const int64_t dx = int64_t{x} - (view.viewX + view.viewWidth / 2);
    const int64_t dy = int64_t{y} - (view.viewY + view.viewHeight / 2);
    return 9 * dx * dx + 16 * dy * dy <= kNearLimit;
}

// Returns -1 for a mouse outside the view unless allowOutside is set; the direction is then
// reckoned from the view centre all the same.
int GetMouseDirection(bool allowOutside) {
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    const CursorGameState view = GetPublishedCursorGameState();
    if (!allowOutside && !InsideView(x, y, view)) return -1;
    return DirectionFromViewCentre(x, y, view);
}

bool IsMouseNearViewCentre() {
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    return IsNearViewCentre(x, y, GetPublishedCursorGameState());
}

void UpdateCursorType() {
    // 1. The direction while the mouse points into the game view.
    int x = 0;
    int y = 0;
    // Has to come before the type lock is taken below: GetMousePosition locks it too, and a
    // std::mutex cannot be locked twice by one thread.
    GetMousePosition(&x, &y);
    const CursorGameState state = GetPublishedCursorGameState();
    const int direction = InsideView(x, y, state) ? DirectionFromViewCentre(x, y, state) : -1;

    // 2. The override, or the type for the mouse; the second set out of war mode.
    std::lock_guard<std::mutex> type(g_typeLock);
    int chosen = g_overrideType.load();
    if (chosen == 0) {
        chosen = direction == -1                     ? kCursorTypeOutside
                 : IsNearViewCentre(x, y, state) ? direction + kNearCursorOffset
                                                     : direction;
        // Only a type chosen by the mouse is moved to the second set; an override is used exactly
        // as given. Having no player counts as being out of war mode.
        if (!state.hasPlayer || !state.warMode) chosen += kCursorSetOffset;
    }
    // 3. A new valid type takes its largest size and the first art of its range.
    if (chosen < 0 || chosen >= kCursorTypeCount || chosen == g_currentType) return;
    g_changed.exchange(true);
    // Taken while the type lock is still held, so TakeSnapshot cannot see the new type with the
    // old size.
    std::lock_guard<std::mutex> size(g_sizeLock);
    g_pictureWidth = CursorTypeTable[chosen].largestWidth;
    g_pictureHeight = CursorTypeTable[chosen].largestHeight;
    g_currentType = chosen;
    g_currentArtId = CursorTypeTable[chosen].firstArtId;
}

void MoveCursorTo(int x, int y) {
    // Example: the mouse is at x = 100 and the hot spot goes from 2 to 10. This call puts the
    // corner at 98, and the one at the end corrects it to 90.
    SetMousePosition(x, y);
    const int before = GetCurrentCursorType();
    UpdateCursorType();
    // A new type has its own hot spot, and the first call placed the picture by the old one's: placed
    // again, the new hot spot lies on the point instead of being off by the difference for a frame.
    if (GetCurrentCursorType() != before) SetMousePosition(x, y);
}

int StepCursorAnimation() {
    std::lock_guard<std::mutex> type(g_typeLock);
    if (g_currentType < 0) return -1;
    const CursorTypeEntry& entry = CursorTypeTable[g_currentType];
    // A delay of 4 changes the picture on every fourth call; a delay of 0, as InitCursorTable sets
    // it, keeps the first one.
    if (entry.frameDelay != 0 && ++g_animationCounter >= entry.frameDelay) {
        g_animationCounter = 0;
        g_currentArtId = g_currentArtId + 1 > entry.lastArtId ? entry.firstArtId : g_currentArtId + 1;
    }
    return g_currentArtId;
}

// ---- Drawing ----

std::recursive_mutex& GetCursorDrawingLock() {
    // Recursive because SampleCursorTimer holds it while DrawSoftwareCursor(true) locks it again.
    static std::recursive_mutex lock;
    return lock;
}

// Works on g_backSave without taking the drawing lock, so the caller has to hold it. It brings the
// pointer to the mouse first, then saves and draws in the frame about to be presented.
void DrawCursorIntoBackBuffer() {
    RefreshCursorGameState();
    const CursorGameState state = GetPublishedCursorGameState();
    if (!g_softwareCursor.load() || state.moviePlaying) return;
    // Follow the real pointer; the screen follows too when it moved.
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    ReadMouse(mouseX, mouseY);
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    if (mouseX != x || mouseY != y) {
        MoveCursorTo(mouseX, mouseY);
        DrawSoftwareCursor(true);
    }
    const PointerSnapshot shot = TakeSnapshot();
    const Dib16* buffer = GetBackBufferDib();
    const CursorImage* picture = PictureOf(shot.artId, state);
    if (shot.type < 0 || buffer == nullptr || picture == nullptr) return;

    // The pointer's rectangle on the screen.
    const int width = buffer->width;
    const int height = buffer->height;
    const int left = std::max(shot.x, 0);
    const int top = std::max(shot.y, 0);
    // Clips to the buffer and to the save size: a corner at x = -5 with a width of 32 leaves
    // columns 0 to 26, and the picture is read from its column 5 on.
    const int right = std::min({shot.x + shot.width, width, shot.x + g_saveWidth});
    const int bottom = std::min({shot.y + shot.height, height, shot.y + g_saveHeight});
    if (left >= right || top >= bottom) return;

    // Save what lies under it, following the ring, then draw the picture's non-zero pixels.
    uint16_t* ring = GetBackBufferBits();
    const size_t count = GetBackBufferPixelCount();
    const size_t start = static_cast<size_t>(GetScreenStart());
    const bool convert = g_use565;
    g_backSave = SavedArea{left, top, right - left, bottom - top, true, std::move(g_backSave.pixels)};
    g_backSave.pixels.resize(static_cast<size_t>(g_backSave.width) * g_backSave.height);
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            // The visible frame may begin anywhere in the ring, so positions wrap: with 307200
            // pixels and a start of 307000, column 300 of row 0 is pixel 100.
            uint16_t& pixel = ring[(start + static_cast<size_t>(row) * width + column) % count];
            // Saved before anything is drawn, and in the buffer's own format, so it can go back
            // without conversion.
            g_backSave.pixels[static_cast<size_t>(row - top) * g_backSave.width + (column - left)] = pixel;
            const int px = column - shot.x;
            const int py = row - shot.y;
            // A picture may be smaller than its type's largest size; the rest of the rectangle is
            // saved but not drawn on.
            if (px >= picture->width || py >= picture->height) continue;
            const uint16_t colour = picture->At(px, py);
            if (colour != 0) pixel = convert ? ConvertColor555To565(colour) : colour;
        }
    }
}

// Runs after the frame is presented. It takes the pointer out of the back buffer again, so that it
// does not stay behind in later frames, and turns the saved pixels into the save for the screen.
void RestoreUnderCursor() {
    // The presented frame replaced the whole screen: what was saved of the screen before is gone with it.
    g_screenSave.saved = false;
    if (g_backSave.saved) {
        uint16_t* ring = GetBackBufferBits();
        const Dib16* buffer = GetBackBufferDib();
        if (ring != nullptr && buffer != nullptr) {
            const size_t count = GetBackBufferPixelCount();
            const size_t start = static_cast<size_t>(GetScreenStart());
            const bool convert = g_use565;
            // The screen now shows the frame with the pointer; under it lie the saved pixels, as shown.
            g_screenSave.x = g_backSave.x;
            g_screenSave.y = g_backSave.y;
            g_screenSave.width = g_backSave.width;
            g_screenSave.height = g_backSave.height;
            g_screenSave.pixels.resize(g_backSave.pixels.size());
            for (int row = 0; row < g_backSave.height; ++row) {
                for (int column = 0; column < g_backSave.width; ++column) {
                    const size_t at = static_cast<size_t>(row) * g_backSave.width + column;
                    const uint16_t pixel = g_backSave.pixels[at];
                    ring[(start + static_cast<size_t>(g_backSave.y + row) * buffer->width + g_backSave.x + column) %
                         count] = pixel;
                    // The ring gets the pixel back unchanged, while the screen's save holds 555
                    // colour, the format in which DrawSoftwareCursor mixes it with the pictures.
                    g_screenSave.pixels[at] = convert ? ConvertColor565To555(pixel) : pixel;
                }
            }
            g_screenSave.saved = true;
        }
        g_backSave.saved = false;
    }
    g_changed.store(false);
}

// Moves the pointer on the screen between frames: put the old background back, save the new one,
// write the picture over a copy of it. A caller that passes false for takeLock must already hold
// the drawing lock.
void DrawSoftwareCursor(bool takeLock) {
    const CursorGameState state = GetPublishedCursorGameState();
    if (state.gumpsDestroying || state.moviePlaying || !g_softwareCursor.load()) return;
    std::unique_lock<std::recursive_mutex> drawing(GetCursorDrawingLock(), std::defer_lock);
    if (takeLock) drawing.lock();
    const PointerSnapshot shot = TakeSnapshot();
    if (shot.type < 0 || !MouseThread) return;
    Platform::Window* screen = g_screen.load();
    const CursorImage* picture = PictureOf(shot.artId, state);
    if (screen == nullptr || picture == nullptr) return;

    // The old place gets the screen's own pixels back.
    if (g_screenSave.saved) {
        // Has to come before the read below: where the old and new places overlap, the old pointer
        // would otherwise be saved as background and stay on the screen.
        screen->WriteScreenRect(g_screenSave.x, g_screenSave.y, g_screenSave.width, g_screenSave.height,
                                g_screenSave.pixels.data());
        g_screenSave.saved = false;
    }
    // The new place is saved, and the picture composed over a copy of it.
    const int width = std::min(shot.width, g_saveWidth);
    const int height = std::min(shot.height, g_saveHeight);
    if (width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * height;
    g_screenSave.pixels.resize(count);
    g_work.resize(count);
    // If the read fails, the save stays marked empty and nothing is written, so no later call can
    // put back pixels that were never read.
    if (!screen->ReadScreenRect(shot.x, shot.y, width, height, g_screenSave.pixels.data())) return;
    g_screenSave = SavedArea{shot.x, shot.y, width, height, true, std::move(g_screenSave.pixels)};
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const size_t at = static_cast<size_t>(row) * width + column;
            const uint16_t colour =
                (column < picture->width && row < picture->height) ? picture->At(column, row) : uint16_t{0};
            g_work[at] = colour != 0 ? colour : g_screenSave.pixels[at];
        }
    }
    screen->WriteScreenRect(shot.x, shot.y, width, height, g_work.data());
    g_changed.store(false);
}

void ClearCursorSavedFlag() {
    std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
    // Keeps the next draw from putting back pixels that no longer match what the screen shows.
    g_screenSave.saved = false;
}

// ---- The timer ----

void SampleCursorTimer(uint32_t timerId, void*) {
    {
        std::lock_guard<std::mutex> busy(g_busyLock);
        if (g_timerBusy) return;
        g_timerBusy = true;
    }
    // Calls with another timer's id, or during KillCursorTimer, do nothing but release the busy
    // flag at the end.
    if (timerId == g_timer.Id() && !g_timerStopping.load()) {
        int32_t mouseX = 0;
        int32_t mouseY = 0;
        ReadMouse(mouseX, mouseY);
        // Run even for a mouse at rest, since a new override or war mode can change the type; the
        // changed flag then leads to a redraw.
        UpdateCursorType();
        int x = 0;
        int y = 0;
        GetMousePosition(&x, &y);
        if (mouseX != x || mouseY != y || g_changed.load()) {
            MoveCursorTo(mouseX, mouseY);
            std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
            // Asked again because KillCursorTimer may have set the flag while this call waited for
            // the lock.
            if (!g_timerStopping.load()) DrawSoftwareCursor(true);
        }
    }
    std::lock_guard<std::mutex> busy(g_busyLock);
    g_timerBusy = false;
}

uint32_t StartCursorTimer() {
    // Cleared before the start, so that the first call is not ignored.
    g_timerStopping.store(false);
    return g_timer.Start(kCursorTimerIntervalMs, SampleCursorTimer, nullptr);
}

void KillCursorTimer() {
    {
        // Under the drawing lock: a timer call that waits for it finds the timer stopping and draws nothing.
        std::lock_guard<std::recursive_mutex> drawing(GetCursorDrawingLock());
        g_timerStopping.store(true);
    }
    // The drawing lock has been released by now, so a timer call waiting for it can get through
    // and finish.
    g_timer.Kill();
    g_timerStopping.store(false);
}
