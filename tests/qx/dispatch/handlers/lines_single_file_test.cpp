// Command lines of the packers of one file, whose line names the output file or none: GZIP/TGZ/TAR, Freeze, KBoom, DPA,
// TTComp, PPMZ, MS Compress, BZip2, LZO, szip, Splint, Squash and Terse.
#include "tests/qx/dispatch/handlers/line_cases.h"

namespace {

// Blanks are significant: every part of a line brings its blank, also when
// it is empty.
const LineCase kCases[] = {
    // clang-format off
    // GZIP (38)
    {"gzip_plain_kind", 38, "VR", "GZIP.EXE", "TGZU1=GZIP.EXE", "", nullptr, nullptr, "GZIP.EXE  A.DAT ", nullptr, nullptr},
    {"gzip_untgz_extract", 38, "", "UNTGZ.EXE", "", "", nullptr, nullptr, "UNTGZ.EXE  A.DAT ", nullptr, nullptr},
    {"gzip_untgz_specs", 38, "N", "UNTGZ.EXE", "", "", " *.TXT", nullptr, "UNTGZ.EXE  A.DAT  *.TXT", nullptr, nullptr},
    {"gzip_untgz_replace", 38, "R", "UNTGZ.EXE", "", "", nullptr, nullptr, "UNTGZ.EXE -y A.DAT ", nullptr, nullptr},
    {"gzip_untgz_view", 38, "V", "UNTGZ.EXE", "", "", nullptr, nullptr, "UNTGZ.EXE -l -y A.DAT ", nullptr, nullptr},
    {"gzip_x1_nopaths", 38, "N", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE ey A.DAT ", nullptr, nullptr},
    {"gzip_x1_test", 38, "TN", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE t A.DAT ", nullptr, nullptr},
    {"gzip_x1_print", 38, "P", "X1DOS.EXE", "", kOut, nullptr, nullptr, "X1DOS xy A.DAT  >PRN", nullptr, nullptr},
    {"gzip_x1_quiet_target", 38, "Q", "X1DOS.EXE", "", kOut, nullptr, nullptr, "X1DOS xy D:\\WORK\\A.DAT  >NUL", kOutDir, nullptr},
    // TGZ (57)
    {"tgz_print", 57, "P", "UNTGZ.EXE", "", "D:\\OUT\\", nullptr, nullptr, "UNTGZ  A.DAT  >PRN", nullptr, nullptr},
    {"tgz_untgz_test_replace", 57, "TR", "UNTGZ.EXE", "", "", nullptr, nullptr, "UNTGZ.EXE -t -y A.DAT ", nullptr, nullptr},
    {"gzip_untgz_on_path_quiet", 57, "QR", "tools/UNTGZ.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\UNTGZ -y A.DAT  >NUL", nullptr, nullptr},
    // TAR (104)
    {"tar_untgz386_view", 104, "V", "UNTGZ386.EXE", "", "", nullptr, nullptr, "UNTGZ386.EXE -l -y A.DAT ", nullptr, nullptr},
    {"tar_x1_extract", 104, "", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE xy A.DAT ", nullptr, nullptr},
    {"tar_x1_view", 104, "VN", "X1DOS.EXE", "", "", nullptr, nullptr, "X1DOS.EXE l A.DAT ", nullptr, nullptr},
    // Freeze (64)
    // One action; no print form.
    {"freeze_target", 64, "", "FREEZE.EXE", "", kOut, " X.TXT", nullptr, "FREEZE.EXE -d D:\\WORK\\A.DAT  X.TXT", kOutDir, nullptr},
    {"freeze_switches_ignored", 64, "VTNRUG", "FREEZE.EXE", "", "", nullptr, nullptr, "FREEZE.EXE -d A.DAT *.*", nullptr, nullptr},
    {"freeze_print_ignored", 64, "P", "FREEZE.EXE", "", "", nullptr, nullptr, "FREEZE.EXE -d A.DAT *.*", nullptr, nullptr},
    {"freeze_quiet", 64, "QP", "FREEZE.EXE", "", "", nullptr, nullptr, "FREEZE -d A.DAT *.* >NUL", nullptr, nullptr},
    {"freeze_quiet_target", 64, "Q", "FREEZE.EXE", "", kOut, nullptr, nullptr, "FREEZE -d D:\\WORK\\A.DAT *.* >NUL", kOutDir, nullptr},
    {"freeze_quiet_along_path", 64, "Q", "tools/FREEZE.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\FREEZE -d A.DAT *.* >NUL", nullptr, nullptr},
    // KBoom (65)
    // One action; no print form.
    {"kboom_quiet", 65, "QV", "KBOOM.EXE", "", "", nullptr, nullptr, "KBOOM /d A.DAT *.* >NUL", nullptr, nullptr},
    {"kboom_second_name", 65, "V", "KBOOM.EXE", "", "", nullptr, nullptr, "KBOOM.EXE /d A.DAT *.*", nullptr, nullptr},
    {"kboom_first_name", 65, "", "KBOOM11.EXE KBOOM.EXE", "", "", nullptr, nullptr, "KBOOM11.EXE /d A.DAT *.*", nullptr, nullptr},
    {"kboom_print_quiet", 65, "PQ", "KBOOM11.EXE", "", "", nullptr, nullptr, "KBOOM11 /d A.DAT *.* >NUL", nullptr, nullptr},
    {"kboom_first_along_path_before_second_here", 65, "", "tools/KBOOM11.EXE KBOOM.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\KBOOM11.EXE /d A.DAT *.*", nullptr, nullptr},
    {"kboom_first_along_path", 65, "Q", "tools/KBOOM11.EXE tools/KBOOM.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\KBOOM11 /d A.DAT *.* >NUL", nullptr, nullptr},
    // DPA (67)
    {"dpa_com_target", 67, "", "DEP.COM", "", kOut, nullptr, nullptr, "DEP.COM D D:\\WORK\\A.DAT *.*", kOutDir, nullptr},
    {"dpa_view_replace_lists", 67, "VR", "DEP.COM", "", "", nullptr, nullptr, "DEP.COM L A.DAT *.*", nullptr, nullptr},
    {"dpa_quiet_list", 67, "VRQ", "DEP.EXE", "", "", nullptr, nullptr, "DEP L A.DAT *.* >NUL", nullptr, nullptr},
    {"dpa_replace_extracts", 67, "R", "DEP.EXE", "", "", nullptr, nullptr, "DEP.EXE D A.DAT *.*", nullptr, nullptr},
    {"dpa_test_extracts", 67, "T", "DEP.EXE", "", "", nullptr, nullptr, "DEP.EXE D A.DAT *.*", nullptr, nullptr},
    {"dpa_view_extracts", 67, "V", "DEP.EXE", "", "", nullptr, nullptr, "DEP.EXE D A.DAT *.*", nullptr, nullptr},
    // TTComp (68)
    // One output file.
    // The specifications become one output name.
    {"ttcomp_default", 68, "", "TTDECOMP.EXE", "", "", nullptr, nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr, nullptr},
    {"ttcomp_empty_specs", 68, "", "TTDECOMP.EXE", "", "", "", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr, nullptr},
    {"ttcomp_name_no_ext", 68, "", "TTDECOMP.EXE", "", "", " README", nullptr, "TTDECOMP.EXE A.DAT  README", nullptr, nullptr},
    {"ttcomp_path_dropped", 68, "", "TTDECOMP.EXE", "", "", " SUB\\README.DOC", nullptr, "TTDECOMP.EXE A.DAT README.DOC", nullptr, nullptr},
    {"ttcomp_plain_name", 68, "", "TTDECOMP.EXE", "", "", " README.DOC", nullptr, "TTDECOMP.EXE A.DAT  README.DOC", nullptr, nullptr},
    {"ttcomp_question_base", 68, "", "TTDECOMP.EXE", "", "", " A?.TXT", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TXT", nullptr, nullptr},
    {"ttcomp_question_ext", 68, "", "TTDECOMP.EXE", "", "", " *.?", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr, nullptr},
    {"ttcomp_target", 68, "", "TTDECOMP.EXE", "", kOut, " *.DOC", nullptr, "TTDECOMP.EXE D:\\WORK\\A.DAT DECOMP.DOC", kOutDir, nullptr},
    {"ttcomp_wild_base", 68, "", "TTDECOMP.EXE", "", "", " *.TXT", nullptr, "TTDECOMP.EXE A.DAT DECOMP.TXT", nullptr, nullptr},
    {"ttcomp_wild_no_ext", 68, "", "TTDECOMP.EXE", "", "", " *", nullptr, "TTDECOMP.EXE A.DAT DECOMP", nullptr, nullptr},
    {"ttcomp_switches_ignored", 68, "VTNRUGP", "TTDECOMP.EXE", "", "", nullptr, nullptr, "TTDECOMP.EXE A.DAT DECOMP.TTU", nullptr, nullptr},
    {"ttcomp_print_quiet", 68, "PQ", "TTDECOMP.EXE", "", "", nullptr, nullptr, "TTDECOMP A.DAT DECOMP.TTU >NUL", nullptr, nullptr},
    {"ttcomp_wild_ext", 68, "Q", "TTDECOMP.EXE", "", "", " README.*", nullptr, "TTDECOMP A.DAT  README.TTU >NUL", nullptr, nullptr},
    // PPMZ (83)
    {"ppmz_default_outfile", 83, "", "PPMZ.EXE", "", "", nullptr, nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr, nullptr},
    {"ppmz_empty", 83, "", "PPMZ.EXE", "", "", "", nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr, nullptr},
    {"ppmz_wild", 83, "", "PPMZ.EXE", "", "", " *.TXT", nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr, nullptr},
    {"ppmz_question", 83, "VTNR", "PPMZ.EXE", "", "", " A?.DAT", nullptr, "PPMZ.EXE A.DAT OUTFILE", nullptr, nullptr},
    {"ppmz_quiet_target", 83, "Q", "PPMZ.EXE", "", kOut, nullptr, nullptr, "PPMZ D:\\WORK\\A.DAT OUTFILE >NUL", kOutDir, nullptr},
    {"ppmz_named", 83, "", "PPMZ4GW.EXE", "", "", " RESULT.DAT", nullptr, "PPMZ4GW.EXE A.DAT  RESULT.DAT", nullptr, nullptr},
    {"ppmz_print_target", 83, "PQ", "PPMZ4GW.EXE", "", kOut, " R.DAT", nullptr, "PPMZ4GW D:\\WORK\\A.DAT  R.DAT >PRN", kOutDir, nullptr},
    // MS Compress (84)
    // Rows beyond the original table.
    {"mscompress_in_target", 84, "", "EXPAND.EXE", "", "D:\\OUT\\", nullptr, nullptr, "EXPAND.EXE -R D:\\WORK\\A.DAT .", "D:\\OUT", nullptr},
    {"mscompress_view_quiet", 84, "VQ", "EXPAND.EXE", "", "", nullptr, nullptr, "EXPAND -D A.DAT . >NUL", nullptr, nullptr},
    // BZip2 (100)
    // A row beyond the original table.
    {"bz2_extract_in_target", 100, "", "BUNZIP2.EXE", "", "D:\\OUT\\", nullptr, nullptr, "BUNZIP2.EXE -d -k  D:\\WORK\\A.DAT", "D:\\OUT", nullptr},
    {"bz2_print_in_place", 100, "P", "BUNZIP2.EXE", "", "D:\\OUT\\", nullptr, nullptr, "BUNZIP2 -c A.DAT >PRN", nullptr, nullptr},
    {"bz2_quiet_replace", 100, "QR", "BUNZIP2.EXE", "", "", nullptr, nullptr, "BUNZIP2 -d -k -f -q A.DAT >NUL", nullptr, nullptr},
    {"bz2_view_tests", 100, "V", "BUNZIP2.EXE", "", "", nullptr, nullptr, "BUNZIP2.EXE -t  A.DAT", nullptr, nullptr},
    // LZO (101)
    {"lzo_plain", 101, "", "LZOP.EXE", "", "", nullptr, nullptr, "LZOP.EXE -d -v A.DAT", nullptr, nullptr},
    {"lzo_ignored", 101, "NUG", "LZOP.EXE", "", "", " X.TXT", nullptr, "LZOP.EXE -d -v A.DAT", nullptr, nullptr},
    {"lzo_print_target", 101, "P", "LZOP.EXE", "", kOut, nullptr, nullptr, "LZOP -d -q D:\\WORK\\A.DAT >PRN", kOutDir, nullptr},
    {"lzo_print_replace", 101, "PR", "LZOP.EXE", "", "", nullptr, nullptr, "LZOP -d -q A.DAT >PRN", nullptr, nullptr},
    {"lzo_quiet_replace", 101, "QR", "LZOP.EXE", "", "", nullptr, nullptr, "LZOP -d -q A.DAT >NUL", nullptr, nullptr},
    {"lzo_quiet_view", 101, "QV", "LZOP.EXE", "", "", nullptr, nullptr, "LZOP -l -q A.DAT >NUL", nullptr, nullptr},
    {"lzo_replace", 101, "R", "LZOP.EXE", "", "", nullptr, nullptr, "LZOP.EXE -d -f A.DAT", nullptr, nullptr},
    {"lzo_view_replace", 101, "VR", "LZOP.EXE", "", "", nullptr, nullptr, "LZOP.EXE -l -v A.DAT", nullptr, nullptr},
    {"lzo_test", 101, "T", "LZOP.EXE", "", "", nullptr, nullptr, "LZOP.EXE -t -v A.DAT", nullptr, nullptr},
    // szip (102)
    // The output file named after the archive.
    {"szip_absolute", 102, "", "SUNZIP.EXE", "", kOut, nullptr, "D:\\IN\\X.SZ", "SUNZIP.EXE D:\\IN\\X.SZ D:\\IN\\X.SUZ", kOutDir, nullptr},
    {"szip_long_base", 102, "", "SUNZIP.EXE", "", "", nullptr, "LONGNAME.SZ", "SUNZIP.EXE LONGNAME.SZ LONGNAME.SUZ", nullptr, nullptr},
    {"szip_output_in_target", 102, "", "SUNZIP.EXE", "", "D:\\OUT\\", nullptr, "SUB\\X.SZ", "SUNZIP.EXE D:\\WORK\\SUB\\X.SZ SUB\\X.SUZ", "D:\\OUT", nullptr},
    {"szip_print", 102, "P", "SUNZIP.EXE", "", "", nullptr, nullptr, "SUNZIP A.DAT>PRN", nullptr, nullptr},
    {"szip_print_stays", 102, "PQ", "SUNZIP.EXE", "", kOut, nullptr, nullptr, "SUNZIP A.DAT>PRN", nullptr, nullptr},
    {"szip_quiet_target", 102, "Q", "SUNZIP.EXE", "", kOut, nullptr, "SUB\\X.SZ", "SUNZIP D:\\WORK\\SUB\\X.SZ SUB\\X.SUZ >NUL", kOutDir, nullptr},
    {"szip_plain", 102, "VT", "SUNZIP.EXE", "", "", " *.TXT", nullptr, "SUNZIP.EXE A.DAT A.SUZ", nullptr, nullptr},
    // Splint (103)
    {"splint_password", 103, "G", "SPLINT.EXE", "", "", nullptr, nullptr, "SPLINT.EXE -d -gSecret A.DAT", nullptr, nullptr},
    {"splint_quiet_password", 103, "QG", "SPLINT.EXE", "", "", nullptr, nullptr, "SPLINT -d -gSecret A.DAT >NUL", nullptr, nullptr},
    {"splint_plain", 103, "VTNRU", "SPLINT.EXE", "", "", nullptr, nullptr, "SPLINT.EXE -d  A.DAT", nullptr, nullptr},
    {"splint_print_target", 103, "P", "SPLINT.EXE", "", kOut, nullptr, nullptr, "SPLINT -d  D:\\WORK\\A.DAT >PRN", kOutDir, nullptr},
    // Squash (91)
    {"squash_nopaths", 91, "N", "SQUASH.EXE", "", "", nullptr, nullptr, "SQUASH.EXE e A.DAT  ", nullptr, nullptr},
    {"squash_nopaths_replace", 91, "NR", "SQUASH.EXE", "", "", nullptr, nullptr, "SQUASH.EXE e A.DAT  -y", nullptr, nullptr},
    {"squash_view_nopaths", 91, "VN", "SQUASH.EXE", "", "", nullptr, nullptr, "SQUASH.EXE v A.DAT  ", nullptr, nullptr},
    {"squash_print_stays", 91, "PQR", "SQUASH.EXE", "", kOut, nullptr, nullptr, "SQUASH x A.DAT  -y>PRN", nullptr, nullptr},
    {"squash_quiet", 91, "Q", "SQUASH.EXE", "", "", nullptr, nullptr, "SQUASH x A.DAT  -y>NUL", nullptr, nullptr},
    {"squash_quiet_target", 91, "QV", "SQUASH.EXE", "", kOut, nullptr, nullptr, "SQUASH v D:\\WORK\\A.DAT  -y>NUL", kOutDir, nullptr},
    {"squash_replace", 91, "R", "SQUASH.EXE", "", "", nullptr, nullptr, "SQUASH.EXE x A.DAT  -y", nullptr, nullptr},
    {"squash_plain", 91, "T", "SQUASH.EXE", "", "", " *.TXT", nullptr, "SQUASH.EXE x A.DAT  ", nullptr, nullptr},
    // Terse (92)
    {"terse_print", 92, "P", "TERSE.EXE", "", "", nullptr, nullptr, "TERSE A.DAT>PRN", nullptr, nullptr},
    {"terse_test", 92, "T", "TERSE.EXE", "", "", nullptr, nullptr, "TERSE.EXE A.DAT -h", nullptr, nullptr},
    {"terse_target", 92, "", "TERSE16.EXE", "", kOut, nullptr, nullptr, "TERSE16.EXE D:\\WORK\\A.DAT ", kOutDir, nullptr},
    {"terse_no_specs", 92, "NR", "TERSE16.EXE", "", "", " *.TXT", nullptr, "TERSE16.EXE A.DAT ", nullptr, nullptr},
    {"terse_print_stays", 92, "PQ", "TERSE16.EXE", "", kOut, nullptr, nullptr, "TERSE16 A.DAT>PRN", nullptr, nullptr},
    {"terse_quiet", 92, "Q", "TERSE16.EXE", "", "", nullptr, nullptr, "TERSE16 A.DAT >NUL", nullptr, nullptr},
    {"terse_quiet_test", 92, "TQ", "TERSE16.EXE", "", "", nullptr, nullptr, "TERSE16 A.DAT -h>NUL", nullptr, nullptr},
    {"terse_view_quiet", 92, "VQ", "TERSE16.EXE", "", "", nullptr, nullptr, "TERSE16 A.DAT -h>NUL", nullptr, nullptr},
    {"terse_view", 92, "V", "TERSE16.EXE", "", "", nullptr, nullptr, "TERSE16.EXE A.DAT -h", nullptr, nullptr},
    {"terse_plain", 92, "", "TERSE32.EXE", "", "", nullptr, nullptr, "TERSE32.EXE A.DAT ", nullptr, nullptr},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(SingleFile, HandlerLines, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
