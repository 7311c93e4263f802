// Command lines of the handlers whose lines always go through the command interpreter: HPack, Quantum and the XPack
// types.
#include "tests/qx/dispatch/handlers/line_cases.h"

namespace {

// Blanks are significant: every part of a line brings its blank, also when
// it is empty.
const LineCase kCases[] = {
    // clang-format off
    // HPack (13)
    // Always the interpreter.
    {"hpack_plain", 13, "", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -r A.DAT *.*", nullptr, nullptr},
    {"hpack_target", 13, "", "HPACK.EXE", "", kOut, nullptr, nullptr, "HPACK X -r D:\\WORK\\A.DAT *.*", kOutDir, nullptr},
    {"hpack_nopaths", 13, "NG", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -r -dc A.DAT *.*", nullptr, nullptr},
    {"hpack_quiet", 13, "RNQ", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -oa -r -dc -s A.DAT *.* >NUL", nullptr, nullptr},
    {"hpack_quiet_test", 13, "TNQ", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK T -r -dc -s A.DAT *.* >NUL", nullptr, nullptr},
    {"hpack_print", 13, "P", "HPACK.EXE", "", "D:\\OUT\\", nullptr, nullptr, "HPACK P -r D:\\WORK\\A.DAT *.* >PRN", "D:\\OUT", nullptr},
    {"hpack_print_quiet", 13, "PQ", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK P -r -s A.DAT *.* >PRN", nullptr, nullptr},
    {"hpack_replace_wins", 13, "RU", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -oa -r A.DAT *.*", nullptr, nullptr},
    {"hpack_view", 13, "VR", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK V -r A.DAT *.*", nullptr, nullptr},
    {"hpack_test", 13, "T", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK T -r A.DAT *.*", nullptr, nullptr},
    {"hpack_update", 13, "U", "HPACK.EXE", "", "", nullptr, nullptr, "HPACK X -on -r A.DAT *.*", nullptr, nullptr},
    {"hpack_on_path", 13, "", "tools/HPACK.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\HPACK X -r A.DAT *.*", nullptr, nullptr},
    // Quantum (44)
    // The quiet redirection glued to the archive.
    // Always the interpreter.
    {"quantum_plain", 44, "", "UNPAQ.EXE", "", "", nullptr, nullptr, "UNPAQ  A.DAT", nullptr, nullptr},
    {"quantum_print_stays", 44, "P", "UNPAQ.EXE", "", kOut, nullptr, nullptr, "UNPAQ  A.DAT >PRN", nullptr, nullptr},
    {"quantum_print", 44, "PQ", "UNPAQ.EXE", "", "", nullptr, nullptr, "UNPAQ  A.DAT >PRN", nullptr, nullptr},
    {"quantum_quiet", 44, "Q", "UNPAQ.EXE", "", "", nullptr, nullptr, "UNPAQ  A.DAT >NUL", nullptr, nullptr},
    {"quantum_quiet_target", 44, "Q", "UNPAQ.EXE", "", kOut, nullptr, nullptr, "UNPAQ  D:\\WORK\\A.DAT >NUL", kOutDir, nullptr},
    {"quantum_quiet_view", 44, "QV", "UNPAQ.EXE", "", "", nullptr, nullptr, "UNPAQ -v A.DAT >NUL", nullptr, nullptr},
    {"quantum_test", 44, "T", "UNPAQ.EXE", "", "", nullptr, nullptr, "UNPAQ -t A.DAT", nullptr, nullptr},
    {"quantum_view", 44, "V", "UNPAQ.EXE", "", "", " *.TXT", nullptr, "UNPAQ -v A.DAT", nullptr, nullptr},
    {"quantum_on_path", 44, "NRUG", "tools/UNPAQ.EXE", "", "", nullptr, nullptr, "D:\\TOOLS\\UNPAQ  A.DAT", nullptr, nullptr},
    // XPack (87)
    // Always the interpreter.
    // XPack Data enters only a target that exists (out/ makes D:\OUT).
    {"xpack_data_no_target", 87, "", "XPACK.COM", "", "", nullptr, nullptr, "XPACK -e  A.DAT *.*", nullptr, nullptr},
    {"xpack_data_specs", 87, "", "XPACK.COM out/", "", "", " *.TXT", nullptr, "XPACK -e  A.DAT  *.TXT", nullptr, nullptr},
    {"xpack_data_test", 87, "TNRUG", "XPACK.COM out/", "", "", nullptr, nullptr, "XPACK -t  A.DAT *.*", nullptr, nullptr},
    {"xpack_data_print", 87, "P", "XPACK.COM", "", "D:\\OUT\\", nullptr, nullptr, "XPACK A.DAT *.* >PRN", nullptr, nullptr},
    {"xpack_data_print_quiet", 87, "PQ", "XPACK.COM out/", "", kOut, nullptr, nullptr, "XPACK A.DAT *.* >PRN", nullptr, nullptr},
    {"xpack_data_quiet_target", 87, "VQ", "XPACK.COM out/", "", kOut, nullptr, nullptr, "XPACK -l  D:\\WORK\\A.DAT *.* >NUL", kOutDir, nullptr},
    {"xpack_data_view", 87, "V", "XPACK.COM out/", "", "", nullptr, nullptr, "XPACK -l  A.DAT *.*", nullptr, nullptr},
    {"xpack_data_along_path", 87, "", "tools/XPACK.COM out/", "", "", nullptr, nullptr, "D:\\TOOLS\\XPACK -e  A.DAT *.*", nullptr, nullptr},
    // XPack (88)
    // Always the interpreter.
    {"xpack_disk_a", 88, "", "XPACK.COM", "", "D:\\OUT\\", nullptr, nullptr, "XPACK -u A: A.DAT ", nullptr, nullptr},
    {"xpack_disk_a_root", 88, "", "XPACK.COM", "", "A:\\", nullptr, nullptr, "XPACK -u A: A.DAT ", nullptr, nullptr},
    {"xpack_disk_b_sub", 88, "", "XPACK.COM", "", "B:\\SUB\\", nullptr, nullptr, "XPACK -u B: A.DAT ", nullptr, nullptr},
    {"xpack_disk_print", 88, "P", "XPACK.COM", "", "B:\\", nullptr, nullptr, "XPACK A.DAT  >PRN", nullptr, nullptr},
    {"xpack_disk_b", 88, "Q", "XPACK.COM", "", "B:\\", nullptr, nullptr, "XPACK -u B: A.DAT  >NUL", nullptr, nullptr},
    {"xpack_disk_quiet", 88, "Q", "XPACK.COM", "", kOut, nullptr, nullptr, "XPACK -u A: A.DAT  >NUL", nullptr, nullptr},
    {"xpack_disk_b_drive", 88, "T", "XPACK.COM", "", "B:", nullptr, nullptr, "XPACK -u B: A.DAT ", nullptr, nullptr},
    {"xpack_disk_none", 88, "V", "XPACK.COM", "", "", " *.TXT", nullptr, "XPACK -u A: A.DAT ", nullptr, nullptr},
    // XPack (93)
    // Always the interpreter.
    {"xpack_single", 93, "", "XPACK.COM", "", "", nullptr, nullptr, "XPACK -ud  A.DAT ", nullptr, nullptr},
    {"xpack_single_print", 93, "P", "XPACK.COM", "", "", nullptr, nullptr, "XPACK A.DAT  >PRN", nullptr, nullptr},
    {"xpack_single_quiet", 93, "Q", "XPACK.COM", "", "", nullptr, nullptr, "XPACK -ud  A.DAT  >NUL", nullptr, nullptr},
    {"xpack_single_target", 93, "V", "XPACK.COM", "", kOut, " *.TXT", nullptr, "XPACK -ud D:\\OUT\\ A.DAT ", nullptr, nullptr},
    // clang-format on
};

INSTANTIATE_TEST_SUITE_P(Interpreter, HandlerLines, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
