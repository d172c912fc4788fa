// The sample install's generic desktop "desktop.nwb": what a character without a saved desktop of its own
// finds at world entry.
#pragma once

#include <filesystem>

namespace SampleData {

/// "desktop.nwb" with the messenger's page window and mailbox saved open and minimised, so that both
/// icons wait in the grid of minimised windows when the messenger is connected (the mail icon gold while
/// mail is unread). A file already there is kept.
bool WriteSampleDesktop(const std::filesystem::path& folder);

}  // namespace SampleData
