// The definition readers' failure reporter.
#include "assets/definitions/definition_error.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

// Program lifetime: the test observer, null in the client.
std::atomic<DefinitionReportObserver> g_reportObserver{nullptr};

}  // namespace

void ReportDefinitionError(ErrorText* errorText, const char* format, ...) {
    if (errorText != nullptr) errorText->Clear();
    const DefinitionReportObserver observer = g_reportObserver.load(std::memory_order_acquire);
    if (observer == nullptr) return;
    // Only an observer pays for the formatting.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);
    observer(message);
}

void SetDefinitionReportObserver(DefinitionReportObserver observer) {
    g_reportObserver.store(observer, std::memory_order_release);
}
