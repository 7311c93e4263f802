// The BIOS keyboard: the type-ahead ring at 0040:001E-003D with its head
// word at 0040:001A and tail word at 0040:001C (offsets from segment 40h),
// one word per key: character in the low byte, scan code in the high byte.
//
// Keys come from the terminal (standard input when it is one, else the
// controlling terminal; raw mode, no echo; restored on every exit), or from
// a script: the file DOSKEYS names ("-" standard input), or standard input
// when there is no terminal. A script acts like a typist who types the next
// key only when the program waits for one:
//   - KeyWaiting() never reads the script; it sees keys already in the
//     ring (typed, stuffed, or the ESC a Ctrl-C handler put there). On a
//     terminal it first takes what the user has typed so far.
//   - ReadKey() / WaitForKey() take one byte from the script when the
//     ring is empty. At the end of the script they answer ESC (011Bh), so a
//     program waiting for an answer cancels instead of hanging.
//   - A byte 03h in a script is Ctrl-C: it runs the INT 23h action.
// Polls, reads and waits first run a pending Ctrl-C (see breaks.h).
#pragma once
#include <string>
#include "dos/types.h"

namespace dos::pc {

inline constexpr u16 kKeyRingStart = 0x001E;
inline constexpr u16 kKeyRingEnd = 0x003E;  // one past the last slot
inline constexpr u16 kKeyHeadWord = 0x001A;
inline constexpr u16 kKeyTailWord = 0x001C;
inline constexpr u16 kKeyEsc = 0x011B;

// INT 16h AH=01h: true and the key when one is waiting (it stays there).
bool KeyWaiting(u16& key);
bool KeyWaiting();
// INT 16h AH=00h: waits for a key and removes it from the ring.
u16 ReadKey();
// Waits until a key is waiting, without removing it.
void WaitForKey();
// Waits at most `milliseconds` for a key; true when one is waiting. A
// script is never read here (the typist rule): only the ring counts.
bool WaitForKeyFor(u32 milliseconds);

// Puts a key into the ring behind the others (false when full, 15 keys).
bool PushKey(u16 key);
// Puts a key in front of the others (head moves back one slot, wrapping
// from 001Eh to 003Ch); when the ring is full the newest key is dropped.
void PushKeyFront(u16 key);
// Empties the ring: head and tail back at its first slot.
void ClearKeyRing();

// Takes the keys waiting in the ring as the bytes a child reads from its
// standard input (the character bytes; extended keys give 0 and the scan
// code) and empties the ring. For exec: fed to the child ahead of its input.
std::string TakePendingKeys();

// The scan code of a plain ASCII character on a US keyboard (0 if none).
u8 ScanCodeFor(u8 ch);

// Gives the terminal back its normal mode (before a child runs); the next
// keyboard call takes it again.
void ReleaseKeyboardTerminal();

// Whether keys come from a terminal (else from a script).
bool KeyboardIsTerminal();

// The host variables a parent sets to hand keys to a DOS-layer child:
// DOSKEYS = hexadecimal pairs of the key bytes, DOSKEYSPID = the child's
// pid (so a grandchild never takes them). Read and removed when the PC is
// built; the keys are then in the ring. DOSKEYS without DOSKEYSPID names a
// key script instead.
inline constexpr const char* kChildKeysVariable = "DOSKEYS";
inline constexpr const char* kChildKeysPidVariable = "DOSKEYSPID";

}  // namespace dos::pc
