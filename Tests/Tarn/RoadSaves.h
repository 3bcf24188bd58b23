#pragma once
// What the roads share about saves: each save the running game's saves
// context ends, traced with its result ("save Slot: ok"), and the
// progression's stored bytes, kept by one run in a file for the next run
// (a new process on the same user data) to compare with.
//
//     oCRoadSaveWatch m_oSaves{[this](std::string const& line) { _Trace(line); }};
//     m_oSaves.Frame(keepPath);                         // every frame; "": nothing kept
//     EXPECT_EQ(oRoadStoredBytes(progression), oRoadReadFile(keepPath));

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Files/oStream.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"

inline std::string oRoadReadFile(std::string const& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes a save stores of the progression.
inline std::string oRoadStoredBytes(oCK7PlayerProgression const& progression)
{
	oCK7PlayerProgression copy = progression;
	oCMemoryBinaryStream memory;
	EXPECT_TRUE(oISerializable::SaveContentToBinaryStream(copy, memory));
	return std::string(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
}

class oCRoadSaveWatch
{
public:
	explicit oCRoadSaveWatch(std::function<void(std::string const&)> trace) : m_oTrace(std::move(trace)) {}
	oCRoadSaveWatch(oCRoadSaveWatch const&) = delete;
	oCRoadSaveWatch& operator=(oCRoadSaveWatch const&) = delete;

	// Listens to the running game's saves context once it is there; a slot
	// saved whole then writes its progression's bytes to keepPath.
	void Frame(std::string const& keepPath)
	{
		m_sKeepPath = keepPath;
		oCK7GameScene* scene = oTarnRunningScene();
		oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
		if (!saves || saves == m_pSaves)
			return;
		m_pSaves = saves;
		saves->m_oOnRequestEnded.Add(this, &oCRoadSaveWatch::_OnRequestEnded);
	}

private:
	void _OnRequestEnded(oCSaveContextRequest& request)
	{
		if (request.m_eAction != oESaveAction::Save)
			return;
		m_oTrace(std::string("save ") + oESaveTarget::GetLabel(request.m_eTarget).GetPtr() + ": " + (request.m_bResult ? "ok" : "failed"));
		oCK7GameScene* scene = oTarnRunningScene();
		oCK7GameSave* save = scene ? scene->GetGameSave() : nullptr;
		if (!m_sKeepPath.empty() && request.m_eTarget == oESaveTarget::Slot && request.m_bResult && save)
			std::ofstream(m_sKeepPath, std::ios::binary | std::ios::trunc) << oRoadStoredBytes(save->m_oPlayerProgression);
	}

	std::function<void(std::string const&)> m_oTrace;
	std::string m_sKeepPath;
	oCK7SavesSceneContext* m_pSaves = nullptr;
};
