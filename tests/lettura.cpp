// Standard input that cannot be read ends the dialogue as the end of the
// input does: the prompt already asked, nothing more, status 1.  A read
// that fails is never taken for an answer, nor tried again for ever.
#include "contratto.hpp"
#include "processo.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Lettura, IngressoChiusoDaStato1)
{
	Esito esito = EseguiSenzaLettura("");
	EXPECT_EQ(esito.uscita, D);
	EXPECT_EQ(esito.stato, 1);
}

TEST(Lettura, IngressoApertoSoloInScritturaDaStato1)
{
	Esito esito = EseguiSenzaLettura("/dev/null");
	EXPECT_EQ(esito.uscita, D);
	EXPECT_EQ(esito.stato, 1);
}

} // namespace
