#pragma once
// A game save stream as the developers' folders hold one: the level to
// play and a progression, through the saver's envelope (version, CRC-32).
//
//     std::string const bytes = oTestSaveStreamBytes(c_rrK7FirstPlayLevel, 7);

#include <gtest/gtest.h>

#include <string>

#include "Game/Saves/oSavesManager.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"

inline std::string oTestSaveStreamBytes(oCResourceRef const& level, oCK7PlayerProgression const& progression)
{
	oCK7GameSave save;
	save.GrabLevels().AddCopy(level);
	save.m_oPlayerProgression = progression;
	oCMemoryBinaryStream stream;
	EXPECT_TRUE(oCSaveHelper::SaveObjectToBinaryStream(save, stream));
	return std::string(reinterpret_cast<char const*>(stream.GetContent().GetData()), stream.GetLength());
}

// A fresh progression but for its badges.
inline std::string oTestSaveStreamBytes(oCResourceRef const& level, unsigned badges)
{
	oCK7PlayerProgression progression;
	progression.m_uBadges = badges;
	return oTestSaveStreamBytes(level, progression);
}
