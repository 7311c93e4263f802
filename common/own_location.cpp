// The program's command tail and its own path, from what DOS put in the
// program segment prefix and the environment block.
#include <vector>

#include "common/paths.h"
#include "common/strings.h"
#include "dos/process.h"

ShortString ReadCommandTail() { return ShortString(dos::CommandTail(), 255); }

ShortString OwnPath() {
  const std::vector<dos::u8>& env = dos::EnvironmentBlock();
  const std::size_t size = env.size();
  // The variables end with an empty string: the first pair of zero bytes
  // (or a lone zero when there are no variables). A count word follows.
  std::size_t pair = 0;
  bool found = false;
  if (size > 0 && env[0] == 0) {
    found = true;  // empty environment: its terminator is the first byte
  } else {
    for (std::size_t i = 0; i + 1 < size; ++i)
      if (env[i] == 0 && env[i + 1] == 0) {
        pair = i;
        found = true;
        break;
      }
  }
  ShortString r(79);
  if (!found) return r;
  const std::size_t start = env[0] == 0 ? 3 : pair + 4;
  for (std::size_t i = start; i < size && env[i] != 0 && r.Length() < r.Capacity(); ++i) AppendChar(r, env[i]);
  return r;
}

ShortString OwnDir() {
  ShortString dir = OwnPath();
  DeleteText(dir, LastCharPos('\\', dir), 13);
  if (dir.Last() == ':') AppendChar(dir, '\\');
  return ShortString(dir, 67);
}
