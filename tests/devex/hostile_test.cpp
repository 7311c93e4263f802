// Hostile and damaged archives, run as a user would: the program must end,
// tell failure from success in its exit code, leave nothing half-written and
// keep every output inside the destination. Each test runs under the test
// runner's time limit, so a hang fails it instead of stopping the suite.
#include <sys/stat.h>
#include <unistd.h>

#include "e2e_support.h"

namespace vextest {
namespace {

using HostileArchive = DevexTree;

// A lone ESC in the main comment (not followed by "[") once kept the
// comment display from advancing: x and e spun for good.
TEST_F(HostileArchive, LoneEscInCommentDoesNotHang) {
  vexwriter::ArchiveOptions options;
  options.comment = "Hello\x1bWorld";
  Build("ESC.VEX", {FileEntry("A.TXT", "alpha")}, options);
  for (std::string command : {"x", "e"}) {
    RunResult r = Run({command, "ESC", "OUT" + command});
    EXPECT_EQ(r.exitCode, 0) << command << r.output;
    EXPECT_NE(r.output.find("\n\nMain comment\n\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("A.TXT          CRC OK"), std::string::npos) << r.output;
    EXPECT_EQ(Read("out" + command + "/a.txt"), "alpha");
  }
}

}  // namespace
}  // namespace vextest
