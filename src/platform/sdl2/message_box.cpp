// Modal message boxes: SDL's box on a display, else the text on stderr and the default answer.
#include "platform/message_box.h"

#include "platform/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

MessageBoxResult HeadlessAnswer(const std::string& caption, const std::string& text,
                                const std::vector<ButtonChoice>& choices) {
    std::string line = caption + ": " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (const char* wanted = std::getenv("KZ_MESSAGEBOX_ANSWER"); wanted != nullptr) {
        for (const ButtonChoice& choice : choices)
            if (std::strcmp(wanted, choice.answer) == 0) return choice.result;
    }
    return choices.front().result;
}

}  // namespace

MessageBoxResult MessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons) {
    std::vector<ButtonChoice> choices = ChoicesFor(buttons);
    if (IsHeadless() || !InitWindowSystem() || IsHeadless()) return HeadlessAnswer(caption, text, choices);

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
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return HeadlessAnswer(caption, text, choices);
    // Closing the box without a button counts as Cancel where there is one, else as the default.
    if (pressed < 0 || pressed >= static_cast<int>(choices.size()))
        return buttons == MessageBoxButtons::OkCancel ? MessageBoxResult::Cancel : choices.front().result;
    return choices[static_cast<size_t>(pressed)].result;
}

}  // namespace Platform
