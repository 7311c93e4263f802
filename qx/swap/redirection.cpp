// ParseRedirection: the swapper carries out "<", ">", ">>", ">&" and ">&>"
// itself, so they are taken out of the argument text and their file names
// kept on QX's heap for the engine.
#include "common/strings.h"
#include "dos/pc/address_space.h"
#include "dos/pc/program_heap.h"
#include "qx/swap/swap.h"

namespace {

const char* const kNameEnds = ";,=+/\"[]|<> \t";

bool Store(RedirectionSlots& slots, int slot, const ShortString& name) {
  std::uint16_t bytes = static_cast<std::uint16_t>(name.Length() + 2);
  dos::pc::FarPtr where;
  if (!dos::pc::HeapAllocate(bytes, where)) return false;
  dos::pc::WriteByte(where.segment, where.offset, static_cast<dos::u8>(name.Length()));
  dos::pc::WriteBytes(where.segment, static_cast<dos::u16>(where.offset + 1), name.Data(),
                      static_cast<dos::u32>(name.Length()));
  dos::pc::WriteByte(where.segment, static_cast<dos::u16>(where.offset + 1 + name.Length()), 0);
  slots.segment[slot] = where.segment;
  slots.offset[slot] = where.offset;
  slots.bytes[slot] = bytes;
  return true;
}

}  // namespace

int FirstOf(const ShortString& text, const ShortString& set) {
  for (int i = 1; i <= text.Length(); ++i)
    if (set.View().find(static_cast<char>(text[i])) != std::string_view::npos) return i;
  return 0;
}

ShortString RedirectionSlots::Name(int slot) const {
  if (segment[slot] == 0) return ShortString();
  dos::u8 n = dos::pc::ReadByte(segment[slot], offset[slot]);
  char buf[255];
  dos::pc::ReadBytes(segment[slot], static_cast<dos::u16>(offset[slot] + 1), buf, n);
  return ShortString(std::string_view(buf, n));
}

void RedirectionSlots::FreeAll() {
  for (int s = 0; s < 3; ++s) {
    if (segment[s] == 0) continue;
    dos::pc::HeapRelease(dos::pc::FarPtr{offset[s], segment[s]}, bytes[s]);
    segment[s] = offset[s] = bytes[s] = 0;
  }
}

bool ParseRedirection(ShortString& arguments, int position, RedirectionSlots& slots) {
  const ShortString ends(kNameEnds);
  while (position > 0) {
    int p = position;
    int slot;
    bool append = false;
    if (arguments[p] == '<') {
      slot = 0;
      ++p;
    } else {
      ++p;
      slot = 1;
      if (arguments[p] == '>') {
        append = true;
        ++p;
      } else if (arguments[p] == '&') {
        slot = 2;
        ++p;
        if (arguments[p] == '>') {
          append = true;
          ++p;
        }
      }
    }
    while (p <= arguments.Length() && (arguments[p] == ' ' || arguments[p] == '\t')) ++p;
    int nameStart = p;
    while (p <= arguments.Length() && ends.View().find(static_cast<char>(arguments[p])) == std::string_view::npos) ++p;
    ShortString name = CopyText(arguments, nameStart, p - nameStart);
    DeleteText(arguments, position, p - position);
    if (name.Empty() || slots.segment[slot] != 0) return false;
    if (!Store(slots, slot, append ? ShortString(">") + name : name)) return false;
    position = FirstOf(arguments, ShortString("<>"));
  }
  return true;
}
