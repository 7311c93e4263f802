// Register-level dispatch onto the typed services.
#include "dos/pc/interrupts.h"

#include <string>
#include "dos/pc/address_space.h"
#include "dos/pc/arena.h"
#include "dos/pc/ems.h"
#include "dos/pc/keyboard.h"
#include "dos/pc/multiplex.h"
#include "dos/pc/screen.h"
#include "dos/pc/xms.h"

namespace dos::pc {
namespace {

void Video(Regs& r) {
  switch (r.ah()) {
    case 0x00: VideoSetMode(r.al()); break;
    case 0x02: VideoSetCursor(r.bh(), u8(r.dx >> 8), u8(r.dx)); break;
    case 0x03: {
      u8 row, column;
      VideoGetCursor(r.bh(), row, column);
      r.dx = u16((row << 8) | column);
      r.cx = 0x0607;  // cursor shape of a colour text mode
      break;
    }
    case 0x0E: VideoTeletype(r.al(), 0x07); break;
    case 0x0F: {
      u8 mode, columns, page;
      VideoGetMode(mode, columns, page);
      r.ax = u16((columns << 8) | mode);
      r.setBh(page);
      break;
    }
    case 0x13: {
      // AL bit 0: move the cursor; bit 1: the string holds attribute bytes.
      const bool withAttributes = (r.al() & 2) != 0;
      std::string bytes(size_t(r.cx) * (withAttributes ? 2 : 1), '\0');
      ReadBytes(r.es, r.bp, bytes.data(), u32(bytes.size()));
      u8 row, column;
      VideoGetCursor(r.bh(), row, column);
      if (!withAttributes) {
        VideoWriteString(r.bh(), r.bl(), u8(r.dx >> 8), u8(r.dx), bytes);
      } else {
        VideoSetCursor(r.bh(), u8(r.dx >> 8), u8(r.dx));
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
          u8 at, col;
          VideoGetCursor(r.bh(), at, col);
          VideoWriteString(r.bh(), u8(bytes[i + 1]), at, col, bytes.substr(i, 1));
        }
      }
      if ((r.al() & 1) == 0) VideoSetCursor(r.bh(), row, column);
      break;
    }
  }
}

void Keyboard(Regs& r) {
  switch (r.ah()) {
    case 0x00:
    case 0x10: r.ax = ReadKey(); break;
    case 0x01:
    case 0x11: {
      u16 key = 0;
      r.zero = !KeyWaiting(key);
      if (!r.zero) r.ax = key;
      break;
    }
  }
}

void Dos(Regs& r) {
  u16 largest = 0, segment = 0, e = 0;
  switch (r.ah()) {
    case 0x25: SetVector(r.al(), FarPtr{r.dx, r.ds}); return;
    case 0x35: {
      FarPtr v = GetVector(r.al());
      r.es = v.segment;
      r.bx = v.offset;
      return;
    }
    case 0x48:
      e = AllocateMemory(r.bx, segment, largest);
      if (e == kOk) r.ax = segment;
      else r.bx = largest;
      break;
    case 0x49: e = FreeMemory(r.es); break;
    case 0x4A:
      e = ResizeMemory(r.es, r.bx, largest);
      if (e == kInsufficientMemory) r.bx = largest;
      break;
    case 0x50: SetCurrentPsp(r.bx); return;
    case 0x51:
    case 0x62: r.bx = CurrentPsp(); return;
    case 0x52: {
      FarPtr lol = ListOfLists();
      r.es = lol.segment;
      r.bx = lol.offset;
      return;
    }
    default: return;
  }
  r.carry = e != kOk;
  if (e != kOk) r.ax = e;
}

void Multiplex(Regs& r) {
  if (r.ax == 0x4300) {
    if (XmsPresent()) r.setAl(0x80);
    return;
  }
  if (r.ax == 0x4310) {
    if (!XmsPresent()) return;
    FarPtr entry = XmsEntryPoint();
    r.es = entry.segment;
    r.bx = entry.offset;
    return;
  }
  if ((r.ax == 0xD44D || r.ax == 0xE44D) && r.cx == 0 && r.dx == 0) {
    r.ax = MultiplexShellCheck(r.ax, r.bx);
  }
}

void Expanded(Regs& r) {
  u8 status = 0x84;
  switch (r.ah()) {
    case 0x40: status = EmsStatus(); break;
    case 0x41: {
      u16 segment = 0;
      status = EmsGetPageFrame(segment);
      if (status == 0) r.bx = segment;
      break;
    }
    case 0x42: {
      u16 unallocated = 0, total = 0;
      status = EmsGetPageCounts(unallocated, total);
      if (status == 0) {
        r.bx = unallocated;
        r.dx = total;
      }
      break;
    }
    case 0x43: {
      u16 handle = 0;
      status = EmsAllocatePages(r.bx, handle);
      if (status == 0) r.dx = handle;
      break;
    }
    case 0x44: status = EmsMapPage(r.al(), r.bx, r.dx); break;
    case 0x45: status = EmsDeallocatePages(r.dx); break;
    case 0x46: {
      u8 version = 0;
      status = EmsGetVersion(version);
      if (status == 0) r.setAl(version);
      break;
    }
  }
  if (!EmsDevicePresent()) return;  // INT 67h is a bare IRET
  r.setAh(status);
}

}  // namespace

void Interrupt(u8 number, Regs& r) {
  switch (number) {
    case 0x10: Video(r); break;
    case 0x16: Keyboard(r); break;
    case 0x21: Dos(r); break;
    case 0x2F: Multiplex(r); break;
    case 0x67: Expanded(r); break;
  }
}

void CallXms(Regs& r) {
  u8 error = 0;
  switch (r.ah()) {
    case 0x00: r.ax = XmsGetVersion(r.bx, r.dx); return;
    case 0x08: r.ax = XmsQueryFree(r.dx, error); break;
    case 0x09: r.ax = XmsAllocate(r.dx, r.dx, error); break;
    case 0x0A: r.ax = XmsFree(r.dx, error); break;
    case 0x0B: {
      ExtendedMove move;
      ReadBytes(r.ds, r.si, &move, sizeof move);
      r.ax = XmsMove(move, error);
      break;
    }
    default: r.ax = 0; error = 0x80;
  }
  if (r.ax == 0) r.setBl(error);
}

}  // namespace dos::pc
