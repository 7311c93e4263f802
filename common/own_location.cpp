// The program's command tail and its own path, from what DOS put in the
// program segment prefix and the environment block.
#include <vector>

#include "common/paths.h"
#include "common/strings.h"
#include "dos/session/process.h"

ShortString ReadCommandTail() { return ShortString(dos::CommandTail(), 255); }

ShortString OwnPath() {
  const std::vector<dos::u8>& env = dos::EnvironmentBlock();
  const std::size_t size = env.size();
  // The variables end with an empty string: the first pair of zero bytes.
  // The 16-bit string count follows, then the program's path.
  std::size_t start = size;
  for (std::size_t i = 0; i + 1 < size; ++i)
    if (env[i] == 0 && env[i + 1] == 0) {
      start = i + 4;
      break;
    }
  // A path longer than DOS's 79 characters is no path (cut, it would name
  // another file): empty.
  std::size_t end = start;
  while (end < size && env[end] != 0) ++end;
  if (end - start > 79) return ShortString(79);
  ShortString r(79);
  for (std::size_t i = start; i < end; ++i) AppendChar(r, env[i]);
  return r;
}

ShortString OwnDir() {
  ShortString dir = OwnPath();
  DeleteText(dir, LastCharPos('\\', dir), 13);
  if (dir.Last() == ':') AppendChar(dir, '\\');
  // Cut to 67 characters it would be another directory, whose QX.CFG or
  // scanner would be taken: empty, as for a path that does not fit.
  if (dir.Length() > 67) return ShortString(67);
  return ShortString(dir, 67);
}
