/*
 * Looks up the stored value for the scene's current difficulty and sends it through one signal,
 * whose id moves with that value's type. The lookup is repeated at each use and nothing is cached,
 * so GrabValueSignal, _Fire and SetValue all follow the difficulty of the moment. Activation
 * subscribes to the scene's difficulty signal and deactivation unsubscribes. Link also sends,
 * before any subscription exists.
 */
#include "Tarn/World/Logic/oK7EntityCpntDifficultyBasedValue.h"

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntDifficultyBasedValueSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Difficulty Based Value")); }
oREGISTER_CLASS(oCK7EntityCpntDifficultyBasedValueSettings)

oIMetaClass const* oCK7EntityCpntDifficultyBasedValueSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntDifficultyBasedValue>::MetaClass();
}

bool oCK7EntityCpntDifficultyBasedValueSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// The values are stored in index order, which is also the difficulty number, so reordering
	// them would give existing data to the wrong difficulty. The first failure stops the loop.
	for (oCEntityValueUnion& value : m_aoDifficultyValues)
		if (!s.Serialize(value, nullptr))
			return false;
	return true;
}

void oCK7EntityCpntDifficultyBasedValueSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityValueUnion& value : m_aoDifficultyValues)
		value.OnGameRegister();
}

void oCK7EntityCpntDifficultyBasedValueSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Reverse of OnGameRegister: the values go first, the base last.
	for (oCEntityValueUnion& value : m_aoDifficultyValues)
		value.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCEntityValueUnion const* oCK7EntityCpntDifficultyBasedValueSettings::GetDifficultyValue(int difficulty) const
{
	// The range test guards the array: 0 to 2 index it, while -1 or 3 gives null.
	return difficulty >= 0 && difficulty < 3 ? &m_aoDifficultyValues[difficulty] : nullptr;
}

void oCK7EntityCpntDifficultyBasedValue::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntDifficultyBasedValue)

oCEntityValueUnion const* oCK7EntityCpntDifficultyBasedValue::GetCurrentDifficultyValue() const
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	if (!scene)
		return nullptr;
	int const difficulty = int(scene->GetGameDifficulty());
	oCEntityValueUnion const* value = Settings().GetDifficultyValue(difficulty);
	// This lookup runs on each send and each id request, so the last bad difficulty is remembered
	// to keep a repeated one from being reported again.
	if (!value && difficulty != m_iReportedDifficulty)
	{
		m_iReportedDifficulty = difficulty;
		oReportError("Difficulty", "the game difficulty %d is not Easy, Medium or Hard: no value is given", difficulty);
	}
	return value;
}

int oCK7EntityCpntDifficultyBasedValue::GetValueType() const
{
	oCEntityValueUnion const* value = GetCurrentDifficultyValue();
	return value ? int(value->GetType()) : -1;
}

void oCK7EntityCpntDifficultyBasedValue::_Fire()
{
	if (oCEntityValueUnion const* value = GetCurrentDifficultyValue())
		m_oValueSignal.Call(*value);
}

void oCK7EntityCpntDifficultyBasedValue::Link()
{
	oIEntityCpnt::Link();
	_Fire();
}

oTEntityValueSignal* oCK7EntityCpntDifficultyBasedValue::GrabValueSignal(int id)
{
	int const type = GetValueType();
	// A current value of type 2 answers to 265472358 only. Without the test on type, the -1 of a
	// missing value would make 265472355 match.
	if (type >= 0 && id == c_iFirstValueSignalId + type)
		return &m_oValueSignal;
	return oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntDifficultyBasedValue::InternActivate()
{
	_Fire();
	// The test on m_pSubscribed keeps a second activation from adding the handler twice.
	if (oCK7GameScene* scene = oK7GetScene(*this); scene && !m_pSubscribed)
	{
		scene->m_oDifficultySignal.Add(this, &oCK7EntityCpntDifficultyBasedValue::OnDifficultyChange);
		m_pSubscribed = scene;
	}
}

void oCK7EntityCpntDifficultyBasedValue::InternDeactivate()
{
	// Removal uses the scene remembered at activation, so it reaches the signal that was actually
	// subscribed to.
	if (m_pSubscribed)
		m_pSubscribed->m_oDifficultySignal.Remove(this, &oCK7EntityCpntDifficultyBasedValue::OnDifficultyChange);
	m_pSubscribed = nullptr;
}

// The argument is ignored and the scene is asked again, so the scene must already return the new
// difficulty when it raises this signal.
void oCK7EntityCpntDifficultyBasedValue::OnDifficultyChange(oSK7GameDifficulty::EType) { _Fire(); }

void oCK7EntityCpntDifficultyBasedValue::SetValue(oCEntityValueUnion const& value)
{
	// The value is passed on without replacing the setting: the next _Fire sends the stored one
	// again.
	if (int(value.GetType()) == GetValueType())
		m_oValueSignal.Call(value);
}
