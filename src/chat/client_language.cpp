// The client's language code.
#include "chat/client_language.h"

#include <cstddef>

char ClientLanguageCode[4] = {0, 0, 0, 0};

void SetClientLanguageCode(const char* code) { CopyLanguageCode(ClientLanguageCode, code); }

void CopyLanguageCode(char out[4], const char* code) {
    if (code == nullptr) return;
    bool ended = false;
    for (size_t i = 0; i < 3; ++i) {
        // Nothing is read after the NUL, so a short code is not overrun: "en" becomes e, n, 0, 0.
        if (!ended && code[i] == 0) ended = true;
        out[i] = ended ? 0 : code[i];
    }
    out[3] = 0;
}
