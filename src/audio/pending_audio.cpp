// Pending: empty bodies for audio and video.
#include "audio/pending_audio.h"

void InitSoundState() {}
void ShutdownSound() {}
void ShutdownMusic() {}
void InitDirectSound() {}
void InitMidiMusic() {}
void CloseMovie() {}
void UpdateSounds() {}
void UpdateMusicFade() {}
bool IsMoviePlaying() { return false; }
bool IsMusicOn() { return false; }
bool IsSoundOn() { return false; }
void PlayMusicTrack(int) {}
void CreateMovieGump(const char*, int, int) {}
void EnableMusic(bool) {}
void EnableSound(bool) {}

bool Sound = true;
int32_t SoundVol = 255;
bool Music = true;
int32_t MusicVol = 255;
bool Footsteps = true;
bool Sound8Bit = false;
bool ReverseSpeakers = false;
bool CombatMusic = true;
bool FilterBardMusic = false;
bool FilterCrafting = false;
bool FilterSpiritSpeak = false;
bool FilterPackSounds = false;
bool FilterVariousAnimals = false;
bool FilterVariousMonsters = false;
