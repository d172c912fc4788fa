// Shared pieces of the window tests: the sample install with its fonts, and a headless screen with the
// gump system started and the window makers registered.
#pragma once

#include <cstdint>
#include <vector>

#include "gump_fixture.h"

namespace WindowTest {

using WorldTest::kH;
using WorldTest::kW;

/// The sample install, its fonts loaded; opened once per suite.
class Install {
public:
    static bool Open();
    static void Close();
};

/// The gump tests' headless screen with the tooltip and splitter makers registered; the tooltip settings
/// put back as they were found on `Close`.
class Screen : public GumpTest::Screen {
protected:
    void BeforeStart() override;
    void AfterStop() override;

private:
    int32_t toolTipFont_ = 1;
    int32_t toolTipTextColor_ = 0;
    int32_t toolTipPreDelay_ = 0;
};

using GumpTest::DestroyAllGumps;
using GumpTest::HashFrame;

}  // namespace WindowTest
