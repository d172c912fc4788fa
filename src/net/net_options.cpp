// Options of the server connection that the configuration file (kz.cfg) sets, with their defaults.
#include "net/net_options.h"

bool EnableMessenger = false;
bool KZMessengerPing = false;
bool GlobalQueue = false;
bool RuntimeDebugMsg = false;
bool NewerContainerArt = false;
