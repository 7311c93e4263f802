// ChooseTempDir: where a swap file may go.
#include <string>

#include "dos/session/process.h"
#include "qx/swap/swap.h"

bool ChooseTempDir(ShortString& dir) {
  static const char* const kVariables[] = {"TMP", "TEMP", "TEMP4DOS", "TMPARC"};
  ShortString candidates[6];
  int n = 0;
  for (const char* var : kVariables) {
    std::string value;
    dos::GetEnv(var, value);
    candidates[n++] = value;
  }
  candidates[n++] = ".\\";
  candidates[n++] = "\\";
  for (const ShortString& c : candidates) {
    if (c.Empty()) continue;
    ShortString drive, d, name, ext, full;
    std::int16_t flags = CheckPath(c, 0, drive, d, name, ext, full);
    if (flags > 0 && (flags & 0x1000) && !(flags & 0x0100)) {
      dir = ShortString(full, 81);
      return true;
    }
  }
  return false;
}
