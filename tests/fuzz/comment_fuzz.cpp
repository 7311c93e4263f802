// Arbitrary bytes as a comment shown on the emulated screen: the decoded
// text, or (first byte odd) the compressed comment as a header stores it,
// decoded first. The display must end for every input (libFuzzer's -timeout
// finds a walk that stops advancing), the cursor must stay on the 80x25
// screen, and nothing may read or write outside its buffers. The pause
// after a comment is not part of this: it only waits for a key.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dos/pc/address_space.h"
#include "dos/pc/screen.h"
#include "vex/comment_display.h"
#include "vex/decoder.h"

namespace {

void Prepare() {
  static bool done = false;
  if (done) return;
  // Line breaks of the comment go to standard output: keep them off the
  // fuzzer's console.
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 1);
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
  vex::DisplayCommentText(text.data());
  CheckCursor();
  return 0;
}
