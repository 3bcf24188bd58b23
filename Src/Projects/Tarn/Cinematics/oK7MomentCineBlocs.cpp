#include "Tarn/Cinematics/oK7MomentCineBlocs.h"

#include "Cinematic/oCinematic.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Character/oK7EntityCpntSurfaceFXs.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityFootStepCineBloc::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("K7 Entity Foot Step"); }
oREGISTER_CLASS(oCK7EntityFootStepCineBloc)

void oCK7EntityFootStepCineBloc::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	oCCinematicContext* context = GetCinematicContext();
	oIEntityCpnt* user = context ? context->FindFirstUserT<oIEntityCpnt>() : nullptr;
	oCEntity* entity = user ? user->GetEntity() : nullptr;
	if (entity)
		oCK7EntityCpntSurfaceFXs::PlayFootStepFx(*entity);
}

void oCK7ChangeDolmarStateCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Change Dolmar Elemental State");
	meta.SetIcon(oIcons::GameEntityCategory);
}
oREGISTER_CLASS(oCK7ChangeDolmarStateCineBloc)

bool oCK7ChangeDolmarStateCineBloc::Serialize(oISerializer& s)
{
	if (!oICineBloc::Serialize(s))
		return false;
	int value = int(m_eState);
	int const end = int(oSK7DolmarElementalState::Count);
	if (!(s.IsSaving() ? _oSaveEnumValue(s, value, nullptr, 0, end) : _oLoadEnumValue(s, value, nullptr, 0, end)))
		return false;
	m_eState = oSK7DolmarElementalState::EType(value);
	return true;
}

void oCK7ChangeDolmarStateCineBloc::Entering(oSTime const& time)
{
	oIInstantCineBloc::Entering(time);
	// Every scene of the game plays its cinematics in the options kind that
	// allows the change.
	oCK7GameScene* scene = dynamic_cast<oCK7GameScene*>(GetCinematicScene());
	if (scene && scene->GetDolmar() && scene->m_pDolmarController)
		scene->m_pDolmarController->ChangeElementalState(m_eState);
}
