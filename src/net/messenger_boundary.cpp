// The messenger boundary table.
#include "net/messenger_boundary.h"

MessengerBoundary& GetMessengerBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new MessengerBoundary();
    return *table;
}
