// A launcher that runs nothing: it records every command line QX would
// start, where and how, and answers with scripted results.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct RecordedRun {
  std::string line;
  bool swapAllowed = false;
  std::uint16_t swapMethods = 0;
  std::string dir;   // current directory (with drive) during the run
  std::string keys;  // keys stuffed for the run
};

struct FakeLauncher {
  std::vector<RecordedRun> runs;
  std::deque<std::int16_t> results;  // next results; 0 when empty
  std::function<void()> duringRun;   // called inside every run
  std::string stuffed;
  int clears = 0;
  void Reset() { *this = FakeLauncher(); }
};

extern FakeLauncher fakeLauncher;
