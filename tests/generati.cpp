// Thousands of dialogues made up at random from answers whose fate is known
// when they are made: a valid int, or a word the program must throw away.
// The transcript and the status each must give follow from the dialogue
// alone, so they are compared byte for byte.  One in 16 is planned to meet
// the end of the program's output buffer.
//
// Every dialogue has its own seed, printed when it fails; RICERCA_SEME=S
// runs dialogue S alone.
#include "contratto.hpp"
#include "processo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const int dialoghi_per_gruppo = 500;
const int gruppi = 8;
const uint64_t seme_di_base = 20261222;
const int MAX_ELEMENTI = 100;

struct Risposta {
	std::string testo;
	bool valida;
	int valore;
};

class Generatore {
      public:
	explicit Generatore(uint64_t seme) : caso_(seme)
	{
	}

	bool Moneta(double p)
	{
		return std::bernoulli_distribution(p)(caso_);
	}
	int Tra(int a, int b)
	{
		return std::uniform_int_distribution<int>(a, b)(caso_);
	}
	template <class T> const T& Uno(const std::vector<T>& v)
	{
		return v[static_cast<size_t>(
		        Tra(0, static_cast<int>(v.size()) - 1))];
	}

	// A value, written in one of the ways the program must accept.
	Risposta Valida(int v)
	{
		std::string cifre = std::to_string(v);
		std::string segno;
		if (v < 0) {
			segno = "-";
			cifre.erase(0, 1);
		} else if (Moneta(0.15)) {
			segno = Moneta(0.5) ? "+" : (v == 0 ? "-" : "+");
		}
		if (Moneta(0.15))
			cifre.insert(0, static_cast<size_t>(Tra(1, 25)), '0');
		return {segno + cifre, true, v};
	}

	// A word to throw away, short enough that a thousand of them still
	// come in one block of input.
	Risposta Corta()
	{
		Risposta r = NonValida();
		return r.testo.size() > 20 ? Risposta{"x", false, 0} : r;
	}

	Risposta NonValida()
	{
		if (Moneta(0.1)) // far too long for any int
			return {"9" + std::string(
			                      static_cast<size_t>(Tra(10, 300)),
			                      '0'),
			        false, 0};
		static const std::vector<std::string> parole = {
		        "abc",
		        "x",
		        "-",
		        "+",
		        "+-1",
		        "--5",
		        ".5",
		        "-e",
		        "\0"s,
		        "\xc3\xa8",
		        "\xff",
		        "\x01\x7f",
		        "2147483648",
		        "-2147483649",
		        "4294967296",
		        "99999999999x",
		        "-9223372036854775808",
		        "18446744073709551617"};
		return {Uno(parole), false, 0};
	}

	int Valore()
	{
		switch (Tra(0, 5)) {
		case 0:
			return Uno(std::vector<int>{0, 1, -1, INT_MAX, INT_MIN,
			                            INT_MAX - 1, INT_MIN + 1});
		case 1:
			return static_cast<int>(caso_());
		default:
			return Tra(-20, 20);
		}
	}

	int DimensioneRifiutata()
	{
		return Uno(std::vector<int>{0, -1, 101, 102, 1000, INT_MAX,
		                            INT_MIN, Tra(-100, 0),
		                            Tra(101, 100000)});
	}

	int Dimensione()
	{
		return Moneta(0.05) ? MAX_ELEMENTI : Tra(1, 8);
	}

	std::string Spazi(int minimo)
	{
		static const char spazi[] = " \t\n\r\v\f";
		std::string s;
		int quanti = Tra(minimo, 3);
		for (int i = 0; i < quanti; i++)
			s += spazi[Tra(0, 5)];
		if (Moneta(0.3))
			s += Uno(std::vector<std::string>{"\n", "\r\n", " "});
		return s;
	}

	std::mt19937_64& Caso()
	{
		return caso_;
	}

      private:
	std::mt19937_64 caso_;
};

struct Dialogo {
	std::string ingresso;
	std::string uscita;
	int stato;
};

// What a dialogue asks and how it is answered: before answer k the program
// writes prima[k].  The heading line goes out with the prompt after it.
struct Piano {
	std::vector<Risposta> risposte;
	std::vector<std::string> prima;
	std::string intestazione;
	std::vector<int> vettore;
	int n = 0;

	void Chiedi(const std::string& domanda, const Risposta& r)
	{
		prima.push_back(intestazione + domanda);
		intestazione.clear();
		risposte.push_back(r);
	}
};

