/*
 * Keeps one record per game scene of the blocks that hide its lights or pause its physics world,
 * so that overlapping blocks undo nothing early. Entering finds or makes the record and raises its
 * counter, and only the step from 0 to 1 changes the scene. Exiting passes the block's scene
 * pointer to a release helper, where only the step from 1 to 0 restores. Destructors use the same
 * helpers with restoring turned off. The records sit in one shared list without locking, and a
 * record goes once both its counters are 0.
 */
#include "CinematicGame/Scene/oSceneHoldCineBlocs.h"

#include <algorithm>
#include <vector>

#include "CinematicGame/Scene/oSceneEffectCineBlocs.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Lights/oLightGo.h"
#include "Physics/oPhysicSceneContext.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

namespace
{
	// What the blocks of one scene switched off, and how many hold it.
	struct oSSceneHold
	{
		oCGameScene* m_pScene = nullptr;
		unsigned m_uLightBlocs = 0;
		std::vector<oCBaseLightGo*> m_apHidden; // in scene order
		unsigned m_uPhysicBlocs = 0;
		oIPhysicWorld* m_pWorld = nullptr;
		bool m_bWorldWasEnabled = true;
	};

	// Adding or erasing a record can move the others, so a pointer or reference from FindHold or
	// GrabHold is valid only until the next such change.
	std::vector<oSSceneHold>& Holds()
	{
		static std::vector<oSSceneHold> s_aHolds;
		return s_aHolds;
	}

	// A null scene finds nothing, because records are stored under a real scene's address. The
	// release helpers rely on this for blocks that hold no scene.
	oSSceneHold* FindHold(oCGameScene const* scene)
	{
		for (oSSceneHold& hold : Holds())
			if (hold.m_pScene == scene)
				return &hold;
		return nullptr;
	}

	oSSceneHold& GrabHold(oCGameScene& scene)
	{
		if (oSSceneHold* hold = FindHold(&scene))
			return *hold;
		Holds().push_back(oSSceneHold());
		Holds().back().m_pScene = &scene;
		return Holds().back();
	}

	// Lights and physics share the record, so both counters must be 0: with one light block left
	// and no physics block it stays.
	void DropIfUnused(oCGameScene const* scene)
	{
		std::vector<oSSceneHold>& holds = Holds();
		for (size_t i = 0; i < holds.size(); ++i)
			if (holds[i].m_pScene == scene && holds[i].m_uLightBlocs == 0 && holds[i].m_uPhysicBlocs == 0)
			{
				holds.erase(holds.begin() + long(i));
				return;
			}
	}

	oIPhysicWorld* WorldOf(oCGameScene& scene)
	{
		oIPhysicSceneContext* context = scene.GetPhysicContext();
		return context ? context->GetWorld() : nullptr;
	}

	// restore: the last block of the kind shows the lights again; false only
	// forgets them (the scene may be gone).
	void ReleaseLights(oCGameScene*& held, bool restore)
	{
		oSSceneHold* hold = FindHold(held);
		// The test for a count above 0 comes before the decrement, so the unsigned counter cannot
		// wrap. Three overlapping blocks count 2, 1, 0, and only the last goes on.
		if (hold && hold->m_uLightBlocs > 0 && --hold->m_uLightBlocs == 0)
		{
			if (restore)
			{
				// Only lights still in the scene: one that left may be freed.
				std::vector<oCBaseLightGo*> hidden = hold->m_apHidden;
				// Sorted by address for the binary search. The remembered pointers are only
				// compared; the light that is called comes from the scene's own list.
				std::sort(hidden.begin(), hidden.end());
				for (oCGameObject* go : held->GetGameObjects())
				{
					oCBaseLightGo* light = dynamic_cast<oCBaseLightGo*>(go);
					if (light && std::binary_search(hidden.begin(), hidden.end(), light))
						light->SetVisible(true);
				}
			}
			hold->m_apHidden.clear();
			DropIfUnused(held);
		}
		// This clears the block's own member, so a second release finds no record and the block
		// can take a hold again later.
		held = nullptr;
	}

