#pragma once
// Older stored forms of a class typed by a stand-in class that stores the
// fields as that version did: the stand-in's file is made the real class's
// by renaming its class-table entry (text) or rewriting its name, id and
// minor in place (binary: the stand-in's name has the real name's length).
//
//     oTestAsStoredClass(oTestSaveObject(old, binary), "oCDetectorF0", 1430220, "oCDetectorGo", 8220, 0, binary)

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

inline std::string oTestAsStoredClass(
	std::string data, char const* standIn, uint32_t standInId, char const* real, uint32_t realId, uint32_t minor, bool binary)
{
	std::string const name(real);
	EXPECT_EQ(std::string(standIn).size(), name.size());
	if (!binary)
	{
		std::string const from = std::string(standIn) + "[" + std::to_string(standInId) + "](1.0)";
		size_t const at = data.find(from);
		EXPECT_NE(at, std::string::npos) << data;
		if (at != std::string::npos)
			data.replace(at, from.size(), name + "[" + std::to_string(realId) + "](1." + std::to_string(minor) + ")");
		return data;
	}
	size_t const at = data.find(standIn);
	EXPECT_NE(at, std::string::npos);
	if (at == std::string::npos)
		return data;
	data.replace(at, name.size(), name);
	char idBytes[4];
	std::memcpy(idBytes, &standInId, 4);
	size_t const idAt = data.find(std::string(idBytes, 4));
	EXPECT_NE(idAt, std::string::npos);
	// Then the stored major and minor, one unsigned each.
	uint32_t major = 0;
	if (idAt != std::string::npos && idAt + 12 <= data.size())
	{
		std::memcpy(&data[idAt], &realId, 4);
		std::memcpy(&major, &data[idAt + 4], 4);
		std::memcpy(&data[idAt + 8], &minor, 4);
	}
	EXPECT_EQ(major, 1u) << "the major follows the id";
	return data;
}
