// ricerca: asks for a list of integers and for a number, and tells at which
// position of the list the number first occurs.
//
// The dialogue goes through a small buffered layer over read(2) and
// write(2): output is collected and written only at a line end, when the
// program is about to wait for input, and at exit, so every prompt is on
// screen before a read blocks while a whole run costs a handful of system
// calls.  Input is read in blocks and parsed by hand, so that any bytes a
// user can type are handled the same way everywhere and nothing grows with
// the length of a line.

#include <errno.h>
#include <limits.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

static const int MAX = 100;

// What Guarda returns once the input has ended.
static const int FINE = -1;

int n;
int posto;

int ChiediDimensione();
void CaricaVettore(int* vettore, int dimensione);
int Trova(int* vettore, int dimensione);

static void PreparaIngresso();
static void TieniAperta();
static bool LeggiIntero(int* valore);
static void Scrivi(const char* testo);
static void ScriviNumero(int valore);
static void FineRiga();
static int Chiudi();

int main()
{
	int vettore[MAX];

	PreparaIngresso();
	int dimensione = ChiediDimensione();
	Scrivi("Carica gli elementi del vettore");
	FineRiga();
	CaricaVettore(vettore, dimensione);
	do
		Scrivi("Numero da cercare ");
	while (!LeggiIntero(&n));

	bool trovato = Trova(vettore, dimensione) != 0;
	ScriviNumero(n);
	if (trovato) {
		Scrivi(" si trova alla posizione ");
		ScriviNumero(posto);
	} else {
		Scrivi(" non e' presente nel vettore");
	}
	FineRiga();
	TieniAperta();
	return Chiudi();
}

// A size outside 1..MAX, like an answer that is no integer, is met with
// the same question again and nothing else.
int ChiediDimensione()
{
	int dimensione;

	do
		Scrivi("Dimensione dell'array: ");
	while (!LeggiIntero(&dimensione) || dimensione < 1 || dimensione > MAX);
	return dimensione;
}

void CaricaVettore(int* vettore, int dimensione)
{
	for (int i = 0; i < dimensione; i++) {
		do {
			Scrivi("Elemento di posto ");
			ScriviNumero(i);
			Scrivi(": ");
		} while (!LeggiIntero(&vettore[i]));
	}
}

// Leaves in posto the index of the first element equal to n, or dimensione
// when there is none.  dimensione is at least 1, so element 0 is always
// there to compare.
int Trova(int* vettore, int dimensione)
{
	bool trovato = false;

	posto = 0;
	do {
		if (vettore[posto] == n)
			trovato = true;
		else
			posto++;
	} while (posto < dimensione && !trovato);
	return trovato ? 1 : 0;
}

// Input.  The buffer holds what read(2) returned, from letto, the next byte
// to look at, to fine.  Whatever is pending goes out before each refill,
// even once the end is known, so that what is written never depends on how
// the input was split into reads.  Once read(2) has reported the end, it is
// not asked again: on a terminal a second Ctrl-D would otherwise be needed.
//
// The state of input and output starts with a value, so it lies with the
// program's other data instead of in a page of its own that a run would
// have to fault in.

static char ingresso[65536];
static const char* letto = ingresso;
static const char* fine = ingresso;
static bool aperto = true;

// Windows opens standard input in text mode, which would end a pipe at the
// first byte 26 (Ctrl-Z): pipes and files are read as they are, as on other
// systems, and only the console keeps Ctrl-Z as its end of input.  Standard
// output stays in text mode, so that lines end in CR LF there.
static void PreparaIngresso()
{
#ifdef _WIN32
	if (!_isatty(STDIN_FILENO))
		_setmode(STDIN_FILENO, _O_BINARY);
#endif
}

// Started from Explorer, a shortcut or the Run box, a console program on
// Windows gets a console of its own, which closes the moment it ends: the
// result would flash past unseen.  Alone in its console, then, it asks for
// one more Enter.  Keys typed before the question, the rest of the last
// answer's line among them, are thrown away, so that they cannot answer
// it; the end of the input ends the wait too.  Where a shell shares the
// console, or either side is a pipe or a file, nothing changes.
static void TieniAperta()
{
#ifdef _WIN32
	HANDLE tastiera = GetStdHandle(STD_INPUT_HANDLE);
	DWORD modo, processi[2];
	if (!GetConsoleMode(tastiera, &modo) ||
	    !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &modo) ||
	    GetConsoleProcessList(processi, 2) != 1)
		return;
	Scrivi("Premi Invio per chiudere la finestra.");
	FineRiga();
	FlushConsoleInputBuffer(tastiera);
	int r;
	do
		r = read(STDIN_FILENO, ingresso, sizeof ingresso);
	while (r > 0 && !memchr(ingresso, '\n', static_cast<size_t>(r)));
