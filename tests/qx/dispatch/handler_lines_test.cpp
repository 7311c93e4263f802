// Every handler's command lines: type code x switches x program x target x
// file specifications -> the exact line, the directory it runs in and
// whether it goes through the command interpreter.
#include <gtest/gtest.h>

#include <string>

#include "qx/dispatch/dispatch.h"
#include "tests/qx/dispatch/dispatch_fixture.h"

namespace {

struct LineCase {
  const char* name;
  int code;
  const char* switches;  // letters V P T N R U G Q; m = multiple volumes
  const char* tool;      // the program file present in the current directory
  const char* target;    // UnpackDir
  const char* specs;     // FileSpecs; nullptr = "*.*"
  const char* archive;   // nullptr = "A.DAT"
  const char* line;      // expected line; nullptr = nothing runs
  const char* dir;       // directory of the run; nullptr = D:\WORK
};

// Blanks are significant; T = tool path, A = archive.
const LineCase kCases[] = {
    // ZIP (2)
    {"zip_pk_extract", 2, "", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE  -d  A.DAT *.*", nullptr},
    {"zip_pk_nopaths", 2, "N", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE   A.DAT *.*", nullptr},
    {"zip_pk_view", 2, "V", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE -v -d  A.DAT *.*", nullptr},
    {"zip_pk_view_nopaths", 2, "VN", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE -v  A.DAT *.*", nullptr},
    {"zip_pk_nopaths_replace", 2, "NR", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE -o  A.DAT *.*", nullptr},
    {"zip_pk_print", 2, "P", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE -p -d  A.DAT *.*", nullptr},
    {"zip_pk_update", 2, "U", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE -n -d  A.DAT *.*", nullptr},
    {"zip_pk_password", 2, "G", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP.EXE  -d -sSecret A.DAT *.*", nullptr},
    {"zip_pk_quiet", 2, "Q", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP  -d  A.DAT *.* >NUL", nullptr},
    {"zip_pk_quiet_replace", 2, "QR", "PKUNZIP.EXE", "", nullptr, nullptr, "PKUNZIP -o -d  A.DAT *.* >NUL", nullptr},
    {"zip_unzip_extract", 2, "", "UNZIP.EXE", "", nullptr, nullptr, "UNZIP.EXE  -s -C A.DAT *.*", nullptr},
    {"zip_unzip_view", 2, "V", "UNZIP.EXE", "", nullptr, nullptr, "UNZIP.EXE -v -s -C A.DAT *.*", nullptr},
    {"zip_unzip_test", 2, "T", "UNZIP.EXE", "", nullptr, nullptr, "UNZIP.EXE -t -s -C A.DAT *.*", nullptr},
    {"zip_unzip_update", 2, "U", "UNZIP.EXE", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr},
    {"zip_unzip_view_update", 2, "VU", "UNZIP.EXE", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr},
    {"zip_unzip_password_dropped", 2, "G", "UNZIP.EXE", "", nullptr, nullptr, "UNZIP.EXE  -s -C A.DAT *.*", nullptr},
    {"zip_unzip_quiet_view", 2, "QV", "UNZIP.EXE", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr},
    {"zip_unzip_quiet_replace", 2, "QR", "UNZIP.EXE", "", " *.TXT", nullptr, "UNZIP -o A.DAT >NUL", nullptr},
    {"zip_unzip32", 2, "", "UNZIP32.EXE", "", nullptr, nullptr, "UNZIP32.EXE  -s -C A.DAT *.*", nullptr},
    {"zip_target_entered", 2, "", "UNZIP.EXE", "D:\\OUT\\", nullptr, nullptr,
     "UNZIP.EXE  -s -C D:\\WORK\\A.DAT *.*", "D:\\OUT"},
    // ARC (1)
    {"arc_dash_extract", 1, "", "PKUNPAK.EXE", "", nullptr, nullptr, "PKUNPAK.EXE   A.DAT *.*", nullptr},
    {"arc_dash_view_password", 1, "VG", "PKUNPAK.EXE", "", nullptr, nullptr, "PKUNPAK.EXE -v -gSecret A.DAT *.*", nullptr},
    {"arc_dash_arce", 1, "R", "ARCE.COM", "", nullptr, nullptr, "ARCE.COM -r  A.DAT *.*", nullptr},
    {"arc_xarc_view_extracts", 1, "V", "XARC.EXE", "", " *.TXT", nullptr, "XARC.EXE    A.DAT ", nullptr},
    {"arc_xarc_quiet", 1, "RQG", "XARC.EXE", "", nullptr, nullptr, "XARC /o /q /gSecret A.DAT  >NUL", nullptr},
    // ZOO (3)
    {"zoo_replace", 3, "R", "ZOO.EXE", "", nullptr, nullptr, "ZOO.EXE xSO A.DAT *.*", nullptr},
    {"zoo_quiet_test", 3, "QT", "ZOO.EXE", "", nullptr, nullptr, "ZOO -tq A.DAT *.* >NUL", nullptr},
    {"zoo_print_before_quiet", 3, "PQ", "ZOO.EXE", "", nullptr, nullptr, "ZOO -p A.DAT *.* >PRN", nullptr},
    // LZH (4), LHark (62)
    {"lzh_lhark_replace_target", 4, "R", "LHARK.EXE", "D:\\OUT\\", nullptr, nullptr,
     "LHARK.EXE x -a -c -m1 A.DAT D:\\OUT\\ *.*", nullptr},
    {"lzh_lha_target", 4, "", "LHA.EXE", "D:\\OUT\\", nullptr, nullptr, "LHA.EXE e -p -a  A.DAT D:\\OUT\\ *.*", nullptr},
    {"lzh_lha_print_no_target", 4, "P", "LHA.EXE", "D:\\OUT\\", nullptr, nullptr, "LHA e -p -a A.DAT *.* >PRN", nullptr},
    {"lzh_lha_quiet", 4, "QR", "LHA.EXE", "", nullptr, nullptr, "LHA e -p -a  A.DAT  *.* >NUL", nullptr},
    {"lhark_b_view", 62, "V", "LHARK-B.EXE", "", nullptr, nullptr, "LHARK-B.EXE l  A.DAT  *.*", nullptr},
    // DWC (5)
    {"dwc_replace_password", 5, "RG", "DWC.EXE", "", nullptr, nullptr, "DWC.EXE x!gSecret A.DAT *.*", nullptr},
    {"dwc_update_nopaths", 5, "UN", "DWC.EXE", "", nullptr, nullptr, "DWC.EXE eo A.DAT *.*", nullptr},
    {"dwc_print_stays", 5, "P", "DWC.EXE", "D:\\OUT\\", nullptr, nullptr, "DWC p A.DAT *.* >PRN", nullptr},
    {"dwc_quiet", 5, "Q", "DWC.EXE", "D:\\OUT\\", nullptr, nullptr, "DWC x! D:\\WORK\\A.DAT *.* >NUL", "D:\\OUT"},
    // MDCD (6)
    {"mdcd_target_stripped", 6, "", "MDCD.EXE", "D:\\OUT\\", nullptr, nullptr, "MDCD.EXE d A.DAT D:\\OUT", nullptr},
    {"mdcd_print", 6, "P", "MDCD.EXE", "D:\\OUT\\", nullptr, nullptr, "MDCD d A.DAT >PRN", nullptr},
    {"mdcd_quiet", 6, "Q", "MDCD.EXE", "", nullptr, nullptr, "MDCD d A.DAT  >NUL", nullptr},
    // LBR (7)
    {"lbr_view", 7, "V", "LU.EXE", "", nullptr, nullptr, "LU.EXE l A.DAT", nullptr},
    {"lbr_extract", 7, "", "LU.EXE", "", nullptr, nullptr, "LU.EXE a A.DAT", nullptr},
    // ARJ (8)
    {"arj_all_specs_dropped", 8, "", "ARJ.EXE", "", nullptr, nullptr, "ARJ.EXE x   A.DAT ", nullptr},
    {"arj_specs_passed", 8, "", "ARJ.EXE", "", " *.TXT", nullptr, "ARJ.EXE x   A.DAT  *.TXT", nullptr},
    {"arj_multivolume_view", 8, "Vm", "ARJ.EXE", "", nullptr, nullptr, "ARJ.EXE l  -v  A.DAT ", nullptr},
    {"arj_replace_password", 8, "RG", "ARJ.EXE", "", nullptr, nullptr, "ARJ.EXE x  -jyyco -gSecret A.DAT ", nullptr},
    {"arj_update_nopaths", 8, "UN", "ARJ.EXE", "", nullptr, nullptr, "ARJ.EXE e  -u  A.DAT ", nullptr},
    {"arj_target", 8, "", "ARJ.EXE", "D:\\OUT\\", nullptr, nullptr, "ARJ.EXE x   D:\\WORK\\A.DAT ", "D:\\OUT"},
    {"arj_x1", 8, "RG", "X1DOS.EXE", "", nullptr, nullptr, "X1DOS.EXE  -y  A.DAT ", nullptr},
    {"arj_quiet", 8, "Q", "ARJ.EXE", "", nullptr, nullptr, "ARJ x   A.DAT  >NUL", nullptr},
    {"arj_print", 8, "PQ", "ARJ.EXE", "", nullptr, nullptr, "ARJ p   A.DAT  >PRN", nullptr},
    // HYP (9)
    {"hyp_replace", 9, "R", "HYPER.EXE", "", nullptr, nullptr, "HYPER.EXE -xo A.DAT *.*", nullptr},
    {"hyp_print", 9, "P", "HYPER.EXE", "", nullptr, nullptr, "HYPER -x A.DAT *.* >PRN", nullptr},
    // UC2 (10)
    {"uc2_target_hash", 10, "", "UC.EXE", "D:\\OUT\\", nullptr, nullptr, "UC.EXE e -s  A.DAT *.* #D:\\OUT\\", nullptr},
    {"uc2_test", 10, "T", "UC.EXE", "", nullptr, nullptr, "UC.EXE t -sf -s  A.DAT *.* ", nullptr},
    {"uc2_nopaths_replace", 10, "NR", "UE.EXE", "", nullptr, nullptr, "UE.EXE e -ff  A.DAT *.* ", nullptr},
    {"uc2_quiet", 10, "Q", "UC.EXE", "D:\\OUT\\", nullptr, nullptr, "UC e -sf  A.DAT *.* #D:\\OUT\\ >NUL", nullptr},
    {"uc2_print", 10, "P", "UC.EXE", "D:\\OUT\\", nullptr, nullptr, "UC e -s  A.DAT *.* >PRN", nullptr},
    // HAP (11)
    {"hap_view", 11, "V", "PAH.EXE", "", nullptr, nullptr, "PAH.EXE l A.DAT *.*", nullptr},
    {"hap_print_stays", 11, "P", "PAH.EXE", "D:\\OUT\\", nullptr, nullptr, "PAH e A.DAT *.* >PRN", nullptr},
    {"hap_target", 11, "", "PAH3.EXE", "D:\\OUT\\", nullptr, nullptr, "PAH3.EXE e D:\\WORK\\A.DAT *.*", "D:\\OUT"},
    // HA (12)
    {"ha_lgha_replace", 12, "R", "LGHA.EXE", "", nullptr, nullptr, "LGHA.EXE xa -o A.DAT *.* ", nullptr},
    {"ha_replace", 12, "R", "HA.EXE", "D:\\OUT\\", nullptr, nullptr, "HA.EXE xay  A.DAT *.* D:\\OUT\\", nullptr},
    {"ha_nopaths", 12, "N", "HA.EXE", "", nullptr, nullptr, "HA.EXE ea  A.DAT *.* ", nullptr},
    {"ha_print", 12, "P", "LGHA.EXE", "D:\\OUT\\", nullptr, nullptr, "LGHA xa A.DAT *.* >PRN", nullptr},
    // HPack (13): always the interpreter
    {"hpack_plain", 13, "", "HPACK.EXE", "", nullptr, nullptr, "HPACK X -r A.DAT *.*", nullptr},
    {"hpack_quiet", 13, "RNQ", "HPACK.EXE", "", nullptr, nullptr, "HPACK X -oa -r -dc -s A.DAT *.* >NUL", nullptr},
    {"hpack_print", 13, "P", "HPACK.EXE", "D:\\OUT\\", nullptr, nullptr, "HPACK P -r D:\\WORK\\A.DAT *.* >PRN", "D:\\OUT"},
    // SQZ (14)
    {"sqz_replace_target", 14, "R", "SQZ.EXE", "D:\\OUT\\", nullptr, nullptr, "SQZ.EXE x -o1 A.DAT *.* D:\\OUT\\", nullptr},
    {"sqz_quiet_ignored", 14, "Q", "SQZ.EXE", "", nullptr, nullptr, "SQZ.EXE x  A.DAT *.* ", nullptr},
    {"sqz_print", 14, "P", "SQZ.EXE", "D:\\OUT\\", nullptr, nullptr, "SQZ p  A.DAT *.* >PRN", nullptr},
    // RAR (15)
    {"rar_view", 15, "V", "RAR.EXE", "", nullptr, nullptr, "RAR.EXE l -c- -y -std   A.DAT *.*", nullptr},
    {"unrar_view", 15, "V", "UNRAR.EXE", "", nullptr, nullptr, "UNRAR.EXE l -c- -y   A.DAT *.*", nullptr},
    {"rar_quiet_password", 15, "QG", "RAR.EXE", "", nullptr, nullptr, "RAR x -c- -y  -pSecret -std A.DAT *.* >NUL", nullptr},
    {"unrar_quiet_std", 15, "Q", "UNRAR.EXE", "", nullptr, nullptr, "UNRAR x -c- -y   -std A.DAT *.* >NUL", nullptr},
    {"rar_print", 15, "PQ", "RAR.EXE", "", nullptr, nullptr, "RAR p -c- -y -std A.DAT *.* >PRN", nullptr},
    {"rar_nopaths_update", 15, "NU", "RAR.EXE", "", nullptr, nullptr, "RAR.EXE e -c- -y -u  A.DAT *.*", nullptr},
    // PAK (16): the password after the options
    {"pak_replace_password", 16, "RG", "PAK.EXE", "", nullptr, nullptr, "PAK.EXE e /i /wa /gSecret A.DAT *.*", nullptr},
    {"pak_view", 16, "V", "PAK.EXE", "", nullptr, nullptr, "PAK.EXE v  A.DAT *.*", nullptr},
    // ARC+ (17)
    {"arcplus_view_replace", 17, "VR", "ARC.EXE", "", nullptr, nullptr, "ARC.EXE l -o  A.DAT *.*", nullptr},
    {"arcplus_nopaths_password", 17, "NG", "ARC.COM", "", nullptr, nullptr, "ARC.COM e  -gSecret A.DAT *.*", nullptr},
    {"arcplus_xarc", 17, "V", "XARC.EXE", "", nullptr, nullptr, "XARC.EXE    A.DAT ", nullptr},
    {"arcplus_quiet", 17, "Q", "ARC.EXE", "", nullptr, nullptr, "ARC x   A.DAT *.* >NUL", nullptr},
    // LIM (18)
    {"lim_nopaths_target", 18, "N", "LIMIT.EXE", "D:\\OUT\\", nullptr, nullptr, "LIMIT.EXE e -y  -ds A.DAT D:\\OUT\\ *.*", nullptr},
    {"lim_print", 18, "P", "LIMIT.EXE", "D:\\OUT\\", nullptr, nullptr, "LIMIT e -es  A.DAT *.* >PRN", nullptr},
    // BSN (19)
    {"bsn_bsa_update_quiet", 19, "UQ", "BSA.EXE", "", nullptr, nullptr, "BSA -x -y -cs -u -s A.DAT *.* >NUL", nullptr},
    {"bsn_bs19_replace", 19, "R", "BS19.EXE", "", nullptr, nullptr, "BS19.EXE -x -y A.DAT *.*", nullptr},
    {"bsn_bsa_nopaths", 19, "VN", "BSARC.EXE", "", nullptr, nullptr, "BSARC.EXE -e -y -cs  A.DAT *.*", nullptr},
    // PUT (20)
    {"put_x1_target", 20, "N", "X1DOS.EXE", "D:\\OUT\\", nullptr, nullptr, "X1DOS.EXE e D:\\WORK\\A.DAT *.* D:\\OUT\\", "D:\\OUT"},
    {"put_get", 20, "V", "GET.EXE", "", nullptr, nullptr, "GET.EXE  A.DAT  .", nullptr},
    {"put_get_target", 20, "", "GET.EXE", "D:\\OUT\\", nullptr, nullptr, "GET.EXE  A.DAT  D:\\OUT\\", nullptr},
    // SQWEZ (21)
    {"sqwez_view", 21, "V", "SQWEZ.EXE", "", nullptr, nullptr, "SQWEZ.EXE /v A.DAT", nullptr},
    {"sqwez_print_enters", 21, "P", "SQWEZ.EXE", "D:\\OUT\\", nullptr, nullptr, "SQWEZ /u D:\\WORK\\A.DAT >PRN", "D:\\OUT"},
    // Crush (22-26, 46)
    {"crush_view", 22, "VNQ", "UNCRUSH.EXE", "D:\\OUT\\", nullptr, nullptr, "UNCRUSH.EXE -v -2  -i -q A.DAT D:\\OUT\\ *.*", nullptr},
    {"crush_uncomp_update", 46, "U", "UNCRUSH.EXE", "", nullptr, nullptr, "UNCRUSH.EXE  -u A.DAT  *.*", nullptr},
    {"crush_ha_print", 26, "P", "UNCRUSH.EXE", "", nullptr, nullptr, "UNCRUSH   A.DAT  *.* >PRN", nullptr},
    // AIN (34)
    {"ain_replace_quiet", 34, "RQG", "AIN.EXE", "", nullptr, nullptr, "AIN.EXE x -yo -. -gSecret A.DAT  *.*", nullptr},
    {"ain_print", 34, "P", "AIN.EXE", "D:\\OUT\\", nullptr, nullptr, "AIN e -y  A.DAT *.* >PRN", nullptr},
    // SAR (36)
    {"sar_wildcard_dropped", 36, "", "SAR.EXE", "", " *.DOC", nullptr, "SAR.EXE e A.DAT ", nullptr},
    {"sar_question_dropped", 36, "", "SAR.EXE", "", " A?.TXT", nullptr, "SAR.EXE e A.DAT ", nullptr},
    {"sar_plain_spec", 36, "T", "SAR.EXE", "", " README.TXT", nullptr, "SAR.EXE e A.DAT  README.TXT", nullptr},
    // BS2 (37)
    {"bs2_target", 37, "", "BS2.EXE", "D:\\OUT\\", nullptr, nullptr, "BS2.EXE -x -P  -OD:\\OUT\\ A.DAT *.*", nullptr},
    {"bs2_no_target", 37, "R", "BS2.EXE", "", nullptr, nullptr, "BS2.EXE -x -P -y  A.DAT *.*", nullptr},
    {"bs2_quiet", 37, "Q", "BS2.EXE", "D:\\OUT\\", nullptr, nullptr, "BS2 -x -P  -OD:\\OUT\\ A.DAT *.*>NUL", nullptr},
    // GZIP (38), TGZ (57), TAR (104)
    {"gzip_untgz_replace", 38, "R", "UNTGZ.EXE", "", nullptr, nullptr, "UNTGZ.EXE -y A.DAT ", nullptr},
    {"gzip_x1_nopaths", 38, "N", "X1DOS.EXE", "", nullptr, nullptr, "X1DOS.EXE ey A.DAT ", nullptr},
    {"tar_untgz386_view", 104, "V", "UNTGZ386.EXE", "", nullptr, nullptr, "UNTGZ386.EXE -l -y A.DAT ", nullptr},
    {"tgz_print", 57, "P", "UNTGZ.EXE", "D:\\OUT\\", nullptr, nullptr, "UNTGZ  A.DAT  >PRN", nullptr},
    // ACB (39)
    {"acb_print", 39, "P", "ACB.EXE", "", nullptr, nullptr, "ACB r A.DAT>PRN", nullptr},
    {"acb_quiet", 39, "QV", "ACB.EXE", "", nullptr, nullptr, "ACB l A.DAT>NUL", nullptr},
    // MAR (40)
    {"mar_test", 40, "T", "MAR.EXE", "", nullptr, nullptr, "MAR.EXE t A.DAT *.*", nullptr},
    // CPZ (41)
    {"cpz_target_base_name", 41, "", "CPSHRINK.EXE", "D:\\OUT\\", nullptr, nullptr, "CPSHRINK.EXE /X A *.*", "D:\\OUT"},
    {"cpz_view", 41, "V", "CPSHRINK.EXE", "", nullptr, nullptr, "CPSHRINK.EXE /D A ", nullptr},
    // JRC (42)
    {"jrc_extract", 42, "", "JRCE.EXE", "", nullptr, nullptr, "JRCE.EXE -v A.DAT ", nullptr},
    {"jrc_view_jrcl", 42, "V", "JRCE.EXE", "", " *.TXT", nullptr, "JRCL.EXE  A.DAT ", nullptr},
    {"jrc_quiet", 42, "Q", "JRCE.EXE", "", nullptr, nullptr, "JRCE  A.DAT  >NUL", nullptr},
    {"jrc_print", 42, "P", "JRCE.EXE", "", nullptr, nullptr, "JRCE A.DAT  >PRN", nullptr},
    // JArcs (43)
    {"jarcs_test", 43, "T", "UNJAR.EXE", "", nullptr, nullptr, "UNJAR.EXE T A.DAT *.*", nullptr},
    // Quantum (44): the quiet redirection glued to the archive
    {"quantum_quiet", 44, "Q", "UNPAQ.EXE", "", nullptr, nullptr, "UNPAQ  A.DAT >NUL", nullptr},
    {"quantum_plain", 44, "", "UNPAQ.EXE", "", nullptr, nullptr, "UNPAQ  A.DAT", nullptr},
    {"quantum_print", 44, "PQ", "UNPAQ.EXE", "", nullptr, nullptr, "UNPAQ  A.DAT >PRN", nullptr},
    // ReSOF (45)
    {"resof", 45, "V", "DESOF.EXE", "", nullptr, nullptr, "DESOF.EXE A.DAT ", nullptr},
    // ARX (47), LZS (107)
    {"arx_nopaths_target", 47, "N", "ARX.EXE", "D:\\OUT\\", nullptr, nullptr, "ARX.EXE e -a  A.DAT D:\\OUT\\ *.*", nullptr},
    {"lzs_lha_beside_lhark", 107, "", "LHARK.EXE LHA.EXE", "", nullptr, nullptr, "LHA.EXE x -a  A.DAT  *.*", nullptr},
    {"lzs_lha_found_directly", 107, "R", "LHA.EXE", "", nullptr, nullptr, "LHA.EXE x -a -c -m1 A.DAT  *.*", nullptr},
    // QuArk (50), YAC (51), X1 (52)
    {"quark_password", 50, "G", "QUARK88.EXE", "", nullptr, nullptr, "QUARK88.EXE x -y -gSecret A.DAT *.*", nullptr},
    {"yac_test", 51, "T", "YAC.EXE", "", nullptr, nullptr, "YAC.EXE t  A.DAT ", nullptr},
    {"x1_view_quiet", 52, "VQ", "X1DOS.EXE", "", nullptr, nullptr, "X1DOS lryyi A.DAT *.* >NUL", nullptr},
    {"x1_quiet", 52, "Q", "X1.EXE", "", nullptr, nullptr, "X1 xryi A.DAT *.* >NUL", nullptr},
    // Codec (53)
    {"codec_nopaths_replace", 53, "NR", "CODEC.EXE", "", nullptr, nullptr, "CODEC.EXE -D A.DAT *.*  -O", nullptr},
    {"codec_print", 53, "P", "CODEC.EXE", "", nullptr, nullptr, "CODEC -D A.DAT *.* >PRN", nullptr},
    // AMGC (54), NuLIB (55), PAKLeo (56)
    {"amgc_view_password", 54, "VG", "AMG.EXE", "", nullptr, nullptr, "AMG.EXE l -pSecret A.DAT *.*", nullptr},
    {"nulib_test", 55, "T", "NULIB.EXE", "", nullptr, nullptr, "NULIB.EXE i A.DAT ", nullptr},
    {"pakleo_nopaths", 56, "N", "UNPAKLEO.EXE", "", nullptr, nullptr, "UNPAKLEO.EXE -E A.DAT", nullptr},
    // WWPack data file (58)
    {"wwpack_test", 58, "T", "WWPACK.EXE", "", nullptr, nullptr, "WWPACK.EXE t A.DAT *.*", nullptr},
    {"wwpack_target_ignored", 58, "P", "WWPACK.EXE", "D:\\OUT\\", nullptr, nullptr, "WWPACK.EXE ud A.DAT *.*", nullptr},
    {"wwpack_quiet", 58, "Q", "WWPACK.EXE", "", nullptr, nullptr, "WWPACK ud A.DAT >NUL", nullptr},
    // ChArc (59), PSA (60), ZAR (61)
    {"charc_test_extracts", 59, "T", "CHARC.EXE", "", nullptr, nullptr, "CHARC.EXE -e A.DAT *.*", nullptr},
    {"psa_view", 60, "V", "PSA.EXE", "", nullptr, nullptr, "PSA.EXE l A.DAT *.*", nullptr},
    {"zar_view", 61, "V", "ZIP_XT.EXE", "", nullptr, nullptr, "ZIP_XT.EXE A.DAT *.* -i", nullptr},
    // CrossePAC (63): never redirected
    {"crossepac_quiet_target", 63, "Q", "CPAC.EXE", "D:\\OUT\\", nullptr, nullptr, "CPAC.EXE x +S ML=N +O OP=D:\\OUT\\ A.DAT *.*", nullptr},
    {"crossepac_view_nopaths", 63, "VN", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE L -UP A.DAT *.*", nullptr},
    {"crossepac_print", 63, "P", "CPAC.EXE", "", nullptr, nullptr, "CPAC.EXE P +S A.DAT *.*", nullptr},
    // Freeze (64), KBoom (65), DPA (67)
    {"freeze_quiet", 64, "QP", "FREEZE.EXE", "", nullptr, nullptr, "FREEZE -d A.DAT *.* >NUL", nullptr},
    {"kboom_second_name", 65, "V", "KBOOM.EXE", "", nullptr, nullptr, "KBOOM.EXE /d A.DAT *.*", nullptr},
    {"dpa_view_extracts", 67, "V", "DEP.EXE", "", nullptr, nullptr, "DEP.EXE D A.DAT *.*", nullptr},
    {"dpa_view_replace_lists", 67, "VR", "DEP.COM", "", nullptr, nullptr, "DEP.COM L A.DAT *.*", nullptr},
    // TTComp (68): one output file
    {"ttcomp_default", 68, "", "TTDECOMP.EXE", "", nullptr, nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr},
    {"ttcomp_wild_base", 68, "", "TTDECOMP.EXE", "", " *.TXT", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TXT", nullptr},
    {"ttcomp_plain_name", 68, "", "TTDECOMP.EXE", "", " README.DOC", nullptr, "TTDECOMP.EXE A.DAT  README.DOC", nullptr},
    {"ttcomp_wild_ext", 68, "Q", "TTDECOMP.EXE", "", " README.*", nullptr, "TTDECOMP A.DAT  README.TTU >NUL", nullptr},
    {"ttcomp_empty_specs", 68, "", "TTDECOMP.EXE", "", "", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr},
    // WIC (69), RKive (70)
    {"wic_view", 69, "V", "WIC.EXE", "", nullptr, nullptr, "WIC.EXE l A.DAT *.*", nullptr},
    {"rkive_test", 70, "T", "RKIVE.EXE", "", nullptr, nullptr, "RKIVE.EXE -i A.DAT ", nullptr},
    {"rkive_print_enters", 70, "PN", "RKIVE.EXE", "D:\\OUT\\", nullptr, nullptr, "RKIVE -e D:\\WORK\\A.DAT  >PRN", "D:\\OUT"},
    // JAR (71)
    {"jar_volume_target", 71, "", "JAR16.EXE", "D:\\OUT\\", nullptr, "X.J01", "JAR16.EXE x -y -v  D:\\WORK\\X.J01 *.* D:\\OUT\\", "D:\\OUT"},
    {"jar_not_volume", 71, "", "JAR32.EXE", "", nullptr, "X.JAR", "JAR32.EXE x -y  X.JAR *.* ", nullptr},
    {"jar_numbered_volume", 71, "R", "JAR.EXE", "", nullptr, "X.001", "JAR.EXE x -y -jyco -v  X.001 *.* ", nullptr},
    {"jar_test", 71, "T", "JAR16.EXE", "", nullptr, nullptr, "JAR16.EXE t -y  A.DAT  ", nullptr},
    // ESP (72), ZPack (73)
    {"esp_replace_password", 72, "RG", "UNESP.EXE", "", nullptr, nullptr, "UNESP.EXE xyPSecret A.DAT *.*", nullptr},
    {"esp_test", 72, "T", "UNESP.EXE", "", nullptr, nullptr, "UNESP.EXE tsy A.DAT *.*", nullptr},
    {"zpack_print_always_o", 73, "P", "ZPACK.EXE", "", nullptr, nullptr, "ZPACK x /o A.DAT *.* >PRN", nullptr},
    {"zpack_plain", 73, "", "ZPACK.EXE", "", nullptr, nullptr, "ZPACK.EXE x  A.DAT *.*", nullptr},
    // ARI (77), UFA (78), FOXSQZ (80), AR7 (81), TSComp (82), PPMZ (83)
    {"ari_volume", 77, "", "ARI.EXE", "", nullptr, "X.A05", "ARI.EXE x -+ -hy -v  X.A05 *.*", nullptr},
    {"ari_update_nopaths", 77, "UN", "ARI386.COM", "", nullptr, nullptr, "ARI386.COM x -+ -hy -On -i  A.DAT *.*", nullptr},
    {"ufa_nopaths", 78, "NG", "UFA.EXE", "", nullptr, nullptr, "UFA.EXE e -y -std -gSecret A.DAT *.*", nullptr},
    {"foxsqz_view_replace", 80, "VR", "FOXSQZ.EXE", "", nullptr, nullptr, "FOXSQZ.EXE UPRO A.DAT *.*", nullptr},
    {"foxsqz_view", 80, "V", "FOXSQZ.EXE", "", nullptr, nullptr, "FOXSQZ.EXE L A.DAT *.*", nullptr},
    {"ar7_print", 81, "P", "AR7.EXE", "", nullptr, nullptr, "AR7 p A.DAT  >PRN", nullptr},
    {"tscomp_view", 82, "V", "COMPRESS.EXE", "", nullptr, nullptr, "COMPRESS.EXE -l -h A.DAT ", nullptr},
    {"ppmz_default_outfile", 83, "", "PPMZ.EXE", "", nullptr, nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr},
    {"ppmz_named", 83, "", "PPMZ4GW.EXE", "", " RESULT.DAT", nullptr, "PPMZ4GW.EXE A.DAT  RESULT.DAT", nullptr},
    // Microsoft CAB (79), MS Compress (84): rows beyond the original table
    {"cab_extract_into_target", 79, "", "EXTRACT.EXE", "D:\\OUT\\", nullptr, nullptr, "EXTRACT.EXE /E  /L D:\\OUT\\ A.DAT *.*", nullptr},
    {"cab_view_replace", 79, "VR", "EXTRACT.EXE", "", nullptr, nullptr, "EXTRACT.EXE /D /Y A.DAT *.*", nullptr},
    {"cab_print", 79, "P", "EXTRACT.EXE", "D:\\OUT\\", nullptr, nullptr, "EXTRACT /E A.DAT *.* >PRN", nullptr},
    {"mscompress_in_target", 84, "", "EXPAND.EXE", "D:\\OUT\\", nullptr, nullptr, "EXPAND.EXE -R D:\\WORK\\A.DAT .", "D:\\OUT"},
    {"mscompress_view_quiet", 84, "VQ", "EXPAND.EXE", "", nullptr, nullptr, "EXPAND -D A.DAT . >NUL", nullptr},
    // MP3 (85), ZET (86)
    {"mp3", 85, "", "PDC.EXE", "", nullptr, nullptr, "PDC.EXE A.DAT ", nullptr},
    {"zet_test", 86, "T", "ZET.EXE", "", nullptr, nullptr, "ZET.EXE t  A.DAT *.*", nullptr},
    {"zet_print", 86, "P", "ZET.EXE", "", nullptr, nullptr, "ZET x A.DAT *.* >PRN", nullptr},
    // XPack (87, 88, 93): always the interpreter
    {"xpack_data_no_target", 87, "", "XPACK.COM", "", nullptr, nullptr, "XPACK -e  A.DAT *.*", nullptr},
    {"xpack_data_print", 87, "P", "XPACK.COM", "D:\\OUT\\", nullptr, nullptr, "XPACK A.DAT *.* >PRN", nullptr},
    {"xpack_disk_b", 88, "Q", "XPACK.COM", "B:\\", nullptr, nullptr, "XPACK -u B: A.DAT  >NUL", nullptr},
    {"xpack_disk_a", 88, "", "XPACK.COM", "D:\\OUT\\", nullptr, nullptr, "XPACK -u A: A.DAT ", nullptr},
    {"xpack_single", 93, "", "XPACK.COM", "", nullptr, nullptr, "XPACK -ud  A.DAT ", nullptr},
    // ARQ (89)
    {"arq_no_target", 89, "", "ARQ.EXE", "", nullptr, nullptr, "ARQ.EXE -x   A.DAT  .\\", nullptr},
    {"arq_quiet", 89, "QR", "ARQ.EXE", "D:\\OUT\\", nullptr, nullptr, "ARQ -x -o -l  A.DAT  D:\\OUT\\ >NUL", nullptr},
    {"arq_print_no_l", 89, "PQ", "ARQ.EXE", "", nullptr, nullptr, "ARQ -x   A.DAT  .\\ >PRN", nullptr},
    // VEX (90)
    {"vex_test", 90, "T", "VEX.EXE", "", " *.TXT", nullptr, "VEX.EXE t -r -c- -y  A.DAT ", nullptr},
    {"vex_print", 90, "P", "VEX.EXE", "D:\\OUT\\", nullptr, nullptr, "VEX e -r -c- -y  D:\\WORK\\A.DAT  >PRN", "D:\\OUT"},
    {"vex_quiet", 90, "QRG", "VEX.EXE", "", " *.TXT", nullptr, "VEX x -r -yo -pSecret A.DAT  *.TXT>NUL", nullptr},
    // Squash (91), Terse (92)
    {"squash_quiet", 91, "Q", "SQUASH.EXE", "", nullptr, nullptr, "SQUASH x A.DAT  -y>NUL", nullptr},
    {"squash_replace", 91, "R", "SQUASH.EXE", "", nullptr, nullptr, "SQUASH.EXE x A.DAT  -y", nullptr},
    {"terse_view_quiet", 92, "VQ", "TERSE16.EXE", "", nullptr, nullptr, "TERSE16 A.DAT -h>NUL", nullptr},
    {"terse_print", 92, "P", "TERSE.EXE", "", nullptr, nullptr, "TERSE A.DAT>PRN", nullptr},
    {"terse_plain", 92, "", "TERSE32.EXE", "", nullptr, nullptr, "TERSE32.EXE A.DAT ", nullptr},
    // Stuffit (94), UHarc (97), ABComp (98)
    {"stuffit_replace_nopaths", 94, "RN", "UNSTUFF.EXE", "", nullptr, nullptr, "UNSTUFF.EXE -c -r -d A.DAT *.*", nullptr},
    {"uharc_nopaths_replace", 97, "NR", "UHARC.EXE", "", nullptr, nullptr, "UHARC.EXE r -pn A.DAT *.*", nullptr},
    {"abcomp_quiet", 98, "Q", "ABCOMP.EXE", "", nullptr, nullptr, "ABCOMP A.DAT >NUL", nullptr},
    {"abcomp_print", 98, "P", "ABCOMP.EXE", "", nullptr, nullptr, "ABCOMP A.DAT>PRN", nullptr},
    // CMP (99)
    {"cmp_view_reports", 99, "V", "COMPRESS.EXE", "", nullptr, nullptr, nullptr, nullptr},
    {"cmp_replace", 99, "R", "COMPRESS.EXE", "", nullptr, nullptr, "COMPRESS.EXE A.DAT /e /f /a", nullptr},
    {"cmp_print", 99, "P", "COMPRESS.EXE", "", nullptr, nullptr, "COMPRESS A.DAT *.* /e /f >PRN", nullptr},
    // BZip2 (100): a row beyond the original table
    {"bz2_extract_in_target", 100, "", "BUNZIP2.EXE", "D:\\OUT\\", nullptr, nullptr, "BUNZIP2.EXE -d -k  D:\\WORK\\A.DAT", "D:\\OUT"},
    {"bz2_view_tests", 100, "V", "BUNZIP2.EXE", "", nullptr, nullptr, "BUNZIP2.EXE -t  A.DAT", nullptr},
    {"bz2_print_in_place", 100, "P", "BUNZIP2.EXE", "D:\\OUT\\", nullptr, nullptr, "BUNZIP2 -c A.DAT >PRN", nullptr},
    {"bz2_quiet_replace", 100, "QR", "BUNZIP2.EXE", "", nullptr, nullptr, "BUNZIP2 -d -k -f -q A.DAT >NUL", nullptr},
    // LZO (101), szip (102), Splint (103)
    {"lzo_plain", 101, "", "LZOP.EXE", "", nullptr, nullptr, "LZOP.EXE -d -v A.DAT", nullptr},
    {"lzo_quiet_replace", 101, "QR", "LZOP.EXE", "", nullptr, nullptr, "LZOP -d -q A.DAT >NUL", nullptr},
    {"szip_output_in_target", 102, "", "SUNZIP.EXE", "D:\\OUT\\", nullptr, "SUB\\X.SZ", "SUNZIP.EXE D:\\WORK\\SUB\\X.SZ SUB\\X.SUZ", "D:\\OUT"},
    {"szip_print", 102, "P", "SUNZIP.EXE", "", nullptr, nullptr, "SUNZIP A.DAT>PRN", nullptr},
    {"splint_password", 103, "G", "SPLINT.EXE", "", nullptr, nullptr, "SPLINT.EXE -d -gSecret A.DAT", nullptr},
    // CAR (106), BOA (108), InstallShield Z (109), ARG (110), Gather (111), QFC (115)
    {"car_print", 106, "P", "CAR.EXE", "", nullptr, nullptr, "CAR p A.DAT *.* >PRN", nullptr},
    {"boa_nopaths_view", 108, "NV", "BOA.EXE", "", nullptr, nullptr, "BOA.EXE -v A.DAT *.*", nullptr},
    {"ishz_print", 109, "P", "ICOMP.EXE", "", nullptr, nullptr, "ICOMP A.DAT *.* -d  -i -h>PRN", nullptr},
    {"ishz_update_nopaths", 109, "UN", "ICOMP361.EXE", "", nullptr, nullptr, "ICOMP361.EXE A.DAT *.* -d -ox", nullptr},
    {"arg_view", 110, "V", "ARG.EXE", "", nullptr, nullptr, "ARG.EXE l A.DAT *.*", nullptr},
    {"gather", 111, "", "XTRACT.EXE", "", nullptr, nullptr, "XTRACT.EXE A.DAT", nullptr},
    {"qfc_quiet", 115, "Q", "QFC.EXE", "", nullptr, nullptr, "QFC -x A.DAT *.*>NUL", nullptr},
};

class HandlerLines : public DispatchTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(HandlerLines, ComposesTheLine) {
  const LineCase& c = GetParam();
  std::string tools = c.tool;
  for (std::size_t start = 0; start < tools.size();) {
    std::size_t end = tools.find(' ', start);
    if (end == std::string::npos) end = tools.size();
    Write("work/" + tools.substr(start, end - start));
    start = end + 1;
  }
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
  // The handler's swap arguments are the /X fields.
  EXPECT_FALSE(run.swapAllowed);
  EXPECT_EQ(run.swapMethods, 0);
  // Redirected lines, and every line of HPack, Quantum and XPack, go through
  // the interpreter; all others start the program directly.
  bool redirected = std::string(c.line).find('>') != std::string::npos;
  bool alwaysShell = c.code == 13 || c.code == 44 || c.code == 87 || c.code == 88 || c.code == 93;
  EXPECT_EQ(GoesThroughInterpreter(run.line), redirected || alwaysShell);
  // Afterwards QX is back where it started.
  EXPECT_EQ(GetDir(0).Str(), "D:\\WORK");
}

INSTANTIATE_TEST_SUITE_P(AllHandlers, HandlerLines, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
