// Thousands of dialogues made up at random from answers whose fate is known
// when they are made: a valid int, or a word the program must throw away.
// The transcript and the status each must give follow from the dialogue
// alone, so they are compared byte for byte.
//
// Every dialogue has its own seed, printed when it fails; RICERCA_SEME=S
// runs dialogue S alone.
#include "contratto.hpp"
#include "processo.hpp"

#include <gtest/gtest.h>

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
		return Moneta(0.05) ? 100 : Tra(1, 8);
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

      private:
	std::mt19937_64 caso_;
};

struct Dialogo {
	std::string ingresso;
	std::string uscita;
	int stato;
};

// Before each answer the program writes a prompt; prima[k] is what it
// writes before it reads answer k.  Cutting the input before answer k
// leaves the prompts up to prima[k] and status 1.
Dialogo Genera(uint64_t seme)
{
	Generatore g(seme);
	std::vector<Risposta> risposte;
	std::vector<std::string> prima;
	std::string intestazione; // goes out with the next prompt
	auto Chiedi = [&](const std::string& domanda, const Risposta& r) {
		prima.push_back(intestazione + domanda);
		intestazione.clear();
		risposte.push_back(r);
	};
	auto ChiediFinche = [&](const std::string& domanda, int valore) {
		while (g.Moneta(0.2))
			Chiedi(domanda, g.NonValida());
		Chiedi(domanda, g.Valida(valore));
	};

	for (;;) {
		if (g.Moneta(0.2)) {
			Chiedi(D, g.NonValida());
		} else if (g.Moneta(0.2)) {
			Chiedi(D, g.Valida(g.DimensioneRifiutata()));
		} else {
			break;
		}
	}
	int dimensione = g.Dimensione();
	ChiediFinche(D, dimensione);
	intestazione = C;

	std::vector<int> vettore;
	for (int i = 0; i < dimensione; i++) {
		int v = i > 0 && g.Moneta(0.3) ? g.Uno(vettore) : g.Valore();
		ChiediFinche(E(i), v);
		vettore.push_back(v);
	}
	int n = g.Moneta(0.6) ? g.Uno(vettore) : g.Valore();
	ChiediFinche(N, n);

	size_t risposte_date = risposte.size();
	if (g.Moneta(0.3))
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
		if (!attacca &&
		    !(ultima && risposte[k].valida && g.Moneta(0.3)))
			d.ingresso += g.Spazi(1);
	}

	for (size_t k = 0; k < risposte_date; k++)
		d.uscita += prima[k];
	if (risposte_date < risposte.size()) {
		d.uscita += prima[risposte_date];
		d.stato = 1;
		return d;
	}
	size_t posto = 0;
	while (posto < vettore.size() && vettore[posto] != n)
		posto++;
	d.uscita += posto < vettore.size() ? Trovato(std::to_string(n),
	                                             static_cast<int>(posto))
	                                   : Assente(std::to_string(n));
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
