// Records the asset system's failure reports for the life of the object (one at a time, main thread).
#pragma once

#include <string>
#include <vector>

#include "assets/definitions/definition_error.h"

namespace TestSupport {

class DefinitionReports {
public:
    DefinitionReports() {
        Messages().clear();
        SetDefinitionReportObserver(&Record);
    }
    ~DefinitionReports() { SetDefinitionReportObserver(nullptr); }
    DefinitionReports(const DefinitionReports&) = delete;
    DefinitionReports& operator=(const DefinitionReports&) = delete;

    const std::vector<std::string>& Get() const { return Messages(); }
    void Clear() { Messages().clear(); }

private:
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Record(const std::string& message) { Messages().push_back(message); }
};

}  // namespace TestSupport
