// Data-file paths, the facet table of data-file rows, and the out-of-memory end of the program.
#include "net/data_paths.h"

#include <string>

#include "frame/files/file_manager.h"
#include "frame/log.h"
#include "platform/crash_handler.h"
#include "platform/message_box.h"

namespace {

/// The three data-file rows of one facet.
struct FacetRows {
    int staticsData;   // A
    int staticsIndex;  // B
    int map;           // C
};

constexpr int kFacetCount = 6;

constexpr FacetRows kPlainFacetRows[kFacetCount] = {
    {2, 1, 0}, {46, 45, 44}, {29, 28, 27}, {36, 35, 34}, {41, 40, 39}, {49, 48, 47},
};
// Facets 3 and 4 have no alternative rows and keep their plain ones.
constexpr FacetRows kAlternativeFacetRows[kFacetCount] = {
    {52, 51, 50}, {55, 54, 53}, {64, 63, 62}, {36, 35, 34}, {41, 40, 39}, {67, 66, 65},
};

bool g_alternativeFacetRows = false;
std::string g_dataFilePath;

const FacetRows& RowsOf(int facet) {
    if (!IsValidFacet(facet)) LogFatal("Unknown facet %d.\n", facet);
    return g_alternativeFacetRows ? kAlternativeFacetRows[facet] : kPlainFacetRows[facet];
}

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

bool IsValidFacet(int facet) { return facet >= 0 && facet < kFacetCount; }

void SetAlternativeFacetRows(bool alternative) { g_alternativeFacetRows = alternative; }
bool UsesAlternativeFacetRows() { return g_alternativeFacetRows; }

int GetFacetFileIdA(int facet) { return RowsOf(facet).staticsData; }
int GetFacetFileIdB(int facet) { return RowsOf(facet).staticsIndex; }
int GetFacetFileIdC(int facet) { return RowsOf(facet).map; }

void ReportOutOfMemory() {
    // Leaving full screen first is tied to a flag that nothing in this client sets, so the box is shown
    // over whatever window is there.
    Platform::MessageBox(kOutOfMemoryCaption, kOutOfMemoryText, Platform::MessageBoxButtons::Ok);
    Platform::ExitProcessNow(1);
}
