// Test child built on the DOS layer, started by qx in the end-to-end swap
// tests. Appends to the host file SWAPWATCH_LOG what it sees of its start:
//   tail <command tail>
//   entry <name> <attribute, hex>   one per entry of the DOS directory
//                                   SWAPWATCH_DIR, hidden and system ones too
//   end
// writes "swapwatch output" to standard output, and ends with the code in
// SWAPWATCH_EXIT (default 0).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/exec/startup.h"
#include "dos/files/files.h"
#include "dos/files/find.h"
#include "dos/files/terminate.h"
#include "dos/session/process.h"

int main(int argc, char** argv) {
  dos::Startup(argc, argv);
  const char* logName = std::getenv("SWAPWATCH_LOG");
  if (FILE* log = logName ? std::fopen(logName, "a") : nullptr) {
    std::fprintf(log, "tail %s\n", dos::CommandTail().c_str());
    std::string dir;
    if (dos::GetEnv("SWAPWATCH_DIR", dir)) {
      dos::FindData found;
      std::string pattern = dir + "\\*.*";
      for (dos::u16 err = dos::FindFirst(pattern.c_str(), dos::kAttrHidden | dos::kAttrSystem, found); err == dos::kOk;
           err = dos::FindNext(found))
        std::fprintf(log, "entry %s %02X\n", found.name, found.attr);
    }
    std::fprintf(log, "end\n");
    std::fclose(log);
  }
  const char text[] = "swapwatch output\r\n";
  dos::u16 written;
  dos::WriteFile(1, text, sizeof text - 1, written);
  std::string code;
  dos::Terminate(static_cast<dos::u8>(dos::GetEnv("SWAPWATCH_EXIT", code) ? std::atoi(code.c_str()) : 0));
}
