// Modal message boxes: SDL's box on a display, shown by a process of its own so that a quit request can take
// it down; else the text on stderr and the default answer.
#include "platform/message_box.h"

#include "platform/quit_request.h"
#include "platform/window.h"

#include <SDL.h>

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

struct ButtonChoice {
    MessageBoxResult result;
    const char* label;    // shown on the button
    const char* answer;   // the name KZ_MESSAGEBOX_ANSWER uses
};

std::vector<ButtonChoice> ChoicesFor(MessageBoxButtons buttons) {
    switch (buttons) {
    case MessageBoxButtons::YesNo:
        return {{MessageBoxResult::Yes, "Yes", "yes"}, {MessageBoxResult::No, "No", "no"}};
    case MessageBoxButtons::OkCancel:
        return {{MessageBoxResult::Ok, "OK", "ok"}, {MessageBoxResult::Cancel, "Cancel", "cancel"}};
    case MessageBoxButtons::Ok:
    default:
        return {{MessageBoxResult::Ok, "OK", "ok"}};
    }
}

void WriteBoxText(const std::string& caption, const std::string& text) {
    std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

MessageBoxResult HeadlessAnswer(const std::string& caption, const std::string& text,
                                const std::vector<ButtonChoice>& choices) {
    WriteBoxText(caption, text);
    if (const char* wanted = std::getenv("KZ_MESSAGEBOX_ANSWER"); wanted != nullptr) {
        for (const ButtonChoice& choice : choices)
            if (std::strcmp(wanted, choice.answer) == 0) return choice.result;
    }
    return choices.front().result;
}

// --- Wrapping to the screen ---------------------------------------------------------------------------------
//
// SDL's box breaks lines only where the text does, and centres the widest line: a long one runs off both
// edges of the screen. The box's font belongs to the window system and cannot be measured from here, so a
// character is taken to be at most kBoxGlyphWidth pixels wide.

constexpr int kBoxGlyphWidth = 9;
// The box's frame and its margins on both sides together.
constexpr int kBoxFramePixels = 80;
// A screen of unknown width is taken to be as narrow as the client's own smallest, the front end's.
constexpr int kFallbackScreenWidth = 640;
// However wide the screen, a longer line is hard to read; however narrow, a shorter one says little.
constexpr size_t kMostBoxColumns = 100;
constexpr size_t kFewestBoxColumns = 20;

size_t BoxColumns(int screenWidth) {
    if (screenWidth <= 0) screenWidth = kFallbackScreenWidth;
    const int fit = std::max(0, (screenWidth - kBoxFramePixels) / kBoxGlyphWidth);
    return std::clamp(static_cast<size_t>(fit), kFewestBoxColumns, kMostBoxColumns);
}

// The text is UTF-8: a character is a byte that does not continue a sequence.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t CharacterCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

/// The bytes of the first `count` characters.
size_t BytesOfCharacters(std::string_view text, size_t count) {
    size_t bytes = 0;
    for (size_t seen = 0; bytes < text.size(); ++bytes) {
        if (StartsCharacter(text[bytes]) && seen++ == count) break;
    }
    return bytes;
}

/// How much of a word longer than a line goes on this line: up to its last "/" or "\" in the second half of
/// the line, so that a path breaks between its folders, else as much as fits.
size_t PieceOfLongWord(std::string_view word, size_t columns) {
    const size_t fits = BytesOfCharacters(word, columns);
    const size_t separator = word.substr(0, fits).find_last_of("/\\");
    if (separator != std::string_view::npos && CharacterCount(word.substr(0, separator + 1)) * 2 >= columns)
        return separator + 1;
    return fits;
}

/// One paragraph (no line ends) in lines of at most `columns` characters, broken between words where it
/// can be.
void WrapParagraph(std::string_view paragraph, size_t columns, std::string& out) {
    std::string line;
    auto endLine = [&out, &line] {
        out += line;
        out += '\n';
        line.clear();
    };
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && CharacterCount(line) + 1 + CharacterCount(word) > columns) endLine();
        // A word longer than a line starts on a line of its own and takes as many as it needs.
        while (CharacterCount(word) > columns) {
            const size_t piece = PieceOfLongWord(word, columns);
            out.append(word.substr(0, piece));
            out += '\n';
            word.remove_prefix(piece);
        }
        if (word.empty()) continue;
        if (!line.empty()) line += ' ';
        line += word;
    }
    out += line;
}

