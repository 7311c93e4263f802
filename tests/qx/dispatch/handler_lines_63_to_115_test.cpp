// A second, independent table of handler command lines for the codes 63 to
// 115: every block under its switch sets, program kinds, targets and file
// specifications -> the exact line, the directory it runs in, the keys
// pre-loaded for it and whether it goes through the command interpreter.
// Plus the steps around the lines: the SKY leftover file, the CMP report,
// the single-file output names and the cut at 255 characters.
#include <gtest/gtest.h>

#include <string>

#include "qx/dispatch/dispatch.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

struct AuditCase {
  const char* name;
  int code;
  const char* switches;  // letters V P T N R U G Q; m = multiple volumes
  const char* tools;     // program files, blank-separated; "tools/NAME" lies along PATH
                         // (D:\TOOLS), any other name in the current directory
  const char* target;    // UnpackDir
  const char* specs;     // FileSpecs; nullptr = "*.*"
  const char* archive;   // nullptr = "A.DAT"
  const char* line;      // expected line; nullptr = nothing runs
  const char* dir;       // directory of the run; nullptr = D:\WORK
  const char* keys;      // keys pre-loaded for the run; nullptr = none
};

constexpr const char* kOut = "D:\\OUT\\";
constexpr const char* kOutDir = "D:\\OUT";

