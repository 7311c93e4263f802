// Command lines of the Crush types.
#include "tests/qx/dispatch/handlers/line_cases.h"

namespace {

// Blanks are significant: every part of a line brings its blank, also when
// it is empty.
const LineCase kCases[] = {
    // clang-format off
    // Crush (22)
    {"crush_zip_all_options", 22, "UNQ", "UNCRUSH.EXE", "", kOut, nullptr, nullptr, "UNCRUSH.EXE  -u -i -q A.DAT D:\\OUT\\ *.*", nullptr, nullptr},
    {"crush_view", 22, "VNQ", "UNCRUSH.EXE", "", "D:\\OUT\\", nullptr, nullptr, "UNCRUSH.EXE -v -2  -i -q A.DAT D:\\OUT\\ *.*", nullptr, nullptr},
    // Crush (23)
    {"crush_arj_extract", 23, "", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   A.DAT  *.*", nullptr, nullptr},
    // Crush (24)
    {"crush_lzh_view_wins", 24, "VU", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE -v -2  A.DAT  *.*", nullptr, nullptr},
    // Crush (25)
    {"crush_zoo_nopaths", 25, "N", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   -i A.DAT  *.*", nullptr, nullptr},
    // Crush (26)
    {"crush_ha_print", 26, "P", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH   A.DAT  *.* >PRN", nullptr, nullptr},
    {"crush_print_quiet", 26, "PQ", "UNCRUSH.EXE", "", kOut, nullptr, nullptr, "UNCRUSH   -q A.DAT D:\\OUT\\ *.* >PRN", nullptr, nullptr},
    // Crush (46)
    {"crush_ignored_switches", 46, "TRG", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   A.DAT  *.*", nullptr, nullptr},
    {"crush_quiet_not_redirected", 46, "Q", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   -q A.DAT  *.*", nullptr, nullptr},
    {"crush_uncomp_update", 46, "U", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE  -u A.DAT  *.*", nullptr, nullptr},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Crush, HandlerLines, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
