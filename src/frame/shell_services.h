// Shell services: the client's version, opening a web page, error boxes, the default pointer and the audio lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// ---- Version ----

/// The fixed file-version words of the client: major and minor in the "MS" word, revision and build in
/// the "LS" word (high 16 bits first).
struct FileVersionRecord {
    uint32_t fileVersionMs = 0;
    uint32_t fileVersionLs = 0;
};

/// The build's file version: the four numbers CMake passes to the compiler.
inline constexpr FileVersionRecord kBuildFileVersion{
    (static_cast<uint32_t>(KZ_VERSION_1) << 16) | (static_cast<uint32_t>(KZ_VERSION_2) & 0xFFFFu),
    (static_cast<uint32_t>(KZ_VERSION_3) << 16) | (static_cast<uint32_t>(KZ_VERSION_4) & 0xFFFFu)};

/// The version parts of a record: the MS high word, always 0, the LS high word, the LS low word;
/// all 0 without a record (a program whose version cannot be read).
struct ClientVersionParts {
    int32_t part[4] = {0, 0, 0, 0};
};
constexpr ClientVersionParts VersionPartsOf(const FileVersionRecord& record) {
    ClientVersionParts parts;
    parts.part[0] = static_cast<int32_t>(record.fileVersionMs >> 16);
    parts.part[1] = 0;
    parts.part[2] = static_cast<int32_t>(record.fileVersionLs >> 16);
    parts.part[3] = static_cast<int32_t>(record.fileVersionLs & 0xFFFFu);
    return parts;
}
constexpr ClientVersionParts VersionPartsFromRecord(const FileVersionRecord* record) {
    return record != nullptr ? VersionPartsOf(*record) : ClientVersionParts{};
}

/// Formats "%d.%d.%d.%d" of the MS high and low words and the LS high and low words into out (cut to
/// fit); an empty text without a record.
void FormatVersionText(const FileVersionRecord* record, char* out, size_t outSize);

/// Copies the client's file-version record; true when it could be read (always, from the build).
bool ReadFileVersion(FileVersionRecord& out);

/// The version text, built on the first call into a static buffer of at most 38 characters.
const char* GetClientVersionString();
// The client never calls the four parts: the static phase takes the same parts from the build's record
// while compiling, so that the login key values are constants.
int32_t GetClientVersionPart1();
int32_t GetClientVersionPart2();  // always 0
int32_t GetClientVersionPart3();
int32_t GetClientVersionPart4();

// The client never calls it: no command shows the version as a message.
/// Shows "KZ Version %s." as a system message (hue 0, font 3).
void ShowClientVersionMessage();

// ---- Web pages ----

/// True for an http or https URL (scheme in any case, "://" and something after it) without
/// control characters: the only kinds the client hands to the browser.
bool IsWebUrl(const char* url);

/// The address handed to the browser: a web URL as it is; a host name without a scheme, with or without
/// a port and a path ("www.example.com", "example.com:8080/news"), with "http://" before it; the empty
/// text for anything else.
std::string WebUrlFor(const char* text);

/// Opens a web page in the user's browser (the address as `WebUrlFor` gives it). Any other kind, or no
/// opener, shows "Web browser not found!" in the waiting window and gives false. Callers leave full
/// screen first.
bool OpenUrlInBrowser(const char* url);

inline constexpr const char* kBrowserNotFoundText = "Web browser not found!";

// ---- Error boxes ----

/// A message box with the OK button; with the exit flag the program then ends through the runtime's
/// exit with code 1, so the exit-time clean-ups run.
void ShowErrorBox(const char* text, const char* caption, bool exitAfter);
// The client never calls the UTF-16 box: every error text it shows is 8-bit.
void ShowErrorBoxW(const char16_t* text, const char16_t* caption, bool exitAfter);

inline constexpr int kErrorBoxExitCode = 1;

// ---- Pointer ----

/// The cursor type that SetDefaultCursor asks for: 0 for kinds 1-8 and 31-38, else 17.
constexpr int DefaultCursorTypeFor(int kind) {
    return ((kind >= 1 && kind <= 8) || (kind >= 31 && kind <= 38)) ? 0 : 17;
}
/// Asks the software cursor for the default pointer of a kind; gumps call it with 0.
void SetDefaultCursor(int kind);

// ---- Audio lock ----

/// The lock that the sound and music code shares between the main thread and its callbacks. It is a
/// busy flag, not a held mutex: a holder may keep it across long work while others wait in 1 ms steps.
/// It is not re-entrant.
void AcquireAudioLock();
void ReleaseAudioLock();
// The client never calls it: every user of the lock waits for it.
/// Takes the lock when it is free; false at once when it is held.
bool TryAcquireAudioLock();
