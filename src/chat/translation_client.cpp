// The chat translation client: its settings, the connection to the local translation program, and the
// requests' way there and back.
#include "chat/translation_client.h"

#include <cstring>
#include <memory>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/log.h"
#include "base/text_functions.h"
#include "base/time_source.h"
#include "chat/client_language.h"
#include "chat/translation_requests.h"
#include "gumps/gump_boundary.h"
#include "net/small_tcp_socket.h"
#include "platform/socket.h"
#include "render/render_boundary.h"
#include "render/text/unicode_speech.h"
#include "world/object_lists.h"

namespace {

// The configuration's numbers of the translation keys.
constexpr int32_t kServerKey = 113;
constexpr int32_t kAddressKey = 114;
constexpr int32_t kTranslatorNameKey = 115;
constexpr int32_t kMarkerKey = 116;
constexpr int32_t kGlossariesKey = 117;
constexpr int32_t kDocumentTypeKey = 118;
constexpr int32_t kAutomaticKey = 119;

constexpr uint16_t kDefaultPort = 28888;
constexpr const char* kDefaultTranslatorName = "Systran";
constexpr const char* kRemoteServerText = "Translation server must be on this computer";
constexpr const char* kRemoteServerCaption = "Language Translation Server";
constexpr size_t kMarkerLength = 15;
/// How long a connection may take to come up, and how long after a failed one the next try waits.
constexpr uint32_t kRetryMs = 5000;
/// Receives per poll: enough to drain a burst of answers, bounded so that a flooding peer cannot hold the
/// main loop.
constexpr int kReceivesPerPoll = 64;
/// An answer that matches no request: a system line in this hue and font, in English.
constexpr uint16_t kUnmatchedHue = 946;
constexpr uint16_t kUnmatchedFont = 3;
constexpr const char* kUnmatchedLanguage = "ENU";

// Program lifetime, main thread only.
struct TranslationClientState {
    // The settings of "kz.cfg".
    bool enabled = false;
    uint32_t address = Platform::kLoopbackAddress;
    uint16_t port = kDefaultPort;
    std::string translatorName;
    std::string marker = ">?>";
    char glossaries = 'S';
    char documentType = 'S';
    bool automatic = false;
    bool onRequest = true;

