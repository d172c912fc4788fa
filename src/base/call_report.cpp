// Calls that a test watches, reported to its observer.
#include "base/call_report.h"

namespace {

// Program lifetime; set by tests.
CallReportObserver g_observer = nullptr;

}  // namespace

void SetCallReportObserver(CallReportObserver observer) { g_observer = observer; }

void ReportCall(const char* name, std::initializer_list<int64_t> args, std::string_view text) {
    if (g_observer == nullptr) return;
    CallReport call;
    call.name = name != nullptr ? name : "";
    call.args.assign(args.begin(), args.end());
    call.text.assign(text.data(), text.size());
    g_observer(call);
}
