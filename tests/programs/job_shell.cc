// Runs a program as a job-control shell does: in a process group of its own, in the
// terminal's foreground, with this process as its parent in another group of the session.
// Its group is then not orphaned, so a stop signal really stops it (the kernel drops SIGTSTP
// sent to an orphaned group, as the harness's lone session leader would be). A stop is left
// for the caller to end with SIGCONT; the program's ending is passed on as this one's.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: job_shell PROGRAM [ARG...]\n");
    return 2;
  }
  signal(SIGTTOU, SIG_IGN);  // tcsetpgrp from either side of the fork
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  setpgid(child, child);
  tcsetpgrp(STDIN_FILENO, child);
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(child, &status, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) {
      signal(WTERMSIG(status), SIG_DFL);
      kill(getpid(), WTERMSIG(status));
      return 128 + WTERMSIG(status);
    }
  }
}