	void ReleaseWorld(oCGameScene*& held, bool restore)
	{
		oSSceneHold* hold = FindHold(held);
		if (hold && hold->m_uPhysicBlocs > 0 && --hold->m_uPhysicBlocs == 0)
		{
			// The world the first entry paused, when the scene still has it.
			if (restore && hold->m_pWorld && WorldOf(*held) == hold->m_pWorld)
				hold->m_pWorld->m_bUpdateEnabled = hold->m_bWorldWasEnabled;
			// Cleared even without restoring, since light blocks may keep the record alive for a
			// later pause.
			hold->m_pWorld = nullptr;
			DropIfUnused(held);
		}
		held = nullptr;
	}
} // namespace

// --- lights -----------------------------------------------------------------------------------

void oCLightOverrideCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Disable all lights");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::SpotLight);
}
oREGISTER_CLASS(oCLightOverrideCineBloc)

oCLightOverrideCineBloc::~oCLightOverrideCineBloc() { ReleaseLights(m_pHeldScene, false); }

void oCLightOverrideCineBloc::UnloadData()
{
	if (IsEntered())
		Exiting(oSTime());
	oIDurationCineBloc::UnloadData();
}

void oCLightOverrideCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	oCGameScene* scene = oCineGameSceneOf(*this);
	// A block that already holds a scene must not count twice, as it releases only once.
	if (!scene || m_pHeldScene)
		return;
	oSSceneHold& hold = GrabHold(*scene);
	m_pHeldScene = scene;
	// The old count is tested: 0 goes on to hide the lights, while 1 or more means they were
	// hidden by an earlier block.
	if (hold.m_uLightBlocs++ > 0)
		return;
	for (oCGameObject* go : scene->GetGameObjects())
	{
		oCBaseLightGo* light = dynamic_cast<oCBaseLightGo*>(go);
		if (light && light->IsVisible())
		{
			hold.m_apHidden.push_back(light);
			light->SetVisible(false);
		}
	}
}

void oCLightOverrideCineBloc::Exiting(oSTime const& time)
{
	ReleaseLights(m_pHeldScene, true);
	oIDurationCineBloc::Exiting(time);
}

unsigned oCLightOverrideCineBloc::_GetHoldCount(oCGameScene const& scene)
{
	oSSceneHold const* hold = FindHold(&scene);
	return hold ? hold->m_uLightBlocs : 0;
}

// --- physics ----------------------------------------------------------------------------------

void oCPreventPhysicWorldUpdateCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Physic world sleep");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCPreventPhysicWorldUpdateCineBloc)

oCPreventPhysicWorldUpdateCineBloc::~oCPreventPhysicWorldUpdateCineBloc() { ReleaseWorld(m_pHeldScene, false); }

void oCPreventPhysicWorldUpdateCineBloc::UnloadData()
{
	if (IsEntered())
		Exiting(oSTime());
	oIDurationCineBloc::UnloadData();
}

void oCPreventPhysicWorldUpdateCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	oCGameScene* scene = oCineGameSceneOf(*this);
	oIPhysicWorld* world = scene ? WorldOf(*scene) : nullptr;
	// Tested before GrabHold, so a scene without a physics world gets no empty record.
	if (!world || m_pHeldScene)
		return;
	oSSceneHold& hold = GrabHold(*scene);
	m_pHeldScene = scene;
	if (hold.m_uPhysicBlocs++ > 0)
		return;
	hold.m_pWorld = world;
	// The flag must be saved before it is cleared below, or the last exit would always leave the
	// world paused.
	hold.m_bWorldWasEnabled = world->m_bUpdateEnabled;
	world->m_bUpdateEnabled = false;
}

void oCPreventPhysicWorldUpdateCineBloc::Exiting(oSTime const& time)
{
	ReleaseWorld(m_pHeldScene, true);
	oIDurationCineBloc::Exiting(time);
}
