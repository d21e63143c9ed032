// What a musl build promises its users: one file that runs on any Linux of
// its architecture, with no program interpreter and no glibc code in it.
#include "processo.hpp"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Contenuto(const std::string& percorso)
{
	std::ifstream f(percorso, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(Binario, MuslStaticoSenzaGlibc)
{
	if (std::string(RICERCA_LIBC) != "musl")
		GTEST_SKIP() << "this build links the program against "
		             << RICERCA_LIBC << ", not musl";
	if (Programma() != RICERCA_PREDEFINITO)
		GTEST_SKIP() << "the program under test is not this build's";

	std::string elf = Contenuto(Programma());
	Elf64_Ehdr testa;
	ASSERT_GE(elf.size(), sizeof testa);
	std::memcpy(&testa, elf.data(), sizeof testa);
	ASSERT_EQ(std::memcmp(testa.e_ident, ELFMAG, SELFMAG), 0);
	ASSERT_EQ(testa.e_ident[EI_CLASS], ELFCLASS64);
	for (int i = 0; i < testa.e_phnum; i++) {
		Elf64_Phdr voce;
		size_t dove = testa.e_phoff + size_t(i) * testa.e_phentsize;
		ASSERT_LE(dove + sizeof voce, elf.size());
		std::memcpy(&voce, elf.data() + dove, sizeof voce);
		EXPECT_NE(voce.p_type, PT_INTERP) << "it names an interpreter";
		EXPECT_NE(voce.p_type, PT_DYNAMIC)
		        << "it is linked dynamically";
	}
	// Every glibc program carries its symbol versions or, linked
	// statically, the name of its tunables variable.
	EXPECT_EQ(elf.find("GLIBC_"), std::string::npos) << "glibc is in it";
}

} // namespace
