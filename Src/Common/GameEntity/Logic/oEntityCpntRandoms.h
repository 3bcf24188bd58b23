#pragma once
// Chance in entity logic: three components, each with its own generator
// (oCRandom), that deactivate themselves after each activation, so every
// activation request is one draw.
//
// - The basic random activates its first component when its probability is
//   at least the draw scaled to [0, 1] (r / 32767 in single precision), its
//   second otherwise: 0.5 splits r at 16383 / 16384, 0 picks the first for
//   r = 0 only.
// - The weighted random draws d = r mod (sum of weights + 1) and activates
//   the first candidate whose running weight reaches d: the first candidate
//   takes w1 + 1 outcomes, the others wk each. The sum is taken in 64 bits
//   and clamped to the largest value a draw can reach, so weights never
//   overflow it.
// - The ranged random publishes on 265472356 plus its value type a value
//   drawn at link and at each activation: an integer from min to max both
//   included (an inverted range publishes its minimum), or a float from min
//   to max both included (type 0).
//
// Seeding, at each initialisation: the seed of the component's save record
// when the record is of the component's own record class, otherwise one
// oRand(); the generator state becomes seed * 214013 + 2531011. A record's
// seed is drawn (oRand()) when the record is made, so a respawned or
// restored entity repeats its draws. The weighted random's settings make
// the plain record (it always seeds from oRand()); its record class stays
// readable. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Geometry/oInterval.h"

// The save record of one random component: the base record and its seed.
#define oDECLARE_RANDOM_PERSISTENT_DATA(Class, Id) \
	class Class : public oCEntityCpntPersistentData \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oCEntityCpntPersistentData, Id) \
	public: \
		static constexpr unsigned c_uSeedAttributeId = 223464424; \
		/* The base record, then the seed. */ \
		bool Serialize(oISerializer& s) override; \
		unsigned m_uRandomSeed = 0; \
	};
oDECLARE_RANDOM_PERSISTENT_DATA(oCEntityCpntBasicRandomPersistentData, 272801632)
	oDECLARE_RANDOM_PERSISTENT_DATA(oCEntityCpntRangedRandomPersistentData, 288710299)
		oDECLARE_RANDOM_PERSISTENT_DATA(oCEntityCpntWeightedRandomPersistentData, 277738637)
#undef oDECLARE_RANDOM_PERSISTENT_DATA

			class oCEntityCpntBasicRandomSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicRandomSettings, oIEntityCpntSettings, 265553612)
public:
	// Auto-deactivate on; the pickers' owner is these settings.
	oCEntityCpntBasicRandomSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the probability (a NaN fails the read), the two pickers.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	oCEntityCpntPersistentData* NewPersistentData() const override;
	// The base, then a seed of one oRand().
	void InitPersistentData(oCEntityCpntPersistentData& record) const override;
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	float m_fProbability = 0.5f;
	oCEntityCpntPicker m_oFirst;
	oCEntityCpntPicker m_oSecond;
};

class oCEntityCpntRangedRandomSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntRangedRandomSettings, oIEntityCpntSettings, 288710300)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntRangedRandomSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base; minor 1 on: the value type (a kind outside the value union's
	// fails the read), the float range, the integer range.
	bool Serialize(oISerializer& s) override;
	oCEntityCpntPersistentData* NewPersistentData() const override;
	void InitPersistentData(oCEntityCpntPersistentData& record) const override;
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	oCEntityValueUnion::EType m_eValueType = oCEntityValueUnion::Float; // 0 float, any other integer
	oCFloatInterval m_oFloatRange;
	oCIntInterval m_oIntRange;
};

class oCEntityCpntWeightedRandomSettings;

// One candidate of the weighted random.
class oCWeightedRandomPicker : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCWeightedRandomPicker, oISerializable, 277738809)
public:
	oCWeightedRandomPicker() = default;
	// The picker, the weight.
	bool Serialize(oISerializer& s) override;
	// "<component> (w : <weight>)", "<None>" for a picker naming nothing.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister(oCEntityCpntWeightedRandomSettings& owner);
	void OnGameUnregister(oCEntityCpntWeightedRandomSettings& owner);

	oCEntityCpntPicker m_oCpnt;
	unsigned m_uWeight = 1;
};

class oCEntityCpntWeightedRandomSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntWeightedRandomSettings, oIEntityCpntSettings, 277735936)
public:
	oCEntityCpntWeightedRandomSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the candidates.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base check; then for every two candidates naming one component:
	// "Weighted Random (<this>) : <component> cpnt is already set" (Warn).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }
	oCWeightedRandomPicker& AddCandidate(oCTStr<char> const& name, unsigned weight);

	oCTVector<oCWeightedRandomPicker> m_avCandidates;
};

class oCEntityCpntBasicRandom : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicRandom, oIEntityCpnt, 265553615)
public:
	oCEntityCpntBasicRandom() = default;
	void Init(oCEntity& entity) override;
	void Link() override;
	void Unlink() override;
	oCRandom const& GetRandom() const { return m_oRandom; }

protected:
	void InternActivate() override;

private:
	oCRandom m_oRandom{1};
	oIEntityCpnt* m_pFirst = nullptr; // siblings
	oIEntityCpnt* m_pSecond = nullptr;
};

class oCEntityCpntWeightedRandom : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntWeightedRandom, oIEntityCpnt, 277735940)
public:
	oCEntityCpntWeightedRandom() = default;
	void Init(oCEntity& entity) override;
	void Link() override;
	void Unlink() override;
	oCRandom const& GetRandom() const { return m_oRandom; }

protected:
	void InternActivate() override;

private:
	oCRandom m_oRandom{1};
	oCTVector<oIEntityCpnt*> m_apCandidates; // siblings, one per candidate (null when unresolved)
};

class oCEntityCpntRangedRandom : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntRangedRandom, oIEntityCpnt, 288710298)
public:
	static constexpr int c_iFirstValueSignalId = 265472356; // + the value type

	oCEntityCpntRangedRandom() = default;
	void Init(oCEntity& entity) override;
	void Link() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	oCEntityValueUnion const& GetValue() const { return m_oValue; }
	oCRandom const& GetRandom() const { return m_oRandom; }

protected:
	void InternActivate() override { _GenerateNewValue(); }

private:
	void _GenerateNewValue();

	oCRandom m_oRandom{1};
	oCEntityValueUnion m_oValue;
	oTEntityValueSignal m_oOutput;
};
