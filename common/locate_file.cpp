// Finding a program or script: as named, in the current directory, beside
// this program, then along PATH.
#include <string>

#include "common/current_dir.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dos/process.h"

namespace {

// The DOS search rule: the bare name in the current directory, then each
// directory of the ";"-separated list joined with the name.
using Refuse = bool (*)(const ShortString&);

bool Found(const ShortString& name, Refuse refuse) { return FileExists(name) && !(refuse && refuse(name)); }

ShortString SearchAlongPath(const ShortString& name, Refuse refuse) {
  if (Found(name, refuse)) return ShortString(name, 79);
  std::string list;
  if (!dos::GetEnv("PATH", list)) return ShortString(79);
  std::size_t pos = 0;
  while (pos <= list.size()) {
    std::size_t end = list.find(';', pos);
    if (end == std::string::npos) end = list.size();
    const ShortString entry(std::string_view(list).substr(pos, end - pos), 79);
    pos = end + 1;
    const ShortString stripped = StripChar('B', ' ', entry);
    if (stripped.Empty()) continue;
    const ShortString candidate(JoinPath(stripped, name), 79);
    if (Found(candidate, refuse)) return candidate;
  }
  return ShortString(79);
}

}  // namespace

ShortString LocateFile(const ShortString& name, Refuse refuse) {
  if (name.Empty()) return ShortString(79);
  if (Found(name, refuse)) return ShortString(name, 79);
  const ShortString bare = NameOf(name);
  const ShortString here(JoinPath(GetDir(), bare), 79);
  if (Found(here, refuse)) return here;
  const ShortString besideProgram(JoinPath(OwnDir(), name), 79);
  if (Found(besideProgram, refuse)) return besideProgram;
  return SearchAlongPath(NameOf(besideProgram), refuse);
}
