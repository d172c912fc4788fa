// The chat boundary table.
#include "chat/chat_boundary.h"

ChatBoundary& GetChatBoundary() {
    // Program lifetime, never destroyed: a clean-up at exit may still call up.
    static auto* table = new ChatBoundary();
    return *table;
}