/// The text with each of its lines wrapped to what the screen holds; its own line ends stay.
std::string WrapToScreen(const std::string& text, int screenWidth) {
    const size_t columns = BoxColumns(screenWidth);
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        const size_t length = end == std::string::npos ? std::string::npos : end - start;
        WrapParagraph(std::string_view(text).substr(start, length), columns, out);
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

// --- The box's own process ---------------------------------------------------------------------------------
//
// SDL's box runs a loop of its own until a button is pressed; nothing of ours runs meanwhile. So the box is
// shown by this program started again with the box in its environment: the static initialiser below sees
// it, shows the box and ends with the button's index as its exit code, before anything else of the program
// runs. The process leads a process group of its own, so that taking the box down ends SDL's helper
// process with it.

constexpr const char* kBoxParentVariable = "KZ_MESSAGE_BOX_PARENT";
constexpr const char* kBoxCaptionVariable = "KZ_MESSAGE_BOX_CAPTION";
constexpr const char* kBoxTextVariable = "KZ_MESSAGE_BOX_TEXT";
constexpr const char* kBoxButtonsVariable = "KZ_MESSAGE_BOX_BUTTONS";
constexpr int kExitNoButton = 100;
constexpr int kExitFailed = 101;

/// SDL's box with the choices' labels; the index of the button pressed, kNoButton, or kFailed.
int ShowSdlBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons) {
    const std::vector<ButtonChoice> choices = ChoicesFor(buttons);
    std::vector<SDL_MessageBoxButtonData> buttonData;
    for (size_t i = 0; i < choices.size(); ++i) {
        SDL_MessageBoxButtonData data{};
        data.buttonid = static_cast<int>(i);
        data.text = choices[i].label;
        if (i == 0) data.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape answers Cancel, or OK when that is the only button; a Yes/No question needs an answer.
        if ((buttons == MessageBoxButtons::Ok && i == 0) || choices[i].result == MessageBoxResult::Cancel)
            data.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttonData.push_back(data);
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(buttonData.size());
    box.buttons = buttonData.data();
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return MessageBoxDisplay::kFailed;
    if (pressed < 0 || pressed >= static_cast<int>(choices.size())) return MessageBoxDisplay::kNoButton;
    return pressed;
}

/// An end of the program that started the box ends the box too.
void EndBoxGroup(int /*signalNumber*/) {
    kill(0, SIGKILL);
}

/// In the box's process: shows the box and ends; elsewhere: nothing.
bool RunAsBoxProcessWhenAsked() {
    const char* parent = std::getenv(kBoxParentVariable);
    if (parent == nullptr) return false;
    const char* caption = std::getenv(kBoxCaptionVariable);
    const char* text = std::getenv(kBoxTextVariable);
    const char* buttons = std::getenv(kBoxButtonsVariable);
    if (caption == nullptr || text == nullptr || buttons == nullptr) std::_Exit(kExitFailed);
    signal(SIGTERM, EndBoxGroup);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (std::to_string(getppid()) != parent) std::_Exit(kExitFailed);  // the program is gone already
    const int pressed = ShowSdlBox(caption, text, static_cast<MessageBoxButtons>(std::atoi(buttons)));
    std::_Exit(pressed >= 0 ? pressed : pressed == MessageBoxDisplay::kNoButton ? kExitNoButton : kExitFailed);
}

[[maybe_unused]] const bool g_isBoxProcess = RunAsBoxProcessWhenAsked();

/// The platform's display: the box's own process, started from this program's file.
class BoxProcess : public MessageBoxDisplay {
public:
    ~BoxProcess() override { Close(); }

    bool Open(const std::string& caption, const std::string& text, MessageBoxButtons buttons) override {
        std::vector<std::string> settings = {
            std::string(kBoxParentVariable) + "=" + std::to_string(getpid()),
            std::string(kBoxCaptionVariable) + "=" + caption,
            std::string(kBoxTextVariable) + "=" + text,
            std::string(kBoxButtonsVariable) + "=" + std::to_string(static_cast<int>(buttons)),
        };
        std::vector<char*> environment;
        for (std::string& setting : settings) environment.push_back(setting.data());
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "KZ_MESSAGE_BOX_", 15) != 0) environment.push_back(*entry);
        }
        environment.push_back(nullptr);
        char name[] = "message-box";
        char* arguments[] = {name, nullptr};

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t ours;
        sigemptyset(&ours);
        sigaddset(&ours, SIGTERM);
        sigaddset(&ours, SIGINT);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &ours);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // The box holds none of the program's files, sockets or locks.
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
        pid_t child = -1;
        const int error =
            posix_spawn(&child, "/proc/self/exe", &files, &attributes, arguments, environment.data());
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) return false;
        child_ = child;
        return true;
    }

    int Poll() override {
        if (child_ <= 0) return kFailed;
        int status = 0;
        const pid_t done = waitpid(child_, &status, WNOHANG);
        if (done == 0) return kStillOpen;
        child_ = -1;
        if (done < 0) return kFailed;
        if (WIFSIGNALED(status)) return kNoButton;  // ended from outside, as a closed window is
        const int code = WEXITSTATUS(status);
        if (code == kExitNoButton) return kNoButton;
        return code < kExitNoButton ? code : kFailed;
    }

    int ScreenWidth() override {
        SDL_Rect bounds{};
        return SDL_GetDisplayBounds(0, &bounds) == 0 ? bounds.w : 0;
    }

    void Close() override {
        if (child_ <= 0) return;
        kill(-child_, SIGKILL);
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }

