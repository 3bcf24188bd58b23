#pragma once
// What the roads that play the quarry to the game's end share: a level
// object's component found by its spawner's name, the profile's
// finishing achievements as one line, the crane as a continued game finds
// it, the world map's offered and done chapters as one line, and the
// scene's named events of the end as trace lines.
//
//     auto* crane = oRoadCpntOn<oCK7EntityCpntCraneController>(scene, "QuarryCrane");
//     _Trace("main menu, " + oRoadFinishedOn());   // "finished on ACH_FINISH_EASY=1 ..."
//     _Trace("continued in the quarry, " + oRoadCraneSeen(scene));
//     _Trace(oRoadWorldMapLine(map));                // "world map: CHAPTER_0 CHAPTER_1, chapter 1 done, ..."
//     oCRoadEndEvents m_oEvents{[this](std::string const& line) { _Trace(line); }};
//     m_oEvents.Frame(frame);                        // every frame: "BOSS_DESTROYED", "END_GAME 3 s after", "END_CREDITS"

#include <cmath>
#include <functional>
#include <string>

#include "Engine/Objects/oGameNamedEvent.h"
#include "Game/Ui/oUINavigable.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "RoadPlayer.h"
#include "Support/TestStrings.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"

// The first component of that class on the entity of the spawner of that
// name; null when either is missing.
template <class T>
T* oRoadCpntOn(oCGameScene& scene, char const* spawner)
{
	auto* go = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(spawner), oCEntitySpawnerGo::c_uClassId));
	oCEntity* entity = go ? go->GetEntity() : nullptr;
	return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
}

// The running profile's three finishing achievements.
inline std::string oRoadFinishedOn()
{
	oCK7GameScene* scene = oTarnRunningScene();
	oCK7PlayerProfile* profile = scene ? scene->GetPlayerProfile() : nullptr;
	if (!profile)
		return "no profile";
	std::string out = "finished on";
	for (unsigned row : {unsigned(oSK7Achievement::FinishEasy), unsigned(oSK7Achievement::FinishNormal), unsigned(oSK7Achievement::FinishHard)})
		out += std::string(" ") + oSK7Achievement::GetName(row).GetPtr() + "=" + (profile->GetAchievementProgression().IsBoolAchieved(row) ? "1" : "0");
	return out;
}

// The crane's state and the boss bar.
inline std::string oRoadCraneSeen(oCK7GameScene& scene)
{
	auto* crane = oRoadCpntOn<oCK7EntityCpntCraneController>(scene, "QuarryCrane");
	if (!crane)
		return "no crane";
	return std::string(crane->GetState() == oCK7EntityCpntCraneController::Death ? "the crane beaten" : "the crane standing") +
		   (scene.GrabHud().GetBossHitPoints() ? ", its bar shown" : ", no boss bar");
}

// The world map's offered chapters, then those marked done.
inline std::string oRoadWorldMapLine(oCK7GameMenuGs& menu)
{
	std::string line = "world map:";
	if (oCUINavigableZone* zone = menu.GetWorldMapZone())
		for (oCUINavigable* entry : zone->GetNavigables())
			if (entry->IsNavEnabled())
				line += " " + oTestStr(entry->GetIdentifier());
	for (unsigned i = 0; i < oCK7GameMenuGs::c_uWorldMapEntryCount; ++i)
		if (menu.IsWorldMapEntryMarkedDone(i))
			line += ", chapter " + std::to_string(i + 1) + " done";
	return line;
}

// The running scene's named events of the end, each as a trace line; the
// end's delay in seconds of 1/60 s frames.
class oCRoadEndEvents
{
public:
	explicit oCRoadEndEvents(std::function<void(std::string const&)> trace) : m_oTrace(std::move(trace)) {}
	oCRoadEndEvents(oCRoadEndEvents const&) = delete;
	oCRoadEndEvents& operator=(oCRoadEndEvents const&) = delete;

	// Listens to the running scene's entity context once it is there.
	void Frame(unsigned frame)
	{
		m_uFrame = frame;
		oCK7GameScene* scene = oTarnRunningScene();
		oCEntitySceneContext* entities = scene ? scene->GetEntityContext() : nullptr;
		if (!entities || entities == m_pEntities)
			return;
		m_pEntities = entities;
		entities->m_oNamedEventSignal.Add(this, &oCRoadEndEvents::_OnEvent);
	}
	bool IsBossDown() const { return m_uBossFrame != 0; }
	bool HasEnded() const { return m_bEnded; }

private:
	void _OnEvent(oCGameNamedEvent const& event)
	{
		std::string const name = oTestStr(event.GetName());
		if (name == "BOSS_DESTROYED")
			m_uBossFrame = m_uFrame;
		if (name == "END_GAME")
		{
			m_bEnded = true;
			m_oTrace(name + " " + std::to_string(std::lround(double(m_uFrame - m_uBossFrame) / 60.0)) + " s after");
		}
		else if (name == "BOSS_DESTROYED" || name == "END_CREDITS")
			m_oTrace(name);
	}

	std::function<void(std::string const&)> m_oTrace;
	oCEntitySceneContext* m_pEntities = nullptr;
	unsigned m_uFrame = 0, m_uBossFrame = 0;
	bool m_bEnded = false;
};
