// Options of the front-end and settings windows that the configuration file (kz.cfg) sets, with their
// defaults.
#include "frontend/frontend_options.h"

bool autoLogIn = false;
bool RememberAcctPW = false;
int32_t AltKeyModNum = -1;
int32_t LastServerID = 0;
int32_t QuestionFlags = 0;