Piano PianoACaso(Generatore& g)
{
	Piano p;
	auto ChiediFinche = [&](const std::string& domanda, int valore) {
		while (g.Moneta(0.2))
			p.Chiedi(domanda, g.NonValida());
		p.Chiedi(domanda, g.Valida(valore));
	};

	for (;;) {
		if (g.Moneta(0.2)) {
			p.Chiedi(D, g.NonValida());
		} else if (g.Moneta(0.2)) {
			p.Chiedi(D, g.Valida(g.DimensioneRifiutata()));
		} else {
			break;
		}
	}
	int dimensione = g.Dimensione();
	ChiediFinche(D, dimensione);
	p.intestazione = C;

	for (int i = 0; i < dimensione; i++) {
		int v = i > 0 && g.Moneta(0.3) ? g.Uno(p.vettore) : g.Valore();
		ChiediFinche(E(i), v);
		p.vettore.push_back(v);
	}
	p.n = g.Moneta(0.6) ? g.Uno(p.vettore) : g.Valore();
	ChiediFinche(N, p.n);
	return p;
}

// The program collects its output in a buffer of 4096 bytes and sends it
// out at a line end, before it reads, or when a text or a number does not
// fit in the room left.  When the whole input comes in one block and many
// answers are thrown away, the prompts pile up there with no line end
// between them.  These plans choose how many answers each prompt rejects
// so that, just before one number is written, the buffer has exactly
// libero bytes left: every value from none to more than the longest
// number needs, so that each such number meets the buffer's end at each
// of its own bytes.  The number is the result's, negative and with as
// many digits as fit, or an element prompt's index.  Half of the plans
// first fill the buffer once with the prompt for element 0, so that the
// edge is met again after a flush.
const int capienza = 4096;
const int casi_al_bordo = 13 * 2;

int Lunghezza(const std::string& s)
{
	return static_cast<int>(s.size());
}

Piano PianoAlBordo(Generatore& g, int caso)
{
	const int libero = caso % 13;
	const bool nel_risultato = caso / 13 % 2 == 0;
	const int dimensione = g.Tra(12, MAX_ELEMENTI);
	// The last element prompt before the number, or the one that holds it.
	const int fino = nel_risultato ? dimensione : g.Tra(11, dimensione - 1);

	Piano p;
	p.Chiedi(D, g.Valida(dimensione));
	p.intestazione = C; // a line end: the buffer is empty after it

	// Prompts for elements 0 to 9 are corto bytes each, and those for 10
	// and up one more.  A buffer holds per_buffer of element 0's, so the
	// next one is the first in a new buffer.
	const int corto = Lunghezza(E(0));
	const int per_buffer = capienza / corto;
	int prompt_zero =
	        g.Moneta(0.5) ? g.Tra(per_buffer + 1, per_buffer + 20) : 1;
	int usati = corto *
	            (prompt_zero > per_buffer ? prompt_zero - per_buffer : 1);
	for (int i = 1; i < fino; i++)
		usati += Lunghezza(E(i));
	int rifiuti_n = nel_risultato ? g.Tra(0, 10) : 0;
	usati += Lunghezza(N) * rifiuti_n;
	// Right before the number: the prompt for it, or an element prompt's
	// text before the index.
	const int prima = nel_risultato ? Lunghezza(N)
	                                : corto - Lunghezza(std::string("0: "));

	// The rest comes from a prompts of elements 1 to 9 and c of elements
	// 10 and up.
	int resto = capienza - libero - prima - usati;
	int c = resto % corto;
	int a = (resto - (corto + 1) * c) / corto;
	std::vector<int> rifiuti(static_cast<size_t>(dimensione), 0);
	rifiuti[0] = prompt_zero - 1;
	for (; a > 0; a--)
		rifiuti[static_cast<size_t>(g.Tra(1, 9))]++;
	for (; c > 0; c--)
		rifiuti[static_cast<size_t>(g.Tra(10, fino - 1))]++;

	if (nel_risultato) {
		int cifre = std::clamp(libero, 1, 10);
		long long minimo = 1, massimo;
		for (int i = 1; i < cifre; i++)
			minimo *= 10;
		massimo = std::min(minimo * 10 - 1,
		                   -static_cast<long long>(INT_MIN));
		p.n = static_cast<int>(
		        -std::uniform_int_distribution<long long>(
		                minimo, massimo)(g.Caso()));
	} else {
		p.n = g.Valore();
	}
	for (int i = 0; i < dimensione; i++)
		p.vettore.push_back(g.Moneta(0.05) ? p.n : g.Valore());

	for (int i = 0; i < dimensione; i++) {
		for (int k = 0; k < rifiuti[static_cast<size_t>(i)]; k++)
			p.Chiedi(E(i), g.Corta());
		p.Chiedi(E(i), g.Valida(p.vettore[static_cast<size_t>(i)]));
	}
	for (int k = 0; k < rifiuti_n; k++)
		p.Chiedi(N, g.Corta());
	p.Chiedi(N, g.Valida(p.n));
	return p;
}

