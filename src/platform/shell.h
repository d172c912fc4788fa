// Handing a web page to the desktop: the opener program started with an argument vector.
#pragma once

#include <string>

namespace Platform {

/// Starts the desktop's opener ("xdg-open") with the URL as its one argument. The program is found
/// on PATH and started directly with an argument vector, never through a shell, so nothing in the
/// URL is ever read as a command. True when the opener started; the call does not wait for it (a
/// background thread collects its exit). The caller checks what kind of URL it hands over.
bool OpenUrl(const std::string& url);

/// Serves tests: replaces the opener program (they point it at a recorder); an empty name restores
/// "xdg-open".
void SetUrlOpenerProgram(const std::string& program);

}  // namespace Platform
