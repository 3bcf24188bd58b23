#pragma once
// Parts of the heroes' fight tests: component settings made by their
// class, a positioning-node detector that sees every node within range of
// its entity, and a hero's 52 state components.

#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"
#include <string>
#include <vector>

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Heroes/oK7HeroController.h"

template <class T>
inline T* oFightNew(char const* name)
{
	T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	s->SetName(oCTStr<char>(name));
	return s;
}

inline oCEntityCpntGpnDetectorSettings* oFightDetector(char const* name, float range)
{
	auto* d = oFightNew<oCEntityCpntGpnDetectorSettings>(name);
	auto* t = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
				  ->CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
	d->AddTraverser(*t);
	t->m_oMaxDistance.GrabDefaultValue().SetValue(range);
	return d;
}

// A state component "S0".."S51" for each of the controller's state links,
// each off at start: added to both lists.
inline void oFightStates(oCK7EntityCpntHeroControllerSettings& controller, std::vector<oIEntityCpntSettings*>& cpnts,
	std::vector<oIEntityCpntSettings*>& inactive)
{
	for (unsigned i = 0; i < oCK7EntityCpntHeroController::c_uStateCpntCount; ++i)
	{
		std::string const name = "S" + std::to_string(i);
		auto* state = oFightNew<oCEntityCpntStateSettings>(name.c_str());
		cpnts.push_back(state);
		inactive.push_back(state);
		oCK7EntityCpntHeroController::GrabStatePicker(controller, i).SetCpntName(oCTStr<char>(name.c_str()));
	}
}
