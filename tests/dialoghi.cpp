// Whole dialogues over pipes: the input bytes, the exact output bytes and
// the exit status of each.
#include "contratto.hpp"
#include "processo.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The prompts for elements 0..quanti-1, each asked once.
std::string Elementi(int quanti)
{
	std::string s;
	// No line ends come between the prompts, because input from a pipe is not echoed: Elementi(2)
	// is "Elemento di posto 0: Elemento di posto 1: ". With quanti 0 the result is empty.
	for (int i = 0; i < quanti; i++)
		s += E(i);
	return s;
}

// One row of the table: a whole input with the output and status it must produce. The strings own
// their bytes and know their length, so a row can hold a NUL byte, provided its literal carries
// the s suffix; a plain literal would be cut at the first NUL.
struct Caso {
	// Ends up in the name of the test, so it must be unique in the table and made only of letters,
	// digits and underscores, as GoogleTest requires.
	const char* nome;
	std::string ingresso;
	// A prompt appears once for each time the question is asked, so every rejected answer adds one
	// more copy of its prompt.
	std::string uscita;
	// 0 when the dialogue reaches its result line, 1 when the input ends before an answer.
	int stato;
};

// The largest size accepted, with the number sought in the last place. The elements run from -150
// to 147 in steps of 3 and are all different, so 147 occurs only at index 99 (99 * 3 - 150) and
// the search has to pass every other element first.
std::string Cento()
{
	std::string s = "100\n";
	for (int i = 0; i < 100; i++)
		s += std::to_string(i * 3 - 150) + "\n";
	return s + "147\n";
}

std::string CentoCifre()
{
	// A 1 and 99 zeros, too large even for a 64-bit integer: a parser that let the value wrap
	// around could take it for a valid answer.
	return "1" + std::string(99, '0');
}

