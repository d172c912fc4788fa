// Pending: calls into audio and video that are not built yet (empty bodies).
#pragma once

void InitSoundState();
void ShutdownSound();
void ShutdownMusic();
void InitDirectSound();
void InitMidiMusic();
void CloseMovie();
void UpdateSounds();
void UpdateMusicFade();
bool IsMoviePlaying();
bool IsMusicOn();
bool IsSoundOn();
void PlayMusicTrack(int track);
void CreateMovieGump(const char* fileName, int mode, int flag);  // CGumpBinkMovie
/// Switch music and sound effects on or off.
void EnableMusic(bool on);
void EnableSound(bool on);

// Options set by the configuration file (kz.cfg). The audio code takes its own copies of the switches
// and volumes when sound and music start.
#include <cstdint>
extern bool Sound;
extern int32_t SoundVol;  ///< 0-255
extern bool Music;
extern int32_t MusicVol;  ///< 0-255
extern bool Footsteps;
extern bool Sound8Bit;
extern bool ReverseSpeakers;
extern bool CombatMusic;
extern bool FilterBardMusic;
extern bool FilterCrafting;
extern bool FilterSpiritSpeak;
extern bool FilterPackSounds;
extern bool FilterVariousAnimals;
extern bool FilterVariousMonsters;
