#include "tests/support/forked_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ChildEnd RunInChild(const std::function<void()>& body) {
  ChildEnd end;
  const pid_t pid = fork();
  if (pid < 0) return end;
  if (pid == 0) {
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    body();
    _exit(0);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (WIFEXITED(status)) {
    end.exited = true;
    end.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}
