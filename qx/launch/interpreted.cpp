#include "qx/launch/interpreted.h"

#include "common/strings.h"
#include "qx/launch/search.h"

namespace {

bool Contains(const ShortString& s, char c) { return s.View().find(c) != std::string_view::npos; }

}  // namespace

// The same choices RunCommand makes: a program word without "." or a line
// naming a .BTM goes to the interpreter, and so does a name without "\" that
// is not found along PATH.
bool LineIsInterpreted(const ShortString& line, bool swapAllowed) {
  if (swapAllowed && !Contains(line, '|')) return true;
  const ShortString text = StripChar('L', ' ', line);
  if (text.Empty()) return true;
  const int blank = static_cast<int>(text.View().find(' ')) + 1;
  const ShortString program = blank ? CopyText(text, 1, blank - 1) : text;
  if (!Contains(program, '.') || FindText(ShortString(".BTM"), UpperText(text)) > 0) return true;
  return !Contains(program, '\\') && SearchAlongPath(program).Empty();
}
