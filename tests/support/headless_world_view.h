// A headless 800 x 600 world view for frame tests of every suite: window, back buffer, cell grid and a game
// connection (the frame draws nothing without one), set up and put back as the tests found them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "net/game_connection.h"
#include "platform/window.h"

namespace WorldTest {

inline constexpr int kW = 800;
inline constexpr int kH = 600;

class HeadlessWorldView {
public:
    /// Opens the window and the view; true when everything is ready to draw.
    bool Open(const char* title);
    /// Puts the grid, view, back buffer, window and connection back.
    void Close();
    /// Reads the presented frame back.
    bool ReadBack(std::vector<uint16_t>& pixels) const;
    Platform::Window& Window() { return window_; }

private:
    Platform::Window window_;
    std::unique_ptr<C2DClientSock> connection_;
};

/// The contrast ratio of two 555 colours (1 for equal colours, 21 for black on white), from their relative
/// luminances as the usual readability guidelines take them: 4.5 and more reads as text.
double ContrastRatio(uint16_t a, uint16_t b);

/// With the environment variable set, writes the 555 frame there as a PPM picture.
void SaveFramePpm(const std::vector<uint16_t>& pixels, const char* environmentVariable);

}  // namespace WorldTest
