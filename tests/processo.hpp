// Runs ricerca as a child process, the way its users meet it: bytes into its
// standard input, bytes out of its standard output, and its exit status.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

// The program under test: $RICERCA if set, else the one this build made.
// $RICERCA_LANCIATORE, if set, names a program that runs it (such as wine).
// $RICERCA_USCITA_CRLF, if set, says that its lines end in CR LF: Esegui
// then checks that each does and hands back the output with LF alone.
std::string Programma();

struct Esito {
	std::string uscita; // everything written to standard output
	int stato = -1;     // exit status, or 128 + signal
	long picco_kib = 0; // peak resident memory, as sampled while it ran
};

// Fills buf with up to len bytes of input and returns how many; 0 ends it.
using Produttore = std::function<size_t(char* buf, size_t len)>;

// Runs the program to its end with the given input on a pipe.  A run that
// takes longer than a generous deadline is killed and reported as status
// -2, so that a program that hangs fails its test instead of the suite.
Esito Esegui(const std::string& ingresso);
Esito Esegui(const Produttore& produci);

// Runs the program with standard output sent to the given path (such as
// /dev/full), or closed if it is empty, and returns its exit status.
int EseguiVerso(const std::string& ingresso, const char* percorso);

// Runs the program with a standard input that cannot be read: closed if
// percorso is empty, else the path opened for writing only.
Esito EseguiSenzaLettura(const char* percorso);

// A program left running, for the tests that talk to it as they go.
struct Vivo {
	pid_t pid = -1;
	int ingresso = -1; // write end of its standard input (or the pty)
	int uscita = -1;   // read end of its standard output (or the pty)
	// Reads it had finished when last seen waiting, and whether it has
	// been given input since: then only a later read is a new wait.
	long letture = -1;
	bool digitato = false;
};

Vivo AvviaConPipe();
Vivo AvviaConTerminale();

// Waits until the program is blocked reading its standard input, having
// taken in what it was given, or has ended; returns what it has written
// meanwhile: at least as many bytes as atteso holds, if that many come.
std::string AttendiLettura(Vivo& vivo, const std::string& atteso);

// Whether it is blocked reading its standard input right now.
bool InAttesa(const Vivo& vivo);

void Digita(Vivo& vivo, const std::string& testo);

// Ends the input of a program on pipes, reads the rest of its output,
// reaps it and returns its status.
int Termina(Vivo& vivo, std::string* resto = nullptr);
