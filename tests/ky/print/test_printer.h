// KY run whole (shell_fixture) printing on TEST.DRV, which logs every call to
// the file named as its port; and a recorder of the texts the print progress
// dialog shows, taken as the job sets them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell_fixture.h"

namespace test {

class KyPrinting : public KyShell {
protected:
    void TearDown() override;

public:
    // Makes `device` on TEST.DRV the default printer, logging to log_path(),
    // with these keys in the device's section (PageHeight, FailPage...).
    void use_printer(const std::string& device,
                     const std::vector<std::pair<std::string, std::string>>& settings = {});
    std::string log_path() const { return root_ + "/print.log"; }
    // The driver's log, one line each.
    std::vector<std::string> log() const;
    // The lines of the log that begin with `prefix`.
    std::vector<std::string> log_of(const std::string& prefix) const;
    void clear_log() const;

    // From now until the test ends, every text the progress dialog's lines
    // get is kept in `progress` (by the line's id), and `on_progress` (when
    // set) is called with the id and the text as the job sets it.
    void record_progress();
    static std::map<int, std::vector<std::string>>& progress();
    static std::function<void(int, const std::string&)>& on_progress();
};

}  // namespace test
