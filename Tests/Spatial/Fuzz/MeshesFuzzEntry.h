#pragma once
// The fuzz entry points of the mesh readers: the input is read as a text or
// binary object file into a mesh holder and into a placed-set holder.

#include <cstddef>
#include <cstdint>

int oMeshesFuzzTextReader(uint8_t const* data, size_t size);
int oMeshesFuzzBinaryReader(uint8_t const* data, size_t size);
