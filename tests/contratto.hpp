// What any run of ricerca must look like from outside, whatever its input.
#pragma once

#include <string>

// The texts of the dialogue.
extern const std::string D; // size prompt
extern const std::string C; // heading line
extern const std::string N; // prompt for the number sought
std::string E(int i);       // prompt for element i
std::string Trovato(const std::string& numero, int posto);
std::string Assente(const std::string& numero);

// Checks one run against the contract: standard output holds only the
// dialogue's texts, in the dialogue's order; the status is 0 after a result
// line and 1 when the output stops right after a prompt, because input
// ended.  Returns what is wrong, or "" when nothing is.
std::string Violazione(const std::string& uscita, int stato);
