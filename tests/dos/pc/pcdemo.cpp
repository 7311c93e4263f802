// A small program on the emulated PC, run as a child by the tests.
//   pcdemo keys          poll once, then read keys until ESC, one per line
//   pcdemo break-wait    install a Ctrl-C handler, block in a key read
//   pcdemo nohandler     block in a key read with no Ctrl-C handler
//   pcdemo busy          a handler, then a loop that never polls
//   pcdemo follow        console output moves the BIOS cursor (on a terminal)
//   pcdemo selftest [S]  memory, EMS, XMS, keys, Ctrl-C and the screen of
//                        the profile; S = key script fed to its own stdin
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "dos/exec/startup.h"
#include "dos/files/console.h"
#include "dos/files/terminate.h"
#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"
#include "dos/pc/breaks.h"
#include "dos/pc/ems.h"
#include "dos/pc/interrupts.h"
#include "dos/pc/keyboard.h"
#include "dos/pc/profile.h"
#include "dos/pc/screen.h"
#include "dos/pc/xms.h"
#include "dos/session/process.h"

using namespace dos;
using namespace dos::pc;

namespace {

void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Hex4(u16 v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04X", v);
  return b;
}

int failures = 0;
void Check(bool ok, const std::string& what) {
  if (!ok) {
    Say("FAIL: " + what);
    ++failures;
  }
}

void EscHandler() {
  Say("handler");
  PushKeyFront(0x001B);
}

void SayExitAction() { Say("exit action"); }

int Keys() {
  Say(std::string("poll ") + (KeyWaiting() ? "1" : "0"));
  for (;;) {
    u16 k = ReadKey();
    Say("key " + Hex4(k));
    if (k == kKeyEsc) break;
  }
  std::string value;
  if (GetEnv(kChildKeysVariable, value) || std::getenv(kChildKeysVariable)) Say("DOSKEYS handed on");
  return 0;
}

int BreakWait() {
  SetInterruptHandler(0x23, EscHandler);
  Say("waiting");
  Say("key " + Hex4(ReadKey()));
  return 0;
}

int NoHandler() {
  AddExitAction(SayExitAction);
  KeyWaiting();
  Say("waiting");
  ReadKey();
  Say("not reached");
  return 0;
}

int Follow() {
  VideoSetMode(3);
  VideoWriteString(0, 0x1E, 1, 0, "    ");
  VideoSetCursor(0, 0, 0);
  ConsoleWrite("ab\r\ncd");
  u8 row, column;
  VideoGetCursor(0, row, column);
  char line[64];
  std::snprintf(line, sizeof line, "\r\nfollow %c%c %d %d %02X", ScreenChar(1, 0), ScreenChar(1, 1), row, column,
                ScreenAttribute(1, 0));
  Say(line);
  return 0;
}

int Busy() {
  SetInterruptHandler(0x23, EscHandler);
  Say("busy");
  for (;;) pause();
}

// "\r" and "\xNN" escapes, as a test writes a script on a command line.
std::string Unescape(const char* s) {
  std::string out;
  for (; *s; ++s) {
    if (s[0] == '\\' && s[1] == 'r') {
      out += '\r';
      ++s;
    } else if (s[0] == '\\' && s[1] == 'x' && s[2] && s[3]) {
      out += char(std::strtol(std::string(s + 2, 2).c_str(), nullptr, 16));
      s += 3;
    } else {
      out += *s;
    }
  }
  return out;
}

void FeedOwnStdin(const std::string& script) {
  int p[2];
  if (pipe(p) != 0) return;
  ssize_t n = write(p[1], script.data(), script.size());
  (void)n;
  close(p[1]);
  dup2(p[0], 0);
  close(p[0]);
  setenv("DOSKEYS", "-", 1);  // keys from standard input, even on a terminal
}

void ConventionalBlock() {
  u16 seg = 0, largest = 0;
  u16 e = AllocateMemory(0x8000, seg, largest);
  Check(e == kOk, "512 KB block, error " + std::to_string(e));
  if (e) return;
  u8* bytes = BlockBytes(seg);
  for (u32 i = 0; i < 0x80000; ++i) bytes[i] = u8(i >> 8);
  Check(ReadByte(u16(seg + 0x7FFF), 0xF) == 0xFF, "block bytes by segment");
  Check(FreeMemory(seg) == kOk, "free 512 KB");
  Say("conventional 512 KB ok");
}

void ExpandedMemory() {
  if (!EmsDevicePresent()) {
    Say("no EMS");
    return;
  }
  Regs r;
  r.ax = 0x4200;
  Interrupt(0x67, r);
  const u16 pages = r.bx;
  Check(pages == Profile().emsKb / 16, "EMS page count");
  r = Regs{};
  r.ax = 0x4300;
  r.bx = pages;
  Interrupt(0x67, r);
  Check(r.ah() == 0, "EMS allocate");
  const u16 handle = r.dx;
  for (u16 page = 0; page < pages; ++page) {
    Check(EmsMapPage(u8(page % 4), page, handle) == 0, "EMS map");
    std::memset(Ptr(u16(kEmsFrameSegment + (page % 4) * 0x400), 0), u8(page), kEmsPageSize);
  }
  bool same = true;
  for (u16 page = 0; page < pages; ++page) {
    EmsMapPage(0, page, handle);
    same = same && ReadByte(kEmsFrameSegment, 0x3FFF) == u8(page);
  }
  Check(same, "EMS pages keep their bytes");
  Check(EmsDeallocatePages(handle) == 0, "EMS free");
  Say("EMS " + std::to_string(pages * 16) + " KB ok");
}

void ExtendedMemory() {
  Regs r;
  r.ax = 0x4300;
  Interrupt(0x2F, r);
  if (r.al() != 0x80) {
    Say("no XMS");
    return;
  }
  r = Regs{};
  r.ax = 0x0800;
  CallXms(r);
  const u16 kb = r.ax;
  Check(kb == Profile().xmsKb, "XMS free KB");
  r.ax = 0x0900;
  r.dx = kb;
  CallXms(r);
  Check(r.ax == 1, "XMS allocate");
  const u16 handle = r.dx;
  for (u32 i = 0; i < 65536; ++i) *LinearPtr(0x40000 + i) = u8(i * 13);
  u8 err = 0;
  ExtendedMove out{65536, 0, XmsConventional(0x4000, 0), handle, u32(kb) * 1024 - 65536};
  ExtendedMove back{65536, handle, u32(kb) * 1024 - 65536, 0, XmsConventional(0x6000, 0)};
  Check(XmsMove(out, err) == 1 && XmsMove(back, err) == 1, "XMS moves");
  Check(std::memcmp(LinearPtr(0x40000), LinearPtr(0x60000), 65536) == 0, "XMS round trip");
  Check(XmsFree(handle, err) == 1, "XMS free");
  Say("XMS " + std::to_string(kb) + " KB ok");
}

void TypedKeys() {
  std::string typed;
  for (;;) {
    u16 k = ReadKey();
    if (u8(k) == '\r' || k == kKeyEsc) break;
    typed += char(u8(k));
  }
  Say("typed " + typed);
}

void CtrlC() {
  SetInterruptHandler(0x23, EscHandler);
  // The next key of the script is Ctrl-C; its handler puts ESC in the ring.
  WaitForKey();
  Check(ReadKey() == 0x001B, "ESC from the Ctrl-C handler");
  // A signal does the same at the next poll.
  raise(SIGINT);
  u16 key = 0;
  Check(KeyWaiting(key) && key == 0x001B, "ESC after SIGINT");
  ReadKey();
  Say("Ctrl-C handled");
}

void Screen() {
  VideoSetMode(3);
  VideoWriteString(0, 0x1E, 0, 0, "Quexor PC");
  VideoWriteString(0, 0x4F, 1, 2, "demo");
  std::string text = DumpScreenText(), attrs = DumpScreenAttributes();
  Say("screen [" + text.substr(0, 9) + "] [" + text.substr(81, 6) + "]");
  Say("attrs " + attrs.substr(0, 4) + " " + attrs.substr(161, 8));
}

int SelfTest(const char* script) {
  if (script) FeedOwnStdin(Unescape(script));
  ConventionalBlock();
  ExpandedMemory();
  ExtendedMemory();
  TypedKeys();
  CtrlC();
  Screen();
  if (failures) return 1;
  Say("selftest ok");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Startup(argc, argv);
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "keys") return Keys();
  if (mode == "break-wait") return BreakWait();
  if (mode == "nohandler") return NoHandler();
  if (mode == "busy") return Busy();
  if (mode == "follow") return Follow();
  if (mode == "selftest") return SelfTest(argc > 2 ? argv[2] : "hello\\r\\x03");
  std::fputs("usage: pcdemo keys|break-wait|nohandler|busy|selftest [script]\n", stderr);
  return 2;
}
