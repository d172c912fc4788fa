// Data-file paths and the out-of-memory end of the program.
#include "base/files/data_paths.h"

#include <string>

#include "base/base_boundary.h"
#include "base/files/file_manager.h"
#include "platform/crash_handler.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace {

std::string g_dataFilePath;
std::string g_instCDFilePath;

constexpr const char* kOutOfMemoryCaption = "Out of memory";
constexpr const char* kOutOfMemoryText =
    "There is not enough memory to continue execution.  If you do not have virtual memory enabled, this "
    "could be the problem. Otherwise, you may be low on disk space, or may need to increase the amount of "
    "space allocated for virtual memory.";

}  // namespace

const char* MakeDataFilePath(const char* fileName) {
    g_dataFilePath = FileManager::getCurrentDir();
    if (!g_dataFilePath.empty() && g_dataFilePath.back() != '\\') g_dataFilePath += '\\';
    if (fileName != nullptr) g_dataFilePath += fileName;
    if (g_dataFilePath.empty()) g_dataFilePath = "./";
    return g_dataFilePath.c_str();
}

const char* MakeInstCDFilePath(const char* fileName) {
    // Without a known install medium there is nowhere to look: the caller tries no path.
    const auto folder =
        Platform::SettingsRead(Platform::SettingsHive::LocalMachine, FileManager::kInstallSettingsKey, "InstCDPath");
    if (!folder || folder->empty()) return nullptr;
    g_instCDFilePath = *folder;
    if (g_instCDFilePath.back() != '\\') g_instCDFilePath += '\\';
    if (fileName != nullptr) g_instCDFilePath += fileName;
    return g_instCDFilePath.c_str();
}

void ReportOutOfMemory() {
    // 1. Back to a window first where the renderer's flag asks it, so that the box is not hidden.
    GetBaseBoundary().outOfMemory();
    // 2. The box, then the end.
    Platform::MessageBox(kOutOfMemoryCaption, kOutOfMemoryText, Platform::MessageBoxButtons::Ok);
    Platform::ExitProcessNow(1);
}
