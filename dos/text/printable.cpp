// Outside names made safe for the screen: control characters shown as "?".
#include "dos/text/printable.h"

namespace dos {

std::string PrintableMessage(std::string_view text, std::string_view lineEnds) {
  std::string out(text);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c < 0x20 || c == 0x7F) && lineEnds.find(ch) == std::string_view::npos) ch = '?';
  }
  return out;
}

std::string PrintableName(std::string_view name) { return PrintableMessage(name, ""); }

}  // namespace dos
