// Command lines of the LHA family: LZH and LHark by program kind, ARX, and LZS through the LHA.EXE beside LHARK.
#include "tests/qx/dispatch/handlers/line_cases.h"

namespace {

// Blanks are significant: every part of a line brings its blank, also when
// it is empty.
const LineCase kCases[] = {
    // clang-format off
    // LZH (4)
    {"lzh_lha_target", 4, "", "LHA.EXE", "", "D:\\OUT\\", nullptr, nullptr, "LHA.EXE e -p -a  A.DAT D:\\OUT\\ *.*", nullptr, nullptr},
    {"lzh_lha_nopaths_specs", 4, "N", "LHA.EXE", "", "", " *.TXT", nullptr, "LHA.EXE e  A.DAT   *.TXT", nullptr, nullptr},
    {"lzh_lha_print_no_target", 4, "P", "LHA.EXE", "", "D:\\OUT\\", nullptr, nullptr, "LHA e -p -a A.DAT *.* >PRN", nullptr, nullptr},
    {"lzh_lha_print_quiet", 4, "PQ", "LHA.EXE", "", kOut, nullptr, nullptr, "LHA e -p -a A.DAT *.* >PRN", nullptr, nullptr},
    {"lzh_lha_quiet", 4, "QR", "LHA.EXE", "", "", nullptr, nullptr, "LHA e -p -a  A.DAT  *.* >NUL", nullptr, nullptr},
    {"lzh_lha_replace_no_options", 4, "R", "LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE e -p -a  A.DAT  *.*", nullptr, nullptr},
    {"lzh_lha_view", 4, "V", "LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE l  A.DAT  *.*", nullptr, nullptr},
    {"lzh_lhark_extract", 4, "", "LHARK.EXE", "", "", nullptr, nullptr, "LHARK.EXE x -a  A.DAT  *.*", nullptr, nullptr},
    {"lzh_lhark_nopaths_target", 4, "NR", "LHARK.EXE", "", kOut, nullptr, nullptr, "LHARK.EXE e -c -m1 A.DAT D:\\OUT\\ *.*", nullptr, nullptr},
    {"lzh_lhark_print", 4, "PR", "LHARK.EXE", "", kOut, nullptr, nullptr, "LHARK x -a A.DAT *.* >PRN", nullptr, nullptr},
    {"lzh_lhark_quiet_target", 4, "QR", "LHARK.EXE", "", kOut, nullptr, nullptr, "LHARK x -a -c -m1 A.DAT D:\\OUT\\ *.* >NUL", nullptr, nullptr},
    {"lzh_lhark_replace_target", 4, "R", "LHARK.EXE", "", "D:\\OUT\\", nullptr, nullptr, "LHARK.EXE x -a -c -m1 A.DAT D:\\OUT\\ *.*", nullptr, nullptr},
    {"lzh_lhark_test_replace", 4, "TR", "LHARK.EXE", "", "", nullptr, nullptr, "LHARK.EXE t -c -m1 A.DAT  *.*", nullptr, nullptr},
    {"lzh_lhark_view", 4, "V", "LHARK.EXE", "", "", nullptr, nullptr, "LHARK.EXE l  A.DAT  *.*", nullptr, nullptr},
    {"lzh_other_base_is_lha_kind", 4, "R", "LHARK2.EXE", "LHKU1=LHARK2.EXE", "", nullptr, nullptr, "LHARK2.EXE e -p -a  A.DAT  *.*", nullptr, nullptr},
    {"lzh_lhark_on_path", 4, "", "tools/LHARK.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\LHARK.EXE x -a  A.DAT  *.*", nullptr, nullptr},
    // LHark (62)
    {"lhark_b_replace", 62, "R", "LHARK-B.EXE", "", "", nullptr, nullptr, "LHARK-B.EXE x -a -c -m1 A.DAT  *.*", nullptr, nullptr},
    {"lhark_b_view", 62, "V", "LHARK-B.EXE", "", "", nullptr, nullptr, "LHARK-B.EXE l  A.DAT  *.*", nullptr, nullptr},
    // ARX (47)
    {"arx_extract", 47, "", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE x -a  A.DAT  *.*", nullptr, nullptr},
    {"arx_nopaths_target", 47, "N", "ARX.EXE", "", "D:\\OUT\\", nullptr, nullptr, "ARX.EXE e -a  A.DAT D:\\OUT\\ *.*", nullptr, nullptr},
    {"arx_print_nopaths", 47, "PN", "ARX.EXE", "", "", nullptr, nullptr, "ARX e -a  A.DAT *.* >PRN", nullptr, nullptr},
    {"arx_nopaths_replace", 47, "NR", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE e -a -c -m1 A.DAT  *.*", nullptr, nullptr},
    {"arx_print", 47, "P", "ARX.EXE", "", kOut, nullptr, nullptr, "ARX p  A.DAT *.* >PRN", nullptr, nullptr},
    {"arx_quiet_target", 47, "QU", "ARX.EXE", "", kOut, nullptr, nullptr, "ARX x -a  A.DAT D:\\OUT\\ *.* >NUL", nullptr, nullptr},
    {"arx_replace", 47, "R", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE x -a -c -m1 A.DAT  *.*", nullptr, nullptr},
    {"arx_view_wins", 47, "VR", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE v  A.DAT  *.*", nullptr, nullptr},
    {"arx_test", 47, "T", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE t  A.DAT  *.*", nullptr, nullptr},
    {"arx_x1", 47, "V", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE v  A.DAT  *.*", nullptr, nullptr},
    // LZS (107)
    // LHA.EXE beside the LHARK program found.
    {"lzs_lha_found_directly", 107, "R", "LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE x -a -c -m1 A.DAT  *.*", nullptr, nullptr},
    {"lzs_lha_beside_lhark", 107, "", "LHARK.EXE LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE x -a  A.DAT  *.*", nullptr, nullptr},
    {"lzs_quiet_target", 107, "QN", "LHARK.EXE LHA.EXE", "", kOut, nullptr, nullptr, "LHA e -a  A.DAT D:\\OUT\\ *.* >NUL", nullptr, nullptr},
    {"lzs_print_quiet", 107, "PQ", "LHARK.EXE LHA.EXE", "", kOut, nullptr, nullptr, "LHA p  A.DAT *.* >PRN", nullptr, nullptr},
    {"lzs_view", 107, "V", "LHARK.EXE LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE v  A.DAT  *.*", nullptr, nullptr},
    {"lzs_x1", 107, "T", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE t  A.DAT  *.*", nullptr, nullptr},
    {"lzs_on_path", 107, "Q", "tools/LHARK.EXE tools/LHA.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\LHA x -a  A.DAT  *.* >NUL", nullptr, nullptr},
    {"lzs_relative_dir", 107, "N", "work/LZ/LHARK.EXE work/LZ/LHA.EXE", "LZHU1=LZ\\LHARK.EXE", "", nullptr, nullptr, "LZ\\LHA.EXE e -a  A.DAT  *.*", nullptr, nullptr},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Lha, HandlerLines, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
