/*
 * Writes an RGB image as a TIFF by assembling the whole file in memory and then replacing the
 * target in one step. The offsets of all parts are computed before the first byte is appended, so
 * the order and size of what is appended must match them exactly. The small helpers append
 * big-endian values whatever the machine's byte order.
 */
#include "Game/Terrain/oHmWriteTif.h"

#include <cstdint>
#include <vector>

#include "Files/oFileOpen.h"
#include "Kernel/Strings/oString.h"

namespace
{
	constexpr uint16_t c_u16Short = 3;
	constexpr uint16_t c_u16Long = 4;
	// Must equal the number of oEntry calls below, since the directory size and the offsets of the
	// arrays derive from it.
	constexpr unsigned c_uEntries = 14;
	// Directory: entry count, the entries, the next-directory offset.
	constexpr uint64_t c_uDirectorySize = 2 + c_uEntries * 12 + 4;

	void oPut16(std::vector<uint8_t>& out, uint32_t v)
	{
		out.push_back(uint8_t(v >> 8));
		out.push_back(uint8_t(v));
	}
	void oPut32(std::vector<uint8_t>& out, uint32_t v)
	{
		oPut16(out, v >> 16);
		oPut16(out, v & 0xFFFFu);
	}
	// A SHORT value sits in the first two bytes of the value field.
	void oEntry(std::vector<uint8_t>& out, uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
	{
		oPut16(out, tag);
		oPut16(out, type);
		oPut32(out, count);
		if (type == c_u16Short && count == 1)
		{
			oPut16(out, value);
			oPut16(out, 0);
		}
		else
			oPut32(out, value);
	}
} // namespace

bool oHmWriteTif(oCTStr<char> const& path, unsigned width, unsigned height, unsigned bitsPerSample, void const* rgb)
{
	if ((bitsPerSample != 8 && bitsPerSample != 16) || width == 0 || height == 0 || width > 0xFFFFu || height > 0xFFFFu || !rgb)
		return false;
	uint64_t const bytes = uint64_t(width) * height * (bitsPerSample / 8) * 3;
	uint64_t const pad = bytes & 1;
	// For a 1 × 1 image of 8 bits: 8 + 3 + 1 + 174 = 186, and the four arrays of 6 bytes end the
	// file at 210.
	uint64_t const arrays = 8 + bytes + pad + c_uDirectorySize;
	// Offsets in the file are 32 bits wide, so a larger file could not be addressed.
	if (arrays + 24 > 0xFFFFFFFFull)
		return false;

	std::vector<uint8_t> file;
	file.reserve(size_t(arrays + 24));
	uint8_t const header[4] = {0x4D, 0x4D, 0x00, 0x2A};
	file.insert(file.end(), header, header + 4);
	oPut32(file, uint32_t(8 + bytes + pad));
	uint8_t const* in = static_cast<uint8_t const*>(rgb);
	if (bitsPerSample == 8)
		file.insert(file.end(), in, in + bytes);
	else
		for (uint64_t i = 0; i < bytes; i += 2)
		{
			file.push_back(in[i + 1]);
			file.push_back(in[i]);
		}
	if (pad)
		file.push_back(0);

	uint32_t const at = uint32_t(arrays);
	uint32_t const maximum = bitsPerSample == 8 ? 255u : 65535u;
	oPut16(file, c_uEntries);
	// TIFF requires the entries in ascending order of tag.
	oEntry(file, 0x100, c_u16Short, 1, width);
	oEntry(file, 0x101, c_u16Short, 1, height);
	// Three SHORTs take 6 bytes and do not fit the 4-byte value field, so the entry holds their
	// offset instead.
	oEntry(file, 0x102, c_u16Short, 3, at);
	oEntry(file, 0x103, c_u16Short, 1, 1);
	oEntry(file, 0x106, c_u16Short, 1, 2);
	oEntry(file, 0x111, c_u16Long, 1, 8);
	oEntry(file, 0x112, c_u16Short, 1, 1);
	oEntry(file, 0x115, c_u16Short, 1, 3);
	oEntry(file, 0x116, c_u16Short, 1, height);
	oEntry(file, 0x117, c_u16Long, 1, uint32_t(bytes));
	oEntry(file, 0x118, c_u16Short, 3, at + 6);
	oEntry(file, 0x119, c_u16Short, 3, at + 12);
	oEntry(file, 0x11C, c_u16Short, 1, 1);
	oEntry(file, 0x153, c_u16Short, 3, at + 18);
	oPut32(file, 0);
	// The order has to follow the offsets at, at + 6, at + 12 and at + 18 used above.
	for (uint32_t v : {bitsPerSample, bitsPerSample, bitsPerSample, 0u, 0u, 0u, maximum, maximum, maximum, 1u, 1u, 1u})
		oPut16(file, v);

	oCTString<char> const target(path);
	oFileHandle handle = nullptr;
	char temp[4096];
	if (!oFile::BeginReplaceFile(target.GetPtr(), handle, temp, sizeof(temp)))
		return false;
	bool const written = oFile::WriteFile(handle, file.data(), file.size());
	// Called after a failed write too, with the flag telling it the outcome.
	return oFile::EndReplaceFile(handle, temp, target.GetPtr(), written) && written;
}
