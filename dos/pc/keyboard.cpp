// The BIOS keyboard ring and where its keys come from.
#include "dos/pc/keyboard.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include "dos/pc/address_space.h"
#include "dos/pc/breaks.h"
#include "dos/pc/machine_state.h"
#include "dos/pc/terminal.h"
#include "dos/session/process.h"
#include "dos/text/cp437.h"

namespace dos::pc {
namespace {

// Scan codes of ASCII 00h-7Fh on a US keyboard.
const u8 kScanCodes[128] = {
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ^@ ^A-^G
    0x0E, 0x0F, 0x1C, 0x25, 0x26, 0x1C, 0x31, 0x18,  // BS TAB ^J ^K ^L CR ^N ^O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // ^P-^W
    0x2D, 0x15, 0x2C, 0x01, 0x2B, 0x1B, 0x07, 0x0C,  // ^X ^Y ^Z ESC ^\ ^] ^^ ^_
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  // space ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0-7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A-G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H-O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P-W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a-g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h-o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p-w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0x0E,  // x y z { | } ~ DEL
};

constexpr u16 kEnter = 0x1C0D;
constexpr u16 kBackspace = 0x0E08;

bool g_lastScriptByteWasCr = false;
std::string g_terminalPending;  // bytes read from the terminal, not yet keys

u16 Head() { return ReadWord(kBiosDataSegment, kKeyHeadWord); }
u16 Tail() { return ReadWord(kBiosDataSegment, kKeyTailWord); }
void SetHead(u16 v) { WriteWord(kBiosDataSegment, kKeyHeadWord, v); }
void SetTail(u16 v) { WriteWord(kBiosDataSegment, kKeyTailWord, v); }

u16 NextSlot(u16 slot) { return slot + 2 >= kKeyRingEnd ? kKeyRingStart : u16(slot + 2); }
u16 PrevSlot(u16 slot) { return slot <= kKeyRingStart ? u16(kKeyRingEnd - 2) : u16(slot - 2); }

bool ValidSlot(u16 slot) { return slot >= kKeyRingStart && slot < kKeyRingEnd && (slot - kKeyRingStart) % 2 == 0; }

// A program that wrote nonsense into the pointers gets an empty ring.
void RepairRing() {
  if (!ValidSlot(Head()) || !ValidSlot(Tail())) {
    SetHead(kKeyRingStart);
    SetTail(kKeyRingStart);
  }
}

bool RingEmpty() { return Head() == Tail(); }

u16 PlainKey(u8 ch) { return u16((ScanCodeFor(ch) << 8) | ch); }

// One byte of a keyboard script: Enter for CR, LF or CR LF; 03h is Ctrl-C.
void TakeScriptByte(u8 b) {
  bool afterCr = g_lastScriptByteWasCr;
  g_lastScriptByteWasCr = b == '\r';
  if (b == '\n' && afterCr) return;
  if (b == 0x03) {
    RaiseBreak(0x23);
    CheckBreak();
    return;
  }
  if (b == '\r' || b == '\n') {
    PushKey(kEnter);
    return;
  }
  PushKey(PlainKey(b));
}

// Terminal escape sequences of the keys that have a BIOS scan code.
struct EscapeKey {
  const char* sequence;  // after ESC
  u8 scan;
};
const EscapeKey kEscapeKeys[] = {
    // clang-format off
    {"[A", 0x48}, {"[B", 0x50}, {"[C", 0x4D}, {"[D", 0x4B}, {"[H", 0x47},
    {"[F", 0x4F}, {"OA", 0x48}, {"OB", 0x50}, {"OC", 0x4D}, {"OD", 0x4B},
    {"OH", 0x47}, {"OF", 0x4F}, {"[1~", 0x47}, {"[2~", 0x52}, {"[3~", 0x53},
    {"[4~", 0x4F}, {"[5~", 0x49}, {"[6~", 0x51}, {"OP", 0x3B}, {"OQ", 0x3C},
    {"OR", 0x3D}, {"OS", 0x3E},
    // clang-format on
};

// Length of the UTF-8 sequence that starts with b.
size_t Utf8Length(u8 b) { return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1; }

// True when the bytes end in the middle of an escape sequence or a UTF-8
// character, so that the rest is probably on its way.
bool EndsIncomplete(const std::string& in) {
  size_t esc = in.rfind('\x1b');
  if (esc != std::string::npos) {
    if (esc + 1 == in.size()) return true;
    if (in[esc + 1] == '[' || in[esc + 1] == 'O') {
      size_t end = esc + 2;
      while (end < in.size() && !(in[end] >= 0x40 && in[end] <= 0x7E)) ++end;
      if (end >= in.size()) return true;
    }
  }
  for (size_t back = 1; back <= 3 && back <= in.size(); ++back) {
    u8 b = u8(in[in.size() - back]);
    if (b >= 0xC0) return Utf8Length(b) > back;
    if (b < 0x80) break;
  }
  return false;
}

// Turns the bytes read from the terminal into keys, as far as the ring has
// room; the rest waits in g_terminalPending.
void DecodeTerminalBytes() {
  std::string& in = g_terminalPending;
  size_t i = 0;
  while (i < in.size()) {
    u8 b = u8(in[i]);
    size_t used = 1;
    u16 key = 0;  // 0: the bytes give no key
    if (b == 0x1B && i + 1 < in.size() && (in[i + 1] == '[' || in[i + 1] == 'O')) {
      // A CSI/SS3 sequence ends at its first byte from 40h to 7Eh; unknown
      // ones are dropped, an unfinished one leaves a plain ESC.
      size_t end = i + 2;
      while (end < in.size() && !(in[end] >= 0x40 && in[end] <= 0x7E)) ++end;
      if (end < in.size()) {
        std::string seq = in.substr(i + 1, end - i);
        for (const EscapeKey& k : kEscapeKeys)
          if (seq == k.sequence) key = u16(k.scan << 8);
        used = end + 1 - i;
      } else {
        key = kKeyEsc;
      }
    } else if (b == 0x1B) {
      key = kKeyEsc;
    } else if (b >= 0x80) {
      // One UTF-8 character: its CP437 byte if the code page has it.
      used = std::min(Utf8Length(b), in.size() - i);
      std::string cp;
      if (Utf8ToCp437(std::string_view(in).substr(i, used), cp) && cp.size() == 1) key = u16(u8(cp[0]));
    } else if (b == '\r' || b == '\n') {
      key = kEnter;
    } else if (b == 0x7F || b == 0x08) {
      key = kBackspace;
    } else {
      key = PlainKey(b);
    }
    if (key != 0 && !PushKey(key)) break;  // ring full: keep it for later
    i += used;
  }
  in.erase(0, i);
}

// Takes what the user has typed so far without waiting (but gives a
// sequence that has begun 30 ms to arrive, so a lone ESC stays ESC).
void PumpTerminal() {
  if (!KeysFromTerminal()) return;
  EnterRawMode();
  while (ReadInput(0, g_terminalPending, 64) == 1) {
  }
  while (EndsIncomplete(g_terminalPending) && ReadInput(30, g_terminalPending, 64) == 1) {
  }
  DecodeTerminalBytes();
}

// The program waits for a key and the ring is empty: fetch one.
void FetchKey() {
  while (RingEmpty()) {
    if (KeysFromTerminal()) {
      EnterRawMode();
      int r = ReadInput(-1, g_terminalPending, 64);
      CheckBreak();  // a Ctrl-C that came with the input goes first
      if (r == -1) continue;
      if (r == -2) {
        PushKey(kKeyEsc);
        return;
      }
      PumpTerminal();
      continue;
    }
    std::string byte;
    int r = ReadInput(-1, byte, 1);
    CheckBreak();
    if (r == -1) continue;
    if (r == -2) {
      PushKey(kKeyEsc);  // the script has ended: cancel rather than hang
      return;
    }
    TakeScriptByte(u8(byte[0]));
  }
}

u16 PopKey() {
  u16 head = Head();
  u16 key = ReadWord(kBiosDataSegment, head);
  SetHead(NextSlot(head));
  return key;
}

// Every reading or polling service starts here: machine, Ctrl-C hook,
// pending break, then the keys typed so far when the ring is empty.
void Enter() {
  Machine();
  EnsureBreakSignal();
  RepairRing();
  CheckBreak();
  if (RingEmpty()) PumpTerminal();
}

}  // namespace

u8 ScanCodeFor(u8 ch) { return ch < 128 ? kScanCodes[ch] : 0; }

bool KeyboardIsTerminal() { return KeysFromTerminal(); }

bool KeyWaiting(u16& key) {
  Enter();
  if (RingEmpty()) return false;
  key = ReadWord(kBiosDataSegment, Head());
  return true;
}

bool KeyWaiting() {
  u16 key;
  return KeyWaiting(key);
}

u16 ReadKey() {
  Enter();
  FetchKey();
  return PopKey();
}

void WaitForKey() {
  Enter();
  FetchKey();
}

bool WaitForKeyFor(u32 milliseconds) {
  Enter();
  if (!RingEmpty() || !KeysFromTerminal()) return !RingEmpty();
  EnterRawMode();
  int r = ReadInput(int(milliseconds), g_terminalPending, 64);
  if (r == -1) CheckBreak();
  PumpTerminal();
  return !RingEmpty();
}

bool PushKey(u16 key) {
  Machine();
  RepairRing();
  u16 tail = Tail();
  if (NextSlot(tail) == Head()) return false;
  WriteWord(kBiosDataSegment, tail, key);
  SetTail(NextSlot(tail));
  return true;
}

void PushKeyFront(u16 key) {
  Machine();
  RepairRing();
  if (NextSlot(Tail()) == Head()) SetTail(PrevSlot(Tail()));
  u16 head = PrevSlot(Head());
  WriteWord(kBiosDataSegment, head, key);
  SetHead(head);
}

void ClearKeyRing() {
  Machine();
  SetHead(kKeyRingStart);
  SetTail(kKeyRingStart);
}

std::string TakePendingKeys() {
  Machine();
  RepairRing();
  std::string bytes;
  while (!RingEmpty()) {
    u16 key = PopKey();
    bytes += char(u8(key));
    if (u8(key) == 0) bytes += char(u8(key >> 8));
  }
  return bytes;
}

void ReleaseKeyboardTerminal() { RestoreTerminalMode(); }

void LoadChildKeys() {
  const char* hex = std::getenv(kChildKeysVariable);
  const char* pid = std::getenv(kChildKeysPidVariable);
  const bool forMe = hex && pid && std::strtol(pid, nullptr, 10) == long(getpid());
  // Without DOSKEYSPID, DOSKEYS names a key script ("-": standard input).
  if (hex && !pid && *hex) UseKeyScript(hex);
  std::string text = forMe ? hex : "";
  // Never handed on: neither the host nor the DOS environment keeps them.
  if (hex) {
    unsetenv(kChildKeysVariable);
    SetEnv(kChildKeysVariable, nullptr);
  }
  if (pid) {
    unsetenv(kChildKeysPidVariable);
    SetEnv(kChildKeysPidVariable, nullptr);
  }
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    if (!PushKey(PlainKey(u8(hi * 16 + lo)))) break;
  }
}

}  // namespace dos::pc
