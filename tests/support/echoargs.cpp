// echoargs: a recording program for the exec, interpreter and launcher tests.
// A plain host program: appends what it was given to the file named by
// ECHOARGS_LOG and exits with the code in ECHOARGS_EXIT.
//   SELF <argv0>            the program as started
//   ARGC n / ARG i <word>   its argv
//   CWD <dir>               its working directory
//   TAIL <text>             DOSTAIL, when DOSTAILPID is its own pid
//   STALE                   DOSTAIL present but DOSTAILPID someone else's
//   ENV <name>=<value>      for each name listed in ECHOARGS_SHOW (";")
//   FD <n>                  every descriptor from 3 to 63 that is open
//   STDIN <bytes>           standard input, when ECHOARGS_READ is set
// ECHOARGS_PRINT: text written to standard output (with "\r\n").
// ECHOARGS_SIGINT / ECHOARGS_SIGTERM: the program ends by that signal instead.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  const char* logName = getenv("ECHOARGS_LOG");
  FILE* log = logName ? fopen(logName, "a") : nullptr;
  if (log) {
    fprintf(log, "SELF %s\n", argv[0]);
    fprintf(log, "ARGC %d\n", argc - 1);
    for (int i = 1; i < argc; ++i) fprintf(log, "ARG %d %s\n", i, argv[i]);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) fprintf(log, "CWD %s\n", cwd);
    const char* tail = getenv("DOSTAIL");
    const char* pid = getenv("DOSTAILPID");
    if (tail && pid && atol(pid) == static_cast<long>(getpid())) fprintf(log, "TAIL %s\n", tail);
    else if (tail) fprintf(log, "STALE\n");
    if (const char* show = getenv("ECHOARGS_SHOW")) {
      std::string names = show;
      std::size_t i = 0;
      while (i <= names.size()) {
        std::size_t semi = names.find(';', i);
        if (semi == std::string::npos) semi = names.size();
        std::string name = names.substr(i, semi - i);
        i = semi + 1;
        if (name.empty()) continue;
        const char* v = getenv(name.c_str());
        fprintf(log, "ENV %s=%s\n", name.c_str(), v ? v : "(unset)");
      }
    }
    for (int fd = 3; fd < 64; ++fd)
      if (fcntl(fd, F_GETFD) != -1 && fd != fileno(log)) fprintf(log, "FD %d\n", fd);
    if (getenv("ECHOARGS_READ")) {
      std::string in;
      char buf[512];
      ssize_t n;
      while ((n = read(0, buf, sizeof buf)) > 0) in.append(buf, static_cast<std::size_t>(n));
      fprintf(log, "STDIN %s\n", in.c_str());
    }
    fclose(log);
  }
  if (const char* text = getenv("ECHOARGS_PRINT")) {
    printf("%s\r\n", text);
    fflush(stdout);
  }
  if (getenv("ECHOARGS_SIGINT")) {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
  }
  if (getenv("ECHOARGS_SIGTERM")) raise(SIGTERM);
  const char* code = getenv("ECHOARGS_EXIT");
  return code ? atoi(code) : 0;
}
