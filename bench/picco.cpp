// Prints the peak resident memory, in KiB, of one run of a program with
// standard input from a file and standard output to /dev/null, and the
// minor page faults it took from its first instruction to its exit.  The
// peak is the process's own VmHWM, read as it exits: wait4's ru_maxrss
// would also count the pages that fork copied from this program before the
// exec.  For the same reason the faults are counted from the exec on, as
// the difference of the process's own count there and at the exit; the
// faults that the kernel takes while it loads the program come before, and
// are the same for every program.
//
//   picco INPUT PROGRAM

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Field 10 of /proc/PID/stat, after the name in parentheses.
static long Faults(pid_t pid)
{
	char percorso[64], riga[1024];
	std::snprintf(percorso, sizeof percorso, "/proc/%d/stat", pid);
	FILE* f = std::fopen(percorso, "r");
	long n = -1;
	if (f && std::fgets(riga, sizeof riga, f)) {
		const char* dopo = std::strrchr(riga, ')');
		if (dopo)
			std::sscanf(dopo + 1,
			            " %*c %*d %*d %*d %*d %*d %*u %ld", &n);
	}
	if (f)
		std::fclose(f);
	return n;
}

static long VmHWM(pid_t pid)
{
	char percorso[64], riga[256];
	std::snprintf(percorso, sizeof percorso, "/proc/%d/status", pid);
	FILE* f = std::fopen(percorso, "r");
	long kib = -1;
	while (f && std::fgets(riga, sizeof riga, f))
		if (std::sscanf(riga, "VmHWM: %ld", &kib) == 1)
			break;
	if (f)
		std::fclose(f);
	return kib;
}

int main(int argc, char** argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: picco INPUT PROGRAM\n");
		return 2;
	}
	int ingresso = open(argv[1], O_RDONLY);
	int nulla = open("/dev/null", O_WRONLY);
	if (ingresso < 0 || nulla < 0) {
		std::perror(argv[1]);
		return 2;
	}
	pid_t pid = fork();
	if (pid == 0) {
		dup2(ingresso, 0);
		dup2(nulla, 1);
		ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
		execl(argv[2], argv[2], static_cast<char*>(nullptr));
		_exit(127);
	}
	// Stopped at the exec; then at the exit, with its memory still there.
	int stato;
	waitpid(pid, &stato, 0);
	long prima = Faults(pid);
	ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
	ptrace(PTRACE_CONT, pid, nullptr, nullptr);
	long kib = -1, faults = -1;
	while (waitpid(pid, &stato, 0) == pid && WIFSTOPPED(stato)) {
		long segnale = 0;
		if (stato >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
			kib = VmHWM(pid);
			faults = Faults(pid) - prima;
		} else {
			segnale = WSTOPSIG(stato); // one of its own: pass it on
		}
		ptrace(PTRACE_CONT, pid, nullptr, segnale);
	}
	if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0 || kib < 0 ||
	    prima < 0 || faults < 0) {
		std::fprintf(stderr, "%s: did not exit with 0\n", argv[2]);
		return 2;
	}
	std::printf("%ld %ld\n", kib, faults);
	return 0;
}
