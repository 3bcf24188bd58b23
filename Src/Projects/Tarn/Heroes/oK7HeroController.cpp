#include "Tarn/Heroes/oK7HeroController.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntHeroControllerSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntHeroControllerSettings)
oIMetaClass const* oCK7EntityCpntHeroControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntHeroController>::MetaClass();
}

void oCK7EntityCpntHeroController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntHeroController)

bool oCK7EntityCpntHeroController::IsGorvald() const
{
	return GetSettings() && GetSettingsAs<oCK7EntityCpntHeroControllerSettings>().m_bIsGorvald;
}

void oCK7EntityCpntHeroController::InternActivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !GetEntity())
		return;
	if (IsGorvald())
		scene->RegisterHeroGorvald(*GetEntity(), *this);
	else
		scene->RegisterHeroBrannic(*GetEntity(), *this);
}

void oCK7EntityCpntHeroController::InternDeactivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	if (!scene || !GetEntity())
		return;
	if (IsGorvald())
		scene->UnregisterHeroGorvald(*GetEntity());
	else
		scene->UnregisterHeroBrannic(*GetEntity());
}

void oCK7EntityCpntPipkinControllerSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPipkinControllerSettings)
oIMetaClass const* oCK7EntityCpntPipkinControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntPipkinController>::MetaClass();
}

void oCK7EntityCpntPipkinController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPipkinController)

void oCK7EntityCpntPipkinController::InternActivate()
{
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && GetEntity())
		scene->RegisterHeroPipkin(*GetEntity(), *this);
}

void oCK7EntityCpntPipkinController::InternDeactivate()
{
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && GetEntity())
		scene->UnregisterHeroPipkin(*GetEntity());
}
