// Arbitrary bytes as a comment shown on the emulated screen: the decoded
// text, or (first byte odd) the compressed comment as a header stores it,
// decoded first; with bit 1 of the first byte set, standard output counts
// as redirected (line breaks go to the screen too). The display must end for every input (libFuzzer's -timeout
// finds a walk that stops advancing), the cursor must stay on the 80x25
// screen, and nothing may read or write outside its buffers. Standard
// output is a pseudo-terminal of 100 x 40, so the screen is also shown on a
// terminal (colours, moves, the rows made for the screen, clearing, console
// line feeds followed); what it is sent is read away as it comes. The
// pause after a comment is not part of this: it only waits for a key.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "dos/pc/address_space.h"
#include "dos/pc/screen.h"
#include "vex/comment_display.h"
#include "vex/decoder/decoder.h"
#include "vex/state.h"

namespace {

int Terminal = -1;  // the pseudo-terminal's master side

void Prepare() {
  static bool done = false;
  if (done) return;
  int slave = -1;
  struct winsize size = {40, 100, 0, 0};
  if (openpty(&Terminal, &slave, nullptr, nullptr, &size) != 0) std::abort();
  dup2(slave, 1);
  close(slave);
  // The terminal's side is read away all the time, so that writes to it
  // never wait for room.
  std::thread([] {
    char buf[65536];
    while (read(Terminal, buf, sizeof buf) > 0) {
    }
  }).detach();
  done = true;
}

void CheckCursor() {
  std::uint8_t column = dos::pc::ReadByte(0x40, 0x50);
  std::uint8_t row = dos::pc::ReadByte(0x40, 0x51);
  if (row >= dos::pc::kScreenRows || column >= dos::pc::kScreenColumns) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Prepare();
  if (size == 0) return 0;
  // Room as in the header buffer: at most about 4 KB of text.
  constexpr std::size_t kRoom = 4107;
  std::vector<std::uint8_t> text(kRoom + 1, 0);
  std::size_t n = size - 1 < kRoom ? size - 1 : kRoom;
  std::memcpy(text.data(), data + 1, n);
  if (data[0] & 1) vex::DecompressComment(text.data(), static_cast<std::uint32_t>(n), kRoom);
  vex::OutputNotConsole = (data[0] & 2) != 0;
  vex::DisplayCommentText(text.data());
  CheckCursor();
  return 0;
}
