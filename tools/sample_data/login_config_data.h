// The sample install's login server list: it names the local test shard (tools/test_shard), which ./run.sh
// starts beside the client.
#pragma once

#include <cstdint>
#include <filesystem>

namespace SampleData {

/// Where the local test shard's login server listens by default, and what "login.cfg" names.
inline constexpr const char* kLocalShardAddress = "127.0.0.1";
inline constexpr uint16_t kLocalShardLoginPort = 7775;

/// Writes "login.cfg" with the one entry "LoginServer=127.0.0.1,7775"; false when it cannot be written.
bool WriteLoginConfig(const std::filesystem::path& folder);

}  // namespace SampleData
