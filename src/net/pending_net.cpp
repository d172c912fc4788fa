// Pending: empty bodies for the server connection and protocol.
#include "net/pending_net.h"

#include <cstdio>
#include <string>

#include "base/pending_calls.h"





