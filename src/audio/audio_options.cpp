// Options of audio and video that the configuration file (kz.cfg) sets, with their defaults.
#include "audio/audio_options.h"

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
