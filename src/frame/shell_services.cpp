// Shell services: version text, browser hand-over, error boxes, the default pointer and the audio lock.
#include "frame/shell_services.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "base/exit_list.h"
#include "gumps/waiting_gump.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "render/cursor.h"
#include "server_windows/system_message.h"

namespace {

constexpr size_t kVersionTextSize = 39;  // 38 characters and the terminator
constexpr uint16_t kVersionMessageHue = 0;
constexpr uint16_t kVersionMessageFont = 3;

// Program lifetime: the version text, built once and never freed.
char g_versionText[kVersionTextSize] = {};
bool g_versionTextBuilt = false;

// The audio lock: the mutex guards only the test and change of the busy flag.
std::mutex g_audioSection;
bool g_audioBusy = false;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (*text == '\0' || LowerAscii(*text) != *prefix) return false;
    }
    return true;
}

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// A host name of two or more dot-separated labels, with an optional ":port": the start of an address
// typed without its scheme ("www.example.com/page").
bool StartsWithHostName(const char* text) {
    int labels = 0;
    const char* p = text;
    for (;;) {
        const char* label = p;
        while (IsHostCharacter(*p)) ++p;
        if (p == label) return false;  // an empty label
        ++labels;
        if (*p != '.') break;
        ++p;
    }
    if (*p == ':') {
        const char* port = ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (p == port) return false;
    }
    return labels >= 2 && (*p == '\0' || *p == '/' || *p == '?' || *p == '#');
}

// UTF-16 to UTF-8 for the platform's message boxes; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const char16_t* text) {
    std::string out;
    if (text == nullptr) return out;
    for (size_t i = 0; text[i] != 0; ++i) {
        uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace

void FormatVersionText(const FileVersionRecord* record, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) return;
    out[0] = '\0';
    if (record == nullptr) return;
    std::snprintf(out, outSize, "%d.%d.%d.%d", static_cast<int>(record->fileVersionMs >> 16),
                  static_cast<int>(record->fileVersionMs & 0xFFFFu), static_cast<int>(record->fileVersionLs >> 16),
                  static_cast<int>(record->fileVersionLs & 0xFFFFu));
}

bool ReadFileVersion(FileVersionRecord& out) {
    // The version is a build constant here: there is no resource to read, so this cannot fail.
    out = kBuildFileVersion;
    return true;
}

const char* GetClientVersionString() {
    if (!g_versionTextBuilt) {
        FileVersionRecord record;
        FormatVersionText(ReadFileVersion(record) ? &record : nullptr, g_versionText, sizeof g_versionText);
        g_versionTextBuilt = true;
    }
    return g_versionText;
}

namespace {
ClientVersionParts ReadVersionParts() {
    FileVersionRecord record;
    return VersionPartsFromRecord(ReadFileVersion(record) ? &record : nullptr);
}
}  // namespace

int32_t GetClientVersionPart1() { return ReadVersionParts().part[0]; }
int32_t GetClientVersionPart2() { return 0; }
int32_t GetClientVersionPart3() { return ReadVersionParts().part[2]; }
int32_t GetClientVersionPart4() { return ReadVersionParts().part[3]; }

void ShowClientVersionMessage() {
    char text[64];
    std::snprintf(text, sizeof text, "KZ Version %s.", GetClientVersionString());
    ShowSystemMessage(kVersionMessageHue, kVersionMessageFont, text);
}

bool IsWebUrl(const char* url) {
    if (url == nullptr) return false;
    const char* rest = nullptr;
    if (StartsWithNoCase(url, "http://")) rest = url + 7;
    else if (StartsWithNoCase(url, "https://")) rest = url + 8;
    if (rest == nullptr || *rest == '\0') return false;
    for (const char* p = url; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string WebUrlFor(const char* text) {
    if (text == nullptr) return {};
    if (IsWebUrl(text)) return text;
    // A host without a scheme was a web page to the system's own shell opener, so it is one here too.
    if (StartsWithHostName(text)) {
        std::string url = std::string("http://") + text;
        if (IsWebUrl(url.c_str())) return url;
    }
    return {};
}

bool OpenUrlInBrowser(const char* url) {
    // Only web pages go to the opener: it would start whatever program the desktop associates with
    // any other kind of address (local files, scripts).
    const std::string page = WebUrlFor(url);
    if (!page.empty() && Platform::OpenUrl(page)) return true;
    ShowWaitingGump(kBrowserNotFoundText, nullptr, true, false, true);
    return false;
}

void ShowErrorBox(const char* text, const char* caption, bool exitAfter) {
    Platform::MessageBox(caption != nullptr ? caption : "", text != nullptr ? text : "",
                         Platform::MessageBoxButtons::Ok);
    if (exitAfter) ExitRuntime(kErrorBoxExitCode);
}

void ShowErrorBoxW(const char16_t* text, const char16_t* caption, bool exitAfter) {
    Platform::MessageBox(Utf8FromUtf16(caption), Utf8FromUtf16(text), Platform::MessageBoxButtons::Ok);
    if (exitAfter) ExitRuntime(kErrorBoxExitCode);
}

void SetDefaultCursor(int kind) { SetCursorType(DefaultCursorTypeFor(kind)); }

void AcquireAudioLock() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(g_audioSection);
            if (!g_audioBusy) {
                g_audioBusy = true;
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ReleaseAudioLock() {
    std::lock_guard<std::mutex> lock(g_audioSection);
    g_audioBusy = false;
}

bool TryAcquireAudioLock() {
    std::lock_guard<std::mutex> lock(g_audioSection);
    if (g_audioBusy) return false;
    g_audioBusy = true;
    return true;
}
