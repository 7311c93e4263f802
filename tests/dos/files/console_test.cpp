// Console output: CP437 bytes unchanged when redirected, glyphs on a UTF-8
// terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "dos/files/console.h"
#include "dos/files/files.h"
#include "dos/files/handles.h"
#include "tests/support/temp_tree.h"

namespace {

// Sends ConsoleWrite through handle 1 pointed at fd, then restores handle 1.
void WriteToConsoleVia(int fd, const std::string& bytes) {
  u16 h, saved;
  ASSERT_EQ(dos::AdoptHostFd(fd, 1, h), 0);
  ASSERT_EQ(dos::DupHandle(1, saved), 0);
  ASSERT_EQ(dos::ForceDupHandle(h, 1), 0);
  dos::ConsoleWrite(bytes);
  ASSERT_EQ(dos::ForceDupHandle(saved, 1), 0);
  dos::CloseFile(saved);
  dos::CloseFile(h);
}

// Reads what the terminal got, waiting up to a second for each piece (the
// pseudo terminal hands data over asynchronously).
std::string ReadTerminal(int fd, size_t want) {
  std::string out;
  char buf[256];
  while (out.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, n);
  }
  return out;
}

class ConsoleTest : public DriveTest {};

TEST_F(ConsoleTest, RedirectedOutputKeepsTheBytes) {
  u16 file;
  ASSERT_EQ(dos::CreateFile("D:\\OUT.TXT", 0, file), 0);
  int fd = dup(dos::HostFdOfHandle(file));
  dos::CloseFile(file);
  WriteToConsoleVia(fd, "\xFE \xB3 ok\r\n");
  EXPECT_EQ(d_.Read("out.txt"), "\xFE \xB3 ok\r\n");
}

TEST_F(ConsoleTest, Utf8TerminalShowsGlyphs) {
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo terminal";
  struct termios tio;
  tcgetattr(slave, &tio);
  cfmakeraw(&tio);
  tcsetattr(slave, TCSANOW, &tio);
  const char* old = getenv("LC_ALL");
  std::string saved = old ? old : "";
  setenv("LC_ALL", "C.UTF-8", 1);
  WriteToConsoleVia(slave, "\xFE\xB3\x07x\r\n");
  std::string shown = ReadTerminal(master, 10);
  EXPECT_EQ(shown, "\xE2\x96\xA0\xE2\x94\x82\x07x\r\n");
  setenv("LC_ALL", "C", 1);
  int m2, s2;
  ASSERT_EQ(openpty(&m2, &s2, nullptr, nullptr, nullptr), 0);
  tcsetattr(s2, TCSANOW, &tio);
  WriteToConsoleVia(s2, "\xFE");
  EXPECT_EQ(ReadTerminal(m2, 1), "\xFE");  // not a UTF-8 terminal: bytes as they are
  if (old) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
  close(master);
  close(m2);
}

}  // namespace