    // The run.
    bool started = false;
    bool addressChecked = false;  // the address was looked at while enabled
    bool remoteRefused = false;   // it named another computer: no connection is tried
    bool running = false;         // the program answers: requests are taken
    char sourceLanguage[4] = {0, 0, 0, 0};
    std::unique_ptr<ClientSocket> socket;
    bool connected = false;
    bool attempted = false;
    uint32_t attemptTime = 0;
    TranslationRequests requests;
};

std::unique_ptr<TranslationClientState> g_translation = std::make_unique<TranslationClientState>();

TranslationClientState& State() { return *g_translation; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Whether two language codes share their first two letters, ignoring letter case.
bool SameLanguage(const char* a, const char* b) {
    for (int i = 0; i < 2; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

/// Reads up to `maxDigits` decimal digits; false for fewer than `minDigits` or more than `maxDigits`.
bool ReadDigits(const char*& p, int minDigits, int maxDigits, uint32_t& value) {
    int digits = 0;
    value = 0;
    while (*p >= '0' && *p <= '9') {
        if (++digits > maxDigits) return false;
        value = value * 10 + static_cast<uint32_t>(*p++ - '0');
    }
    return digits >= minDigits;
}

// ---- The connection ----

void SendWaiting() {
    TranslationClientState& s = State();
    while (s.connected) {
        const std::span<const uint8_t> next = s.requests.NextBytes();
        if (next.empty()) return;
        size_t sent = 0;
        if (!s.socket->Send(next.data(), next.size(), &sent)) {
            if (!s.socket->LastErrorWouldBlock()) {
                LogError("the connection to the translation program failed: %s", std::strerror(s.socket->LastError()));
                TranslationClientClose();
            }
            return;
        }
        s.requests.Sent(sent);
        if (sent < next.size()) return;  // the rest when the system takes more
    }
}

/// One step of connecting to the translation program on this computer; a failed or hanging attempt is
/// given up and tried again after `kRetryMs`.
void ConnectStep() {
    TranslationClientState& s = State();
    const uint32_t now = g_timeSource();
    const bool waited = !s.attempted || ElapsedTicks(now, s.attemptTime) >= kRetryMs;
    if (s.socket == nullptr) {
        if (!waited) return;
        s.attempted = true;
        s.attemptTime = now;
        s.socket = std::make_unique<ClientSocket>(s.address, s.port);
    } else if (waited) {
        s.socket.reset();  // still not up: the next pump starts afresh
        return;
    }
    if (s.socket->Connect()) {
        s.connected = true;
        s.running = true;
        return;
    }
    if (!s.socket->IsOpen()) s.socket.reset();
}

/// With translation enabled: the translator's default name, and a refusal of a server elsewhere.
void CheckServer() {
    TranslationClientState& s = State();
    s.addressChecked = true;
    if (s.translatorName.empty()) s.translatorName = kDefaultTranslatorName;
    s.running = false;
    s.remoteRefused = s.address != Platform::kLoopbackAddress;
    if (s.remoteRefused) GetGumpBoundary().showErrorBox(kRemoteServerText, kRemoteServerCaption);
}

void ShowUnmatchedAnswer(const char16_t* text) {
    ShowSystemMessageW(kUnmatchedHue, kUnmatchedFont, text, kUnmatchedLanguage);
}

/// Everything but the reply: refusals, numbering, sending.
int32_t Request(const char16_t* prefix, const char16_t* text, TranslationReply reply, const void* owner,
                const void* userData, TranslationDropped dropped = {}) {
    TranslationClientState& s = State();
    if (!s.started || !s.enabled || !s.running || text == nullptr) return -1;
    if (s.sourceLanguage[0] == 0 || SameLanguage(s.sourceLanguage, ClientLanguageCode)) return -1;
    const uint32_t sourceWord = TranslationRequests::LanguageWord(GetLanguageId(s.sourceLanguage), s.sourceLanguage);
    const uint32_t targetWord = TranslationRequests::LanguageWord(GetLanguageId(ClientLanguageCode), ClientLanguageCode);
    const int32_t number = s.requests.Add(prefix != nullptr ? prefix : u"", text, sourceWord, targetWord,
                                          std::move(reply), owner, userData, std::move(dropped));
    if (number > 0) SendWaiting();
    return number;
}

std::u16string Widened(const char* text) {
    std::u16string wide;
    for (const char* p = text; *p != 0; ++p) wide.push_back(static_cast<unsigned char>(*p));
    return wide;
}

}  // namespace

// ---- Requests ----

int32_t RequestTranslation(const char16_t* prefix, const char16_t* text, TranslationCallback callback, void* userData,
                           void* owner) {
    TranslationReply reply;
    if (callback != nullptr) {
        reply = [callback, userData, owner](const char16_t* shownPrefix, const char16_t* translated) {
            callback(userData, owner, shownPrefix, translated);
        };
    }
    return Request(prefix, text, std::move(reply), owner, userData);
}

int32_t RequestTranslationNarrow(const char* prefix, const char* text, TranslationCallback callback, void* userData,
                                 void* owner) {
    if (text == nullptr) return -1;
    const std::u16string widePrefix = prefix != nullptr ? Widened(prefix) : std::u16string();
    const std::u16string wideText = Widened(text);
    return RequestTranslation(prefix != nullptr ? widePrefix.c_str() : nullptr, wideText.c_str(), callback, userData,
                              owner);
}

void CancelTranslationRequests(const void* ownerOrUserData) { State().requests.Cancel(ownerOrUserData); }

bool SetTranslationSourceLanguage(const char* code) {
    if (code == nullptr || code[0] == 0) return false;
    if (SameLanguage(code, ClientLanguageCode)) return false;
    CopyLanguageCode(State().sourceLanguage, code);
    return true;
}

bool RequestSpeechTranslation(uint32_t serial, uint8_t, uint16_t hue, uint16_t font, const char* languageCode,
                              const char*, const char16_t* text) {
    if (!State().automatic || !SetTranslationSourceLanguage(languageCode)) return false;
    // The line waits for its translation; a speaker gone by then has it as a system line, as speech does.
    auto show = [serial, hue, font](const char16_t* line, const char* language) {
        if (FindObjBySerial(serial) == nullptr) {
            ShowSystemMessageW(hue, font, line, language);
            return;
        }
        GetRenderBoundary().showOverheadTextW(serial, line, hue, font, language, false);
    };
    TranslationReply reply = [show](const char16_t*, const char16_t* translated) {
        show(translated, ClientLanguageCode);
    };
    // A request dropped unanswered (the program went away, or too many waited) shows the line as it was said.
    TranslationDropped dropped = [show, original = std::u16string(text != nullptr ? text : u""),
                                  language = std::string(languageCode)] {
        show(original.c_str(), language.c_str());
    };
    return Request(nullptr, text, std::move(reply), nullptr, nullptr, std::move(dropped)) > 0;
}

void RequestLabelTranslation(const char16_t* text, void (*reply)(uint32_t data, const char16_t* translated),
                             uint32_t data) {
    if (reply == nullptr) return;
    Request(nullptr, text, [reply, data](const char16_t*, const char16_t* translated) { reply(data, translated); },
            nullptr, nullptr);
}

const char16_t* GetTranslationResult(int32_t number) {
    const TranslationClientState& s = State();
    if (!s.started || !s.enabled) return nullptr;
    return s.requests.Result(number);
}

bool IsTranslationConnected() { return State().connected; }
int32_t PendingTranslationCount() { return static_cast<int32_t>(State().requests.PendingCount()); }

// ---- The run ----

void TranslationClientStart() {
    TranslationClientState& s = State();
    if (s.started) return;
    if (s.enabled) CheckServer();
    s.started = true;
}

void TranslationClientStop() {
    TranslationClientState& s = State();
    if (!s.started) return;
    TranslationClientClose();
    s.translatorName.clear();
    ClientLanguageCode[0] = 0;
    s.started = false;
    s.addressChecked = false;
    s.attempted = false;
}

void TranslationPump() {
    TranslationClientState& s = State();
    if (!s.started || !s.enabled) return;
    // The settings are read after the start: the address is looked at on the first pump that has them.
    if (!s.addressChecked) CheckServer();
    if (s.remoteRefused) return;
    if (!s.connected) ConnectStep();
    SendWaiting();
    PollTranslationReplies();
}

void PollTranslationReplies() {
    TranslationClientState& s = State();
    for (int i = 0; i < kReceivesPerPoll && s.connected; ++i) {
        const size_t count = s.socket->Receive();
        if (count == 0) {
            if (s.socket->LastErrorWouldBlock()) return;
            // No error kept: the program ended the stream; otherwise the link broke and the system says why.
            if (s.socket->LastError() == 0) {
                LogError("the translation program closed its connection");
            } else {
                LogError("the connection to the translation program broke: %s", std::strerror(s.socket->LastError()));
            }
            TranslationClientClose();
            return;
        }
        // The received bytes are copied out before any reply runs: a reply may close the connection.
        const std::vector<uint8_t> bytes(s.socket->ReceiveBuffer(), s.socket->ReceiveBuffer() + count);
        if (!s.requests.Feed(bytes, ShowUnmatchedAnswer)) {
            LogError("a translation answer longer than %zu bytes; the connection is closed",
                     TranslationRequests::kMaxAnswerBytes);
            TranslationClientClose();
            return;
        }
    }
}

void TranslationClientClose() {
    TranslationClientState& s = State();
    s.socket.reset();
    s.connected = false;
    s.running = false;
    s.requests.Clear();
}

void ResetTranslationClient() {
    TranslationClientClose();
    g_translation = std::make_unique<TranslationClientState>();
}

// ---- Settings ----

bool IsAutomaticTranslation() { return State().automatic; }
bool IsTranslationOnRequest() { return State().onRequest; }

void SetTranslationFlags(bool automatic, bool onRequest) {
    State().automatic = automatic;
    State().onRequest = onRequest;
}

bool ParseTranslationServerAddress(const char* text, uint32_t& address, uint16_t& port) {
    if (text == nullptr) return false;
    const char* p = text;
    uint32_t parsed = 0;
    for (int group = 0; group < 4; ++group) {
        uint32_t value = 0;
        if (!ReadDigits(p, 1, 3, value) || value > 255) return false;
        if (*p++ != (group < 3 ? '.' : ',')) return false;
        parsed = parsed << 8 | value;
    }
    uint32_t portValue = 0;
    if (!ReadDigits(p, 4, 5, portValue) || portValue > 65535) return false;
    address = parsed;
    port = static_cast<uint16_t>(portValue);
    return true;
}

void ApplyTranslationConfigKey(int32_t key, const char* value) {
    TranslationClientState& s = State();
    if (value == nullptr) value = "";
    switch (key) {
        case kServerKey:
            if (ParseBoolText(value) == 1) s.enabled = true;
            break;
        case kAddressKey: {
            uint32_t address = Platform::kLoopbackAddress;
            uint16_t port = kDefaultPort;
            if (!ParseTranslationServerAddress(value, address, port)) {
                address = Platform::kLoopbackAddress;
                port = kDefaultPort;
            }
            if (address == s.address && port == s.port) break;
            // Another server: the connection to the old one ends and the new address is looked at again.
            TranslationClientClose();
            s.address = address;
            s.port = port;
            s.addressChecked = false;
            s.remoteRefused = false;
            s.attempted = false;
            break;
        }
        case kTranslatorNameKey: s.translatorName = value; break;
        case kMarkerKey: s.marker = std::string(value).substr(0, kMarkerLength); break;
        case kGlossariesKey:
            if (value[0] != 0) s.glossaries = value[0];
            break;
        case kDocumentTypeKey:
            if (value[0] != 0) s.documentType = value[0];
            break;
        case kAutomaticKey: {
            const int on = ParseBoolText(value);
            if (on >= 0) SetTranslationFlags(on == 1, on == 0);
            break;
        }
        default: break;
    }
}
