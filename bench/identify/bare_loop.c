/* The floor for identification: list a folder and open, read the first
   4 KB (or the given number of bytes) of and close every file in it. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: bare_loop <folder> [bytes]\n");
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (!dir) {
    perror(argv[1]);
    return 1;
  }
  static char buf[1 << 20];
  size_t want = argc == 3 ? strtoul(argv[2], NULL, 10) : 4096;
  if (want == 0 || want > sizeof buf) want = sizeof buf;
  unsigned long files = 0, bytes = 0;
  struct dirent* d;
  while ((d = readdir(dir)) != NULL) {
    if (d->d_name[0] == '.') continue;
    int fd = openat(dirfd(dir), d->d_name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ssize_t n = read(fd, buf, want);
    if (n > 0) bytes += (unsigned long)n;
    close(fd);
    ++files;
  }
  closedir(dir);
  printf("%lu files, %lu bytes\n", files, bytes);
  return 0;
}
