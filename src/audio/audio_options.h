// Options of audio and video that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>

// Program lifetime, main thread only. The audio code takes its own copies of the switches
// and volumes when sound and music start.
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
