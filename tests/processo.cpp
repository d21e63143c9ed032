#include "processo.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Long enough for a sanitizer build under a loaded machine; it only stops a
// hung program from hanging the suite and is never a measure of speed.
constexpr auto scadenza = std::chrono::seconds(120);

[[noreturn]] void Fallisci(const char* cosa)
{
	throw std::runtime_error(std::string(cosa) + ": " +
	                         std::strerror(errno));
}

struct IgnoraSigpipe {
	IgnoraSigpipe()
	{
		signal(SIGPIPE, SIG_IGN);
	}
} ignora_sigpipe;

std::vector<std::string> Comando()
{
	std::vector<std::string> argv;
	if (const char* l = std::getenv("RICERCA_LANCIATORE"); l && *l)
		argv.push_back(l);
	argv.push_back(Programma());
	return argv;
}

[[noreturn]] void EseguiFiglio()
{
	std::vector<std::string> comando = Comando();
	std::vector<char*> argv;
	for (auto& a : comando)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	signal(SIGPIPE, SIG_DFL); // as a user's shell leaves it
	execvp(argv[0], argv.data());
	_exit(127);
}

// A program whose lines end in CR LF, as on Windows, is held to the same
// texts; a line end without its CR is left marked, so that it shows.
std::string SenzaCr(const std::string& uscita)
{
	std::string s;
	for (size_t i = 0; i < uscita.size(); i++) {
		if (uscita[i] == '\r' && i + 1 < uscita.size() &&
		    uscita[i + 1] == '\n')
			continue;
		if (uscita[i] == '\n' && (i == 0 || uscita[i - 1] != '\r'))
			s += "<LF without CR>";
		s += uscita[i];
	}
	return s;
}

int Stato(int grezzo)
{
	if (WIFEXITED(grezzo))
		return WEXITSTATUS(grezzo);
	if (WIFSIGNALED(grezzo))
		return 128 + WTERMSIG(grezzo);
	return -1;
}

void NonBloccante(int fd)
{
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Appends what fd has to offer now; false once it has ended.
bool Raccogli(int fd, std::string& dove)
{
	char buf[65536];
	for (;;) {
		ssize_t r = read(fd, buf, sizeof buf);
		if (r > 0) {
			dove.append(buf, static_cast<size_t>(r));
			continue;
		}
		if (r < 0 && errno == EINTR)
			continue;
		if (r < 0 && errno == EAGAIN)
			return true;
		return false; // end of file, or EIO once a pty's child is gone
	}
}

std::string ProcPercorso(pid_t pid, const char* voce)
{
	return "/proc/" + std::to_string(pid) + "/" + voce;
}

std::ifstream Proc(pid_t pid, const char* voce)
{
	return std::ifstream(ProcPercorso(pid, voce));
}

std::string Eseguibile(const std::string& link)
{
	char percorso[4096] = {};
	if (readlink(link.c_str(), percorso, sizeof percorso - 1) < 0)
		return "";
	return percorso;
}

// How many read system calls the process has finished.
long Letture(pid_t pid)
{
	std::ifstream f = Proc(pid, "io");
	std::string chiave;
	long valore;
	while (f >> chiave >> valore)
		if (chiave == "syscr:")
			return valore;
	return -1;
}

// Asleep inside read(0, ...): the one place where the program waits.
bool InLettura(pid_t pid)
{
	std::ifstream stat = Proc(pid, "stat");
	std::string campo;
	for (int i = 0; i < 3; i++) // pid, (comm), state
		stat >> campo;
	if (campo != "S")
		return false;
	std::ifstream f = Proc(pid, "syscall");
	long numero = -1;
	std::string fd;
	f >> numero >> fd;
	return numero == SYS_read && fd == "0x0";
}

// The high-water mark of the program's resident memory so far, in KiB;
// 0 while the child is still this test program between fork and exec,
// whose memory says nothing of the program's.
long Picco(pid_t pid)
{
	static const std::string mio = Eseguibile("/proc/self/exe");
	std::string suo = Eseguibile(ProcPercorso(pid, "exe"));
	if (mio.empty() || suo.empty() || suo == mio)
		return 0;
	std::ifstream f = Proc(pid, "status");
	std::string chiave;
	while (f >> chiave) {
		long valore;
		if (chiave == "VmHWM:" && f >> valore)
			return valore;
	}
	return 0;
}

bool Finito(pid_t pid)
{
	siginfo_t info{};
	return waitid(P_PID, static_cast<id_t>(pid), &info,
	              WEXITED | WNOHANG | WNOWAIT) == 0 &&
	       info.si_pid == pid;
}

} // namespace

