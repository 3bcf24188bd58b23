#pragma once
// Small builders the hero tests share: a named component settings, a hero's
// 52 state components, a detector of positioning nodes around its entity,
// and static boxes of the
// scene's physics world (a Bullet context of the test's when the scene has
// none), removed again at the end.
//
//     oCHeroTestBoxes boxes;
//     boxes.Add(scene, centre, half);   // a wall, the ground, a slope
//     boxes.Clear(scene);               // in TearDown, before the scene stops

#include <string>
#include <vector>

#include "Bullet/oBulletSceneContext.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Geometry/oInterval.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Heroes/oK7HeroController.h"

template <class T>
T* oHeroTestNew(char const* name)
{
	T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	s->SetName(oCTStr<char>(name));
	return s;
}

// The controller's 52 state links picking state components "S0".."S51",
// each off at start (the tests switch them off where an animation ends).
inline void oHeroTestStates(oCK7EntityCpntHeroControllerSettings& controller, std::vector<oIEntityCpntSettings*>& cpnts,
	std::vector<oIEntityCpntSettings*>& inactive)
{
	for (unsigned i = 0; i < oCK7EntityCpntHeroController::c_uStateCpntCount; ++i)
	{
		std::string const name = "S" + std::to_string(i);
		auto* state = oHeroTestNew<oCEntityCpntStateSettings>(name.c_str());
		cpnts.push_back(state);
		inactive.push_back(state);
		oCK7EntityCpntHeroController::GrabStatePicker(controller, i).SetCpntName(oCTStr<char>(name.c_str()));
	}
}

// A detector seeing every node within range of its entity; with flags, only
// the nodes that carry all of them (bits 0 to 2).
inline oCEntityCpntGpnDetectorSettings* oHeroTestDetector(char const* name, float range, uint32_t flags = 0)
{
	auto* d = oHeroTestNew<oCEntityCpntGpnDetectorSettings>(name);
	auto* t = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
				  ->CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
	d->AddTraverser(*t);
	t->m_oMaxDistance.GrabDefaultValue().SetValue(range);
	if (flags)
		for (unsigned bit = 0; bit < 3; ++bit)
			d->m_oCommon.m_oFilter.m_aAndFlags.AddCopy((flags >> bit) & 1u ? oCTriBool(true) : oCTriBool());
	return d;
}

class oCHeroTestBoxes
{
public:
	oIPhysicWorld* Add(oCGameScene& scene, oCVec3 const& centre, oCVec3 const& half, oCQuaternion const& rotation = oCQuaternion::Identity)
	{
		if (!scene.GetPhysicWorld() && !m_pBullet)
		{
			m_pBullet = oNew<oCBulletSceneContext>();
			scene.AddSceneContext(*m_pBullet);
		}
		m_pWorld = scene.GetPhysicWorld();
		oIStaticBox* box = m_pWorld->CreateStaticBox(oCPhysicFilter::All, half, {});
		oCMatrix4 m = oCMatrix4::Identity;
		m.SetPlacement(rotation, oCVec3(1.f, 1.f, 1.f), centre);
		box->SetTransform(m);
		box->Activate(true);
		m_apBoxes.push_back(box);
		return m_pWorld;
	}
	// The boxes only; the context stays for more.
	void RemoveBoxes()
	{
		for (oIStaticBox* box : m_apBoxes)
			m_pWorld->DestroyStaticBox(*box);
		m_apBoxes.clear();
	}
	void Clear(oCGameScene& scene)
	{
		RemoveBoxes();
		if (m_pBullet)
			scene.RemoveSceneContext(*m_pBullet);
		oDelete(m_pBullet);
		m_pBullet = nullptr;
	}
	oIPhysicWorld* GetWorld() const { return m_pWorld; }

private:
	oCBulletSceneContext* m_pBullet = nullptr;
	oIPhysicWorld* m_pWorld = nullptr;
	std::vector<oIStaticBox*> m_apBoxes;
};
