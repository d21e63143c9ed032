// Times whole processes: spawns each program in turn, with standard input
// from a file and standard output to /dev/null, alternating them so that
// both meet the same machine, and prints each one's median wall time in
// microseconds, one line each.
//
//   cronometro RUNS INPUT PROGRAM...

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

static double Lancia(const char* programma, int ingresso, int nulla)
{
	posix_spawn_file_actions_t azioni;
	posix_spawn_file_actions_init(&azioni);
	posix_spawn_file_actions_adddup2(&azioni, ingresso, 0);
	posix_spawn_file_actions_adddup2(&azioni, nulla, 1);
	char* argv[] = {const_cast<char*>(programma), nullptr};

	lseek(ingresso, 0, SEEK_SET);
	auto inizio = std::chrono::steady_clock::now();
	pid_t pid;
	if (posix_spawn(&pid, programma, &azioni, nullptr, argv, environ) !=
	    0) {
		std::perror(programma);
		std::exit(2);
	}
	int stato;
	waitpid(pid, &stato, 0);
	auto fine = std::chrono::steady_clock::now();
	posix_spawn_file_actions_destroy(&azioni);
	if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) {
		std::fprintf(stderr, "%s: did not exit with 0\n", programma);
		std::exit(2);
	}
	return std::chrono::duration<double, std::micro>(fine - inizio).count();
}

int main(int argc, char** argv)
{
	if (argc < 4) {
		std::fprintf(stderr,
		             "usage: cronometro RUNS INPUT PROGRAM...\n");
		return 2;
	}
	int giri = std::atoi(argv[1]);
	int ingresso = open(argv[2], O_RDONLY);
	int nulla = open("/dev/null", O_WRONLY);
	if (giri < 1 || ingresso < 0 || nulla < 0) {
		std::perror(argv[2]);
		return 2;
	}
	int quanti = argc - 3;
	std::vector<std::vector<double>> tempi(quanti);
	for (int g = 0; g < giri; g++)
		for (int p = 0; p < quanti; p++)
			tempi[p].push_back(
			        Lancia(argv[3 + p], ingresso, nulla));
	for (auto& t : tempi) {
		std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
		std::printf("%.1f\n", t[t.size() / 2]);
	}
	return 0;
}
