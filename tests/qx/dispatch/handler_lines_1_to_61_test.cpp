// Command lines of the ZIP, classic-archiver and codes 34-61/LZS handlers
// under the switch combinations, program kinds, targets and file
// specifications each block tells apart: the exact line, the directory it
// runs in and whether it goes through the command interpreter.
#include <gtest/gtest.h>

#include <string>

#include "qx/dispatch/dispatch.h"
#include "qx/dispatch/tool_names.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

struct AuditCase {
  const char* name;
  int code;
  const char* switches;  // letters V P T N R U G Q; m = multiple volumes
  const char* tools;     // program files, blank-separated: a bare name lies in
                         // the current directory, "tools/NAME" on PATH (D:\TOOLS),
                         // "work/DIR/NAME" below the current directory
  const char* config;    // one QX.CFG line, "" for the built-in names
  const char* target;    // UnpackDir
  const char* specs;     // FileSpecs; nullptr = "*.*"
  const char* archive;   // nullptr = "A.DAT"
  const char* line;      // expected line; nullptr = nothing runs
  const char* dir;       // directory of the run; nullptr = D:\WORK
};

constexpr const char* kOut = "D:\\OUT\\";
constexpr const char* kInOut = "D:\\OUT";

// Blanks are significant: every part brings one, also when it is empty.
const AuditCase kCases[] = {
    // ZIP (2), PKUNZIP kind
    {"zip_pk_test", 2, "T", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -t -d  A.DAT *.*", nullptr},
    {"zip_pk_test_nopaths", 2, "TN", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -t  A.DAT *.*", nullptr},
    {"zip_pk_view_wins_over_replace", 2, "VR", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -v -d  A.DAT *.*", nullptr},
    {"zip_pk_replace_wins_over_update", 2, "RU", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -o -d  A.DAT *.*", nullptr},
    {"zip_pk_quiet_password", 2, "QG", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP  -d -sSecret A.DAT *.* >NUL", nullptr},
    {"zip_pk_quiet_nopaths", 2, "QN", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP   A.DAT *.* >NUL", nullptr},
    {"zip_pk_print_quiet_not_printer", 2, "PQ", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP -p -d  A.DAT *.* >NUL", nullptr},
    {"zip_pk_specs_target", 2, "", "PKUNZIP.EXE", "", kOut, " *.TXT", nullptr, "PKUNZIP.EXE  -d  D:\\WORK\\A.DAT  *.TXT", kInOut},
    {"zip_pk_on_path", 2, "", "tools/PKUNZIP.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\PKUNZIP.EXE  -d  A.DAT *.*", nullptr},
    {"zip_pk_on_path_quiet", 2, "Q", "tools/PKUNZIP.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\PKUNZIP  -d  A.DAT *.* >NUL", nullptr},
    // ZIP, UNZIP kind: /U, else /R replace the chain's choice without /Q
    {"zip_unzip_print", 2, "P", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -p -s -C A.DAT *.*", nullptr},
    {"zip_unzip_nopaths", 2, "N", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE  -s -C A.DAT *.*", nullptr},
    {"zip_unzip_replace", 2, "R", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -o -s -C A.DAT *.*", nullptr},
    {"zip_unzip_view_replace", 2, "VR", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -o -s -C A.DAT *.*", nullptr},
    {"zip_unzip_test_update", 2, "TU", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr},
    {"zip_unzip_replace_update", 2, "RU", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr},
    {"zip_unzip_specs", 2, "", "UNZIP.EXE", "", "", " *.TXT", nullptr, "UNZIP.EXE  -s -C A.DAT  *.TXT", nullptr},
    {"zip_unzip_quiet_drops_specs", 2, "Q", "UNZIP.EXE", "", "", " *.TXT", nullptr, "UNZIP  A.DAT >NUL", nullptr},
    {"zip_unzip_quiet_update", 2, "QU", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr},
    {"zip_unzip_quiet_test_password", 2, "QTG", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr},
    {"zip_unzip_quiet_print", 2, "QP", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr},
    {"zip_unzip_quiet_target", 2, "Q", "UNZIP.EXE", "", kOut, nullptr, nullptr, "UNZIP  D:\\WORK\\A.DAT >NUL", kInOut},
    // ZIP, PKUNZJR kind: no file specifications
    {"zip_jr_extract", 2, "", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", " *.TXT", nullptr, "PKUNZJR.EXE   A.DAT", nullptr},
    {"zip_jr_view_password", 2, "VG", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", nullptr, nullptr, "PKUNZJR.EXE -v -sSecret A.DAT", nullptr},
    {"zip_jr_quiet", 2, "QV", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", " *.TXT", nullptr, "PKUNZJR  A.DAT >NUL", nullptr},
    {"zip_jr_quiet_replace", 2, "QRG", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", nullptr, nullptr, "PKUNZJR -o A.DAT >NUL", nullptr},
    // ARC (1), dash form
    {"arc_dash_specs", 1, "", "PKUNPAK.EXE", "", "", " *.TXT", nullptr, "PKUNPAK.EXE   A.DAT  *.TXT", nullptr},
    {"arc_dash_print_not_redirected", 1, "P", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -p  A.DAT *.*", nullptr},
    {"arc_dash_test", 1, "T", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -t  A.DAT *.*", nullptr},
    {"arc_dash_update", 1, "U", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -n  A.DAT *.*", nullptr},
    {"arc_dash_view_wins", 1, "VR", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -v  A.DAT *.*", nullptr},
    {"arc_dash_replace_wins", 1, "RU", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE -r  A.DAT *.*", nullptr},
    {"arc_dash_nopaths_ignored", 1, "N", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK.EXE   A.DAT *.*", nullptr},
    {"arc_dash_quiet", 1, "QRG", "PKUNPAK.EXE", "", "", nullptr, nullptr, "PKUNPAK -r -gSecret A.DAT *.* >NUL", nullptr},
    {"arc_dash_arce_quiet", 1, "Q", "ARCE.COM", "", "", nullptr, nullptr, "ARCE   A.DAT *.* >NUL", nullptr},
    {"arc_dash_target", 1, "", "PKUNPAK.EXE", "", kOut, nullptr, nullptr, "PKUNPAK.EXE   D:\\WORK\\A.DAT *.*", kInOut},
    // ARC, slash form (ARC.COM, XARC.EXE): extraction only, no specs
    {"arc_slash_arccom", 1, "TG", "ARC.COM", "ARCU1=ARC.COM", "", " *.TXT", nullptr, "ARC.COM   /gSecret A.DAT ", nullptr},
    {"arc_slash_replace", 1, "R", "XARC.EXE", "", "", nullptr, nullptr, "XARC.EXE /o   A.DAT ", nullptr},
    {"arc_slash_print_quiet", 1, "PQ", "XARC.EXE", "", "", nullptr, nullptr, "XARC  /q  A.DAT  >NUL", nullptr},
    {"arc_slash_by_name_not_path", 1, "R", "work/A1/ARC.COM", "ARCU1=A1\\ARC.COM", "", nullptr, nullptr, "A1\\ARC.COM /o   A.DAT ", nullptr},
    // ZOO (3)
    {"zoo_extract", 3, "", "ZOO.EXE", "", "", nullptr, nullptr, "ZOO.EXE x A.DAT *.*", nullptr},
    {"zoo_view", 3, "V", "ZOO.EXE", "", "", nullptr, nullptr, "ZOO.EXE l A.DAT *.*", nullptr},
    {"zoo_test_wins", 3, "TR", "ZOO.EXE", "", "", nullptr, nullptr, "ZOO.EXE -t A.DAT *.*", nullptr},
    {"zoo_ignored_switches", 3, "NUG", "ZOO.EXE", "", "", nullptr, nullptr, "ZOO.EXE x A.DAT *.*", nullptr},
    {"zoo_quiet", 3, "Q", "ZOO.EXE", "", "", nullptr, nullptr, "ZOO xq A.DAT *.* >NUL", nullptr},
    {"zoo_quiet_replace", 3, "QR", "ZOO.EXE", "", "", nullptr, nullptr, "ZOO xSOq A.DAT *.* >NUL", nullptr},
    {"zoo_quiet_view", 3, "QV", "ZOO.EXE", "", "", nullptr, nullptr, "ZOO lq A.DAT *.* >NUL", nullptr},
    {"zoo_print_enters", 3, "P", "ZOO.EXE", "", kOut, nullptr, nullptr, "ZOO -p D:\\WORK\\A.DAT *.* >PRN", kInOut},
    {"zoo_on_path_quiet", 3, "Q", "tools/ZOO.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\ZOO xq A.DAT *.* >NUL", nullptr},
    // LZH (4) and LHark (62)
    {"lzh_lhark_extract", 4, "", "LHARK.EXE", "", "", nullptr, nullptr, "LHARK.EXE x -a  A.DAT  *.*", nullptr},
    {"lzh_lhark_on_path", 4, "", "tools/LHARK.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\LHARK.EXE x -a  A.DAT  *.*", nullptr},
    {"lzh_lhark_view", 4, "V", "LHARK.EXE", "", "", nullptr, nullptr, "LHARK.EXE l  A.DAT  *.*", nullptr},
    {"lzh_lhark_test_replace", 4, "TR", "LHARK.EXE", "", "", nullptr, nullptr, "LHARK.EXE t -c -m1 A.DAT  *.*", nullptr},
    {"lzh_lhark_nopaths_target", 4, "NR", "LHARK.EXE", "", kOut, nullptr, nullptr, "LHARK.EXE e -c -m1 A.DAT D:\\OUT\\ *.*", nullptr},
    {"lzh_lhark_print", 4, "PR", "LHARK.EXE", "", kOut, nullptr, nullptr, "LHARK x -a A.DAT *.* >PRN", nullptr},
    {"lzh_lhark_quiet_target", 4, "QR", "LHARK.EXE", "", kOut, nullptr, nullptr, "LHARK x -a -c -m1 A.DAT D:\\OUT\\ *.* >NUL", nullptr},
    {"lzh_lha_view", 4, "V", "LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE l  A.DAT  *.*", nullptr},
    {"lzh_lha_replace_no_options", 4, "R", "LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE e -p -a  A.DAT  *.*", nullptr},
    {"lzh_lha_nopaths_specs", 4, "N", "LHA.EXE", "", "", " *.TXT", nullptr, "LHA.EXE e  A.DAT   *.TXT", nullptr},
    {"lzh_lha_print_quiet", 4, "PQ", "LHA.EXE", "", kOut, nullptr, nullptr, "LHA e -p -a A.DAT *.* >PRN", nullptr},
    {"lzh_other_base_is_lha_kind", 4, "R", "LHARK2.EXE", "LHKU1=LHARK2.EXE", "", nullptr, nullptr, "LHARK2.EXE e -p -a  A.DAT  *.*", nullptr},
    {"lhark_b_replace", 62, "R", "LHARK-B.EXE", "", "", nullptr, nullptr, "LHARK-B.EXE x -a -c -m1 A.DAT  *.*", nullptr},
    // DWC (5): one word of action, options and password
    {"dwc_extract", 5, "", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE x A.DAT *.*", nullptr},
    {"dwc_view_password", 5, "VG", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE lgSecret A.DAT *.*", nullptr},
    {"dwc_test", 5, "T", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE t A.DAT *.*", nullptr},
    {"dwc_replace", 5, "R", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE x! A.DAT *.*", nullptr},
    {"dwc_update", 5, "U", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE xo A.DAT *.*", nullptr},
    {"dwc_replace_wins", 5, "RU", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE x! A.DAT *.*", nullptr},
    {"dwc_nopaths_replace", 5, "NR", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE e! A.DAT *.*", nullptr},
    {"dwc_password", 5, "G", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE xgSecret A.DAT *.*", nullptr},
    {"dwc_nopaths_over_test", 5, "TN", "DWC.EXE", "", "", nullptr, nullptr, "DWC.EXE e A.DAT *.*", nullptr},
    {"dwc_quiet_view", 5, "QV", "DWC.EXE", "", "", nullptr, nullptr, "DWC l A.DAT *.* >NUL", nullptr},
    {"dwc_quiet_test_target", 5, "QT", "DWC.EXE", "", kOut, nullptr, nullptr, "DWC t D:\\WORK\\A.DAT *.* >NUL", kInOut},
    {"dwc_print_quiet", 5, "PQ", "DWC.EXE", "", kOut, nullptr, nullptr, "DWC p A.DAT *.* >PRN", nullptr},
    {"dwc_print_nopaths", 5, "PN", "DWC.EXE", "", "", nullptr, nullptr, "DWC e A.DAT *.* >PRN", nullptr},
    // MDCD (6)
    {"mdcd_no_target", 6, "", "MDCD.EXE", "", "", nullptr, nullptr, "MDCD.EXE d A.DAT ", nullptr},
    {"mdcd_view_target", 6, "V", "MDCD.EXE", "", kOut, nullptr, nullptr, "MDCD.EXE l A.DAT D:\\OUT", nullptr},
    {"mdcd_replace", 6, "R", "MDCD.EXE", "", "", " *.TXT", nullptr, "MDCD.EXE r A.DAT ", nullptr},
    {"mdcd_view_wins", 6, "VR", "MDCD.EXE", "", "", nullptr, nullptr, "MDCD.EXE l A.DAT ", nullptr},
    {"mdcd_ignored_switches", 6, "TNUG", "MDCD.EXE", "", "", nullptr, nullptr, "MDCD.EXE d A.DAT ", nullptr},
    {"mdcd_quiet_target", 6, "QR", "MDCD.EXE", "", kOut, nullptr, nullptr, "MDCD r A.DAT D:\\OUT >NUL", nullptr},
    {"mdcd_print_quiet", 6, "PQ", "MDCD.EXE", "", kOut, nullptr, nullptr, "MDCD d A.DAT >PRN", nullptr},
    // LBR (7)
    {"lbr_test_extracts", 7, "T", "LU.EXE", "", "", " *.TXT", nullptr, "LU.EXE a A.DAT", nullptr},
    {"lbr_print_quiet", 7, "PQ", "LU.EXE", "", "", nullptr, nullptr, "LU a A.DAT >PRN", nullptr},
    {"lbr_quiet_view", 7, "QV", "LU.EXE", "", "", nullptr, nullptr, "LU l A.DAT >NUL", nullptr},
    {"lbr_target", 7, "", "LU.EXE", "", kOut, nullptr, nullptr, "LU.EXE a D:\\WORK\\A.DAT", kInOut},
    // ARJ (8)
    {"arj_test", 8, "T", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ.EXE t   A.DAT ", nullptr},
    {"arj_print", 8, "P", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ p   A.DAT  >PRN", nullptr},
    {"arj_update", 8, "U", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ.EXE x  -u  A.DAT ", nullptr},
    {"arj_view_wins", 8, "VR", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ.EXE l   A.DAT ", nullptr},
    {"arj_nopaths_over_test", 8, "TN", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ.EXE e   A.DAT ", nullptr},
    {"arj_replace_multivolume", 8, "Rm", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ.EXE x  -jyyco -v  A.DAT ", nullptr},
    {"arj_quiet_password", 8, "QG", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ x  -gSecret A.DAT  >NUL", nullptr},
    {"arj_print_multivolume", 8, "Pm", "ARJ.EXE", "", "", nullptr, nullptr, "ARJ p  -v  A.DAT  >PRN", nullptr},
    {"arj_unarj", 8, "", "UNARJ.EXE", "", "", nullptr, nullptr, "UNARJ.EXE x   A.DAT ", nullptr},
    {"arj_x1_plain", 8, "Vm", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE    A.DAT ", nullptr},
    {"arj_x1_specs", 8, "", "X1DOS.EXE", "", "", " *.TXT", nullptr, "X1DOS.EXE    A.DAT  *.TXT", nullptr},
    {"arj_x1_quiet", 8, "QV", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS    A.DAT  >NUL", nullptr},
    {"arj_x1_print", 8, "P", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS    A.DAT  >PRN", nullptr},
    {"arj_x1_by_path", 8, "R", "work/X1/ARJ.EXE", "ARJU1=X1\\ARJ.EXE", "", nullptr, nullptr, "X1\\ARJ.EXE  -y  A.DAT ", nullptr},
    {"arj_x1_target", 8, "R", "X1DOS.EXE", "", kOut, nullptr, nullptr, "X1DOS.EXE  -y  D:\\WORK\\A.DAT ", kInOut},
    // HYP (9)
    {"hyp_extract", 9, "", "HYPER.EXE", "", "", nullptr, nullptr, "HYPER.EXE -x A.DAT *.*", nullptr},
    {"hyp_view_wins", 9, "VR", "HYPER.EXE", "", "", nullptr, nullptr, "HYPER.EXE -v A.DAT *.*", nullptr},
    {"hyp_test", 9, "T", "HYPER.EXE", "", "", nullptr, nullptr, "HYPER.EXE -t A.DAT *.*", nullptr},
    {"hyp_ignored_switches", 9, "NUG", "HYPER.EXE", "", "", nullptr, nullptr, "HYPER.EXE -x A.DAT *.*", nullptr},
    {"hyp_quiet_test", 9, "QT", "HYPER.EXE", "", "", nullptr, nullptr, "HYPER -t A.DAT *.* >NUL", nullptr},
    {"hyp_print_enters", 9, "PQ", "HYPER.EXE", "", kOut, nullptr, nullptr, "HYPER -x D:\\WORK\\A.DAT *.* >PRN", kInOut},
    // UC2 (10), the unpacker
    {"uc2_extract", 10, "", "UC.EXE", "", "", nullptr, nullptr, "UC.EXE e -s  A.DAT *.* ", nullptr},
    {"uc2_view", 10, "VR", "UC.EXE", "", "", nullptr, nullptr, "UC.EXE l -s  A.DAT *.* ", nullptr},
    {"uc2_nopaths", 10, "N", "UC.EXE", "", "", nullptr, nullptr, "UC.EXE e -f  A.DAT *.* ", nullptr},
    {"uc2_test_nopaths", 10, "TN", "UC.EXE", "", "", nullptr, nullptr, "UC.EXE t -sf -f  A.DAT *.* ", nullptr},
    {"uc2_replace", 10, "R", "UC.EXE", "", "", nullptr, nullptr, "UC.EXE e -sf  A.DAT *.* ", nullptr},
    {"uc2_ignored_switches", 10, "GU", "UUC.EXE", "", "", nullptr, nullptr, "UUC.EXE e -s  A.DAT *.* ", nullptr},
    {"uc2_quiet_nopaths_target", 10, "QN", "UC.EXE", "", kOut, nullptr, nullptr, "UC e -ff  A.DAT *.* #D:\\OUT\\ >NUL", nullptr},
    {"uc2_quiet_view", 10, "QV", "UC.EXE", "", "", nullptr, nullptr, "UC l -s  A.DAT *.*  >NUL", nullptr},
    {"uc2_print_quiet", 10, "PQ", "UC.EXE", "", kOut, " *.TXT", nullptr, "UC e -sf  A.DAT  *.TXT >PRN", nullptr},
    // HAP (11)
    {"hap_ignored_switches", 11, "TNRUG", "PAH.EXE", "", "", nullptr, nullptr, "PAH.EXE e A.DAT *.*", nullptr},
    {"hap_quiet", 11, "Q", "PAH.EXE", "", "", nullptr, nullptr, "PAH e A.DAT *.* >NUL", nullptr},
    {"hap_quiet_view_target", 11, "QV", "PAH.EXE", "", kOut, nullptr, nullptr, "PAH l D:\\WORK\\A.DAT *.* >NUL", kInOut},
    {"hap_print_quiet", 11, "PQ", "PAH.EXE", "", "", nullptr, nullptr, "PAH e A.DAT *.* >PRN", nullptr},
    {"hap_x1", 11, "V", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE l A.DAT *.*", nullptr},
    // HA (12)
    {"ha_extract", 12, "", "HA.EXE", "", "", nullptr, nullptr, "HA.EXE xa  A.DAT *.* ", nullptr},
    {"ha_view_wins", 12, "VR", "LGHA.EXE", "", "", nullptr, nullptr, "LGHA.EXE l  A.DAT *.* ", nullptr},
    {"ha_test", 12, "T", "HA.EXE", "", "", nullptr, nullptr, "HA.EXE t  A.DAT *.* ", nullptr},
    {"ha_lgha_nopaths_replace", 12, "NR", "LGHA.EXE", "", "", nullptr, nullptr, "LGHA.EXE ea -o A.DAT *.* ", nullptr},
    {"ha_nopaths_replace", 12, "NR", "HA.EXE", "", "", nullptr, nullptr, "HA.EXE ea  A.DAT *.* ", nullptr},
    {"ha_nopaths_over_test", 12, "TN", "HA.EXE", "", "", nullptr, nullptr, "HA.EXE ea  A.DAT *.* ", nullptr},
    {"ha_quiet_target", 12, "QR", "HA.EXE", "", kOut, nullptr, nullptr, "HA xay  A.DAT *.* D:\\OUT\\ >NUL", nullptr},
    {"ha_x1_replace", 12, "R", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE xay  A.DAT *.* ", nullptr},
    {"ha_print_quiet", 12, "PQR", "LGHA.EXE", "", kOut, nullptr, nullptr, "LGHA xa A.DAT *.* >PRN", nullptr},
    // HPack (13): always the interpreter
    {"hpack_view", 13, "VR", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK V -r A.DAT *.*", nullptr},
    {"hpack_test", 13, "T", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK T -r A.DAT *.*", nullptr},
    {"hpack_update", 13, "U", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -on -r A.DAT *.*", nullptr},
    {"hpack_replace_wins", 13, "RU", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -oa -r A.DAT *.*", nullptr},
    {"hpack_nopaths", 13, "NG", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -r -dc A.DAT *.*", nullptr},
    {"hpack_quiet_test", 13, "TNQ", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK T -r -dc -s A.DAT *.* >NUL", nullptr},
    {"hpack_print_quiet", 13, "PQ", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK P -r -s A.DAT *.* >PRN", nullptr},
    {"hpack_target", 13, "", "HPACK.EXE", "", kOut, nullptr, nullptr, "HPACK X -r D:\\WORK\\A.DAT *.*", kInOut},
    {"hpack_on_path", 13, "", "tools/HPACK.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\HPACK X -r A.DAT *.*", nullptr},
    // SQZ (14)
    {"sqz_view_wins", 14, "VR", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ.EXE l  A.DAT *.* ", nullptr},
    {"sqz_test", 14, "T", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ.EXE t  A.DAT *.* ", nullptr},
    {"sqz_update", 14, "U", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ.EXE x -o0 A.DAT *.* ", nullptr},
    {"sqz_replace_wins", 14, "RU", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ.EXE x -o1 A.DAT *.* ", nullptr},
    {"sqz_nopaths_update", 14, "NU", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ.EXE e -o0 A.DAT *.* ", nullptr},
    {"sqz_nopaths_over_test", 14, "TN", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ.EXE e  A.DAT *.* ", nullptr},
    {"sqz_print_quiet", 14, "PQ", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ p  A.DAT *.* >PRN", nullptr},
    {"sqz_print_nopaths", 14, "PN", "SQZ.EXE", "", "", nullptr, nullptr, "SQZ e  A.DAT *.* >PRN", nullptr},
    {"sqz_quiet_target", 14, "QR", "SQZ.EXE", "", kOut, nullptr, nullptr, "SQZ.EXE x -o1 A.DAT *.* D:\\OUT\\", nullptr},
    // RAR (15)
    {"rar_extract", 15, "", "RAR.EXE", "", "", nullptr, nullptr, "RAR.EXE x -c- -y   A.DAT *.*", nullptr},
    {"rar_test", 15, "T", "RAR.EXE", "", "", nullptr, nullptr, "RAR.EXE t -c- -y -std   A.DAT *.*", nullptr},
    {"unrar_test", 15, "T", "UNRAR.EXE", "", "", nullptr, nullptr, "UNRAR.EXE t -c- -y   A.DAT *.*", nullptr},
    {"rar_replace", 15, "R", "RAR.EXE", "", "", nullptr, nullptr, "RAR.EXE x -c- -y -o+  A.DAT *.*", nullptr},
    {"rar_update", 15, "U", "UNRAR.EXE", "", "", nullptr, nullptr, "UNRAR.EXE x -c- -y -u  A.DAT *.*", nullptr},
    {"rar_replace_wins", 15, "RU", "RAR.EXE", "", "", nullptr, nullptr, "RAR.EXE x -c- -y -o+  A.DAT *.*", nullptr},
    {"rar_view_wins", 15, "VR", "RAR.EXE", "", "", nullptr, nullptr, "RAR.EXE l -c- -y -std   A.DAT *.*", nullptr},
    {"rar_nopaths_over_test", 15, "TN", "RAR.EXE", "", "", nullptr, nullptr, "RAR.EXE e -c- -y   A.DAT *.*", nullptr},
    {"rar_password", 15, "G", "RAR.EXE", "", "", nullptr, nullptr, "RAR.EXE x -c- -y  -pSecret A.DAT *.*", nullptr},
    {"unrar_print", 15, "P", "UNRAR.EXE", "", "", nullptr, nullptr, "UNRAR p -c- -y A.DAT *.* >PRN", nullptr},
    {"rar_print_nopaths", 15, "PN", "RAR.EXE", "", "", nullptr, nullptr, "RAR e -c- -y A.DAT *.* >PRN", nullptr},
    {"rar_quiet_target", 15, "QRG", "RAR.EXE", "", kOut, nullptr, nullptr, "RAR x -c- -y -o+ -pSecret -std D:\\WORK\\A.DAT *.* >NUL", kInOut},
    {"unrar_quiet_view", 15, "QV", "UNRAR.EXE", "", "", nullptr, nullptr, "UNRAR l -c- -y   -std A.DAT *.* >NUL", nullptr},
    {"rar_quiet_test", 15, "QT", "RAR.EXE", "", "", nullptr, nullptr, "RAR t -c- -y -std   -std A.DAT *.* >NUL", nullptr},
    // PAK (16): the line has no password part without /G
    {"pak_extract", 16, "", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i  A.DAT *.*", nullptr},
    {"pak_test", 16, "T", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE t  A.DAT *.*", nullptr},
    {"pak_replace", 16, "R", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i /wa A.DAT *.*", nullptr},
    {"pak_update", 16, "U", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i /wo A.DAT *.*", nullptr},
    {"pak_nopaths", 16, "N", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e  A.DAT *.*", nullptr},
    {"pak_nopaths_replace", 16, "NR", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /wa A.DAT *.*", nullptr},
    {"pak_print", 16, "PQ", "PAK.EXE", "", "", nullptr, nullptr, "PAK p  A.DAT *.* >PRN", nullptr},
    {"pak_quiet", 16, "Q", "PAK.EXE", "", "", nullptr, nullptr, "PAK e /i  A.DAT *.* >NUL", nullptr},
    {"pak_password", 16, "G", "PAK.EXE", "", "", nullptr, nullptr, "PAK.EXE e /i  /gSecret A.DAT *.*", nullptr},
    {"pak_quiet_password", 16, "QUG", "PAK.EXE", "", "", nullptr, nullptr, "PAK e /i /wo /gSecret A.DAT *.* >NUL", nullptr},
    {"pak_target", 16, "", "PAK.EXE", "", kOut, nullptr, nullptr, "PAK.EXE e /i  D:\\WORK\\A.DAT *.*", kInOut},
    // ARC+ (17)
    {"arcplus_extract", 17, "", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE x   A.DAT *.*", nullptr},
    {"arcplus_print_not_redirected", 17, "P", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE p   A.DAT *.*", nullptr},
    {"arcplus_test_replace", 17, "TR", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE t -o  A.DAT *.*", nullptr},
    {"arcplus_nopaths_over_view", 17, "VN", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE e   A.DAT *.*", nullptr},
    {"arcplus_update_ignored", 17, "U", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE x   A.DAT *.*", nullptr},
    {"arcplus_password", 17, "G", "ARC.EXE", "", "", nullptr, nullptr, "ARC.EXE x  -gSecret A.DAT *.*", nullptr},
    {"arcplus_print_quiet", 17, "PQ", "ARC.EXE", "", "", nullptr, nullptr, "ARC p   A.DAT *.* >NUL", nullptr},
    {"arcplus_arccom_quiet", 17, "QRG", "ARC.COM", "", "", nullptr, nullptr, "ARC x -o -gSecret A.DAT *.* >NUL", nullptr},
    {"arcplus_xarc_quiet", 17, "QRG", "XARC.EXE", "", "", " *.TXT", nullptr, "XARC /o /q /gSecret A.DAT  >NUL", nullptr},
    {"arcplus_xarc_replace", 17, "RG", "XARC.EXE", "", "", nullptr, nullptr, "XARC.EXE /o  /gSecret A.DAT ", nullptr},
    {"arcplus_xarc_on_path", 17, "V", "tools/XARC.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\XARC.EXE    A.DAT ", nullptr},
    {"arcplus_target", 17, "", "ARC.EXE", "", kOut, nullptr, nullptr, "ARC.EXE x   D:\\WORK\\A.DAT *.*", kInOut},
    // LIM (18)
    {"lim_extract", 18, "", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE e -p -y  A.DAT  *.*", nullptr},
    {"lim_view", 18, "V", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE l  A.DAT  *.*", nullptr},
    {"lim_test", 18, "T", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE t  A.DAT  *.*", nullptr},
    {"lim_update", 18, "U", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE e -p -y -n A.DAT  *.*", nullptr},
    {"lim_view_wins", 18, "VU", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE l  A.DAT  *.*", nullptr},
    {"lim_nopaths_update", 18, "NU", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE e -y -n -ds A.DAT  *.*", nullptr},
    {"lim_nopaths_over_view", 18, "VN", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE e -y  -ds A.DAT  *.*", nullptr},
    {"lim_ignored_switches", 18, "RG", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT.EXE e -p -y  A.DAT  *.*", nullptr},
    {"lim_print_nopaths", 18, "PN", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT e -y  -ds A.DAT *.* >PRN", nullptr},
    {"lim_quiet_target", 18, "Q", "LIMIT.EXE", "", kOut, nullptr, nullptr, "LIMIT e -p -y  A.DAT D:\\OUT\\ *.* >NUL", nullptr},
    {"lim_print_quiet", 18, "PQ", "LIMIT.EXE", "", "", nullptr, nullptr, "LIMIT e -es  A.DAT *.* >PRN", nullptr},
    // BSN (19), BSA kind
    {"bsn_bsa_extract", 19, "R", "BSA.EXE", "", "", nullptr, nullptr, "BSA.EXE -x -y -cs  A.DAT *.*", nullptr},
    {"bsn_bsa_view", 19, "V", "BSA.EXE", "", "", nullptr, nullptr, "BSA.EXE -l -y -cs  A.DAT *.*", nullptr},
    {"bsn_bsa_test", 19, "T", "BSA.EXE", "", "", nullptr, nullptr, "BSA.EXE -t -y -cs  A.DAT *.*", nullptr},
    {"bsn_bsa_print", 19, "P", "BSA.EXE", "", "", nullptr, nullptr, "BSA -e -y -cs  A.DAT *.* >PRN", nullptr},
    {"bsn_bsa_view_update", 19, "VU", "BSA.EXE", "", "", nullptr, nullptr, "BSA.EXE -l -y -cs -u A.DAT *.*", nullptr},
    {"bsn_bsa_quiet", 19, "Q", "BSA.EXE", "", "", nullptr, nullptr, "BSA -x -y -cs  -s A.DAT *.* >NUL", nullptr},
    {"bsn_bsa_quiet_test_nopaths", 19, "TNQ", "BSA.EXE", "", "", nullptr, nullptr, "BSA -e -y -cs  -s A.DAT *.* >NUL", nullptr},
    {"bsn_bsa_target", 19, "", "BSA.EXE", "", kOut, nullptr, nullptr, "BSA.EXE -x -y -cs  D:\\WORK\\A.DAT *.*", kInOut},
    {"bsn_bsarc_is_bsa_kind", 19, "", "BSARC.EXE", "", "", nullptr, nullptr, "BSARC.EXE -x -y -cs  A.DAT *.*", nullptr},
    // BSN, BS19 kind
    {"bsn_bs19_extract", 19, "", "BS19.EXE", "", "", nullptr, nullptr, "BS19.EXE -x  A.DAT *.*", nullptr},
    {"bsn_bs19_view_replace", 19, "VR", "BS19.EXE", "", "", nullptr, nullptr, "BS19.EXE -l -y A.DAT *.*", nullptr},
    {"bsn_bs19_test", 19, "T", "BS19.EXE", "", "", nullptr, nullptr, "BS19.EXE -t  A.DAT *.*", nullptr},
    {"bsn_bs19_print", 19, "P", "BS19.EXE", "", "", nullptr, nullptr, "BS19 -p -y A.DAT *.* >PRN", nullptr},
    {"bsn_bs19_quiet", 19, "QUN", "BS19.EXE", "", "", nullptr, nullptr, "BS19 -x  A.DAT *.* >NUL", nullptr},
    {"bsn_bs16", 19, "R", "BS16.EXE", "BSNU1=BS16.EXE", "", nullptr, nullptr, "BS16.EXE -x -y A.DAT *.*", nullptr},
    // PUT (20)
    {"put_x1_extract", 20, "", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE x A.DAT *.* ", nullptr},
    {"put_x1_view_wins", 20, "VN", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE l A.DAT *.* ", nullptr},
    {"put_x1_test", 20, "T", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE t A.DAT *.* ", nullptr},
    {"put_x1_print_quiet_ignored", 20, "PQ", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE x A.DAT *.* ", nullptr},
    {"put_get_ignores_switches", 20, "PQ", "GET.EXE", "", "", " *.TXT", nullptr, "GET.EXE  A.DAT  .", nullptr},
    // SQWEZ (21)
    {"sqwez_extract", 21, "", "SQWEZ.EXE", "", "", nullptr, nullptr, "SQWEZ.EXE /u A.DAT", nullptr},
    {"sqwez_test_extracts", 21, "T", "SQWEZ.EXE", "", "", nullptr, nullptr, "SQWEZ.EXE /u A.DAT", nullptr},
    {"sqwez_quiet_ignored", 21, "Q", "SQWEZ.EXE", "", "", nullptr, nullptr, "SQWEZ.EXE /u A.DAT", nullptr},
    {"sqwez_print_quiet", 21, "PQ", "SQWEZ.EXE", "", "", nullptr, nullptr, "SQWEZ /u A.DAT >PRN", nullptr},
    // Crush (22-26, 46)
    {"crush_arj_extract", 23, "", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   A.DAT  *.*", nullptr},
    {"crush_lzh_view_wins", 24, "VU", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE -v -2  A.DAT  *.*", nullptr},
    {"crush_zoo_nopaths", 25, "N", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   -i A.DAT  *.*", nullptr},
    {"crush_zip_all_options", 22, "UNQ", "UNCRUSH.EXE", "", kOut, nullptr, nullptr, "UNCRUSH.EXE  -u -i -q A.DAT D:\\OUT\\ *.*", nullptr},
    {"crush_quiet_not_redirected", 46, "Q", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   -q A.DAT  *.*", nullptr},
    {"crush_ignored_switches", 46, "TRG", "UNCRUSH.EXE", "", "", nullptr, nullptr, "UNCRUSH.EXE   A.DAT  *.*", nullptr},
    {"crush_print_quiet", 26, "PQ", "UNCRUSH.EXE", "", kOut, nullptr, nullptr, "UNCRUSH   -q A.DAT D:\\OUT\\ *.* >PRN", nullptr},
    // AIN (34)
    {"ain_extract", 34, "", "AIN.EXE", "", "", nullptr, nullptr, "AIN.EXE x -y  A.DAT  *.*", nullptr},
    {"ain_view_replace", 34, "VR", "AIN.EXE", "", "", nullptr, nullptr, "AIN.EXE l -yo  A.DAT  *.*", nullptr},
    {"ain_test_wins_over_nopaths", 34, "TN", "AIN.EXE", "", "", nullptr, nullptr, "AIN.EXE t -y  A.DAT  *.*", nullptr},
    {"ain_nopaths", 34, "NU", "AIN.EXE", "", "", nullptr, nullptr, "AIN.EXE e -y  A.DAT  *.*", nullptr},
    {"ain_quiet_not_redirected", 34, "Q", "AIN.EXE", "", "", nullptr, nullptr, "AIN.EXE x -y -.  A.DAT  *.*", nullptr},
    {"ain_password_target", 34, "G", "AIN.EXE", "", kOut, nullptr, nullptr, "AIN.EXE x -y -gSecret A.DAT D:\\OUT\\ *.*", nullptr},
    {"ain_print_quiet", 34, "PQG", "AIN.EXE", "", kOut, nullptr, nullptr, "AIN e -y -. -gSecret A.DAT *.* >PRN", nullptr},
    // SAR (36): "*.*" holds a wildcard too
    {"sar_view", 36, "V", "SAR.EXE", "", "", nullptr, nullptr, "SAR.EXE l A.DAT ", nullptr},
    {"sar_ignored_switches", 36, "TNRUG", "SAR.EXE", "", "", " README.TXT", nullptr, "SAR.EXE e A.DAT  README.TXT", nullptr},
    {"sar_print_quiet_enters", 36, "PQ", "SAR.EXE", "", kOut, nullptr, nullptr, "SAR p D:\\WORK\\A.DAT  >PRN", kInOut},
    {"sar_quiet", 36, "Q", "SAR.EXE", "", "", nullptr, nullptr, "SAR e A.DAT  >NUL", nullptr},
    // BS2/BSArc (37)
    {"bs2_view", 37, "V", "BS2.EXE", "", "", nullptr, nullptr, "BS2.EXE -l   A.DAT *.*", nullptr},
    {"bs2_test", 37, "TG", "BS2.EXE", "", "", nullptr, nullptr, "BS2.EXE -t   A.DAT *.*", nullptr},
    {"bs2_nopaths", 37, "N", "BS2.EXE", "", "", nullptr, nullptr, "BS2.EXE -x   A.DAT *.*", nullptr},
    {"bs2_nopaths_replace", 37, "NR", "BS2.EXE", "", kOut, nullptr, nullptr, "BS2.EXE -x -y -OD:\\OUT\\ A.DAT *.*", nullptr},
    {"bs2_view_wins", 37, "VN", "BS2.EXE", "", "", nullptr, nullptr, "BS2.EXE -l   A.DAT *.*", nullptr},
    {"bs2_print_no_target", 37, "P", "BS2.EXE", "", kOut, nullptr, nullptr, "BS2 -p -y  A.DAT *.* >PRN", nullptr},
    {"bs2_print_replace", 37, "PRQ", "BS2.EXE", "", "", nullptr, nullptr, "BS2 -p -y -y A.DAT *.* >PRN", nullptr},
    {"bs2_quiet_no_target", 37, "QR", "BS2.EXE", "", "", nullptr, nullptr, "BS2 -x -P -y  A.DAT *.*>NUL", nullptr},
    // GZIP (38), TGZ (57), TAR (104)
    {"gzip_untgz_extract", 38, "", "UNTGZ.EXE", "", "", nullptr, nullptr, "UNTGZ.EXE  A.DAT ", nullptr},
    {"gzip_untgz_specs", 38, "N", "UNTGZ.EXE", "", "", " *.TXT", nullptr, "UNTGZ.EXE  A.DAT  *.TXT", nullptr},
    {"gzip_untgz_view", 38, "V", "UNTGZ.EXE", "", "", nullptr, nullptr, "UNTGZ.EXE -l -y A.DAT ", nullptr},
    {"tgz_untgz_test_replace", 57, "TR", "UNTGZ.EXE", "", "", nullptr, nullptr, "UNTGZ.EXE -t -y A.DAT ", nullptr},
    {"tar_x1_extract", 104, "", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE xy A.DAT ", nullptr},
    {"tar_x1_view", 104, "VN", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE l A.DAT ", nullptr},
    {"gzip_x1_test", 38, "TN", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE t A.DAT ", nullptr},
    {"gzip_x1_quiet_target", 38, "Q", "X1DOS.EXE", "", kOut, nullptr, nullptr, "X1DOS xy D:\\WORK\\A.DAT  >NUL", kInOut},
    {"gzip_x1_print", 38, "P", "X1DOS.EXE", "", kOut, nullptr, nullptr, "X1DOS xy A.DAT  >PRN", nullptr},
    {"gzip_plain_kind", 38, "VR", "GZIP.EXE", "TGZU1=GZIP.EXE", "", nullptr, nullptr, "GZIP.EXE  A.DAT ", nullptr},
    {"gzip_untgz_on_path_quiet", 57, "QR", "tools/UNTGZ.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\UNTGZ -y A.DAT  >NUL", nullptr},
    // ACB (39)
    {"acb_extract", 39, "TNRUG", "ACB.EXE", "", "", " *.TXT", nullptr, "ACB.EXE r A.DAT", nullptr},
    {"acb_view", 39, "V", "ACB.EXE", "", "", nullptr, nullptr, "ACB.EXE l A.DAT", nullptr},
    {"acb_quiet", 39, "Q", "ACB.EXE", "", "", nullptr, nullptr, "ACB r A.DAT>NUL", nullptr},
    {"acb_print_quiet_stays", 39, "PQ", "ACB.EXE", "", kOut, nullptr, nullptr, "ACB r A.DAT>PRN", nullptr},
    {"acb_target", 39, "", "ACB.EXE", "", kOut, nullptr, nullptr, "ACB.EXE r D:\\WORK\\A.DAT", kInOut},
    // MAR (40)
    {"mar_extract", 40, "", "MAR.EXE", "", "", nullptr, nullptr, "MAR.EXE e A.DAT *.*", nullptr},
    {"mar_view", 40, "V", "MAR.EXE", "", "", nullptr, nullptr, "MAR.EXE l A.DAT *.*", nullptr},
    {"mar_quiet", 40, "Q", "MAR.EXE", "", "", nullptr, nullptr, "MAR e A.DAT *.* >NUL", nullptr},
    {"mar_print_stays", 40, "PQ", "MAR.EXE", "", kOut, nullptr, nullptr, "MAR e A.DAT *.* >PRN", nullptr},
    {"mar_quiet_test_target", 40, "QT", "MAR.EXE", "", kOut, nullptr, nullptr, "MAR t D:\\WORK\\A.DAT *.* >NUL", kInOut},
    // CPZ (41): the archive by its base name
    {"cpz_test", 41, "T", "CPSHRINK.EXE", "", "", nullptr, nullptr, "CPSHRINK.EXE /C A *.*", nullptr},
    {"cpz_sub_dir_target", 41, "", "CPSHRINK.EXE", "", kOut, " *.TXT", "SUB\\DATA.CPZ", "CPSHRINK.EXE /X DATA  *.TXT", kInOut},
    {"cpz_print_stays", 41, "P", "CPSHRINK.EXE", "", kOut, nullptr, nullptr, "CPSHRINK /X A *.* >PRN", nullptr},
    {"cpz_quiet_view", 41, "QV", "CPSHRINK.EXE", "", "", nullptr, nullptr, "CPSHRINK /D A  >NUL", nullptr},
    {"cpz_ignored_switches", 41, "NRUG", "CPSHRINK.EXE", "", "", nullptr, "ARCHIVE1.CPZ", "CPSHRINK.EXE /X ARCHIVE1 *.*", nullptr},
    // JRC (42)
    {"jrc_test", 42, "TNRUG", "JRCE.EXE", "", "", " *.TXT", nullptr, "JRCE.EXE -v A.DAT ", nullptr},
    {"jrc_view_quiet", 42, "VQ", "JRCE.EXE", "", "", nullptr, nullptr, "JRCL  A.DAT  >NUL", nullptr},
    {"jrc_view_target", 42, "V", "JRCE.EXE", "", kOut, nullptr, nullptr, "JRCL.EXE  D:\\WORK\\A.DAT ", kInOut},
    {"jrc_view_bare_name", 42, "V", "tools/JRCE.EXE", "", "", nullptr, nullptr, "JRCL.EXE  A.DAT ", nullptr},
    {"jrc_print_quiet_stays", 42, "PQ", "JRCE.EXE", "", kOut, nullptr, nullptr, "JRCE A.DAT  >PRN", nullptr},
    {"jrc_on_path_quiet", 42, "Q", "tools/JRCE.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\JRCE  A.DAT  >NUL", nullptr},
    // JArcs (43)
    {"jarcs_extract", 43, "", "JARCS.EXE", "", "", nullptr, nullptr, "JARCS.EXE E A.DAT *.*", nullptr},
    {"jarcs_view", 43, "V", "JARCS.EXE", "", "", nullptr, nullptr, "JARCS.EXE V A.DAT *.*", nullptr},
    {"jarcs_quiet", 43, "Q", "JARCS.EXE", "", "", nullptr, nullptr, "JARCS E A.DAT *.* >NUL", nullptr},
    {"jarcs_print_stays", 43, "PQ", "JARCS.EXE", "", kOut, nullptr, nullptr, "JARCS E A.DAT *.* >PRN", nullptr},
    // Quantum (44): always the interpreter
    {"quantum_view", 44, "V", "UNPAQ.EXE", "", "", " *.TXT", nullptr, "UNPAQ -v A.DAT", nullptr},
    {"quantum_test", 44, "T", "UNPAQ.EXE", "", "", nullptr, nullptr, "UNPAQ -t A.DAT", nullptr},
    {"quantum_quiet_view", 44, "QV", "UNPAQ.EXE", "", "", nullptr, nullptr, "UNPAQ -v A.DAT >NUL", nullptr},
    {"quantum_quiet_target", 44, "Q", "UNPAQ.EXE", "", kOut, nullptr, nullptr, "UNPAQ  D:\\WORK\\A.DAT >NUL", kInOut},
    {"quantum_print_stays", 44, "P", "UNPAQ.EXE", "", kOut, nullptr, nullptr, "UNPAQ  A.DAT >PRN", nullptr},
    {"quantum_on_path", 44, "NRUG", "tools/UNPAQ.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\UNPAQ  A.DAT", nullptr},
    // ReSOF (45)
    {"resof_extract", 45, "", "DESOF.EXE", "", "", nullptr, nullptr, "DESOF.EXE A.DAT ", nullptr},
    {"resof_specs", 45, "T", "DESOF.EXE", "", "", " X.TXT", nullptr, "DESOF.EXE A.DAT  X.TXT", nullptr},
    {"resof_quiet", 45, "Q", "DESOF.EXE", "", "", nullptr, nullptr, "DESOF A.DAT  >NUL", nullptr},
    {"resof_print_stays", 45, "PQ", "DESOF.EXE", "", kOut, nullptr, nullptr, "DESOF A.DAT  >PRN", nullptr},
    // ARX (47)
    {"arx_extract", 47, "", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE x -a  A.DAT  *.*", nullptr},
    {"arx_view_wins", 47, "VR", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE v  A.DAT  *.*", nullptr},
    {"arx_test", 47, "T", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE t  A.DAT  *.*", nullptr},
    {"arx_print", 47, "P", "ARX.EXE", "", kOut, nullptr, nullptr, "ARX p  A.DAT *.* >PRN", nullptr},
    {"arx_replace", 47, "R", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE x -a -c -m1 A.DAT  *.*", nullptr},
    {"arx_nopaths_replace", 47, "NR", "ARX.EXE", "", "", nullptr, nullptr, "ARX.EXE e -a -c -m1 A.DAT  *.*", nullptr},
    {"arx_print_nopaths", 47, "PN", "ARX.EXE", "", "", nullptr, nullptr, "ARX e -a  A.DAT *.* >PRN", nullptr},
    {"arx_quiet_target", 47, "QU", "ARX.EXE", "", kOut, nullptr, nullptr, "ARX x -a  A.DAT D:\\OUT\\ *.* >NUL", nullptr},
    {"arx_x1", 47, "V", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE v  A.DAT  *.*", nullptr},
    // LZS (107): LHA.EXE beside the LHARK program found
    {"lzs_view", 107, "V", "LHARK.EXE LHA.EXE", "", "", nullptr, nullptr, "LHA.EXE v  A.DAT  *.*", nullptr},
    {"lzs_print_quiet", 107, "PQ", "LHARK.EXE LHA.EXE", "", kOut, nullptr, nullptr, "LHA p  A.DAT *.* >PRN", nullptr},
    {"lzs_quiet_target", 107, "QN", "LHARK.EXE LHA.EXE", "", kOut, nullptr, nullptr, "LHA e -a  A.DAT D:\\OUT\\ *.* >NUL", nullptr},
    {"lzs_on_path", 107, "Q", "tools/LHARK.EXE tools/LHA.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\LHA x -a  A.DAT  *.* >NUL", nullptr},
    {"lzs_relative_dir", 107, "N", "work/LZ/LHARK.EXE work/LZ/LHA.EXE", "LZHU1=LZ\\LHARK.EXE", "", nullptr, nullptr, "LZ\\LHA.EXE e -a  A.DAT  *.*", nullptr},
    {"lzs_x1", 107, "T", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE t  A.DAT  *.*", nullptr},
    // QuArk (50)
    {"quark_extract", 50, "RU", "QUARK.EXE", "", "", nullptr, nullptr, "QUARK.EXE x -y  A.DAT *.*", nullptr},
    {"quark_view", 50, "V", "QUARK.EXE", "", "", nullptr, nullptr, "QUARK.EXE l -y  A.DAT *.*", nullptr},
    {"quark_test_wins", 50, "TN", "QUARK.EXE", "", "", nullptr, nullptr, "QUARK.EXE t -y  A.DAT *.*", nullptr},
    {"quark_nopaths", 50, "N", "QUARK.EXE", "", "", nullptr, nullptr, "QUARK.EXE e -y  A.DAT *.*", nullptr},
    {"quark_quiet_password", 50, "QG", "QUARK.EXE", "", "", nullptr, nullptr, "QUARK x -y -gSecret A.DAT *.* >NUL", nullptr},
    {"quark_print_stays", 50, "PN", "QUARK.EXE", "", kOut, nullptr, nullptr, "QUARK e -y  A.DAT *.* >PRN", nullptr},
    // YAC (51)
    {"yac_extract", 51, "", "YAC.EXE", "", "", nullptr, nullptr, "YAC.EXE x  A.DAT *.*", nullptr},
    {"yac_replace", 51, "R", "YAC.EXE", "", "", nullptr, nullptr, "YAC.EXE x -y A.DAT *.*", nullptr},
    {"yac_view_wins", 51, "VR", "YAC.EXE", "", "", nullptr, nullptr, "YAC.EXE l  A.DAT *.*", nullptr},
    {"yac_nopaths_replace", 51, "NR", "YAC.EXE", "", "", nullptr, nullptr, "YAC.EXE e -y A.DAT *.*", nullptr},
    {"yac_test_nopaths", 51, "TN", "YAC.EXE", "", "", nullptr, nullptr, "YAC.EXE e  A.DAT ", nullptr},
    {"yac_quiet_test", 51, "QT", "YAC.EXE", "", "", nullptr, nullptr, "YAC t  A.DAT  >NUL", nullptr},
    {"yac_print_replace", 51, "PR", "YAC.EXE", "", "", nullptr, nullptr, "YAC x -y A.DAT *.* >PRN", nullptr},
    // X1 (52)
    {"x1_extract", 52, "", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE xr A.DAT *.*", nullptr},
    {"x1_nopaths", 52, "N", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE er A.DAT *.*", nullptr},
    {"x1_view_wins", 52, "VN", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE lry A.DAT *.*", nullptr},
    {"x1_replace", 52, "R", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE xry A.DAT *.*", nullptr},
    {"x1_test_replace", 52, "TR", "X1.EXE", "", "", nullptr, nullptr, "X1.EXE tryy A.DAT *.*", nullptr},
    {"x1_quiet_test", 52, "TQ", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS tryyi A.DAT *.* >NUL", nullptr},
    {"x1_quiet_nopaths", 52, "NQ", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS eryi A.DAT *.* >NUL", nullptr},
    {"x1_print", 52, "P", "X1DOS.EXE", "", kOut, nullptr, nullptr, "X1DOS xr A.DAT *.* >PRN", nullptr},
    {"x1_print_quiet", 52, "PQ", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS xryi A.DAT *.* >PRN", nullptr},
    // Codec (53)
    {"codec_extract", 53, "", "CODEC.EXE", "", "", nullptr, nullptr, "CODEC.EXE -D A.DAT *.* -M", nullptr},
    {"codec_view", 53, "V", "CODEC.EXE", "", "", nullptr, nullptr, "CODEC.EXE -V A.DAT *.* -M", nullptr},
    {"codec_view_nopaths", 53, "VN", "CODEC.EXE", "", "", nullptr, nullptr, "CODEC.EXE -V A.DAT *.* ", nullptr},
    {"codec_test", 53, "T", "CODEC.EXE", "", "", nullptr, nullptr, "CODEC.EXE -X A.DAT *.* -M", nullptr},
    {"codec_replace", 53, "R", "CODEC.EXE", "", "", nullptr, nullptr, "CODEC.EXE -D A.DAT *.* -M -O", nullptr},
    {"codec_quiet", 53, "Q", "CODEC.EXE", "", "", nullptr, nullptr, "CODEC -D A.DAT *.* -M -S >NUL", nullptr},
    {"codec_quiet_nopaths", 53, "NQ", "CODEC.EXE", "", "", nullptr, nullptr, "CODEC -D A.DAT *.*  -S >NUL", nullptr},
    {"codec_quiet_test_replace", 53, "TRQ", "CODEC.EXE", "", kOut, nullptr, nullptr, "CODEC -X D:\\WORK\\A.DAT *.* -M -O -S >NUL", kInOut},
    {"codec_print_no_options", 53, "PRQ", "CODEC.EXE", "", kOut, nullptr, nullptr, "CODEC -D A.DAT *.* >PRN", nullptr},
    // AMGC (54)
    {"amgc_sky", 54, "", "SKY.EXE", "", "", nullptr, nullptr, "SKY.EXE e  A.DAT *.*", nullptr},
    {"amgc_password", 54, "G", "SKY.EXE", "", "", nullptr, nullptr, "SKY.EXE e -pSecret A.DAT *.*", nullptr},
    {"amgc_test", 54, "TNRU", "AMGC.EXE", "", "", nullptr, nullptr, "AMGC.EXE t  A.DAT *.*", nullptr},
    {"amgc_quiet", 54, "Q", "SKY.EXE", "", "", nullptr, nullptr, "SKY e  A.DAT *.* >NUL", nullptr},
    {"amgc_print_password", 54, "PG", "SKY.EXE", "", kOut, nullptr, nullptr, "SKY e -pSecret A.DAT *.* >PRN", nullptr},
    // NuLIB (55)
    {"nulib_all_dropped", 55, "", "NULIB.EXE", "", "", nullptr, nullptr, "NULIB.EXE x A.DAT ", nullptr},
    {"nulib_view_plain_spec", 55, "V", "NULIB.EXE", "", "", " README.TXT", nullptr, "NULIB.EXE v A.DAT  README.TXT", nullptr},
    {"nulib_question_dropped", 55, "", "NULIB.EXE", "", "", " A?.TXT", nullptr, "NULIB.EXE x A.DAT ", nullptr},
    {"nulib_quiet", 55, "Q", "NULIB.EXE", "", "", nullptr, nullptr, "NULIB x A.DAT  >NUL", nullptr},
    {"nulib_print", 55, "PQ", "NULIB.EXE", "", kOut, nullptr, nullptr, "NULIB x A.DAT  >PRN", nullptr},
    // PAKLeo (56)
    {"pakleo_extract", 56, "", "UNPAKLEO.EXE", "", "", " *.TXT", nullptr, "UNPAKLEO.EXE -X A.DAT", nullptr},
    {"pakleo_view_wins", 56, "VN", "UNPAKLEO.EXE", "", "", nullptr, nullptr, "UNPAKLEO.EXE -V A.DAT", nullptr},
    {"pakleo_test", 56, "T", "UNPAKLEO.EXE", "", "", nullptr, nullptr, "UNPAKLEO.EXE -T A.DAT", nullptr},
    {"pakleo_quiet", 56, "Q", "UNPAKLEO.EXE", "", "", nullptr, nullptr, "UNPAKLEO -X A.DAT >NUL", nullptr},
    {"pakleo_print_nopaths", 56, "PN", "UNPAKLEO.EXE", "", "", nullptr, nullptr, "UNPAKLEO -E A.DAT >PRN", nullptr},
    // WWPack data file (58)
    {"wwpack_extract", 58, "V", "WWPACK.EXE", "", "", " X.EXE", nullptr, "WWPACK.EXE ud A.DAT  X.EXE", nullptr},
    {"wwpack_quiet_test", 58, "TQ", "WWPACK.EXE", "", "", nullptr, nullptr, "WWPACK t A.DAT >NUL", nullptr},
    {"wwpack_print_quiet", 58, "PQ", "WWPACK.EXE", "", kOut, nullptr, nullptr, "WWPACK ud A.DAT >NUL", nullptr},
    // ChArc (59), PSA (60), ZAR (61)
    {"charc_extract", 59, "", "CHARC.EXE", "", "", nullptr, nullptr, "CHARC.EXE -e A.DAT *.*", nullptr},
    {"charc_view", 59, "V", "CHARC.EXE", "", "", nullptr, nullptr, "CHARC.EXE -v A.DAT *.*", nullptr},
    {"charc_quiet", 59, "Q", "CHARC.EXE", "", "", nullptr, nullptr, "CHARC -e A.DAT *.* >NUL", nullptr},
    {"charc_print_stays", 59, "PQ", "CHARC.EXE", "", kOut, nullptr, nullptr, "CHARC -e A.DAT *.* >PRN", nullptr},
    {"psa_extract", 60, "NRUG", "PSA.EXE", "", "", nullptr, nullptr, "PSA.EXE e A.DAT *.*", nullptr},
    {"psa_test", 60, "T", "PSA.EXE", "", "", nullptr, nullptr, "PSA.EXE t A.DAT *.*", nullptr},
    {"psa_quiet_view", 60, "QV", "PSA.EXE", "", kOut, nullptr, nullptr, "PSA l D:\\WORK\\A.DAT *.* >NUL", kInOut},
    {"psa_print", 60, "P", "PSA.EXE", "", "", nullptr, nullptr, "PSA e A.DAT *.* >PRN", nullptr},
    {"zar_extract", 61, "", "ZIPAR.EXE", "", "", nullptr, nullptr, "ZIPAR.EXE A.DAT *.* -e", nullptr},
    {"zar_zip_test", 61, "T", "ZIP.EXE", "", "", nullptr, nullptr, "ZIP.EXE A.DAT *.* -e", nullptr},
    {"zar_quiet", 61, "Q", "ZIPAR.EXE", "", "", nullptr, nullptr, "ZIPAR A.DAT *.* -e >NUL", nullptr},
    {"zar_print", 61, "P", "ZIPAR.EXE", "", kOut, nullptr, nullptr, "ZIPAR A.DAT *.* -e >PRN", nullptr},
    {"zar_quiet_view_target", 61, "QV", "ZIPAR.EXE", "", kOut, nullptr, nullptr, "ZIPAR D:\\WORK\\A.DAT *.* -i >NUL", kInOut},
};

class ClassicHandlerLines : public DispatchTest, public ::testing::WithParamInterface<AuditCase> {
 protected:
  void SetUp() override {
    DispatchTest::SetUp();
    ResetToolNames();
  }
  void TearDown() override {
    ResetToolNames();
    DispatchTest::TearDown();
  }
  void PlaceTools(const std::string& tools) {
    for (std::size_t start = 0; start < tools.size();) {
      std::size_t end = tools.find(' ', start);
      if (end == std::string::npos) end = tools.size();
      std::string name = tools.substr(start, end - start);
      Write(name.find('/') == std::string::npos ? "work/" + name : name);
      start = end + 1;
    }
  }
};

TEST_P(ClassicHandlerLines, ComposesTheLine) {
  const AuditCase& c = GetParam();
  PlaceTools(c.tools);
  if (*c.config) ApplyConfigLine(ShortString(c.config));
  std::filesystem::create_directories(Host("work/sub"));
  SetSwitchLetters(c.switches);
  job.TypeCode = static_cast<std::uint8_t>(c.code);
  job.UnpackDir = c.target;
  if (c.specs) job.FileSpecs = c.specs;
  if (c.archive) job.ArchiveName = c.archive;

  Dispatch();

  if (!c.line) {
    EXPECT_TRUE(fakeLauncher.runs.empty());
    return;
  }
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  const RecordedRun& run = fakeLauncher.runs[0];
  EXPECT_EQ(run.line, c.line);
  EXPECT_EQ(run.dir, c.dir ? c.dir : "D:\\WORK");
  // Redirected lines, and every line of HPack and Quantum, go through the
  // interpreter; all others start the program directly.
  bool redirected = std::string(c.line).find('>') != std::string::npos;
  bool alwaysShell = c.code == 13 || c.code == 44;
  EXPECT_EQ(GoesThroughInterpreter(run.line), redirected || alwaysShell);
  EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
}

INSTANTIATE_TEST_SUITE_P(ClassicAndMiddleCodes, ClassicHandlerLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AuditCase>& info) { return std::string(info.param.name); });

// A UC2 self-extractor runs itself, before any unpacker is looked for (no
// UC2 program exists in these cases): every switch but /V and /T leaves its
// line alone.
struct SfxCase {
  const char* name;
  const char* switches;
  const char* archive;  // a DOS executable of this name, below D:\WORK
  const char* target;
  const char* line;     // nullptr: the message and nothing run
};

const SfxCase kSfxCases[] = {
    {"plain", "", "X.UC2", "", "X.EXE -o ."},
    {"switches_without_effect", "PQNRUG", "X.UC2", "", "X.EXE -o ."},
    {"target_not_entered", "Q", "X.UC2", "D:\\OUT\\", "X.EXE -o D:\\OUT\\"},
    {"already_exe", "", "X.EXE", "", "X.EXE -o ."},
    {"sub_directory", "R", "SUB\\Y.UC2", "", "SUB\\Y.EXE -o ."},
    {"view", "V", "X.UC2", "", nullptr},
    {"test", "TQ", "X.UC2", "D:\\OUT\\", nullptr},
};

const char kDosExe[] = "MZ\x10\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00";

std::string HostPath(std::string dosName) {
  for (char& ch : dosName)
    if (ch == '\\') ch = '/';
  return "work/" + dosName;
}

class Uc2SelfExtractorLines : public DispatchTest, public ::testing::WithParamInterface<SfxCase> {};

TEST_P(Uc2SelfExtractorLines, RunsItself) {
  const SfxCase& c = GetParam();
  Write(HostPath(c.archive), std::string(kDosExe, sizeof kDosExe - 1));
  SetSwitchLetters(c.switches);
  job.TypeCode = 10;
  job.ArchiveName = c.archive;
  job.UnpackDir = c.target;

  testing::internal::CaptureStdout();
  Dispatch();
  std::string said = testing::internal::GetCapturedStdout();

  if (!c.line) {
    EXPECT_EQ(said, "\r\nOperation bei Archivtyp UC2-Sfx nicht m\x94glich.\r\n");
    EXPECT_TRUE(fakeLauncher.runs.empty());
  } else {
    EXPECT_EQ(said, "");
    ASSERT_EQ(fakeLauncher.runs.size(), 1u);
    EXPECT_EQ(fakeLauncher.runs[0].line, c.line);
    EXPECT_EQ(fakeLauncher.runs[0].dir, "D:\\WORK");
  }
  EXPECT_TRUE(Exists(HostPath(c.archive)));
  EXPECT_FALSE(Exists("out"));
}

INSTANTIATE_TEST_SUITE_P(Uc2Sfx, Uc2SelfExtractorLines, ::testing::ValuesIn(kSfxCases),
                         [](const ::testing::TestParamInfo<SfxCase>& info) { return std::string(info.param.name); });

// The line is cut at 255 characters, redirection included.
TEST_F(DispatchTest, RedirectedLineIsCutAt255) {
  Write("work/ZOO.EXE");
  job.TypeCode = 3;
  options.Quiet = true;
  job.FileSpecs = " " + std::string(240, 'F');
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  std::string whole = "ZOO xq A.DAT  " + std::string(240, 'F') + " >NUL";
  EXPECT_EQ(fakeLauncher.runs[0].line, whole.substr(0, 255));
}

}  // namespace
