// Calls into placeholders, reported to the observer.
#include "base/pending_calls.h"

namespace {

// Program lifetime; set by tests.
PendingCallObserver g_observer = nullptr;

}  // namespace

void SetPendingCallObserver(PendingCallObserver observer) { g_observer = observer; }

void ReportPendingCall(const char* name, std::initializer_list<int64_t> args, std::string_view text) {
    if (g_observer == nullptr) return;
    PendingCall call;
    call.name = name != nullptr ? name : "";
    call.args.assign(args.begin(), args.end());
    call.text.assign(text.data(), text.size());
    g_observer(call);
}
