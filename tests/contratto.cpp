/*
 * Walks a transcript from left to right and accepts it only if it follows the order of the
 * dialogue: size prompts, heading, element prompts, prompts for the number sought, one result
 * line. Violazione drives a Lettore, whose position moves past each text that matches, and the
 * first mismatch decides the message. The texts and the functions that build them are shared with
 * the tests that compare whole transcripts.
 */
#include "contratto.hpp"

#include <climits>
#include <string>

const std::string D = "Dimensione dell'array: ";
const std::string C = "Carica gli elementi del vettore\n";
const std::string N = "Numero da cercare ";

std::string E(int i)
{
	return "Elemento di posto " + std::to_string(i) + ": ";
}

std::string Trovato(const std::string& numero, int posto)
{
	return numero + " si trova alla posizione " + std::to_string(posto) +
	       "\n";
}

std::string Assente(const std::string& numero)
{
	return numero + " non e' presente nel vettore\n";
}

namespace {

// Keeps a reference to the transcript, so the string must outlive the reader.
struct Lettore {
	const std::string& testo;
	size_t p = 0;

	bool Prende(const std::string& t)
	{
		// compare takes at most what is left from p, so a text cut short at the end is a mismatch
		// and p stays where it was.
		if (testo.compare(p, t.size(), t) != 0)
			return false;
		p += t.size();
		return true;
	}
	// Needs a text that is not empty: an empty one would match forever.
	void Tutti(const std::string& t)
	{
		while (Prende(t))
			;
	}
	bool Fine() const
	{
		return p == testo.size();
	}

	// An int as the program writes it: no plus, no leading zero, no -0.
	bool Intero(long long minimo, long long massimo, long long* valore)
	{
		size_t inizio = p;
		bool negativo = p < testo.size() && testo[p] == '-';
		if (negativo)
			p++;
		size_t cifre = p;
		long long v = 0;
		// Eleven digits are one more than an int can have, so a longer number cannot overflow v.
		while (p < testo.size() && testo[p] >= '0' && testo[p] <= '9' &&
		       p - cifre < 11)
			v = v * 10 + (testo[p++] - '0');
		bool ok = p > cifre &&
		          (testo[cifre] != '0' || p == cifre + 1) &&
		          !(negativo && v == 0);
		v = negativo ? -v : v;
		if (!ok || v < minimo || v > massimo) {
			p = inizio;
			return false;
		}
		*valore = v;
		return true;
	}
};

} // namespace

std::string Violazione(const std::string& uscita, int stato)
{
	Lettore l{uscita};
	const std::string troncato =
	        stato == 1 ? ""
	                   : "output stops after a prompt, yet the status is " +
	                             std::to_string(stato);
	auto dove = [&] { return " at byte " + std::to_string(l.p); };

	if (!l.Prende(D))
		return "the size prompt does not come first";
	l.Tutti(D);
	if (l.Fine())
		return troncato;
	if (!l.Prende(C))
		return "no heading line after the size prompts" + dove();

	int elementi = 0;
	// Repeats of a prompt count as one element, so elementi ends as the accepted size.
	while (l.Prende(E(elementi))) {
		l.Tutti(E(elementi));
		elementi++;
		if (l.Fine())
			return troncato;
	}
	if (elementi == 0 || elementi > 100)
		return std::to_string(elementi) + " elements asked for";
	if (!l.Prende(N))
		return "no prompt for the number sought" + dove();
	l.Tutti(N);
	if (l.Fine())
		return troncato;

	long long numero, posto;
	if (!l.Intero(INT_MIN, INT_MAX, &numero))
		return "the result does not begin with an int" + dove();
	if (l.Prende(" si trova alla posizione ")) {
		// Checks only the range of the position, as the values typed are not known here.
		if (!l.Intero(0, elementi - 1, &posto))
			return "no position among the elements" + dove();
	} else if (!l.Prende(" non e' presente nel vettore")) {
		return "the result line is neither found nor not found" +
		       dove();
	}
	if (!l.Prende("\n") || !l.Fine())
		return "something follows the result" + dove();
	return stato == 0 ? ""
	                  : "a result line, yet the status is " +
	                            std::to_string(stato);
}
