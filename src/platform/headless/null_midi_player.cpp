// The null MIDI player: it keeps the sequencer's state and renders nothing.
#include "platform/midi_player.h"

namespace Platform {

bool NullMidiPlayer::Open(const std::string& path) {
    Close();
    ++opens_;
    if (failOpen_ || path.empty()) {
        SetFailure("\"" + path + "\" could not be opened");
        return false;
    }
    SetFailure({});
    path_ = path;
    open_ = true;
    return true;
}

bool NullMidiPlayer::Play() {
    if (!open_) return false;
    playing_ = true;
    return true;
}

void NullMidiPlayer::Close() {
    const bool wasPlaying = playing_;
    open_ = false;
    playing_ = false;
    if (wasPlaying) Notify();
}

void NullMidiPlayer::Finish() {
    if (!playing_) return;
    playing_ = false;
    Notify();
}

}  // namespace Platform
