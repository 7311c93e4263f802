#include "hutch/master_env.h"

#include <cstring>

#include "common/strings.h"
#include "dos/session/session.h"

MasterEnv masterEnv;

void LocateMasterEnv() {
  std::vector<std::uint8_t>& block = dos::MasterEnvironmentBlock();
  masterEnv.block = block.empty() ? nullptr : block.data();
  masterEnv.size = static_cast<std::uint16_t>(block.size());
}

bool CommitMasterEnv() { return dos::CommitMasterEnvironment(); }

bool MasterEnvReachesParent() { return dos::SessionWritable(); }

int EnvUsed() {
  if (!masterEnv.block) return 0;
  int p = 0;
  while (p < masterEnv.size && masterEnv.block[p] != 0) {
    while (p < masterEnv.size && masterEnv.block[p] != 0) ++p;
    ++p;
  }
  return p < masterEnv.size ? p : masterEnv.size;
}

int EnvFree() {
  if (!masterEnv.block) return 0;
  int free = masterEnv.size - EnvUsed() - 1;
  return free > 0 ? free : 0;
}

// The upper-cased name with its "=".
static ShortString KeyOf(const ShortString& name) {
  ShortString key = UpperText(name);
  if (key.Last() != '=') AppendChar(key, '=');
  return key;
}

static int FindKey(const ShortString& key) {
  if (!masterEnv.block) return -1;
  int p = 0;
  while (p < masterEnv.size && masterEnv.block[p] != 0) {
    if (p + key.Length() <= masterEnv.size && std::memcmp(masterEnv.block + p, key.Data(), key.Length()) == 0) return p;
    while (p < masterEnv.size && masterEnv.block[p] != 0) ++p;
    ++p;
  }
  return -1;
}

int FindEnvVar(const ShortString& name) { return FindKey(KeyOf(name)); }

ShortString GetMasterVar(const ShortString& name) {
  ShortString value;
  if (!masterEnv.block || name.Empty()) return value;
  ShortString key = KeyOf(name);
  int p = FindKey(key);
  if (p < 0) return value;
  p += key.Length();
  while (p < masterEnv.size && masterEnv.block[p] != 0 && value.Length() < 255) {
    AppendChar(value, masterEnv.block[p]);
    ++p;
  }
  return value;
}

bool SetMasterVar(const ShortString& name, const ShortString& value) {
  if (!masterEnv.block || name.Empty()) return false;
  ShortString key = KeyOf(name);
  int entry = FindKey(key);
  int used = EnvUsed();
  int n = key.Length() + value.Length();
  int len = 0;
  int k = 1;
  if (entry >= 0) {
    int e = entry;
    while (e < masterEnv.size && masterEnv.block[e] != 0) ++e;
    len = e - entry;
    k = 0;
  }
  if (!value.Empty() && used + n + k >= masterEnv.size + len) return false;
  if (entry >= 0) {
    int after = entry + len + 1;
    std::memmove(masterEnv.block + entry, masterEnv.block + after, used - after + 1 > 0 ? used - after + 1 : 0);
    used -= len + 1;
  }
  if (!value.Empty()) {
    std::memcpy(masterEnv.block + used, key.Data(), key.Length());
    std::memcpy(masterEnv.block + used + key.Length(), value.Data(), value.Length());
    used += n;
  }
  std::memset(masterEnv.block + used, 0, masterEnv.size - used);
  return true;
}
