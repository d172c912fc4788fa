// Options of the front-end and settings windows that the configuration file (kz.cfg) sets.
#pragma once

#include <cstdint>

// Program lifetime, main thread only.
extern bool autoLogIn;
extern bool RememberAcctPW;  ///< the account login window's remember-password box
extern int32_t AltKeyModNum;
extern int32_t LastServerID;
extern int32_t QuestionFlags;
