#pragma once
// The fuzz entry point of the cooked event-bank reader: the input is loaded
// as a bank into a fresh event system, alone and after the shipped master
// bank (whose buses the other banks route to); a bank that loads plays each
// of its events for two mixer blocks, then unloads. loaded, when given,
// receives how many of the two loads took the bank.

#include <cstddef>
#include <cstdint>

int oAudioFuzzBankReader(uint8_t const* data, size_t size, unsigned* loaded = nullptr);
