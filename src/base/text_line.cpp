// Reading text files line by line.
#include "base/text_line.h"

bool ReadTextLine(std::FILE* file, std::string& line, size_t maxKept) {
    line.clear();
    if (file == nullptr) return false;
    int c = std::fgetc(file);
    if (c == EOF) return false;
    for (; c != EOF; c = std::fgetc(file)) {
        if (c == '\r' || c == '\n') {
            // CR LF and LF CR end one line; a second equal character starts the next.
            const int other = (c == '\r') ? '\n' : '\r';
            const int next = std::fgetc(file);
            if (next != other && next != EOF) std::ungetc(next, file);
            break;
        }
        if (line.size() < maxKept) line.push_back(static_cast<char>(c));
    }
    return true;
}
