// Shared pieces of the front-end tests: the sample install with its fonts and texts, a headless screen with
// the gump system, the front end's real links to the frame (display calls left out), and clean-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/login_windows.h"
#include "gump_fixture.h"
#include "support/sample_install.h"

namespace FrontEndTest {

using WorldTest::kH;
using WorldTest::kW;

/// The sample install with its fonts and localisation; opened once per suite.
class Install {
public:
    static bool Open();
    static void Close();
};

/// The gump tests' headless screen (no menu bar, no tooltips until asked) with the front end's links
/// registered (the main window's size, resizing and display switches left out), the user's locale United
/// States English, a fresh "kz.cfg" and login state; everything put back on `Close`.
class Screen : public GumpTest::Screen {
protected:
    bool AfterOpen() override;
    void BeforeClose() override;
    void AfterGumpsDestroyed() override;
    void AfterStop() override;
};

/// Every call the front end reported since the last `Clear`.
class CallLog {
public:
    void Install();
    void Uninstall();
    void Clear();
    const std::vector<FrontEndCall>& Calls() const;
    std::vector<std::string> Names() const;
    const FrontEndCall* Last(const std::string& name) const;
    size_t Count(const std::string& name) const;
};

/// Types the text into the focused control, character by character, through the key command entry.
void Type(const std::string& text);
/// A left click (press and release) at a screen point.
void Click(int x, int y);
/// The whole content of "kz.cfg" in the working folder (empty when there is none).
std::string ConfigFileText();
/// The value of a key in "kz.cfg", or nothing when no line has it.
bool ConfigValue(const char* key, std::string& value);

using GumpTest::HashFrame;

}  // namespace FrontEndTest
