// Shared pieces of the window tests: the sample install with its fonts, and a headless screen with the
// gump system started and the window makers registered.
#pragma once

#include <cstdint>
#include <vector>

#include "support/headless_world_view.h"

namespace WindowTest {

using WorldTest::kH;
using WorldTest::kW;

/// The sample install, its fonts loaded; opened once per suite.
class Install {
public:
    static bool Open();
    static void Close();
};

/// A headless 800 x 600 screen with the gump system started (no menu bar, tooltips off), the tooltip and
/// splitter makers registered; everything put back as it was found on `Close`.
class Screen {
public:
    bool Open(const char* title);
    void Close();
    bool ReadBack(std::vector<uint16_t>& pixels) const { return view_.ReadBack(pixels); }

private:
    WorldTest::HeadlessWorldView view_;
    bool disableMenubar_ = false;
    bool useToolTips_ = true;
    int32_t toolTipFont_ = 1;
    int32_t toolTipTextColor_ = 0;
    int32_t toolTipPreDelay_ = 0;
};

/// Destroys every top-level gump.
void DestroyAllGumps();

/// FNV-1a over the pixels, low byte first.
uint64_t HashFrame(const std::vector<uint16_t>& pixels);

}  // namespace WindowTest