std::string Programma()
{
	if (const char* p = std::getenv("RICERCA"); p && *p)
		return p;
	return RICERCA_PREDEFINITO;
}

Esito Esegui(const std::string& ingresso)
{
	size_t dato = 0;
	return Esegui([&](char* buf, size_t len) {
		size_t k = std::min(len, ingresso.size() - dato);
		std::memcpy(buf, ingresso.data() + dato, k);
		dato += k;
		return k;
	});
}

Esito Esegui(const Produttore& produci)
{
	Vivo vivo = AvviaConPipe();
	const pid_t pid = vivo.pid;
	const int in = vivo.ingresso, out = vivo.uscita;
	NonBloccante(in);

	Esito esito;
	std::vector<char> blocco(1 << 16);
	size_t inizio = 0, fine = 0;
	bool aperto = true, scrivo = true;
	auto limite = std::chrono::steady_clock::now() + scadenza;
	while (aperto) {
		esito.picco_kib = std::max(esito.picco_kib, Picco(pid));
		if (std::chrono::steady_clock::now() > limite) {
			kill(pid, SIGKILL);
			break;
		}
		if (scrivo && inizio == fine) {
			inizio = 0;
			fine = produci(blocco.data(), blocco.size());
			if (fine == 0) {
				close(in);
				scrivo = false;
			}
		}
		pollfd fds[2] = {{out, POLLIN, 0}, {in, POLLOUT, 0}};
		if (poll(fds, scrivo ? 2 : 1, 1000) < 0 && errno != EINTR)
			Fallisci("poll");
		if (fds[0].revents)
			aperto = Raccogli(out, esito.uscita);
		if (scrivo && fds[1].revents) {
			ssize_t w = write(in, blocco.data() + inizio,
			                  fine - inizio);
			if (w > 0) {
				inizio += static_cast<size_t>(w);
			} else if (w < 0 && errno != EAGAIN && errno != EINTR) {
				// The program stopped reading: it has ended.
				close(in);
				scrivo = false;
			}
		}
	}
	if (scrivo)
		close(in);
	close(out);

	int grezzo;
	while (waitpid(pid, &grezzo, 0) < 0)
		if (errno != EINTR)
			Fallisci("waitpid");
	esito.stato = aperto ? -2 : Stato(grezzo);
	if (const char* crlf = std::getenv("RICERCA_USCITA_CRLF");
	    crlf && *crlf)
		esito.uscita = SenzaCr(esito.uscita);
	return esito;
}

int EseguiVerso(const std::string& ingresso, const char* percorso)
{
	char modello[] = "/tmp/ricerca-ingresso-XXXXXX";
	int fd = mkstemp(modello);
	if (fd < 0)
		Fallisci("mkstemp");
	unlink(modello);
	if (write(fd, ingresso.data(), ingresso.size()) !=
	    static_cast<ssize_t>(ingresso.size()))
		Fallisci("write");
	lseek(fd, 0, SEEK_SET);

	pid_t pid = fork();
	if (pid < 0)
		Fallisci("fork");
	if (pid == 0) {
		dup2(fd, 0);
		close(fd);
		close(1);
		if (*percorso && open(percorso, O_WRONLY) != 1)
			_exit(126);
		EseguiFiglio();
	}
	close(fd);
	int grezzo;
	while (waitpid(pid, &grezzo, 0) < 0)
		if (errno != EINTR)
			Fallisci("waitpid");
	return Stato(grezzo);
}

