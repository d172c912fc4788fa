// The sample install's generic desktop "desktop.nwb": what a character without a saved desktop of its own
// finds at world entry.
#pragma once

#include <filesystem>

namespace SampleData {

/// "desktop.nwb" with the messenger's page window saved open and minimised, so that its icon waits in the
/// grid of minimised windows when the messenger is connected, and the mailbox saved open and whole, so that
/// "Open Mail" (Alt+M) shows "Messages" itself. A file already there is kept.
bool WriteSampleDesktop(const std::filesystem::path& folder);

}  // namespace SampleData
