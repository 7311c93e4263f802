// Command lines of the ZIP handlers by program kind: PKUNZIP, UNZIP (and UNZIP32) and PKUNZJR.
#include "tests/qx/dispatch/handlers/line_cases.h"

namespace {

// Blanks are significant: every part of a line brings its blank, also when
// it is empty.
const LineCase kCases[] = {
    // clang-format off
    // ZIP (2)
    // PKUNZIP kind.
    // UNZIP kind: /U, else /R replace the chain's choice without /Q.
    // PKUNZJR kind: no file specifications.
    {"zip_pk_extract", 2, "", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE  -d  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_specs_target", 2, "", "PKUNZIP.EXE", "", kOut, " *.TXT", nullptr, "PKUNZIP.EXE  -d  D:\\WORK\\A.DAT  *.TXT", kOutDir, nullptr},
    {"zip_pk_password", 2, "G", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE  -d -sSecret A.DAT *.*", nullptr, nullptr},
    {"zip_pk_quiet_password", 2, "QG", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP  -d -sSecret A.DAT *.* >NUL", nullptr, nullptr},
    {"zip_pk_nopaths", 2, "N", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE   A.DAT *.*", nullptr, nullptr},
    {"zip_pk_quiet_nopaths", 2, "QN", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP   A.DAT *.* >NUL", nullptr, nullptr},
    {"zip_pk_nopaths_replace", 2, "NR", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -o  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_test_nopaths", 2, "TN", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -t  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_view_nopaths", 2, "VN", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -v  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_print", 2, "P", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -p -d  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_print_quiet_not_printer", 2, "PQ", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP -p -d  A.DAT *.* >NUL", nullptr, nullptr},
    {"zip_pk_quiet", 2, "Q", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP  -d  A.DAT *.* >NUL", nullptr, nullptr},
    {"zip_pk_quiet_replace", 2, "QR", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP -o -d  A.DAT *.* >NUL", nullptr, nullptr},
    {"zip_pk_replace_wins_over_update", 2, "RU", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -o -d  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_view_wins_over_replace", 2, "VR", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -v -d  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_test", 2, "T", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -t -d  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_update", 2, "U", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -n -d  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_view", 2, "V", "PKUNZIP.EXE", "", "", nullptr, nullptr, "PKUNZIP.EXE -v -d  A.DAT *.*", nullptr, nullptr},
    {"zip_jr_extract", 2, "", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", " *.TXT", nullptr, "PKUNZJR.EXE   A.DAT", nullptr, nullptr},
    {"zip_jr_quiet_replace", 2, "QRG", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", nullptr, nullptr, "PKUNZJR -o A.DAT >NUL", nullptr, nullptr},
    {"zip_jr_view_password", 2, "VG", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", nullptr, nullptr, "PKUNZJR.EXE -v -sSecret A.DAT", nullptr, nullptr},
    {"zip_jr_quiet", 2, "QV", "PKUNZJR.EXE", "ZIPU1=PKUNZJR.EXE", "", " *.TXT", nullptr, "PKUNZJR  A.DAT >NUL", nullptr, nullptr},
    {"zip_target_entered", 2, "", "UNZIP.EXE", "", "D:\\OUT\\", nullptr, nullptr, "UNZIP.EXE  -s -C D:\\WORK\\A.DAT *.*", "D:\\OUT", nullptr},
    {"zip_unzip_extract", 2, "", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE  -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_specs", 2, "", "UNZIP.EXE", "", "", " *.TXT", nullptr, "UNZIP.EXE  -s -C A.DAT  *.TXT", nullptr, nullptr},
    {"zip_unzip_password_dropped", 2, "G", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE  -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_quiet_test_password", 2, "QTG", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr, nullptr},
    {"zip_unzip_nopaths", 2, "N", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE  -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_print", 2, "P", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -p -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_quiet_print", 2, "QP", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr, nullptr},
    {"zip_unzip_quiet_drops_specs", 2, "Q", "UNZIP.EXE", "", "", " *.TXT", nullptr, "UNZIP  A.DAT >NUL", nullptr, nullptr},
    {"zip_unzip_quiet_target", 2, "Q", "UNZIP.EXE", "", kOut, nullptr, nullptr, "UNZIP  D:\\WORK\\A.DAT >NUL", kOutDir, nullptr},
    {"zip_unzip_quiet_replace", 2, "QR", "UNZIP.EXE", "", "", " *.TXT", nullptr, "UNZIP -o A.DAT >NUL", nullptr, nullptr},
    {"zip_unzip_quiet_update", 2, "QU", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr, nullptr},
    {"zip_unzip_quiet_view", 2, "QV", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP  A.DAT >NUL", nullptr, nullptr},
    {"zip_unzip_replace", 2, "R", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -o -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_replace_update", 2, "RU", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_view_replace", 2, "VR", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -o -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_test", 2, "T", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -t -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_test_update", 2, "TU", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_update", 2, "U", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_view_update", 2, "VU", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -u -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip_view", 2, "V", "UNZIP.EXE", "", "", nullptr, nullptr, "UNZIP.EXE -v -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_unzip32", 2, "", "UNZIP32.EXE", "", "", nullptr, nullptr, "UNZIP32.EXE  -s -C A.DAT *.*", nullptr, nullptr},
    {"zip_pk_on_path", 2, "", "tools/PKUNZIP.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\PKUNZIP.EXE  -d  A.DAT *.*", nullptr, nullptr},
    {"zip_pk_on_path_quiet", 2, "Q", "tools/PKUNZIP.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\PKUNZIP  -d  A.DAT *.* >NUL", nullptr, nullptr},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Zip, HandlerLines, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
