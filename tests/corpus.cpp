// Replays files of input through the program and holds each run to the
// contract: the fuzzer's seeds always, and whatever directories
// RICERCA_CORPUS names (separated by ':'), such as a fuzzer's queue.
#include "contratto.hpp"
#include "processo.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Cartelle()
{
	std::vector<fs::path> cartelle = {RICERCA_SEMI};
	if (const char* c = std::getenv("RICERCA_CORPUS"); c && *c) {
		std::stringstream elenco(c);
		for (std::string d; std::getline(elenco, d, ':');)
			if (!d.empty())
				cartelle.push_back(d);
	}
	return cartelle;
}

TEST(Corpus, OgniIngressoRispettaIlContratto)
{
	int provati = 0;
	for (const fs::path& cartella : Cartelle()) {
		ASSERT_TRUE(fs::is_directory(cartella)) << cartella;
		for (const auto& voce : fs::directory_iterator(cartella)) {
			if (!voce.is_regular_file() ||
			    voce.path().filename().string()[0] == '.')
				continue;
			std::ifstream f(voce.path(), std::ios::binary);
			std::string ingresso(
			        (std::istreambuf_iterator<char>(f)),
			        std::istreambuf_iterator<char>());
			Esito esito = Esegui(ingresso);
			EXPECT_EQ(Violazione(esito.uscita, esito.stato), "")
			        << voce.path();
			provati++;
		}
	}
	EXPECT_GT(provati, 0);
	std::cout << provati << " inputs replayed\n";
}

} // namespace
