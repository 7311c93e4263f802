// Interpreter of the handler table's notation (see rules.h).
#include "qx/dispatch/handlers/rules.h"

#include <cstring>
#include <string>

#include "common/paths.h"
#include "common/strings.h"
#include "qx/job.h"

namespace {

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Position 2 of the archive's extension is a digit or the given letter and
// positions 3 and 4 are digits (.J01, .A05, .001).
bool VolumeExtension(char letter) {
  ShortString ext = ExtOf(job.ArchiveName);
  return ext.Length() >= 4 && (IsDigit(ext[2]) || ext[2] == static_cast<std::uint8_t>(letter)) && IsDigit(ext[3]) &&
         IsDigit(ext[4]);
}

bool Contains(const ShortString& s, const char* text) { return FindText(ShortString(text), s) > 0; }

bool SwitchOrState(char c, bool& known) {
  known = true;
  switch (c) {
    case '*': return true;
    case 'V': return options.ViewContents;
    case 'P': return options.PrintFiles;
    case 'T': return options.TestArchive;
    case 'N': return options.NoPaths;
    case 'R': return options.Replace;
    case 'U': return options.UpdateOnly;
    case 'G': return options.PasswordGiven;
    case 'Q': return options.Quiet;
    case 'd': return !job.UnpackDir.Empty();
    case 'b': return job.UnpackDir.Length() >= 2 && job.UnpackDir[1] == 'B' && job.UnpackDir[2] == ':';
    case 's': return job.FileSpecs == "*.*";
    case 'w': return Contains(job.FileSpecs, "*") || Contains(job.FileSpecs, "?");
    case 'e': return job.FileSpecs.Empty();
    case 'm': return job.IsMultiVolume;
    case 'j': return VolumeExtension('J');
    case 'a': return VolumeExtension('A');
  }
  known = false;
  return false;
}

// A cursor over one notation text.
struct Reader {
  const char* p;
  bool ok = true;

  void SkipBlanks() {
    while (*p == ' ') ++p;
  }
  bool Take(char c) {
    SkipBlanks();
    if (*p != c) return false;
    ++p;
    return true;
  }
  char Peek() {
    SkipBlanks();
    return *p;
  }
  // 'text' -> text.
  std::string Quoted() {
    SkipBlanks();
    std::string out;
    if (*p != '\'') {
      ok = false;
      return out;
    }
    ++p;
    while (*p && *p != '\'') out += *p++;
    if (*p != '\'') {
      ok = false;
      return out;
    }
    ++p;
    return out;
  }
  // Text of a ~ atom: up to the next operator of the notation.
  std::string Bare() {
    std::string out;
    while (*p && !std::strchr("+/:|;, ", *p)) out += *p++;
    return out;
  }

  bool Atom() {
    SkipBlanks();
    bool negate = false;
    if (*p == '!') {
      negate = true;
      ++p;
    }
    bool value;
    if (*p == '~') {
      ++p;
      std::string text = Bare();
      if (text.empty()) ok = false;
      value = Contains(job.ToolPath, text.c_str());
    } else {
      bool known;
      value = SwitchOrState(*p, known);
      if (!known) {
        ok = false;
        return false;
      }
      ++p;
    }
    return negate ? !value : value;
  }
  bool Term() {
    bool value = Atom();
    while (ok && Take('+')) value = Atom() && value;
    return value;
  }
  bool Condition() {
    bool value = Term();
    while (ok && Take('/')) value = Term() || value;
    return value;
  }
};

ShortString* Field(char c) {
  switch (c) {
    case 'A': return &job.ToolAction;
    case 'O': return &job.ToolOptions;
    case 'P': return &job.ToolPassword;
    case 'S': return &job.FileSpecs;
    case 'D': return &job.UnpackDir;
    case 'T': return &job.ToolPath;
  }
  return nullptr;
}

// Replaces {PW} and {DIR} in a rule value.
std::string Expand(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    if (value.compare(i, 4, "{PW}") == 0) {
      out += job.Password.Str();
      i += 4;
    } else if (value.compare(i, 5, "{DIR}") == 0) {
      out += job.UnpackDir.Str();
      i += 5;
    } else out += value[i++];
  }
  return out;
}

// One effect; applied only when apply is true (otherwise just read over).
void Effect(Reader& r, bool apply) {
  r.SkipBlanks();
  ShortString* field = Field(*r.p);
  if (!field) {
    r.ok = false;
    return;
  }
  ++r.p;
  char op = *r.p;
  if (op != '=' && op != '+' && op != '<') {
    r.ok = false;
    return;
  }
  ++r.p;
  std::string value = r.Quoted();
  if (!r.ok || !apply) return;
  std::string text = Expand(value);
  if (op == '=') *field = text;
  else if (op == '+') *field = field->Str() + text;
  else *field = text + field->Str();
}

}  // namespace

bool ApplyRules(const char* rules) {
  if (!rules) return true;
  Reader r{rules};
  while (r.ok && r.Peek() != '\0') {
    bool applied = false;
    do {
      bool holds = r.Condition();
      if (!r.ok || !r.Take(':')) return false;
      bool apply = holds && !applied;
      do {
        Effect(r, apply);
      } while (r.ok && r.Take(','));
      if (apply) applied = true;
    } while (r.ok && r.Take('|'));
    if (!r.ok) return false;
    if (r.Peek() != '\0' && !r.Take(';')) return false;
  }
  return r.ok;
}

bool ToolKindMatches(const char* test) {
  if (!test || !*test) return true;
  std::string all(test);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('/', start);
    if (end == std::string::npos) end = all.size();
    std::string alt = all.substr(start, end - start);
    std::size_t op = alt.find_first_of("~=");
    if (op != std::string::npos) {
      std::string what = alt.substr(0, op);
      ShortString text(alt.substr(op + 1));
      ShortString subject(79);
      if (what == "name") subject = NameOf(job.ToolPath);
      else if (what == "path") subject = job.ToolPath;
      else if (what == "base") subject = BaseOf(job.ToolPath);
      bool hit = alt[op] == '~' ? FindText(text, subject) > 0 : subject == text;
      if (hit) return true;
    }
    start = end + 1;
  }
  return false;
}

ShortString ComposeLine(const ShortString& program, const char* parts, const char* redirect, bool* ok) {
  std::string line = program.Str();
  bool good = true;
  Reader r{parts ? parts : ""};
  bool glue = false;
  while (r.Peek() != '\0') {
    if (r.Take('+')) {
      glue = true;
      continue;
    }
    std::string part;
    char c = *r.p;
    if (c == '\'') {
      part = r.Quoted();
      if (!r.ok) {
        good = false;
        break;
      }
    } else {
      ++r.p;
      switch (c) {
        case 'A': part = job.ToolAction.Str(); break;
        case 'O': part = job.ToolOptions.Str(); break;
        case 'P': part = job.ToolPassword.Str(); break;
        case 'X': part = job.ArchiveName.Str(); break;
        case 'S': part = job.FileSpecs.Str(); break;
        case 'D': part = job.UnpackDir.Str(); break;
        case 'M': part = StripTrailingBackslash(job.UnpackDir).Str(); break;
        case 'B': part = BaseOf(job.ArchiveName).Str(); break;
        default: good = false; break;
      }
      if (!good) break;
    }
    if (!glue) line += ' ';
    line += part;
    glue = false;
  }
  if (redirect) line += redirect;
  if (ok) *ok = good;
  return ShortString(line, 255);
}
