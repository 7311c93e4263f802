// The swap engine: QX's memory goes to EMS, XMS or a swap file while a small
// resident part of 58h paragraphs at the start of its block runs the child,
// and comes back to the same addresses afterwards.
#pragma once
#include <cstdint>
#include <string_view>
#include "common/short_string.h"

// The swap parameter block, in the order the resident part keeps it at
// PSP:28Fh (100 bytes).
#pragma pack(push, 1)
struct SwapParameterBlock {
  std::uint32_t xmsEntry = 0;     // far pointer to the XMS driver
  std::uint16_t firstBlock = 0;   // first MCB owned by QX, in chain order
  std::uint16_t ownBlock = 0;     // QX's own MCB (PSP - 1)
  std::uint16_t envBlock = 0;     // the environment's MCB
  std::uint16_t keepBlock = 0;    // the environment's MCB when it stays, else 0
  std::uint16_t emsFrame = 0;     // EMS page frame segment
  std::uint16_t handle = 0;       // EMS handle, XMS handle or swap file handle
  std::uint16_t extraBlocks = 0;  // QX's blocks besides its own and the kept one
  std::int8_t method = -1;        // 1 EMS, 2 XMS, 4 file, -1 none, -2 code too low
  char swapFile[81] = {};         // full name of the swap file
};
static_assert(sizeof(SwapParameterBlock) == 100);

// One saved block (16 bytes in the swap stream).
struct BlockDescriptor {
  std::uint16_t segment = 0;     // MCB segment
  std::uint16_t size = 0;        // paragraphs, as in the MCB
  std::uint16_t offset = 0;      // byte offset from the MCB where saving starts
  std::uint16_t paragraphs = 0;  // paragraphs saved
  std::uint16_t following = 0;   // blocks still to come after this one
  std::uint8_t rest[6] = {};
};
#pragma pack(pop)
static_assert(sizeof(BlockDescriptor) == 16);

enum SwapMethod : std::int8_t { kMethodEms = 1, kMethodXms = 2, kMethodFile = 4, kMethodNone = -1, kMethodTooLow = -2 };

// The resident part's size in paragraphs, PSP included, and the PSP offsets
// of what it keeps.
constexpr std::uint16_t kResidentParagraphs = 0x58;
constexpr std::uint16_t kPspSavedStart = 0x5C;
constexpr std::uint16_t kPspSavedEnd = 0x580;
constexpr std::uint16_t kPspProgramPath = 0xBC;
constexpr std::uint16_t kPspChildTail = 0x10E;
constexpr std::uint16_t kPspParameterBlock = 0x28F;
constexpr std::uint16_t kPspDescriptor = 0x2F3;
constexpr std::uint16_t kPspIret = 0x405;

// The parameter block of the current swap (what PrepareSwap found).
extern SwapParameterBlock swapParams;

// Measures what must be saved and reserves room for it. name: the swap
// file's directory in, its full name out. Returns the method (1, 2, 4) or
// -1 (no medium) / -2 (the swap code lies too low).
int PrepareSwap(ShortString& name, std::uint16_t mode);

// Swaps out, runs program with the arguments (redirected as named; names may
// be empty; an output name starting with ">" appends), swaps back in.
// Returns the termination word, 0x0300 + DOS error, 0x0102, 0x0500, 0x0501,
// 0x0502 or 0x0600 + DOS error.
std::uint16_t DoSpawn(const ShortString& stderrName, const ShortString& stdoutName, const ShortString& stdinName,
                      const ShortString& arguments, const ShortString& program, std::uint16_t mode);

// How the resident part starts the child: 0 and the termination word, or the
// DOS error. Tests put a fake starter here to look at (and scribble over) the
// memory set free while "the child" runs.
using ResidentStarter = std::uint16_t (*)(const char* program, std::string_view tail, std::uint16_t& termWord);
extern ResidentStarter StartResidentChild;
std::uint16_t ExecFromResident(const char* program, std::string_view tail, std::uint16_t& termWord);

// The segment of the code that is copied into the resident part.
std::uint16_t SwapCodeSegment();
