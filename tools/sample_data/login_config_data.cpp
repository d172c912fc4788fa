// The sample install's login server list.
#include "login_config_data.h"

#include <cstdio>
#include <string>

#include "support/index_file_writer.h"

namespace SampleData {

// Joins the two header constants into one line ending in CR LF, so address and port change there
// only; a failed write is reported on stderr and returned.
bool WriteLoginConfig(const std::filesystem::path& folder) {
    const std::string text =
        std::string("LoginServer=") + kLocalShardAddress + "," + std::to_string(kLocalShardLoginPort) + "\r\n";
    if (TestSupport::WriteBytesToFile(folder / "login.cfg", text)) return true;
    std::fprintf(stderr, "sample_data_writer: cannot write login.cfg\n");
    return false;
}

}  // namespace SampleData
