// The dialogue as it happens: what is on the other side of the pipe, or on
// the terminal, each time the program stops to wait for an answer.
#include "contratto.hpp"
#include "processo.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each step: what the program has written when it waits, then the answer.
struct Passo {
	std::string atteso;
	std::string risposta;
};

void Conversa(Vivo& vivo, std::initializer_list<Passo> passi)
{
	for (const Passo& p : passi) {
		EXPECT_EQ(AttendiLettura(vivo, p.atteso), p.atteso);
		Digita(vivo, p.risposta);
	}
}

TEST(Pipe, OgniDomandaPrecedeLAttesa)
{
	Vivo vivo = AvviaConPipe();
	Conversa(vivo, {{D, "0\n"},
	                {D, "2\n"},
	                {C + "Elemento di posto 0: ", "4\n"},
	                {"Elemento di posto 1: ", "x\n"},
	                {"Elemento di posto 1: ", "5\n"},
	                {"Numero da cercare ", "5\n"}});
	std::string resto;
	EXPECT_EQ(Termina(vivo, &resto), 0);
	EXPECT_EQ(resto, "5 si trova alla posizione 1\n");
}

TEST(Pipe, RifiutoEDimensioneSullaStessaRigaNonAttendono)
{
	Vivo vivo = AvviaConPipe();
	Conversa(vivo, {{D, "0 5\n"}, {D + C + "Elemento di posto 0: ", ""}});
	Digita(vivo, "1 2 3 4 5 6\n");
	std::string resto;
	EXPECT_EQ(Termina(vivo, &resto), 0);
	EXPECT_EQ(resto, "Elemento di posto 1: Elemento di posto 2: "
	                 "Elemento di posto 3: Elemento di posto 4: "
	                 "Numero da cercare 6 non e' presente nel vettore\n");
}

TEST(Pipe, UnNumeroArrivatoAPezziEUnaSolaRisposta)
{
	Vivo vivo = AvviaConPipe();
	Conversa(vivo,
	         {{D, "1"}, {"", "0\n"}, {C + "Elemento di posto 0: ", ""}});
	Digita(vivo, "1 2 3 4 5 6 7 8 9 1");
	EXPECT_EQ(AttendiLettura(vivo, ""),
	          "Elemento di posto 1: Elemento di posto 2: "
	          "Elemento di posto 3: Elemento di posto 4: "
	          "Elemento di posto 5: Elemento di posto 6: "
	          "Elemento di posto 7: Elemento di posto 8: "
	          "Elemento di posto 9: ");
	Digita(vivo, "0 10\n");
	std::string resto;
	EXPECT_EQ(Termina(vivo, &resto), 0);
	EXPECT_EQ(resto, "Numero da cercare 10 si trova alla posizione 9\n");
}

// A person at a keyboard: the terminal echoes the typing and turns each
// line end the program writes into CR LF.
TEST(Terminale, UnaSessioneCompleta)
{
	Vivo vivo = AvviaConTerminale();
	Conversa(vivo,
	         {{D, "0\n"},
	          {"0\r\n" + D, "2\n"},
	          {"2\r\nCarica gli elementi del vettore\r\n"
	           "Elemento di posto 0: ",
	           "-7 9\n"},
	          {"-7 9\r\nElemento di posto 1: Numero da cercare ", "9\n"}});
	std::string resto;
	EXPECT_EQ(Termina(vivo, &resto), 0);
	EXPECT_EQ(resto, "9\r\n9 si trova alla posizione 1\r\n");
}

TEST(Terminale, CtrlDAUnaDomandaTermina)
{
	Vivo vivo = AvviaConTerminale();
	Conversa(vivo, {{D, "1\n"},
	                {"1\r\nCarica gli elementi del vettore\r\n"
	                 "Elemento di posto 0: ",
	                 "\x04"}});
	std::string resto;
	EXPECT_EQ(Termina(vivo, &resto), 1);
	EXPECT_EQ(resto, "");
}

// Ctrl-D after some typing hands the typing over; a second one ends the
// input.  The number typed so far is still an answer.
TEST(Terminale, CtrlDDopoUnNumero)
{
	Vivo vivo = AvviaConTerminale();
	Conversa(vivo, {{D, "1\n"},
	                {"1\r\nCarica gli elementi del vettore\r\n"
	                 "Elemento di posto 0: ",
	                 "8\n"},
	                {"8\r\nNumero da cercare ", "8\x04"},
	                {"8", "\x04"}});
	std::string resto;
	EXPECT_EQ(Termina(vivo, &resto), 0);
	EXPECT_EQ(resto, "8 si trova alla posizione 0\r\n");
}

// The same at the first question: Ctrl-D hands over "12" as the size, and
// the second ends the input, once and for all.  The program goes on to the
// first element, finds no more input and ends there, without asking the
// terminal for a third Ctrl-D.
TEST(Terminale, CtrlDDopoUnaRispostaParzialeTerminaSubito)
{
	Vivo vivo = AvviaConTerminale();
	Conversa(vivo, {{D, "12\x04"}, {"12", "\x04"}});
	EXPECT_EQ(AttendiLettura(vivo, C + E(0)),
	          "Carica gli elementi del vettore\r\n" + E(0));
	EXPECT_FALSE(InAttesa(vivo)) << "it waits for input that has ended";
	if (InAttesa(vivo))
		Digita(vivo, "\x04");
	std::string resto;
	EXPECT_EQ(Termina(vivo, &resto), 1);
	EXPECT_EQ(resto, "");
}

} // namespace
