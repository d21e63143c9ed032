// Input of any length needs no more memory: huge words, numbers and runs of
// white space are read through, never held.
#include "contratto.hpp"
#include "processo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// In KiB like the measured peak, so 16 MiB: far below the 50 to 200 MB of filler in the first
// three tests, which a program that stored its input would have to hold.
const long limite_kib = 16 * 1024;
const size_t mega = 1000 * 1000;

// quanti bytes of riempitivo between testa and coda.
Produttore Flusso(std::string testa, char riempitivo, size_t quanti,
                  std::string coda)
{
	size_t fatto = 0;
	size_t totale = testa.size() + quanti + coda.size();
	// Mutable, as fatto must carry the position from one call to the next.
	return [=](char* buf, size_t len) mutable {
		size_t k = 0;
		while (k < len && fatto < totale) {
			if (fatto < testa.size()) {
				buf[k] = testa[fatto];
			} else if (fatto < testa.size() + quanti) {
				// Fills whole stretches at once, up to the end of buf or of the filler: after a
				// testa of "1", a 65536-byte buffer takes 65535 zeros.
				size_t n = std::min(
				        len - k, testa.size() + quanti - fatto);
				std::memset(buf + k, riempitivo, n);
				k += n;
				fatto += n;
				continue;
			} else {
				buf[k] = coda[fatto - testa.size() - quanti];
			}
			k++;
			fatto++;
		}
		return k;
	};
}

void Misura(const Produttore& ingresso, const std::string& uscita)
{
	Esito esito = Esegui(ingresso);
	EXPECT_EQ(esito.stato, 0);
	// EXPECT_EQ would print both strings whole on failure.
	EXPECT_TRUE(esito.uscita == uscita)
	        << esito.uscita.size() << " bytes of output, " << uscita.size()
	        << " expected; first 200:\n"
	        << esito.uscita.substr(0, 200);
#ifndef RICERCA_SANITIZZATO
	std::cout << "peak resident memory: " << esito.picco_kib << " KiB\n";
	// Picco gives 0 when it learns nothing, which would pass the upper limit unnoticed.
	EXPECT_GT(esito.picco_kib, 0);
	EXPECT_LT(esito.picco_kib, limite_kib);
#endif
}

// Holds one D; tests prepend another for each refused answer.
const std::string fine_uno = D + C + E(0) + N + Trovato("5", 0);

TEST(Memoria, ParolaDi200MBSenzaSpazi)
{
	Misura(Flusso("", 'a', 200 * mega, " 1 5 5\n"), D + fine_uno);
}

TEST(Memoria, NumeroDi50MBDiCifre)
{
	Misura(Flusso("1", '0', 50 * mega, "\n1\n5\n5\n"), D + fine_uno);
}

TEST(Memoria, Spazi100MBPrimaDelDialogo)
{
	Misura(Flusso("", ' ', 100 * mega, "1\n5\n5\n"), fine_uno);
}

TEST(Memoria, DuecentomilaDimensioniRifiutate)
{
	std::string rifiuti;
	for (int i = 0; i < 200000; i++)
		rifiuti += "0\n";
	std::string prompt;
	for (int i = 0; i < 200000; i++)
		prompt += D;
	// With quanti 0 no filler is sent.
	Misura(Flusso(rifiuti, ' ', 0, "1 5 5\n"), prompt + fine_uno);
}

} // namespace
