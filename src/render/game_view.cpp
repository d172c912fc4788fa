// The sizes of the game view and of the full-screen display mode, and where the game view lies.
#include "render/game_view.h"

#include "net/game_connection.h"
#include "render/render_boundary.h"

GameViewPoint GameViewPos;

namespace {

struct ViewSize {
    int width;
    int height;
};

constexpr ViewSize kSmallestSize{640, 480};
constexpr ViewSize kGameViewSizes[] = {{800, 600}, {1024, 768}, {1152, 864}, {1280, 720}};
constexpr ViewSize kKeptFullScreenSizes[] = {{640, 480}, {800, 600}};
constexpr ViewSize kLargeFullScreenSize{1024, 768};

ViewSize g_gameView = kSmallestSize;
ViewSize g_fullScreen = kSmallestSize;

template <typename Sizes>
bool IsListed(const Sizes& sizes, int width, int height) {
    for (const ViewSize& size : sizes)
        if (size.width == width && size.height == height) return true;
    return false;
}

}  // namespace

int GetGameViewWidth() { return g_gameView.width; }
int GetGameViewHeight() { return g_gameView.height; }
int GetGameViewHalfWidth() { return g_gameView.width / 2; }
int GetGameViewHalfHeight() { return g_gameView.height / 2; }

void SetGameViewSize(int width, int height) {
    g_gameView = IsListed(kGameViewSizes, width, height) ? ViewSize{width, height} : kSmallestSize;
    GetRenderBoundary().resetGumpDC();
    // A larger view shows more of the world: the server is asked for the range that fills it.
    if (IsGameConnectionUp()) GetRenderBoundary().setUpdateRangeForView();
    GetRenderBoundary().gameViewResized();
}

int GetFullScreenWidth() { return g_fullScreen.width; }
int GetFullScreenHeight() { return g_fullScreen.height; }
int GetFullScreenHalfWidth() { return g_fullScreen.width / 2; }
int GetFullScreenHalfHeight() { return g_fullScreen.height / 2; }

void SelectFullScreenSize(int width, int height) {
    g_fullScreen = IsListed(kKeptFullScreenSizes, width, height) ? ViewSize{width, height} : kLargeFullScreenSize;
}