private:
    pid_t child_ = -1;
};

MessageBoxDisplay* g_display = nullptr;

constexpr auto kPollInterval = std::chrono::milliseconds(10);

}  // namespace

void SetMessageBoxDisplay(MessageBoxDisplay* display) { g_display = display; }

MessageBoxResult MessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons) {
    InstallQuitSignals();
    const std::vector<ButtonChoice> choices = ChoicesFor(buttons);
    // The program is ending: nothing waits for an answer, and the text is not lost.
    if (IsQuitPending()) {
        WriteBoxText(caption, text);
        return MessageBoxResult::Quit;
    }
    BoxProcess own;
    MessageBoxDisplay* display = g_display;
    if (display == nullptr) {
        if (IsHeadless() || !InitWindowSystem() || IsHeadless()) return HeadlessAnswer(caption, text, choices);
        display = &own;
    }
    if (!display->Open(caption, WrapToScreen(text, display->ScreenWidth()), buttons))
        return HeadlessAnswer(caption, text, choices);
    for (;;) {
        const int pressed = display->Poll();
        if (pressed == MessageBoxDisplay::kFailed) return HeadlessAnswer(caption, text, choices);
        if (pressed >= 0 && pressed < static_cast<int>(choices.size()))
            return choices[static_cast<size_t>(pressed)].result;
        // Closing the box without a button counts as Cancel where there is one, else as the default.
        if (pressed != MessageBoxDisplay::kStillOpen)
            return buttons == MessageBoxButtons::OkCancel ? MessageBoxResult::Cancel : choices.front().result;
        if (IsQuitPending()) {
            display->Close();
            return MessageBoxResult::Quit;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace Platform