// To work out a row, follow the input word by word. In numero_seguito_da_lettere, "2abc" gives the
// size 2 and leaves "abc" as the answer for element 0; that is rejected, so E(0) comes twice. The
// three 1s then fill elements 0 and 1 and give the number sought, which is first found at position
// 0.
const std::vector<Caso> casi = {
        // The search.
        {"trovato_nel_mezzo", "3\n10\n20\n30\n20\n",
         D + C + Elementi(3) + N + Trovato("20", 1), 0},
        {"trovato_al_primo", "3\n7\n8\n9\n7\n",
         D + C + Elementi(3) + N + Trovato("7", 0), 0},
        {"trovato_all_ultimo", "3\n7\n8\n9\n9\n",
         D + C + Elementi(3) + N + Trovato("9", 2), 0},
        {"assente", "3\n1\n2\n3\n4\n", D + C + Elementi(3) + N + Assente("4"),
         0},
        {"ripetuto_al_posto_piu_basso", "5\n4\n8\n8\n4\n8\n8\n",
         D + C + Elementi(5) + N + Trovato("8", 1), 0},
        {"negativo_cercato", "2\n3\n-5\n-5\n",
         D + C + Elementi(2) + N + Trovato("-5", 1), 0},
        {"negativo_assente", "2\n3\n5\n-5\n",
         D + C + Elementi(2) + N + Assente("-5"), 0},
        {"zero", "2\n-1\n0\n0\n", D + C + Elementi(2) + N + Trovato("0", 1), 0},
        {"un_elemento", "1\n42\n42\n", D + C + E(0) + N + Trovato("42", 0), 0},
        {"un_elemento_assente", "1\n42\n43\n", D + C + E(0) + N + Assente("43"),
         0},
        {"cento_elementi", Cento(),
         D + C + Elementi(100) + N + Trovato("147", 99), 0},
        {"limiti_di_int", "3\n2147483647\n-2147483648\n0\n-2147483648\n",
         D + C + Elementi(3) + N + Trovato("-2147483648", 1), 0},
        {"massimo_int_cercato", "1\n2147483647\n2147483647\n",
         D + C + E(0) + N + Trovato("2147483647", 0), 0},

        // Sizes outside 1..100 ask the same question again, and nothing else.
        {"dimensioni_rifiutate", "0\n-3\n101\n-2147483648\n2\n1\n2\n2\n",
         D + D + D + D + D + C + Elementi(2) + N + Trovato("2", 1), 0},
        {"rifiutata_e_accettata_su_una_riga", "0 5\n1\n2\n3\n4\n5\n1\n",
         D + D + C + Elementi(5) + N + Trovato("1", 0), 0},
        {"tutto_su_una_riga", "3 10 20 30 30\n",
         D + C + Elementi(3) + N + Trovato("30", 2), 0},
        {"senza_a_capo_finale", "1 5 5", D + C + E(0) + N + Trovato("5", 0), 0},

        // White space, signs and leading zeros.
        {"a_capo_di_windows", "3\r\n1\r\n2\r\n3\r\n3\r\n",
         D + C + Elementi(3) + N + Trovato("3", 2), 0},
        {"ogni_spazio_del_locale_c", " \t\v\f\r\n2\t\v7\f\r8 \n\n8\r",
         D + C + Elementi(2) + N + Trovato("8", 1), 0},
        {"segni_e_zeri_iniziali", "+002\n007\n-0\n-000\n",
         D + C + Elementi(2) + N + Trovato("0", 1), 0},
        {"molti_zeri_iniziali", "1\n000000000000000000000042\n42\n",
         D + C + E(0) + N + Trovato("42", 0), 0},
        {"zeri_iniziali_del_minimo", "1\n-00000000002147483648\n-2147483648\n",
         D + C + E(0) + N + Trovato("-2147483648", 0), 0},

        // The byte that ends a number stays for the next answer.
        {"numero_seguito_da_lettere", "2abc\n1\n1\n1\n",
         D + C + E(0) + E(0) + E(1) + N + Trovato("1", 0), 0},
        {"numero_seguito_da_segno", "2\n12-3\n-3\n",
         D + C + Elementi(2) + N + Trovato("-3", 1), 0},
        {"dimensione_troppo_grande_seguita_da_lettere", "101x\n1\n1\n1\n",
         D + D + D + C + E(0) + N + Trovato("1", 0), 0},

        // Answers that are no integer are thrown away with the rest of their
        // word, and the same question comes again.
        {"dimensioni_non_numeriche", "abc\n-\n+\n.5\n-x5\n+-1\n1\n9\n9\n",
         D + D + D + D + D + D + D + C + E(0) + N + Trovato("9", 0), 0},
        {"dimensioni_fuori_da_int",
         "2147483648\n-2147483649\n99999999999x\n" + CentoCifre() +
                 "\n1\n9\n9\n",
         D + D + D + D + D + C + E(0) + N + Trovato("9", 0), 0},
        {"elementi_non_validi", "2\nuno\n2147483648\n5\n- 6\n6\n",
         D + C + E(0) + E(0) + E(0) + E(1) + E(1) + N + Trovato("6", 1), 0},
        {"elemento_fuori_da_int_non_diventa_un_altro", "1\n4294967297\n7\n1\n",
         D + C + E(0) + E(0) + N + Assente("1"), 0},
        // One digit more than a limit of int is out of range, not the limit.
        {"limiti_di_int_con_una_cifra_in_piu",
         "1\n-21474836480\n7\n21474836470\n7\n",
         D + C + E(0) + E(0) + N + N + Trovato("7", 0), 0},
        {"cercato_non_valido", "1\n5\nx\n.0\n5\n",
         D + C + E(0) + N + N + N + Trovato("5", 0), 0},
        {"cercato_fuori_da_int", "1\n5\n-2147483649\n" + CentoCifre() + "\n5\n",
         D + C + E(0) + N + N + N + Trovato("5", 0), 0},
        {"byte_nul_e_non_ascii", "\0\n\xc3\xa8\n1\n\xff\n3\n3\n"s,
         D + D + D + C + E(0) + E(0) + N + Trovato("3", 0), 0},

        {"byte_26_non_chiude_l_ingresso", "1\n\x1a\n5\n5\n",
         D + C + E(0) + E(0) + N + Trovato("5", 0), 0},

        // When the input ends before an answer, nothing more is written.
        {"ingresso_vuoto", "", D, 1},
        {"solo_spazi", " \n\t\r\n", D, 1},
        {"fine_dopo_la_dimensione", "3\n", D + C + E(0), 1},
        {"fine_tra_gli_elementi", "3\n1\n2\n", D + C + Elementi(3), 1},
        {"fine_al_numero_cercato", "3\n1\n2\n3\n", D + C + Elementi(3) + N, 1},
        {"fine_dopo_dimensioni_rifiutate", "0\n101\n", D + D + D, 1},
        {"fine_dopo_una_parola_scartata", "abc", D + D, 1},
        {"fine_dopo_un_segno", "1\n2\n-", D + C + E(0) + N + N, 1},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Caso& caso, std::ostream* os)
{
	*os << caso.nome;
}

// Has no state of its own; it only lets each row run as a separate test, so one failing row does
// not hide the others.
class Dialogo : public testing::TestWithParam<Caso> {};

TEST_P(Dialogo, UscitaEStato)
{
	const Caso& caso = GetParam();
	Esito esito = Esegui(caso.ingresso);
	// Both checks are EXPECT, so a wrong transcript still lets the status be compared and
	// reported.
	EXPECT_EQ(esito.uscita, caso.uscita);
	EXPECT_EQ(esito.stato, caso.stato);
}

// Makes one test from each row, so a new dialogue needs only a new entry in casi.
INSTANTIATE_TEST_SUITE_P(Tabella, Dialogo, testing::ValuesIn(casi),
                         [](const testing::TestParamInfo<Caso>& info) {
	                         // Without this function the tests would be numbered by their place in
	                         // the table, and inserting a row would rename those after it. With it
	                         // the row zero runs as Tabella/Dialogo.UscitaEStato/zero, which can
	                         // be picked with a filter.
	                         return std::string(info.param.nome);
                         });

} // namespace
