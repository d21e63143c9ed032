// Output that cannot be written is a failure, never a success.
#include "processo.hpp"

#include <gtest/gtest.h>

namespace {

const char dialogo[] = "2\n1\n2\n2\n";

TEST(Scrittura, RiuscitaVersoUnFile)
{
	EXPECT_EQ(EseguiVerso(dialogo, "/dev/null"), 0);
}

TEST(Scrittura, DispositivoPienoDaStato1)
{
	EXPECT_EQ(EseguiVerso(dialogo, "/dev/full"), 1);
}

TEST(Scrittura, UscitaChiusaDaStato1)
{
	EXPECT_EQ(EseguiVerso(dialogo, ""), 1);
}

} // namespace
