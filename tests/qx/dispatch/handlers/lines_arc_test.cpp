// Command lines of the ARC family: ARC (dash and slash forms), PAK and ARC+.
#include "tests/qx/dispatch/handlers/line_cases.h"

namespace {

// Blanks are significant: every part of a line brings its blank, also when
// it is empty.
const LineCase kCases[] = {
    // clang-format off
    // ARC (1)
    // Dash form.
    // Slash form (ARC.COM, XARC.EXE): extraction only, no specs.
    {"arc_slash_arccom", 1, "TG", "ARC.COM", "ARCU1=ARC.COM", "", " *.TXT", nullptr, "ARC.COM   /gSecret A.DAT ", nullptr, nullptr},
    {"arc_dash_arce_quiet", 1, "Q", "ARCE.COM", "", "", nullptr, nullptr, "ARCE   A.DAT *.* >NUL", nullptr, nullptr},
    {"arc_dash_arce", 1, "R", "ARCE.COM", "", "", nullptr, nullptr, "ARCE.COM -r  A.DAT *.*", nullptr, nullptr},
    {"arc_dash_extract", 1, "", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE   A.DAT *.*", nullptr, nullptr},
    {"arc_dash_specs", 1, "", "PKUNPAK.EXE", "", "", " *.TXT", nullptr, "PKUNPAK.EXE   A.DAT  *.TXT", nullptr, nullptr},
    {"arc_dash_target", 1, "", "PKUNPAK.EXE", "", kOut, nullptr, nullptr, "PKUNPAK.EXE   D:\\WORK\\A.DAT *.*", kOutDir, nullptr},
    {"arc_dash_quiet", 1, "QRG", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK -r -gSecret A.DAT *.* >NUL", nullptr, nullptr},
    {"arc_dash_view_password", 1, "VG", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -v -gSecret A.DAT *.*", nullptr, nullptr},
    {"arc_dash_nopaths_ignored", 1, "N", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE   A.DAT *.*", nullptr, nullptr},
    {"arc_dash_print_not_redirected", 1, "P", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -p  A.DAT *.*", nullptr, nullptr},
    {"arc_dash_replace_wins", 1, "RU", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -r  A.DAT *.*", nullptr, nullptr},
    {"arc_dash_view_wins", 1, "VR", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -v  A.DAT *.*", nullptr, nullptr},
    {"arc_dash_test", 1, "T", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -t  A.DAT *.*", nullptr, nullptr},
    {"arc_dash_update", 1, "U", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -n  A.DAT *.*", nullptr, nullptr},
    {"arc_xarc_quiet", 1, "RQG", "XARC.EXE", "", "", nullptr, nullptr, "XARC /o /q /gSecret A.DAT  >NUL", nullptr, nullptr},
    {"arc_slash_print_quiet", 1, "PQ", "XARC.EXE", "", "", nullptr, nullptr, "XARC  /q  A.DAT  >NUL", nullptr, nullptr},
    {"arc_slash_replace", 1, "R", "XARC.EXE", "", "", nullptr, nullptr, "XARC.EXE /o   A.DAT ", nullptr, nullptr},
    {"arc_xarc_view_extracts", 1, "V", "XARC.EXE", "", "", " *.TXT", nullptr, "XARC.EXE    A.DAT ", nullptr, nullptr},
    {"arc_slash_by_name_not_path", 1, "R", "work/A1/ARC.COM", "ARCU1=A1\\ARC.COM", "", nullptr, nullptr, "A1\\ARC.COM /o   A.DAT ", nullptr, nullptr},
    // PAK (16)
    // The password after the options.
    // The line has no password part without /G.
    {"pak_extract", 16, "", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i  A.DAT *.*", nullptr, nullptr},
    {"pak_target", 16, "", "PAK.EXE", "", kOut, nullptr, nullptr, "PAK.EXE e /i  D:\\WORK\\A.DAT *.*", kOutDir, nullptr},
    {"pak_password", 16, "G", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i  /gSecret A.DAT *.*", nullptr, nullptr},
    {"pak_quiet_password", 16, "QUG", "PAK.EXE", "", "", nullptr, nullptr, "PAK e /i /wo /gSecret A.DAT *.* >NUL", nullptr, nullptr},
    {"pak_replace_password", 16, "RG", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i /wa /gSecret A.DAT *.*", nullptr, nullptr},
    {"pak_nopaths", 16, "N", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e  A.DAT *.*", nullptr, nullptr},
    {"pak_nopaths_replace", 16, "NR", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /wa A.DAT *.*", nullptr, nullptr},
    {"pak_print", 16, "PQ", "PAK.EXE", "", "", nullptr, nullptr, "PAK p  A.DAT *.* >PRN", nullptr, nullptr},
    {"pak_quiet", 16, "Q", "PAK.EXE", "", "", nullptr, nullptr, "PAK e /i  A.DAT *.* >NUL", nullptr, nullptr},
    {"pak_replace", 16, "R", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i /wa A.DAT *.*", nullptr, nullptr},
    {"pak_test", 16, "T", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE t  A.DAT *.*", nullptr, nullptr},
    {"pak_update", 16, "U", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i /wo A.DAT *.*", nullptr, nullptr},
    {"pak_view", 16, "V", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE v  A.DAT *.*", nullptr, nullptr},
    // ARC+ (17)
    {"arcplus_nopaths_password", 17, "NG", "ARC.COM", "", "", nullptr, nullptr, "ARC.COM e  -gSecret A.DAT *.*", nullptr, nullptr},
    {"arcplus_arccom_quiet", 17, "QRG", "ARC.COM", "", "", nullptr, nullptr, "ARC x -o -gSecret A.DAT *.* >NUL", nullptr, nullptr},
    {"arcplus_extract", 17, "", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE x   A.DAT *.*", nullptr, nullptr},
    {"arcplus_target", 17, "", "ARC.EXE", "", kOut, nullptr, nullptr, "ARC.EXE x   D:\\WORK\\A.DAT *.*", kOutDir, nullptr},
    {"arcplus_password", 17, "G", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE x  -gSecret A.DAT *.*", nullptr, nullptr},
    {"arcplus_nopaths_over_view", 17, "VN", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE e   A.DAT *.*", nullptr, nullptr},
    {"arcplus_print_not_redirected", 17, "P", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE p   A.DAT *.*", nullptr, nullptr},
    {"arcplus_print_quiet", 17, "PQ", "ARC.EXE", "", "", nullptr, nullptr, "ARC p   A.DAT *.* >NUL", nullptr, nullptr},
    {"arcplus_quiet", 17, "Q", "ARC.EXE", "", "", nullptr, nullptr, "ARC x   A.DAT *.* >NUL", nullptr, nullptr},
    {"arcplus_test_replace", 17, "TR", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE t -o  A.DAT *.*", nullptr, nullptr},
    {"arcplus_view_replace", 17, "VR", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE l -o  A.DAT *.*", nullptr, nullptr},
    {"arcplus_update_ignored", 17, "U", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE x   A.DAT *.*", nullptr, nullptr},
    {"arcplus_xarc_quiet", 17, "QRG", "XARC.EXE", "", "", " *.TXT", nullptr, "XARC /o /q /gSecret A.DAT  >NUL", nullptr, nullptr},
    {"arcplus_xarc_replace", 17, "RG", "XARC.EXE", "", "", nullptr, nullptr, "XARC.EXE /o  /gSecret A.DAT ", nullptr, nullptr},
    {"arcplus_xarc", 17, "V", "XARC.EXE", "", "", nullptr, nullptr, "XARC.EXE    A.DAT ", nullptr, nullptr},
    {"arcplus_xarc_on_path", 17, "V", "tools/XARC.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\XARC.EXE    A.DAT ", nullptr, nullptr},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Arc, HandlerLines, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