Esito EseguiSenzaLettura(const char* percorso)
{
	int out[2];
	if (pipe(out) != 0)
		Fallisci("pipe");
	pid_t pid = fork();
	if (pid < 0)
		Fallisci("fork");
	if (pid == 0) {
		dup2(out[1], 1);
		close(out[0]);
		close(out[1]);
		close(0);
		if (*percorso && open(percorso, O_WRONLY) != 0)
			_exit(126);
		EseguiFiglio();
	}
	close(out[1]);
	NonBloccante(out[0]);
	Vivo vivo;
	vivo.pid = pid;
	vivo.ingresso = vivo.uscita = out[0];
	Esito esito;
	esito.stato = Termina(vivo, &esito.uscita);
	return esito;
}

Vivo AvviaConPipe()
{
	int in[2], out[2];
	if (pipe(in) != 0 || pipe(out) != 0)
		Fallisci("pipe");
	Vivo vivo;
	vivo.pid = fork();
	if (vivo.pid < 0)
		Fallisci("fork");
	if (vivo.pid == 0) {
		dup2(in[0], 0);
		dup2(out[1], 1);
		close(in[0]);
		close(in[1]);
		close(out[0]);
		close(out[1]);
		EseguiFiglio();
	}
	close(in[0]);
	close(out[1]);
	vivo.ingresso = in[1];
	vivo.uscita = out[0];
	NonBloccante(vivo.uscita);
	return vivo;
}

Vivo AvviaConTerminale()
{
	int master;
	winsize dimensioni{24, 80, 0, 0};
	Vivo vivo;
	vivo.pid = forkpty(&master, nullptr, nullptr, &dimensioni);
	if (vivo.pid < 0)
		Fallisci("forkpty");
	if (vivo.pid == 0)
		EseguiFiglio();
	vivo.ingresso = vivo.uscita = master;
	NonBloccante(master);
	return vivo;
}

std::string AttendiLettura(Vivo& vivo, const std::string& atteso)
{
	std::string visto;
	auto limite = std::chrono::steady_clock::now() + scadenza;
	for (;;) {
		long letture = Letture(vivo.pid);
		bool nuova = !vivo.digitato || letture > vivo.letture;
		if (nuova && InLettura(vivo.pid)) {
			vivo.letture = letture;
			vivo.digitato = false;
			break;
		}
		if (Finito(vivo.pid))
			break;
		if (std::chrono::steady_clock::now() > limite)
			throw std::runtime_error("the program never waited");
		Raccogli(vivo.uscita, visto);
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// Blocked in read: all it wrote before is on its way.  A pipe has it
	// already; a pty hands it over a moment later.
	limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	Raccogli(vivo.uscita, visto);
	while (visto.size() < atteso.size() &&
	       std::chrono::steady_clock::now() < limite) {
		pollfd p{vivo.uscita, POLLIN, 0};
		poll(&p, 1, 100);
		if (!Raccogli(vivo.uscita, visto))
			break;
	}
	return visto;
}

bool InAttesa(const Vivo& vivo)
{
	return InLettura(vivo.pid);
}

void Digita(Vivo& vivo, const std::string& testo)
{
	if (testo.empty())
		return;
	if (write(vivo.ingresso, testo.data(), testo.size()) !=
	    static_cast<ssize_t>(testo.size()))
		Fallisci("write");
	vivo.digitato = true;
}

int Termina(Vivo& vivo, std::string* resto)
{
	// A pipe's input ends here; a pty stays open, as a hang-up would
	// kill the program rather than end its input.
	if (vivo.ingresso != vivo.uscita)
		close(vivo.ingresso);
	std::string visto;
	auto limite = std::chrono::steady_clock::now() + scadenza;
	for (;;) {
		pollfd p{vivo.uscita, POLLIN, 0};
		poll(&p, 1, 100);
		if (!Raccogli(vivo.uscita, visto))
			break;
		if (std::chrono::steady_clock::now() > limite) {
			kill(vivo.pid, SIGKILL);
			break;
		}
	}
	close(vivo.uscita);
	int grezzo;
	while (waitpid(vivo.pid, &grezzo, 0) < 0)
		if (errno != EINTR)
			Fallisci("waitpid");
	if (resto)
		*resto = visto;
	return Stato(grezzo);
}