// Every dialogue is a plan, answered from the start: the random ones now
// and then stop early, and the input then ends before answer k, leaving
// the prompts up to prima[k] and status 1.
Dialogo Genera(uint64_t seme)
{
	Generatore g(seme);
	const bool al_bordo = seme % 16 == 0;
	Piano p = al_bordo ? PianoAlBordo(g, static_cast<int>(seme / 16 %
	                                                      casi_al_bordo))
	                   : PianoACaso(g);
	const std::vector<Risposta>& risposte = p.risposte;

	size_t risposte_date = risposte.size();
	if (!al_bordo && g.Moneta(0.3))
		risposte_date = static_cast<size_t>(
		        g.Tra(0, static_cast<int>(risposte.size()) - 1));

	Dialogo d;
	if (g.Moneta(0.2))
		d.ingresso = g.Spazi(1);
	for (size_t k = 0; k < risposte_date; k++) {
		d.ingresso += risposte[k].testo;
		bool ultima = k + 1 == risposte_date;
		// A valid number may be followed at once by something that
		// cannot continue it; that begins the next answer.
		bool attacca = !ultima && risposte[k].valida &&
		               !(risposte[k + 1].testo[0] >= '0' &&
		                 risposte[k + 1].testo[0] <= '9') &&
		               g.Moneta(0.2);
		// An input that ends right after the number sought has the
		// program look for more before it writes the result, and so
		// flush first: the plans at the edge must not.
		if (!attacca && !(ultima && !al_bordo && risposte[k].valida &&
		                  g.Moneta(0.3)))
			d.ingresso += g.Spazi(1);
	}

	for (size_t k = 0; k < risposte_date; k++)
		d.uscita += p.prima[k];
	if (risposte_date < risposte.size()) {
		d.uscita += p.prima[risposte_date];
		d.stato = 1;
		return d;
	}
	size_t posto = 0;
	while (posto < p.vettore.size() && p.vettore[posto] != p.n)
		posto++;
	d.uscita += posto < p.vettore.size() ? Trovato(std::to_string(p.n),
	                                               static_cast<int>(posto))
	                                     : Assente(std::to_string(p.n));
	d.stato = 0;
	return d;
}

std::string Visibile(const std::string& s)
{
	std::string v;
	for (unsigned char c : s) {
		if (c >= 0x20 && c < 0x7f && c != '\\') {
			v += static_cast<char>(c);
		} else {
			char esc[8];
			std::snprintf(esc, sizeof esc, "\\x%02x", c);
			v += esc;
		}
	}
	return v;
}

void Verifica(uint64_t seme)
{
	Dialogo d = Genera(seme);
	Esito esito = Esegui(d.ingresso);
	if (esito.uscita != d.uscita || esito.stato != d.stato) {
		ADD_FAILURE() << "dialogue " << seme
		              << " (replay: RICERCA_SEME=" << seme << ")\n"
		              << "input:    " << Visibile(d.ingresso) << "\n"
		              << "expected: " << Visibile(d.uscita)
		              << " status " << d.stato << "\n"
		              << "got:      " << Visibile(esito.uscita)
		              << " status " << esito.stato;
	}
}

class Generati : public testing::TestWithParam<int> {};

TEST_P(Generati, TrascrizioneEsatta)
{
	if (const char* s = std::getenv("RICERCA_SEME"); s && *s) {
		if (GetParam() == 0)
			Verifica(std::strtoull(s, nullptr, 10));
		return;
	}
	uint64_t primo = seme_di_base + static_cast<uint64_t>(GetParam()) *
	                                        dialoghi_per_gruppo;
	for (int i = 0; i < dialoghi_per_gruppo && !HasFailure(); i++)
		Verifica(primo + static_cast<uint64_t>(i));
}

INSTANTIATE_TEST_SUITE_P(Gruppo, Generati, testing::Range(0, gruppi));

} // namespace