// Blanks are significant: every part has its one blank in front, also when
// the field is empty.
const AuditCase kCases[] = {
    // CrossePAC (63): the normal form always; /Q counts as /R; the target in the options.
    {"cpac_plain", 63, "", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE x +S A.DAT *.*", nullptr, nullptr},
    {"cpac_nopaths", 63, "N", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE x -UP A.DAT *.*", nullptr, nullptr},
    {"cpac_replace", 63, "R", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE x +S +O A.DAT *.*", nullptr, nullptr},
    {"cpac_nopaths_replace", 63, "NR", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE x -UP +O A.DAT *.*", nullptr, nullptr},
    {"cpac_view_replace_no_o", 63, "VR", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE L +S A.DAT *.*", nullptr, nullptr},
    {"cpac_view_quiet", 63, "VQ", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE L +S ML=N A.DAT *.*", nullptr, nullptr},
    {"cpac_print_quiet", 63, "PQ", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE P +S ML=N A.DAT *.*", nullptr, nullptr},
    {"cpac_print_replace_no_o", 63, "PR", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE P +S A.DAT *.*", nullptr, nullptr},
    {"cpac_test_extracts", 63, "TUG", "CPAC.EXE", "", " *.TXT", nullptr, "CPAC.EXE x +S A.DAT  *.TXT", nullptr, nullptr},
    {"cpac_target_no_cd", 63, "NQ", "CPAC.EXE", kOut, nullptr, nullptr,
     "CPAC.EXE x -UP ML=N +O OP=D:\\OUT\\ A.DAT *.*", nullptr, nullptr},
    {"cpac_along_path", 63, "Q", "tools/CPAC.EXE", "", nullptr, nullptr,
     "D:\\TOOLS\\CPAC.EXE x +S ML=N +O A.DAT *.*", nullptr, nullptr},
    // Freeze (64), KBoom (65): one action; no print form.
    {"freeze_switches_ignored", 64, "VTNRUG", "FREEZE.EXE", "", nullptr, nullptr, "FREEZE.EXE -d A.DAT *.*", nullptr, nullptr},
    {"freeze_print_ignored", 64, "P", "FREEZE.EXE", "", nullptr, nullptr, "FREEZE.EXE -d A.DAT *.*", nullptr, nullptr},
    {"freeze_target", 64, "", "FREEZE.EXE", kOut, " X.TXT", nullptr, "FREEZE.EXE -d D:\\WORK\\A.DAT  X.TXT", kOutDir, nullptr},
    {"freeze_quiet_target", 64, "Q", "FREEZE.EXE", kOut, nullptr, nullptr, "FREEZE -d D:\\WORK\\A.DAT *.* >NUL", kOutDir, nullptr},
    {"freeze_quiet_along_path", 64, "Q", "tools/FREEZE.EXE", "", nullptr, nullptr,
     "D:\\TOOLS\\FREEZE -d A.DAT *.* >NUL", nullptr, nullptr},
    {"kboom_first_name", 65, "", "KBOOM11.EXE KBOOM.EXE", "", nullptr, nullptr, "KBOOM11.EXE /d A.DAT *.*", nullptr, nullptr},
    {"kboom_quiet", 65, "QV", "KBOOM.EXE", "", nullptr, nullptr, "KBOOM /d A.DAT *.* >NUL", nullptr, nullptr},
    {"kboom_first_along_path_before_second_here", 65, "", "tools/KBOOM11.EXE KBOOM.EXE", "", nullptr, nullptr, "D:\\TOOLS\\KBOOM11.EXE /d A.DAT *.*", nullptr, nullptr},
    {"kboom_first_along_path", 65, "Q", "tools/KBOOM11.EXE tools/KBOOM.EXE", "", nullptr, nullptr, "D:\\TOOLS\\KBOOM11 /d A.DAT *.* >NUL", nullptr, nullptr},
    {"kboom_print_quiet", 65, "PQ", "KBOOM11.EXE", "", nullptr, nullptr, "KBOOM11 /d A.DAT *.* >NUL", nullptr, nullptr},
    // DPA (67)
    {"dpa_replace_extracts", 67, "R", "DEP.EXE", "", nullptr, nullptr, "DEP.EXE D A.DAT *.*", nullptr, nullptr},
    {"dpa_test_extracts", 67, "T", "DEP.EXE", "", nullptr, nullptr, "DEP.EXE D A.DAT *.*", nullptr, nullptr},
    {"dpa_quiet_list", 67, "VRQ", "DEP.EXE", "", nullptr, nullptr, "DEP L A.DAT *.* >NUL", nullptr, nullptr},
    {"dpa_com_target", 67, "", "DEP.COM", kOut, nullptr, nullptr, "DEP.COM D D:\\WORK\\A.DAT *.*", kOutDir, nullptr},
    // TTComp (68): the specifications become one output name.
    {"ttcomp_question_base", 68, "", "TTDECOMP.EXE", "", " A?.TXT", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TXT", nullptr, nullptr},
    {"ttcomp_question_ext", 68, "", "TTDECOMP.EXE", "", " *.?", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr, nullptr},
    {"ttcomp_wild_no_ext", 68, "", "TTDECOMP.EXE", "", " *", nullptr, "TTDECOMP.EXE A.DAT DECOMP", nullptr, nullptr},
    {"ttcomp_name_no_ext", 68, "", "TTDECOMP.EXE", "", " README", nullptr, "TTDECOMP.EXE A.DAT  README", nullptr, nullptr},
    {"ttcomp_path_dropped", 68, "", "TTDECOMP.EXE", "", " SUB\\README.DOC", nullptr, "TTDECOMP.EXE A.DAT README.DOC", nullptr, nullptr},
    {"ttcomp_switches_ignored", 68, "VTNRUGP", "TTDECOMP.EXE", "", nullptr, nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr, nullptr},
    {"ttcomp_print_quiet", 68, "PQ", "TTDECOMP.EXE", "", nullptr, nullptr, "TTDECOMP A.DAT DECOMP.TTU >NUL", nullptr, nullptr},
    {"ttcomp_target", 68, "", "TTDECOMP.EXE", kOut, " *.DOC", nullptr, "TTDECOMP.EXE D:\\WORK\\A.DAT DECOMP.DOC", kOutDir, nullptr},
    // WIC (69)
    {"wic_plain", 69, "T", "WIC.EXE", "", nullptr, nullptr, "WIC.EXE x A.DAT *.*", nullptr, nullptr},
    {"wic_print_ignored", 69, "P", "WIC.EXE", kOut, nullptr, nullptr, "WIC.EXE x D:\\WORK\\A.DAT *.*", kOutDir, nullptr},
    {"wic_quiet_view", 69, "VQ", "WIC.EXE", "", nullptr, nullptr, "WIC l A.DAT *.* >NUL", nullptr, nullptr},
    // RKive (70): no specifications; the target entered also for /P.
    {"rkive_plain", 70, "RUG", "RKIVE.EXE", "", " *.TXT", nullptr, "RKIVE.EXE -x A.DAT ", nullptr, nullptr},
    {"rkive_nopaths", 70, "N", "RKIVE.EXE", "", nullptr, nullptr, "RKIVE.EXE -e A.DAT ", nullptr, nullptr},
    {"rkive_view_nopaths", 70, "VN", "RKIVE.EXE", "", nullptr, nullptr, "RKIVE.EXE -v A.DAT ", nullptr, nullptr},
    {"rkive_test_nopaths", 70, "TN", "RKIVE.EXE", "", nullptr, nullptr, "RKIVE.EXE -i A.DAT ", nullptr, nullptr},
    {"rkive_quiet_target", 70, "Q", "RKIVE.EXE", kOut, nullptr, nullptr, "RKIVE -x D:\\WORK\\A.DAT  >NUL", kOutDir, nullptr},
    {"rkive_print_quiet", 70, "PQ", "RKIVE.EXE", "", nullptr, nullptr, "RKIVE -x A.DAT  >PRN", nullptr, nullptr},
    // JAR (71): the target entered and passed; not on the print line.
    {"jar_plain", 71, "", "JAR16.EXE", "", nullptr, nullptr, "JAR16.EXE x -y  A.DAT *.* ", nullptr, nullptr},
    {"jar_view", 71, "V", "JAR16.EXE", "", nullptr, nullptr, "JAR16.EXE l -y  A.DAT *.* ", nullptr, nullptr},
    {"jar_view_nopaths", 71, "VN", "JAR16.EXE", "", nullptr, nullptr, "JAR16.EXE e -y  A.DAT *.* ", nullptr, nullptr},
    {"jar_test_nopaths", 71, "TN", "JAR16.EXE", "", " *.TXT", nullptr, "JAR16.EXE e -y  A.DAT  ", nullptr, nullptr},
    {"jar_replace_over_update", 71, "RU", "JAR16.EXE", "", nullptr, nullptr, "JAR16.EXE x -y -jyco  A.DAT *.* ", nullptr, nullptr},
    {"jar_update", 71, "U", "JAR16.EXE", "", nullptr, nullptr, "JAR16.EXE x -y -u  A.DAT *.* ", nullptr, nullptr},
    {"jar_password", 71, "G", "JAR16.EXE", "", nullptr, nullptr, "JAR16.EXE x -y -gSecret A.DAT *.* ", nullptr, nullptr},
    {"jar_print_target", 71, "PQ", "JAR16.EXE", kOut, nullptr, nullptr, "JAR16 p -y  D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"jar_print_nopaths", 71, "PN", "JAR16.EXE", "", nullptr, nullptr, "JAR16 e -y  A.DAT *.* >PRN", nullptr, nullptr},
    {"jar_quiet_target", 71, "QG", "JAR32.EXE", kOut, nullptr, nullptr,
     "JAR32 x -y -gSecret D:\\WORK\\A.DAT *.* D:\\OUT\\ >NUL", kOutDir, nullptr},
    {"jar_volume_j99", 71, "", "JAR16.EXE", "", nullptr, "X.J99", "JAR16.EXE x -y -v  X.J99 *.* ", nullptr, nullptr},
    {"jar_no_volume_a01", 71, "", "JAR16.EXE", "", nullptr, "X.A01", "JAR16.EXE x -y  X.A01 *.* ", nullptr, nullptr},
    {"jar_no_volume_short", 71, "", "JAR16.EXE", "", nullptr, "X.J1", "JAR16.EXE x -y  X.J1 *.* ", nullptr, nullptr},
    {"jar_no_volume_dir_dot", 71, "", "JAR16.EXE", "", nullptr, "SUB.J01\\X", "JAR16.EXE x -y  SUB.J01\\X *.* ", nullptr, nullptr},
    {"jar_flag_not_volume", 71, "m", "JAR16.EXE", "", nullptr, "X.JAR", "JAR16.EXE x -y  X.JAR *.* ", nullptr, nullptr},
    // ESP (72): everything in the action.
    {"esp_nopaths_replace", 72, "NR", "UNESP.EXE", "", nullptr, nullptr, "UNESP.EXE ey A.DAT *.*", nullptr, nullptr},
    {"esp_view_replace", 72, "VR", "UNESP.EXE", "", nullptr, nullptr, "UNESP.EXE v A.DAT *.*", nullptr, nullptr},
    {"esp_view_password", 72, "VG", "UNESP.EXE", "", nullptr, nullptr, "UNESP.EXE vPSecret A.DAT *.*", nullptr, nullptr},
    {"esp_test_nopaths", 72, "TN", "UNESP.EXE", "", nullptr, nullptr, "UNESP.EXE tsy A.DAT *.*", nullptr, nullptr},
    {"esp_print_stays", 72, "PQ", "UNESP.EXE", kOut, nullptr, nullptr, "UNESP x A.DAT *.* >PRN", nullptr, nullptr},
    {"esp_quiet_target", 72, "QNRG", "UNESP.EXE", kOut, nullptr, nullptr,
     "UNESP eyPSecret D:\\WORK\\A.DAT *.* >NUL", kOutDir, nullptr},
    // ZPack (73)
    {"zpack_replace", 73, "R", "ZPACK.EXE", "", nullptr, nullptr, "ZPACK.EXE x /o A.DAT *.*", nullptr, nullptr},
    {"zpack_view", 73, "V", "ZPACK.EXE", "", nullptr, nullptr, "ZPACK.EXE l  A.DAT *.*", nullptr, nullptr},
    {"zpack_view_replace", 73, "VR", "ZPACK.EXE", "", nullptr, nullptr, "ZPACK.EXE l /o A.DAT *.*", nullptr, nullptr},
    {"zpack_ignored", 73, "TNUG", "ZPACK.EXE", "", nullptr, nullptr, "ZPACK.EXE x  A.DAT *.*", nullptr, nullptr},
    {"zpack_print_stays", 73, "PQ", "ZPACK.EXE", kOut, nullptr, nullptr, "ZPACK x /o A.DAT *.* >PRN", nullptr, nullptr},
    {"zpack_quiet_replace", 73, "QR", "ZPACK.EXE", kOut, nullptr, nullptr, "ZPACK x /o D:\\WORK\\A.DAT *.* >NUL", kOutDir, nullptr},
    // SKY (76): "A" pre-loaded for /Q, x and t; never for /P.
    {"sky_specs", 76, "", "SKY.EXE", "", " *.TXT", nullptr, "SKY.EXE x A.DAT  *.TXT", nullptr, "A"},
    {"sky_user_all_kept", 76, "", "SKY.EXE", "", " *.*", nullptr, "SKY.EXE x A.DAT  *.*", nullptr, "A"},
    {"sky_view", 76, "V", "SKY.EXE", "", nullptr, nullptr, "SKY.EXE l A.DAT ", nullptr, nullptr},
    {"sky_view_quiet", 76, "VQ", "SKY.EXE", "", nullptr, nullptr, "SKY l A.DAT  >NUL", nullptr, "A"},
    {"sky_test", 76, "T", "SKY.EXE", "", nullptr, nullptr, "SKY.EXE t A.DAT ", nullptr, "A"},
    {"sky_test_nopaths", 76, "TN", "SKY.EXE", "", nullptr, nullptr, "SKY.EXE t A.DAT ", nullptr, "A"},
    {"sky_ignored", 76, "RUG", "SKY.EXE", "", nullptr, nullptr, "SKY.EXE x A.DAT ", nullptr, "A"},
    {"sky_print_stays", 76, "P", "SKY.EXE", kOut, nullptr, nullptr, "SKY x A.DAT  >PRN", nullptr, nullptr},
    {"sky_print_quiet", 76, "PQ", "SKY.EXE", "", nullptr, nullptr, "SKY x A.DAT  >PRN", nullptr, nullptr},
    {"sky_print_nopaths", 76, "PN", "SKY.EXE", "", nullptr, nullptr, "SKY e A.DAT  >PRN", nullptr, nullptr},
    {"sky_quiet_target", 76, "Q", "SKY.EXE", kOut, nullptr, nullptr, "SKY x D:\\WORK\\A.DAT  >NUL", kOutDir, "A"},
    {"sky_nopaths_target", 76, "N", "SKY.EXE", kOut, nullptr, nullptr, "SKY.EXE e D:\\WORK\\A.DAT ", kOutDir, nullptr},
    // ARI (77)
    {"ari_plain", 77, "", "ARI.EXE", "", nullptr, nullptr, "ARI.EXE x -+ -hy  A.DAT *.*", nullptr, nullptr},
    {"ari_view_nopaths", 77, "VN", "ARI.EXE", "", nullptr, nullptr, "ARI.EXE l -+ -hy -i  A.DAT *.*", nullptr, nullptr},
    {"ari_test_replace", 77, "TR", "ARI.EXE", "", nullptr, nullptr, "ARI.EXE t -+ -hy  A.DAT *.*", nullptr, nullptr},
    {"ari_replace_over_update", 77, "RUN", "ARI.COM", "", nullptr, nullptr, "ARI.COM x -+ -hy -o -i  A.DAT *.*", nullptr, nullptr},
    {"ari_update", 77, "U", "ARI.EXE", "", nullptr, nullptr, "ARI.EXE x -+ -hy -On  A.DAT *.*", nullptr, nullptr},
    {"ari_password", 77, "G", "ARI.EXE", "", nullptr, nullptr, "ARI.EXE x -+ -hy -gSecret A.DAT *.*", nullptr, nullptr},
    {"ari_print_target", 77, "PQ", "ARI.EXE", kOut, nullptr, nullptr, "ARI p -+ -hy  D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"ari_print_nopaths", 77, "PN", "ARI.EXE", "", nullptr, nullptr, "ARI p -+ -hy -i  A.DAT *.* >PRN", nullptr, nullptr},
    {"ari_quiet", 77, "Q", "ARI.EXE", "", nullptr, nullptr, "ARI x -+ -hy  A.DAT *.* >NUL", nullptr, nullptr},
    {"ari_volume_numbered", 77, "RN", "ARI.EXE", "", nullptr, "X.001", "ARI.EXE x -+ -hy -o -i -v  X.001 *.*", nullptr, nullptr},
    {"ari_no_volume_j01", 77, "", "ARI.EXE", "", nullptr, "X.J01", "ARI.EXE x -+ -hy  X.J01 *.*", nullptr, nullptr},
    {"ari_flag_not_volume", 77, "m", "ARI.EXE", "", nullptr, "X.ARI", "ARI.EXE x -+ -hy  X.ARI *.*", nullptr, nullptr},
    // UFA (78)
    {"ufa_plain", 78, "RU", "UFA.EXE", "", nullptr, nullptr, "UFA.EXE x -y -std  A.DAT *.*", nullptr, nullptr},
    {"ufa_view_nopaths", 78, "VN", "UFA.EXE", "", nullptr, nullptr, "UFA.EXE l -y -std  A.DAT *.*", nullptr, nullptr},
    {"ufa_test", 78, "TN", "UFA.EXE", "", nullptr, nullptr, "UFA.EXE t -y -std  A.DAT *.*", nullptr, nullptr},
    {"ufa_print_target", 78, "P", "UFA.EXE", kOut, nullptr, nullptr, "UFA e -y -std  D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"ufa_quiet", 78, "QG", "UFA.EXE", "", nullptr, nullptr, "UFA x -y -std -gSecret A.DAT *.* >NUL", nullptr, nullptr},
    // FOXSQZ (80)
    {"foxsqz_plain", 80, "T", "FOXSQZ.EXE", "", nullptr, nullptr, "FOXSQZ.EXE UPR A.DAT *.*", nullptr, nullptr},
    {"foxsqz_replace", 80, "R", "FOXSQZ.EXE", "", nullptr, nullptr, "FOXSQZ.EXE UPRO A.DAT *.*", nullptr, nullptr},
    {"foxsqz_print_target", 80, "P", "FOXSQZ.EXE", kOut, nullptr, nullptr, "FOXSQZ UPR D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"foxsqz_quiet_view", 80, "VQ", "FOXSQZ.EXE", "", nullptr, nullptr, "FOXSQZ L A.DAT *.* >NUL", nullptr, nullptr},
    // AR7 (81)
    {"ar7_plain", 81, "TNR", "AR7.EXE", "", nullptr, nullptr, "AR7.EXE x A.DAT ", nullptr, nullptr},
    {"ar7_specs", 81, "", "AR7.EXE", "", " *.TXT", nullptr, "AR7.EXE x A.DAT  *.TXT", nullptr, nullptr},
    {"ar7_user_all_kept", 81, "", "AR7.EXE", "", " *.*", nullptr, "AR7.EXE x A.DAT  *.*", nullptr, nullptr},
    {"ar7_view", 81, "V", "AR7.EXE", "", nullptr, nullptr, "AR7.EXE l A.DAT ", nullptr, nullptr},
    {"ar7_print_target", 81, "PQ", "AR7.EXE", kOut, nullptr, nullptr, "AR7 p D:\\WORK\\A.DAT  >PRN", kOutDir, nullptr},
    {"ar7_quiet_view", 81, "VQ", "AR7.EXE", "", nullptr, nullptr, "AR7 l A.DAT  >NUL", nullptr, nullptr},
    // TSComp (82)
    {"tscomp_plain", 82, "", "TSCOMP.EXE", "", nullptr, nullptr, "TSCOMP.EXE -d -h A.DAT ", nullptr, nullptr},
    {"tscomp_second_name", 82, "T", "COMPRESS.EXE", "", nullptr, nullptr, "COMPRESS.EXE -d -h A.DAT ", nullptr, nullptr},
    {"tscomp_print_target", 82, "P", "TSCOMP.EXE", kOut, nullptr, nullptr, "TSCOMP -d -h D:\\WORK\\A.DAT  >PRN", kOutDir, nullptr},
    {"tscomp_quiet_specs", 82, "Q", "TSCOMP.EXE", "", " X.TXT", nullptr, "TSCOMP -d -h A.DAT  X.TXT >NUL", nullptr, nullptr},
    {"tscomp_quiet_view", 82, "VQ", "TSCOMP.EXE", "", nullptr, nullptr, "TSCOMP -l -h A.DAT  >NUL", nullptr, nullptr},
    // PPMZ (83)
    {"ppmz_wild", 83, "", "PPMZ.EXE", "", " *.TXT", nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr, nullptr},
    {"ppmz_question", 83, "VTNR", "PPMZ.EXE", "", " A?.DAT", nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr, nullptr},
    {"ppmz_empty", 83, "", "PPMZ.EXE", "", "", nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr, nullptr},
    {"ppmz_quiet_target", 83, "Q", "PPMZ.EXE", kOut, nullptr, nullptr, "PPMZ D:\\WORK\\A.DAT OUTFILE >NUL", kOutDir, nullptr},
    {"ppmz_print_target", 83, "PQ", "PPMZ4GW.EXE", kOut, " R.DAT", nullptr, "PPMZ4GW D:\\WORK\\A.DAT  R.DAT >PRN", kOutDir, nullptr},
    // MP3 (85)
    {"mp3_target", 85, "VT", "PDC.EXE", kOut, nullptr, nullptr, "PDC.EXE D:\\WORK\\A.DAT ", kOutDir, nullptr},
    {"mp3_user_all_kept", 85, "", "PDC.EXE", "", " *.*", nullptr, "PDC.EXE A.DAT  *.*", nullptr, nullptr},
    {"mp3_print_stays", 85, "P", "PDC.EXE", kOut, nullptr, nullptr, "PDC A.DAT  >PRN", nullptr, nullptr},
    {"mp3_quiet_specs", 85, "Q", "PDC.EXE", "", " X.MP3", nullptr, "PDC A.DAT  X.MP3 >NUL", nullptr, nullptr},
    // ZET (86)
    {"zet_plain", 86, "RUG", "ZET.EXE", "", nullptr, nullptr, "ZET.EXE x  A.DAT *.*", nullptr, nullptr},
    {"zet_view_nopaths", 86, "VN", "ZET.EXE", "", nullptr, nullptr, "ZET.EXE l  A.DAT *.*", nullptr, nullptr},
    {"zet_nopaths", 86, "N", "ZET.EXE", "", nullptr, nullptr, "ZET.EXE e  A.DAT *.*", nullptr, nullptr},
    {"zet_print_target", 86, "PQ", "ZET.EXE", kOut, nullptr, nullptr, "ZET x D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"zet_print_nopaths", 86, "PN", "ZET.EXE", "", nullptr, nullptr, "ZET e A.DAT *.* >PRN", nullptr, nullptr},
    {"zet_quiet_nopaths", 86, "QN", "ZET.EXE", "", nullptr, nullptr, "ZET e  A.DAT *.* >NUL", nullptr, nullptr},
    // XPack (87, 88, 93): always the interpreter. D:\OUT exists for these.
    {"xpack_data_view", 87, "V", "XPACK.COM", "", nullptr, nullptr, "XPACK -l  A.DAT *.*", nullptr, nullptr},
    {"xpack_data_test", 87, "TNRUG", "XPACK.COM", "", nullptr, nullptr, "XPACK -t  A.DAT *.*", nullptr, nullptr},
    {"xpack_data_specs", 87, "", "XPACK.COM", "", " *.TXT", nullptr, "XPACK -e  A.DAT  *.TXT", nullptr, nullptr},
    {"xpack_data_quiet_target", 87, "VQ", "XPACK.COM", kOut, nullptr, nullptr, "XPACK -l  D:\\WORK\\A.DAT *.* >NUL", kOutDir, nullptr},
    {"xpack_data_print_quiet", 87, "PQ", "XPACK.COM", kOut, nullptr, nullptr, "XPACK A.DAT *.* >PRN", nullptr, nullptr},
    {"xpack_data_along_path", 87, "", "tools/XPACK.COM", "", nullptr, nullptr, "D:\\TOOLS\\XPACK -e  A.DAT *.*", nullptr, nullptr},
    {"xpack_disk_none", 88, "V", "XPACK.COM", "", " *.TXT", nullptr, "XPACK -u A: A.DAT ", nullptr, nullptr},
    {"xpack_disk_b_sub", 88, "", "XPACK.COM", "B:\\SUB\\", nullptr, nullptr, "XPACK -u B: A.DAT ", nullptr, nullptr},
    {"xpack_disk_b_drive", 88, "T", "XPACK.COM", "B:", nullptr, nullptr, "XPACK -u B: A.DAT ", nullptr, nullptr},
    {"xpack_disk_a_root", 88, "", "XPACK.COM", "A:\\", nullptr, nullptr, "XPACK -u A: A.DAT ", nullptr, nullptr},
    {"xpack_disk_quiet", 88, "Q", "XPACK.COM", kOut, nullptr, nullptr, "XPACK -u A: A.DAT  >NUL", nullptr, nullptr},
    {"xpack_disk_print", 88, "P", "XPACK.COM", "B:\\", nullptr, nullptr, "XPACK A.DAT  >PRN", nullptr, nullptr},
    {"xpack_single_target", 93, "V", "XPACK.COM", kOut, " *.TXT", nullptr, "XPACK -ud D:\\OUT\\ A.DAT ", nullptr, nullptr},
    {"xpack_single_quiet", 93, "Q", "XPACK.COM", "", nullptr, nullptr, "XPACK -ud  A.DAT  >NUL", nullptr, nullptr},
    {"xpack_single_print", 93, "P", "XPACK.COM", "", nullptr, nullptr, "XPACK A.DAT  >PRN", nullptr, nullptr},
    // ARQ (89): the target as the last field, ".\" without one.
    {"arq_specs", 89, "NU", "ARQ.EXE", "", " *.TXT", nullptr, "ARQ.EXE -x   A.DAT  *.TXT .\\", nullptr, nullptr},
    {"arq_user_all_kept", 89, "", "ARQ.EXE", "", " *.*", nullptr, "ARQ.EXE -x   A.DAT  *.* .\\", nullptr, nullptr},
    {"arq_view_replace", 89, "VR", "ARQ.EXE", "", nullptr, nullptr, "ARQ.EXE -v -o  A.DAT  .\\", nullptr, nullptr},
    {"arq_test", 89, "T", "ARQ.EXE", "", nullptr, nullptr, "ARQ.EXE -t   A.DAT  .\\", nullptr, nullptr},
    {"arq_password", 89, "G", "ARQ.EXE", "", nullptr, nullptr, "ARQ.EXE -x  -pSecret A.DAT  .\\", nullptr, nullptr},
    {"arq_target_no_cd", 89, "", "ARQ.EXE", kOut, nullptr, nullptr, "ARQ.EXE -x   A.DAT  D:\\OUT\\", nullptr, nullptr},
    {"arq_print_target", 89, "P", "ARQ.EXE", kOut, nullptr, nullptr, "ARQ -x   A.DAT  D:\\OUT\\ >PRN", nullptr, nullptr},
    {"arq_quiet_password", 89, "QG", "ARQ.EXE", "", nullptr, nullptr, "ARQ -x  -l -pSecret A.DAT  .\\ >NUL", nullptr, nullptr},
    // VEX (90)
    {"vex_plain", 90, "U", "VEX.EXE", "", nullptr, nullptr, "VEX.EXE x -r -c- -y  A.DAT ", nullptr, nullptr},
    {"vex_specs", 90, "", "VEX.EXE", "", " *.TXT", nullptr, "VEX.EXE x -r -c- -y  A.DAT  *.TXT", nullptr, nullptr},
    {"vex_user_all_kept", 90, "", "VEX.EXE", "", " *.*", nullptr, "VEX.EXE x -r -c- -y  A.DAT  *.*", nullptr, nullptr},
    {"vex_print_target", 90, "P", "tools/VEX.EXE", kOut, nullptr, nullptr, "D:\\TOOLS\\VEX e -r -c- -y  D:\\WORK\\A.DAT  >PRN", kOutDir, nullptr},
    {"vex_view_replace", 90, "VR", "VEX.EXE", "", nullptr, nullptr, "VEX.EXE l -r -c- -y  A.DAT ", nullptr, nullptr},
    {"vex_view_nopaths", 90, "VN", "VEX.EXE", "", nullptr, nullptr, "VEX.EXE e -r -c- -y  A.DAT ", nullptr, nullptr},
    {"vex_test_nopaths", 90, "TN", "VEX.EXE", "", " *.TXT", nullptr, "VEX.EXE e -r -c- -y  A.DAT ", nullptr, nullptr},
    {"vex_test_replace", 90, "TR", "VEX.EXE", "", nullptr, nullptr, "VEX.EXE t -r -c- -y  A.DAT ", nullptr, nullptr},
    {"vex_nopaths_replace", 90, "NR", "VEX.EXE", "", nullptr, nullptr, "VEX.EXE e -r -yo  A.DAT ", nullptr, nullptr},
    {"vex_password", 90, "G", "VEX.EXE", "", nullptr, nullptr, "VEX.EXE x -r -c- -y -pSecret A.DAT ", nullptr, nullptr},
    {"vex_target", 90, "", "VEX.EXE", kOut, nullptr, nullptr, "VEX.EXE x -r -c- -y  D:\\WORK\\A.DAT ", kOutDir, nullptr},
    {"vex_print_quiet", 90, "PQ", "VEX.EXE", "", nullptr, nullptr, "VEX e -r -c- -y  A.DAT  >PRN", nullptr, nullptr},
    {"vex_quiet", 90, "Q", "VEX.EXE", "", nullptr, nullptr, "VEX x -r -c- -y  A.DAT >NUL", nullptr, nullptr},
    {"vex_quiet_along_path", 90, "QV", "tools/VEX.EXE", "", nullptr, nullptr, "D:\\TOOLS\\VEX l -r -c- -y  A.DAT >NUL", nullptr, nullptr},
    // Squash (91)
    {"squash_plain", 91, "T", "SQUASH.EXE", "", " *.TXT", nullptr, "SQUASH.EXE x A.DAT  ", nullptr, nullptr},
    {"squash_nopaths", 91, "N", "SQUASH.EXE", "", nullptr, nullptr, "SQUASH.EXE e A.DAT  ", nullptr, nullptr},
    {"squash_view_nopaths", 91, "VN", "SQUASH.EXE", "", nullptr, nullptr, "SQUASH.EXE v A.DAT  ", nullptr, nullptr},
    {"squash_nopaths_replace", 91, "NR", "SQUASH.EXE", "", nullptr, nullptr, "SQUASH.EXE e A.DAT  -y", nullptr, nullptr},
    {"squash_print_stays", 91, "PQR", "SQUASH.EXE", kOut, nullptr, nullptr, "SQUASH x A.DAT  -y>PRN", nullptr, nullptr},
    {"squash_quiet_target", 91, "QV", "SQUASH.EXE", kOut, nullptr, nullptr, "SQUASH v D:\\WORK\\A.DAT  -y>NUL", kOutDir, nullptr},
    // Terse (92)
    {"terse_no_specs", 92, "NR", "TERSE16.EXE", "", " *.TXT", nullptr, "TERSE16.EXE A.DAT ", nullptr, nullptr},
    {"terse_view", 92, "V", "TERSE16.EXE", "", nullptr, nullptr, "TERSE16.EXE A.DAT -h", nullptr, nullptr},
    {"terse_test", 92, "T", "TERSE.EXE", "", nullptr, nullptr, "TERSE.EXE A.DAT -h", nullptr, nullptr},
    {"terse_quiet", 92, "Q", "TERSE16.EXE", "", nullptr, nullptr, "TERSE16 A.DAT >NUL", nullptr, nullptr},
    {"terse_quiet_test", 92, "TQ", "TERSE16.EXE", "", nullptr, nullptr, "TERSE16 A.DAT -h>NUL", nullptr, nullptr},
    {"terse_print_stays", 92, "PQ", "TERSE16.EXE", kOut, nullptr, nullptr, "TERSE16 A.DAT>PRN", nullptr, nullptr},
    {"terse_target", 92, "", "TERSE16.EXE", kOut, nullptr, nullptr, "TERSE16.EXE D:\\WORK\\A.DAT ", kOutDir, nullptr},
    // Stuffit (94)
    {"stuffit_plain", 94, "G", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -c  A.DAT *.*", nullptr, nullptr},
    {"stuffit_view_replace", 94, "VR", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -l  A.DAT *.*", nullptr, nullptr},
    {"stuffit_view_nopaths", 94, "VN", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -l  -d A.DAT *.*", nullptr, nullptr},
    {"stuffit_test", 94, "T", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -t  A.DAT *.*", nullptr, nullptr},
    {"stuffit_update_nopaths", 94, "UN", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -c -n -d A.DAT *.*", nullptr, nullptr},
    {"stuffit_replace_over_update", 94, "RU", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -c -r A.DAT *.*", nullptr, nullptr},
    {"stuffit_nopaths", 94, "N", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -c  -d A.DAT *.*", nullptr, nullptr},
    {"stuffit_print_target", 94, "PQ", "UNSTUFF.EXE", kOut, nullptr, nullptr, "UNSTUFF -c  D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"stuffit_quiet", 94, "Q", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF -c  A.DAT *.* >NUL", nullptr, nullptr},
    // UHarc (97)
    {"uharc_plain", 97, "TUG", "UHARC.EXE", "", nullptr, nullptr, "UHARC.EXE r -pr A.DAT *.*", nullptr, nullptr},
    {"uharc_view_replace", 97, "VR", "UHARC.EXE", "", nullptr, nullptr, "UHARC.EXE l -pr A.DAT *.*", nullptr, nullptr},
    {"uharc_view_nopaths", 97, "VN", "UHARC.EXE", "", nullptr, nullptr, "UHARC.EXE l -pn A.DAT *.*", nullptr, nullptr},
    {"uharc_replace", 97, "R", "UHARC.EXE", "", nullptr, nullptr, "UHARC.EXE r -o A.DAT *.*", nullptr, nullptr},
    {"uharc_print_target", 97, "P", "UHARC.EXE", kOut, nullptr, nullptr, "UHARC r -pr D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"uharc_quiet", 97, "QN", "UHARC.EXE", "", nullptr, nullptr, "UHARC r -pn A.DAT *.* >NUL", nullptr, nullptr},
    // ABComp (98)
    {"abcomp_plain", 98, "VTNRUG", "ABCOMP.EXE", "", " X.TXT", nullptr, "ABCOMP.EXE A.DAT", nullptr, nullptr},
    {"abcomp_target", 98, "", "ABCOMP.EXE", kOut, nullptr, nullptr, "ABCOMP.EXE D:\\WORK\\A.DAT", kOutDir, nullptr},
    {"abcomp_print_stays", 98, "PQ", "ABCOMP.EXE", kOut, nullptr, nullptr, "ABCOMP A.DAT>PRN", nullptr, nullptr},
    {"abcomp_quiet_target", 98, "Q", "ABCOMP.EXE", kOut, nullptr, nullptr, "ABCOMP D:\\WORK\\A.DAT >NUL", kOutDir, nullptr},
    // CMP (99): listing and test run nothing.
    {"cmp_plain", 99, "NUG", "COMPRESS.EXE", "", " X.TXT", nullptr, "COMPRESS.EXE A.DAT /e /f ", nullptr, nullptr},
    {"cmp_test_reports", 99, "T", "COMPRESS.EXE", "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"cmp_view_quiet_reports", 99, "VQR", "COMPRESS.EXE", "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"cmp_quiet", 99, "Q", "COMPRESS.EXE", "", nullptr, nullptr, "COMPRESS A.DAT /e /f  >NUL", nullptr, nullptr},
    {"cmp_quiet_replace", 99, "QR", "COMPRESS.EXE", kOut, nullptr, nullptr, "COMPRESS D:\\WORK\\A.DAT /e /f /a >NUL", kOutDir, nullptr},
    {"cmp_print_specs", 99, "PQR", "COMPRESS.EXE", kOut, " X.TXT", nullptr, "COMPRESS A.DAT  X.TXT /e /f >PRN", nullptr, nullptr},
    {"cmp_target", 99, "", "COMPRESS.EXE", kOut, nullptr, nullptr, "COMPRESS.EXE D:\\WORK\\A.DAT /e /f ", kOutDir, nullptr},
    // LZO (101)
    {"lzo_ignored", 101, "NUG", "LZOP.EXE", "", " X.TXT", nullptr, "LZOP.EXE -d -v A.DAT", nullptr, nullptr},
    {"lzo_view_replace", 101, "VR", "LZOP.EXE", "", nullptr, nullptr, "LZOP.EXE -l -v A.DAT", nullptr, nullptr},
    {"lzo_test", 101, "T", "LZOP.EXE", "", nullptr, nullptr, "LZOP.EXE -t -v A.DAT", nullptr, nullptr},
    {"lzo_replace", 101, "R", "LZOP.EXE", "", nullptr, nullptr, "LZOP.EXE -d -f A.DAT", nullptr, nullptr},
    {"lzo_print_target", 101, "P", "LZOP.EXE", kOut, nullptr, nullptr, "LZOP -d -q D:\\WORK\\A.DAT >PRN", kOutDir, nullptr},
    {"lzo_print_replace", 101, "PR", "LZOP.EXE", "", nullptr, nullptr, "LZOP -d -q A.DAT >PRN", nullptr, nullptr},
    {"lzo_quiet_view", 101, "QV", "LZOP.EXE", "", nullptr, nullptr, "LZOP -l -q A.DAT >NUL", nullptr, nullptr},
    // szip (102): the output file named after the archive.
    {"szip_plain", 102, "VT", "SUNZIP.EXE", "", " *.TXT", nullptr, "SUNZIP.EXE A.DAT A.SUZ", nullptr, nullptr},
    {"szip_long_base", 102, "", "SUNZIP.EXE", "", nullptr, "LONGNAME.SZ", "SUNZIP.EXE LONGNAME.SZ LONGNAME.SUZ", nullptr, nullptr},
    {"szip_absolute", 102, "", "SUNZIP.EXE", kOut, nullptr, "D:\\IN\\X.SZ", "SUNZIP.EXE D:\\IN\\X.SZ D:\\IN\\X.SUZ", kOutDir, nullptr},
    {"szip_quiet_target", 102, "Q", "SUNZIP.EXE", kOut, nullptr, "SUB\\X.SZ", "SUNZIP D:\\WORK\\SUB\\X.SZ SUB\\X.SUZ >NUL", kOutDir, nullptr},
    {"szip_print_stays", 102, "PQ", "SUNZIP.EXE", kOut, nullptr, nullptr, "SUNZIP A.DAT>PRN", nullptr, nullptr},
    // Splint (103)
    {"splint_plain", 103, "VTNRU", "SPLINT.EXE", "", nullptr, nullptr, "SPLINT.EXE -d  A.DAT", nullptr, nullptr},
    {"splint_print_target", 103, "P", "SPLINT.EXE", kOut, nullptr, nullptr, "SPLINT -d  D:\\WORK\\A.DAT >PRN", kOutDir, nullptr},
    {"splint_quiet_password", 103, "QG", "SPLINT.EXE", "", nullptr, nullptr, "SPLINT -d -gSecret A.DAT >NUL", nullptr, nullptr},
    // CAR (106)
    {"car_plain", 106, "NRUG", "CAR.EXE", "", nullptr, nullptr, "CAR.EXE x A.DAT *.*", nullptr, nullptr},
    {"car_view", 106, "V", "CAR.EXE", "", nullptr, nullptr, "CAR.EXE v A.DAT *.*", nullptr, nullptr},
    {"car_print_target", 106, "PQ", "CAR.EXE", kOut, nullptr, nullptr, "CAR p D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"car_quiet_test", 106, "QT", "CAR.EXE", "", nullptr, nullptr, "CAR t A.DAT *.* >NUL", nullptr, nullptr},
    // BOA (108)
    {"boa_plain", 108, "RUG", "BOA.EXE", "", nullptr, nullptr, "BOA.EXE -x A.DAT *.*", nullptr, nullptr},
    {"boa_nopaths", 108, "N", "BOA.EXE", "", nullptr, nullptr, "BOA.EXE -e A.DAT *.*", nullptr, nullptr},
    {"boa_test_nopaths", 108, "TN", "BOA.EXE", "", nullptr, nullptr, "BOA.EXE -t A.DAT *.*", nullptr, nullptr},
    {"boa_print_target", 108, "PN", "BOA.EXE", kOut, nullptr, nullptr, "BOA -e D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"boa_quiet", 108, "Q", "BOA.EXE", "", nullptr, nullptr, "BOA -x A.DAT *.* >NUL", nullptr, nullptr},
    // InstallShield Z (109)
    {"ishz_plain", 109, "G", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP.EXE A.DAT *.* -d  -i", nullptr, nullptr},
    {"ishz_nopaths", 109, "N", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP.EXE A.DAT *.* -d ", nullptr, nullptr},
    {"ishz_view_replace", 109, "VR", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP.EXE A.DAT *.* -l  -i", nullptr, nullptr},
    {"ishz_test", 109, "T", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP.EXE A.DAT *.* -dt  -i", nullptr, nullptr},
    {"ishz_replace_over_update", 109, "RU", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP.EXE A.DAT *.* -d -o -i", nullptr, nullptr},
    {"ishz_update", 109, "U", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP.EXE A.DAT *.* -d -ox -i", nullptr, nullptr},
    {"ishz_replace_nopaths", 109, "RN", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP.EXE A.DAT *.* -d -o", nullptr, nullptr},
    {"ishz_quiet", 109, "Q", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP A.DAT *.* -d  -i -h>NUL", nullptr, nullptr},
    {"ishz_quiet_nopaths", 109, "QN", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP A.DAT *.* -d  -h>NUL", nullptr, nullptr},
    {"ishz_print_nopaths", 109, "PN", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP A.DAT *.* -d  -h>PRN", nullptr, nullptr},
    {"ishz_print_target", 109, "PQ", "ICOMP.EXE", kOut, " SETUP.EXE", nullptr,
     "ICOMP D:\\WORK\\A.DAT  SETUP.EXE -d  -i -h>PRN", kOutDir, nullptr},
    // ARG (110), Gather (111), QFC (115)
    {"arg_plain", 110, "TNRUG", "ARG.EXE", "", nullptr, nullptr, "ARG.EXE e A.DAT *.*", nullptr, nullptr},
    {"arg_print_target", 110, "P", "ARG.EXE", kOut, nullptr, nullptr, "ARG e D:\\WORK\\A.DAT *.* >PRN", kOutDir, nullptr},
    {"arg_quiet_view", 110, "QV", "ARG.EXE", "", nullptr, nullptr, "ARG l A.DAT *.* >NUL", nullptr, nullptr},
    {"gather_plain", 111, "VTNRUG", "XTRACT.EXE", "", " X.TXT", nullptr, "XTRACT.EXE A.DAT", nullptr, nullptr},
    {"gather_print_target", 111, "PQ", "XTRACT.EXE", kOut, nullptr, nullptr, "XTRACT D:\\WORK\\A.DAT >PRN", kOutDir, nullptr},
    {"gather_quiet", 111, "Q", "XTRACT.EXE", "", nullptr, nullptr, "XTRACT A.DAT >NUL", nullptr, nullptr},
    {"qfc_plain", 115, "TNRUG", "QFC.EXE", "", nullptr, nullptr, "QFC.EXE -x A.DAT *.*", nullptr, nullptr},
    {"qfc_view", 115, "V", "QFC.EXE", "", nullptr, nullptr, "QFC.EXE -l A.DAT *.*", nullptr, nullptr},
    {"qfc_print_target", 115, "PQ", "QFC.EXE", kOut, nullptr, nullptr, "QFC -x D:\\WORK\\A.DAT *.*>PRN", kOutDir, nullptr},
    {"qfc_quiet_view", 115, "QV", "QFC.EXE", "", nullptr, nullptr, "QFC -l A.DAT *.*>NUL", nullptr, nullptr},
};

bool AlwaysThroughInterpreter(int code) { return code == 87 || code == 88 || code == 93; }

class AuditLines : public DispatchTest, public ::testing::WithParamInterface<AuditCase> {
 protected:
  void PlaceTools(const std::string& tools) {
    for (std::size_t start = 0; start < tools.size();) {
      std::size_t end = tools.find(' ', start);
      if (end == std::string::npos) end = tools.size();
      std::string name = tools.substr(start, end - start);
      Write(name.rfind("tools/", 0) == 0 ? name : "work/" + name);
      start = end + 1;
    }
  }
};

TEST_P(AuditLines, ComposesTheLine) {
  const AuditCase& c = GetParam();
  PlaceTools(c.tools);
  std::filesystem::create_directories(Host("work/sub"));
  // XPack Data enters only a target that exists.
  if (c.code == 87) std::filesystem::create_directories(Host("out"));
  SetSwitchLetters(c.switches);
  // The /X fields reach the launcher unchanged.
  options.SwapAllowed = true;
  options.SwapMethods = 0x0207;
  job.TypeCode = static_cast<std::uint8_t>(c.code);
  job.UnpackDir = c.target;
  if (c.specs) job.FileSpecs = c.specs;
  if (c.archive) job.ArchiveName = c.archive;

  testing::internal::CaptureStdout();
  Dispatch();
  std::string out = testing::internal::GetCapturedStdout();

  if (!c.line) {
    EXPECT_TRUE(fakeLauncher.runs.empty());
    return;
  }
  ASSERT_EQ(fakeLauncher.runs.size(), 1u) << out;
  const RecordedRun& run = fakeLauncher.runs[0];
  EXPECT_EQ(run.line, c.line);
  EXPECT_EQ(run.dir, c.dir ? c.dir : "D:\\WORK");
  EXPECT_TRUE(run.swapAllowed);
  EXPECT_EQ(run.swapMethods, 0x0207);
  EXPECT_EQ(run.keys, c.keys ? c.keys : "");
  // Only SKY touches the keyboard buffer, and it empties it after every run.
  EXPECT_EQ(fakeLauncher.clears, c.code == 76 ? 1 : 0);
  EXPECT_TRUE(fakeLauncher.stuffed.empty());
  std::string first = run.line.substr(0, run.line.find(' '));
  bool direct = first.find('.') != std::string::npos;
  bool redirected = run.line.find('>') != std::string::npos;
  EXPECT_EQ(!direct, redirected || AlwaysThroughInterpreter(c.code));
  EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
  // Nothing but the run: no message from the handler.
  EXPECT_EQ(out, "");
}

INSTANTIATE_TEST_SUITE_P(Codes63To115, AuditLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AuditCase>& info) { return std::string(info.param.name); });

// The leftover SKYTMP2.&&& is removed from the archive's directory, not from
// the target or the current directory; also after a print run.
TEST_F(DispatchTest, SkyLeftoverBesideTheArchive) {
  Write("work/SKY.EXE");
  Write("work/sub/A.DAT");
  Write("work/sub/SKYTMP2.&&&");
  Write("work/SKYTMP2.&&&");
  Write("out/SKYTMP2.&&&");
  job.TypeCode = 76;
  job.ArchiveName = "SUB\\A.DAT";
  job.UnpackDir = "D:\\OUT\\";
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "SKY.EXE x D:\\WORK\\SUB\\A.DAT ");
  EXPECT_FALSE(Exists("work/sub/SKYTMP2.&&&"));
  EXPECT_TRUE(Exists("work/SKYTMP2.&&&"));
  EXPECT_TRUE(Exists("out/SKYTMP2.&&&"));

  Write("work/sub/SKYTMP2.&&&");
  fakeLauncher.Reset();
  options.PrintFiles = true;
  job.ArchiveName = "SUB\\A.DAT";
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  EXPECT_EQ(fakeLauncher.runs[0].line, "SKY x SUB\\A.DAT  >PRN");
  EXPECT_EQ(fakeLauncher.runs[0].keys, "");
  EXPECT_EQ(fakeLauncher.clears, 1);
  EXPECT_FALSE(Exists("work/sub/SKYTMP2.&&&"));
  EXPECT_TRUE(Exists("work/SKYTMP2.&&&"));
}

// CMP listing or test: the identification report under the archive's name
// and code 99, nothing run, no target created, nothing deleted.
TEST_F(DispatchTest, CmpListingOnlyReports) {
  Write("work/COMPRESS.EXE");
  Write("work/A.DAT");
  for (bool test : {false, true}) {
    options = Options();
    options.ViewContents = !test;
    options.TestArchive = test;
    options.DeleteArchive = true;
    job.TypeCode = 99;
    job.ArchiveName = "A.DAT";
    job.UnpackDir = "D:\\OUT\\";
    fakeLauncher.Reset();
    testing::internal::CaptureStdout();
    Dispatch();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("A.DAT"), std::string::npos) << out;
    EXPECT_NE(out.find("(99)\r\n"), std::string::npos) << out;
    EXPECT_TRUE(fakeLauncher.runs.empty());
    EXPECT_FALSE(Exists("out"));
    EXPECT_TRUE(Exists("work/A.DAT"));
    EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
  }
}

// A composed line is cut at 255 characters, redirection included.
struct LongCase {
  const char* name;
  int code;
  const char* switches;
  const char* tool;
  bool longPassword;  // else long file specifications
  const char* head;   // the line up to the long field
  const char* tail;   // the line after it
};

const LongCase kLongCases[] = {
    {"vex_password", 90, "QG", "VEX.EXE", true, "VEX x -r -c- -y -p", " A.DAT >NUL"},
    {"arq_password", 89, "QG", "ARQ.EXE", true, "ARQ -x  -l -p", " A.DAT  .\\ >NUL"},
    {"ishz_specs", 109, "P", "ICOMP.EXE", false, "ICOMP A.DAT ", " -d  -i -h>PRN"},
    {"jar_specs", 71, "Q", "JAR16.EXE", false, "JAR16 x -y  A.DAT ", "  >NUL"},
};

class AuditLongLines : public DispatchTest, public ::testing::WithParamInterface<LongCase> {};

TEST_P(AuditLongLines, CutAt255) {
  const LongCase& c = GetParam();
  Write(std::string("work/") + c.tool);
  SetSwitchLetters(c.switches);
  job.TypeCode = static_cast<std::uint8_t>(c.code);
  std::string text(240, 'W');
  if (c.longPassword) job.Password = text;
  else job.FileSpecs = " " + text;
  std::string field = c.longPassword ? text : " " + text;
  Dispatch();
  ASSERT_EQ(fakeLauncher.runs.size(), 1u);
  std::string full = std::string(c.head) + field + c.tail;
  ASSERT_GT(full.size(), 255u);
  EXPECT_EQ(fakeLauncher.runs[0].line, full.substr(0, 255));
}

INSTANTIATE_TEST_SUITE_P(Codes63To115, AuditLongLines, ::testing::ValuesIn(kLongCases),
                         [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

}  // namespace
