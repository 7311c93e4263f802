#include "tools/vexwriter/table_writer.h"

#include "tools/vexwriter/huffman.h"

namespace vexwriter {

namespace {

struct Token {
  std::uint8_t symbol;  // 0 .. top - 1 a difference, top a run
  std::uint8_t run;     // run length - 4 for a run
};

struct Plan {
  int count = 0;
  int lowBase = 0;
  int top = 0;
  std::vector<Token> tokens;
  std::vector<std::uint8_t> preLengths;
  std::uint32_t bits = 0xFFFFFFFFu;
};

std::vector<Token> Tokenize(const std::vector<std::uint8_t>& lengths, int count, int lowBase, int top) {
  std::vector<Token> tokens;
  int previous = 0;
  int zeros = 0;
  auto flushZeros = [&]() {
    while (zeros >= 4) {
      int take = zeros < 19 ? zeros : 19;
      if (zeros - take > 0 && zeros - take < 4) take = zeros - 4;
      tokens.push_back({static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(take - 4)});
      zeros -= take;
    }
    for (; zeros > 0; --zeros) tokens.push_back({0, 0});
  };
  for (int i = 0; i <= count; ++i) {
    int value = lengths[i] == 0 ? 0 : lengths[i] - lowBase;
    int difference = ((value - previous) % top + top) % top;
    previous = value;
    if (difference == 0) {
      ++zeros;
      continue;
    }
    flushZeros();
    tokens.push_back({static_cast<std::uint8_t>(difference), 0});
  }
  flushZeros();
  return tokens;
}

// Lone zeros and runs of the differences of a table's values when zero
// stretches are cut as Tokenize cuts them.
void CountZeros(int zeros, std::uint32_t& lone, std::uint32_t& runs) {
  while (zeros >= 4) {
    int take = zeros < 19 ? zeros : 19;
    if (zeros - take > 0 && zeros - take < 4) take = zeros - 4;
    ++runs;
    zeros -= take;
  }
  lone += static_cast<std::uint32_t>(zeros);
}

Plan BestPlan(const std::vector<std::uint8_t>& lengths, int maxSymbol) {
  Plan best;
  int count = 0, minLength = 99, maxLength = 0;
  for (int s = 0; s <= maxSymbol; ++s) {
    if (lengths[s] == 0) continue;
    count = s;
    if (lengths[s] < minLength) minLength = lengths[s];
    if (lengths[s] > maxLength) maxLength = lengths[s];
  }
  if (maxLength == 0 || maxLength > kTableBits) return best;
  for (int lowBase = 0; lowBase < minLength && lowBase <= 15; ++lowBase) {
    // Every value is below top, so a difference is 0 modulo top only between
    // equal neighbours: the zero runs are the same for every top, and a
    // difference d becomes symbol d, or d + top when negative.
    std::uint32_t differences[31] = {};  // by d + 15
    std::uint32_t lone = 0, runs = 0;
    int previous = 0, zeros = 0;
    for (int i = 0; i <= count; ++i) {
      const int value = lengths[i] == 0 ? 0 : lengths[i] - lowBase;
      const int d = value - previous;
      previous = value;
      if (d == 0) {
        ++zeros;
        continue;
      }
      CountZeros(zeros, lone, runs);
      zeros = 0;
      ++differences[d + 15];
    }
    CountZeros(zeros, lone, runs);
    for (int top = maxLength - lowBase + 1; top <= 15; ++top) {
      std::vector<std::uint32_t> frequencies(top + 1, 0);
      frequencies[0] = lone;
      frequencies[top] += runs;
      for (int d = 1; d < top; ++d) {
        frequencies[d] += differences[d + 15];
        frequencies[top - d] += differences[15 - d];
      }
      std::vector<std::uint8_t> pre = LimitedCodeLengths(frequencies, kPreTableBits);
      std::uint32_t bits = 9 + 4 + 4 + 3 * (top + 1) + 4 * runs;
      for (int s = 0; s <= top; ++s) bits += frequencies[s] * pre[s];
      if (bits < best.bits) {
        best.count = count;
        best.lowBase = lowBase;
        best.top = top;
        best.preLengths = std::move(pre);
        best.bits = bits;
      }
    }
  }
  if (best.bits != 0xFFFFFFFFu) best.tokens = Tokenize(lengths, best.count, best.lowBase, best.top);
  return best;
}

}  // namespace

std::uint32_t TableCost(const std::vector<std::uint8_t>& lengths, int maxSymbol) {
  return BestPlan(lengths, maxSymbol).bits;
}

bool WriteTable(BitWriter& out, const std::vector<std::uint8_t>& lengths, int maxSymbol,
                std::vector<std::uint32_t>& codes) {
  Plan plan = BestPlan(lengths, maxSymbol);
  if (plan.tokens.empty()) return false;
  std::vector<std::uint32_t> preCodes;
  if (!AssignCodes(plan.preLengths, plan.top, kPreTableBits, preCodes)) return false;
  std::vector<std::uint32_t> symbolCodes;
  if (!AssignCodes(lengths, plan.count, kTableBits, symbolCodes)) return false;

  out.Put(static_cast<std::uint32_t>(plan.count), 9);
  out.Put(static_cast<std::uint32_t>(plan.lowBase), 4);
  out.Put(static_cast<std::uint32_t>(plan.top), 4);
  for (int i = 0; i <= plan.top; ++i) out.Put(plan.preLengths[i], 3);
  for (const Token& t : plan.tokens) {
    out.Put(preCodes[t.symbol], plan.preLengths[t.symbol]);
    if (t.symbol == plan.top) out.Put(t.run, 4);
  }
  codes.assign(maxSymbol + 1, 0);
  for (int s = 0; s <= plan.count; ++s) codes[s] = symbolCodes[s];
  return true;
}

}  // namespace vexwriter
