// Prints what start-up gave the process: the tail, the program path and the
// environment block, one item per line, for the start-up tests.
#include <cstdio>
#include <string>

#include "dos/exec/startup.h"
#include "dos/session/process.h"

int main(int argc, char** argv) {
  dos::Startup(argc, argv);
  std::printf("TAIL[%s]\n", dos::CommandTail().c_str());
  std::printf("PATH[%s]\n", dos::ProgramPath().c_str());
  const auto& block = dos::EnvironmentBlock();
  std::string item;
  for (unsigned char c : block) {
    if (c == 0) {
      std::printf("ENV[%s]\n", item.c_str());
      item.clear();
    } else {
      item += static_cast<char>(c);
    }
  }
  return 0;
}
