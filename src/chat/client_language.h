// The client's language as the chat packets, Unicode speech and prompt answers carry it: three letters and
// a NUL, set once the localisation has chosen the language.
#pragma once

/// Program lifetime, main thread only. Empty (first byte 0) until a language is chosen.
extern char ClientLanguageCode[4];

/// Copies up to three letters of the code and a NUL into `ClientLanguageCode` (a shorter code is padded
/// with NULs); null changes nothing.
void SetClientLanguageCode(const char* code);
/// The same copy into any four-byte language code.
void CopyLanguageCode(char out[4], const char* code);