#endif
}

static void Scarica();

static bool Riempi()
{
	ssize_t r;

	Scarica();
	if (!aperto)
		return false;
	do
		r = read(STDIN_FILENO, ingresso, sizeof ingresso);
	while (r < 0 && errno == EINTR);
	if (r <= 0) {
		aperto = false;
		return false;
	}
	letto = ingresso;
	fine = ingresso + r;
	return true;
}

static int Guarda()
{
	if (letto == fine && !Riempi())
		return FINE;
	return static_cast<unsigned char>(*letto);
}

// White space as the C locale has it: blank, and tab to carriage return.
static bool Spazio(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

static bool Cifra(int c)
{
	return c >= '0' && c <= '9';
}

// Throws the rest of a bad answer away, up to the next white space.
static bool Scarta()
{
	int c;

	while ((c = Guarda()) != FINE && !Spazio(c))
		letto++;
	return false;
}

// Reads one answer: an optional sign and decimal digits, within the range of
// int.  The byte that ends the number stays for the next answer.  Anything
// else is thrown away up to the next white space, so that the question can
// be asked again, and false is returned.  When the input ends before an
// answer, the dialogue cannot go on, and the program ends with status 1.
static bool LeggiIntero(int* valore)
{
	int c;
	while (Spazio(c = Guarda()))
		letto++;
	if (c == FINE)
		exit(1);

	bool negativo = c == '-';
	if (c == '+' || c == '-')
		letto++;

	// The magnitude stops growing once past that of INT_MIN, and the rest
	// of the digits are only read: a number of any length needs no more
	// room than this.
	const long long limite = -static_cast<long long>(INT_MIN);
	long long modulo = 0;
	if (!Cifra(c = Guarda()))
		return Scarta();
	do {
		if (modulo <= limite)
			modulo = modulo * 10 + (c - '0');
		letto++;
	} while (Cifra(c = Guarda()));
	if (modulo > (negativo ? limite : INT_MAX))
		return Scarta();
	*valore = static_cast<int>(negativo ? -modulo : modulo);
	return true;
}

// Output.  What is pending lies in the buffer up to libero.  A write that
// fails means the user can no longer follow the dialogue, so the program
// stops there with status 1.

static char uscita[4096];
static char* libero = uscita;

static void Scarica()
{
	const char* fatto = uscita;

	while (fatto < libero) {
		ssize_t w = write(STDOUT_FILENO, fatto,
		                  static_cast<size_t>(libero - fatto));
		if (w < 0 && errno == EINTR)
			continue;
		if (w <= 0)
			exit(1);
		fatto += w;
	}
	libero = uscita;
}

// Every text is far shorter than the buffer, so one flush always makes room.
static void FaiSpazio(size_t lunghezza)
{
	if (lunghezza > static_cast<size_t>(uscita + sizeof uscita - libero))
		Scarica();
}

static void Scrivi(const char* testo)
{
	size_t lunghezza = strlen(testo);

	FaiSpazio(lunghezza);
	memcpy(libero, testo, lunghezza);
	libero += lunghezza;
}

// The digits are counted first, so that they can go straight into the
// buffer from the last one back.
static void ScriviNumero(int valore)
{
	// Unsigned, so that the magnitude of INT_MIN fits.
	unsigned int modulo = valore < 0
	                              ? 0u - static_cast<unsigned int>(valore)
	                              : static_cast<unsigned int>(valore);
	size_t cifre = 1;

	for (unsigned int resto = modulo; resto >= 10; resto /= 10)
		cifre++;
	FaiSpazio(1 + cifre);
	if (valore < 0)
		*libero++ = '-';
	libero += cifre;
	char* p = libero;
	do {
		*--p = static_cast<char>('0' + modulo % 10);
		modulo /= 10;
	} while (modulo != 0);
}

static void FineRiga()
{
	Scrivi("\n");
	Scarica();
}

// Closing standard output is the last chance for the system to report that
// what was written could not be kept, as on a full disk over NFS.
static int Chiudi()
{
	Scarica();
	return close(STDOUT_FILENO) == 0 ? 0 : 1;
}
