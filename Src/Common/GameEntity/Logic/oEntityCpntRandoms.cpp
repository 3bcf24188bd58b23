/*
 * Implements three random components: one activates either of two siblings by a probability, one
 * activates a sibling from a weighted list, and one publishes a random number within a range. The
 * settings hold the designer's values and the pickers, while each component owns its generator.
 * Init seeds that generator, from the component's persistent record when it has one of the right
 * class, so the same record leads to the same sequence of draws. Link then turns the pickers into
 * component pointers, which activation uses; the ranged random draws its first value already in
 * Link, so Init must have run before.
 */
#include "GameEntity/Logic/oEntityCpntRandoms.h"

#include <climits>
#include <cmath>

#include "Basis/oGameReport.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	void oRegisterRandomSettings(oCMetaClass& meta, char const* label, unsigned minor)
	{
		meta.SetLabel(label);
		meta.SetVersion(oCVersion(1, minor));
		meta.SetIcon("Editor/Icon/random-16.png");
		oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Random());
	}

	template <class T>
	T* oNewRecord()
	{
		// The extra "template" is required by the language, because the type the call is made on
		// depends on T.
		return oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	}

	// The record's seed: one oRand(), kept with the record.
	template <class T>
	void oDrawSeed(oCEntityCpntPersistentData& record)
	{
		// A record of another class is left untouched, as it has no seed of this kind.
		if (T* random = dynamic_cast<T*>(&record))
			random->m_uRandomSeed = unsigned(oRand());
	}

	char const* const c_szNone = "<None>";
} // namespace

// Seeds the generator of a component whose own record class is T.
template <class T>
static void oSeedEntityCpntRandom(oCRandom& random, oCEntityCpntPersistentData const* record)
{
	// Only the component's own record class carries a seed for it.
	bool const own = record && record->GetMetaClass() == oCTRegisterClass<T>::MetaClass();
	// The metaclass must match exactly, which is what makes the static_cast valid; a record of a
	// derived class does not count. Without a match the seed is drawn afresh, and the sequence
	// differs from one Init to the next.
	unsigned const seed = own ? static_cast<T const*>(record)->m_uRandomSeed : unsigned(oRand());
	// The seed is scrambled by one multiply-and-add in unsigned arithmetic, where overflow wraps
	// by definition. Seed 0 gives 2531011 and seed 1 gives 2745024. Other constants would change
	// the draws that already saved seeds lead to.
	random.SetSeed(seed * 214013u + 2531011u);
}

// --- records ------------------------------------------------------------------------------------

#define oDEFINE_RANDOM_PERSISTENT_DATA(Class, Label) \
	void Class::StaticConstructor(oCMetaClass& meta) \
	{ \
		meta.SetLabel(Label); \
		meta.SetIcon("Editor/Icon/random-16.png"); \
		oREGISTER_ATTRIBUTE(meta, Class, m_uRandomSeed, c_uSeedAttributeId); \
	} \
	oREGISTER_CLASS(Class) \
	bool Class::Serialize(oISerializer& s) { return oCEntityCpntPersistentData::Serialize(s) && s.Serialize(m_uRandomSeed, "m_uRandomSeed"); }
// The three records have the same body but must stay separate classes: oSeedEntityCpntRandom
// compares metaclasses, so a basic random does not take the seed of a ranged random's record.
oDEFINE_RANDOM_PERSISTENT_DATA(oCEntityCpntBasicRandomPersistentData, "Entity Cpnt BasicRandom Persistent Data")
	oDEFINE_RANDOM_PERSISTENT_DATA(oCEntityCpntRangedRandomPersistentData, "Entity Cpnt RangedRandom Persistent Data")
		oDEFINE_RANDOM_PERSISTENT_DATA(oCEntityCpntWeightedRandomPersistentData, "Entity Cpnt WeightedRandom Persistent Data")
#undef oDEFINE_RANDOM_PERSISTENT_DATA

	// --- basic random -----------------------------------------------------------------------------

	void oCEntityCpntBasicRandomSettings::StaticConstructor(oCMetaClass& meta)
{
	oRegisterRandomSettings(meta, "Basic Random", 0);
}
oREGISTER_CLASS(oCEntityCpntBasicRandomSettings)

oCEntityCpntBasicRandomSettings::oCEntityCpntBasicRandomSettings()
{
	SetAutoDeactivate(true);
	// The pickers are members, so they can get their owner once, at construction; the weighted
	// list has to do this for its candidates one by one.
	m_oFirst.SetOwner(*this);
	m_oSecond.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntBasicRandomSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntBasicRandom>::MetaClass(); }

bool oCEntityCpntBasicRandomSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_fProbability, "m_fProbability") || !s.Serialize(m_oFirst, "m_oFirst") ||
		!s.Serialize(m_oSecond, "m_oSecond"))
		return false;
	// A value that is not a number compares false with everything, so the test in InternActivate
	// would pick the second component at each activation. It is refused at load instead.
	if (!s.IsSaving() && std::isnan(m_fProbability))
	{
		oReportError("Entity", "a basic random holds a probability that is not a number: it is not read");
		return false;
	}
	// Set again after the base has been read, so that the flag ends up on whatever the file held.
	SetAutoDeactivate(true);
	return true;
}

void oCEntityCpntBasicRandomSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oFirst.OnGameRegister();
	m_oSecond.OnGameRegister();
}

void oCEntityCpntBasicRandomSettings::OnGameUnregister(oCEntitySettings& owner)
{
	// Undone in the reverse order of registration: the pickers first, the base last.
	m_oFirst.OnGameUnregister();
	m_oSecond.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

oCEntityCpntPersistentData* oCEntityCpntBasicRandomSettings::NewPersistentData() const { return oNewRecord<oCEntityCpntBasicRandomPersistentData>(); }

void oCEntityCpntBasicRandomSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	oIEntityCpntSettings::InitPersistentData(record);
	// Each call draws a new seed, so repeating it on a record in use changes the sequence of the
	// components initialised from it afterwards.
	oDrawSeed<oCEntityCpntBasicRandomPersistentData>(record);
}

void oCEntityCpntBasicRandom::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntBasicRandom)

void oCEntityCpntBasicRandom::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	// Seeded once per Init and not per activation, so successive activations move along one
	// sequence instead of repeating its first draw.
	oSeedEntityCpntRandom<oCEntityCpntBasicRandomPersistentData>(m_oRandom, GetPersistentData());
}

void oCEntityCpntBasicRandom::Link()
{
	oIEntityCpnt::Link();
	auto const& settings = GetSettingsAs<oCEntityCpntBasicRandomSettings>();
	// The pickers are resolved against this component's own entity, and the result is kept in the
	// component, not in the settings.
	m_pFirst = settings.m_oFirst.GetCpnt(GrabEntity());
	m_pSecond = settings.m_oSecond.GetCpnt(GrabEntity());
}

void oCEntityCpntBasicRandom::Unlink()
{
	// The pointers are dropped while unlinking so that none outlives the sibling it points to.
	m_pFirst = m_pSecond = nullptr;
	oIEntityCpnt::Unlink();
}

void oCEntityCpntBasicRandom::InternActivate()
{
	// One draw per activation. With a probability of 0.25, a draw of 0.1 takes the first component
	// and 0.6 the second; a draw equal to the probability takes the first.
	float const x = m_oRandom.GetUnit();
	SafeActivateCpnt(GetSettingsAs<oCEntityCpntBasicRandomSettings>().m_fProbability >= x ? m_pFirst : m_pSecond);
}

// --- weighted random -------------------------------------------------------------------------

void oCWeightedRandomPicker::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Weighted Random Picker"); }
oREGISTER_CLASS(oCWeightedRandomPicker)

bool oCWeightedRandomPicker::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_oCpnt, "m_oCpnt") && s.Serialize(m_uWeight, "m_uWeight");
}

void oCWeightedRandomPicker::BuildShortName(oCTString<char>& out) const
{
	oCHashId const& name = m_oCpnt.GetHashId();
	// Gives for example "Lamp (w : 3)", or "<None> (w : 3)" while no component is named.
	out += oCTFormat<char>(oCTStrLiteral<char>("{} (w : {})"), name.IsEmpty() ? oCTStr<char>(c_szNone) : oCTStr<char>(name.GetName()), m_uWeight);
}

void oCWeightedRandomPicker::OnGameRegister(oCEntityCpntWeightedRandomSettings& owner)
{
	// Candidates that came from a file have not been given an owner by the read, so they get it
	// here, before the picker registers.
	m_oCpnt.SetOwner(owner);
	m_oCpnt.OnGameRegister();
}

void oCWeightedRandomPicker::OnGameUnregister(oCEntityCpntWeightedRandomSettings&) { m_oCpnt.OnGameUnregister(); }

void oCEntityCpntWeightedRandomSettings::StaticConstructor(oCMetaClass& meta)
{
	oRegisterRandomSettings(meta, "Weighted Random", 0);
	oCTString<char> help("On activation, activates a cpnt in a weighted list, then auto-deactivates. ");
	help += "\t\t\t\t\t\t\n";
	help += "The more the weight is high, the more a cpnt has chance to be drawn.";
	meta.SetHelp(help);
}
oREGISTER_CLASS(oCEntityCpntWeightedRandomSettings)

oCEntityCpntWeightedRandomSettings::oCEntityCpntWeightedRandomSettings() { SetAutoDeactivate(true); }

oIMetaClass const* oCEntityCpntWeightedRandomSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntWeightedRandom>::MetaClass();
}

bool oCEntityCpntWeightedRandomSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !oSTSerialize<oCTVector<oCWeightedRandomPicker>>::Serialize(s, m_avCandidates, "m_vCandidates"))
		return false;
	SetAutoDeactivate(true);
	return true;
}

void oCEntityCpntWeightedRandomSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCWeightedRandomPicker& candidate : m_avCandidates)
		candidate.OnGameRegister(*this);
}

void oCEntityCpntWeightedRandomSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCWeightedRandomPicker& candidate : m_avCandidates)
		candidate.OnGameUnregister(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntWeightedRandomSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	// Each pair is compared once, so a name used by three candidates gives three warnings, for the
	// pairs 0-1, 0-2 and 1-2. Candidates without a name match each other too and are shown as
	// "<None>".
	oIEntityCpntSettings::GameCheck(type, report, owner);
	unsigned const count = m_avCandidates.GetLength();
	for (unsigned i = 0; i < count; ++i)
		for (unsigned j = i + 1; j < count; ++j)
		{
			oCHashId const& name = m_avCandidates[j].m_oCpnt.GetHashId();
			if (m_avCandidates[i].m_oCpnt.GetHashId().GetId() != name.GetId())
				continue;
			report.AddEntry(oSGameReportLevel::Warn,
				oCTFormat<char>(oCTStrLiteral<char>("Weighted Random ({}) : {} cpnt is already set"), GetCpntId().GetName(),
					name.IsEmpty() ? oCTStr<char>(c_szNone) : oCTStr<char>(name.GetName())),
				0, owner.GetGoOwner());
		}
}

oCWeightedRandomPicker& oCEntityCpntWeightedRandomSettings::AddCandidate(oCTStr<char> const& name, unsigned weight)
{
	// The returned reference points into the vector, so it should not be kept while further
	// candidates are added.
	oCWeightedRandomPicker& candidate = m_avCandidates.Add();
	candidate.m_oCpnt.SetOwner(*this);
	candidate.m_oCpnt.SetCpntName(name);
	candidate.m_uWeight = weight;
	return candidate;
}

void oCEntityCpntWeightedRandom::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntWeightedRandom)

void oCEntityCpntWeightedRandom::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	oSeedEntityCpntRandom<oCEntityCpntWeightedRandomPersistentData>(m_oRandom, GetPersistentData());
}

void oCEntityCpntWeightedRandom::Link()
{
	oIEntityCpnt::Link();
	auto const& candidates = GetSettingsAs<oCEntityCpntWeightedRandomSettings>().m_avCandidates;
	m_apCandidates.Reserve(candidates.GetLength());
	// One pointer is stored per candidate, whatever the picker returns, because InternActivate
	// uses the same index for the weight in the settings and the pointer here.
	for (oCWeightedRandomPicker const& candidate : candidates)
		m_apCandidates.AddCopy(candidate.m_oCpnt.GetCpnt(GrabEntity()));
}

void oCEntityCpntWeightedRandom::Unlink()
{
	// Without the clear, the next Link would append behind the old pointers and the indices would
	// no longer match the weights.
	m_apCandidates.Clear();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntWeightedRandom::InternActivate()
{
	// Leaves before drawing, so an activation with no candidates does not advance the generator.
	if (m_apCandidates.IsEmpty())
		return;
	auto const& candidates = GetSettingsAs<oCEntityCpntWeightedRandomSettings>().m_avCandidates;
	// The shorter length bounds both arrays, in case the settings' list no longer has the length
	// it had at Link.
	unsigned const count = candidates.GetLength() < m_apCandidates.GetLength() ? candidates.GetLength() : m_apCandidates.GetLength();
	// In 64 bits: a sum of 32-bit weights cannot wrap.
	unsigned long long sum = 0;
	for (unsigned i = 0; i < count; ++i)
		sum += candidates[i].m_uWeight;
	// GetInt takes an int, so a larger sum is cut to INT_MAX before the draw.
	long long d = m_oRandom.GetInt(sum > unsigned(INT_MAX) ? INT_MAX : int(sum));
	for (unsigned i = 0; i < count; ++i)
	{
		// Walks along the weights until the draw is used up. With weights 2, 3 and 5 and a draw of
		// 4, the steps leave 2 and then -1, so the second candidate is activated. The 64-bit
		// signed type matters: in unsigned arithmetic the value would wrap instead of going below
		// zero.
		d -= candidates[i].m_uWeight;
		if (d <= 0)
		{
			SafeActivateCpnt(m_apCandidates[i]);
			// Leaving at the first hit keeps it to one candidate per activation, since the
			// remainder would stay at or below zero for those that follow.
			return;
		}
	}
}

// --- ranged random ---------------------------------------------------------------------------

void oCEntityCpntRangedRandomSettings::StaticConstructor(oCMetaClass& meta) { oRegisterRandomSettings(meta, "Ranged Random", c_uMinor); }
oREGISTER_CLASS(oCEntityCpntRangedRandomSettings)

oCEntityCpntRangedRandomSettings::oCEntityCpntRangedRandomSettings() { SetAutoDeactivate(true); }

oIMetaClass const* oCEntityCpntRangedRandomSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntRangedRandom>::MetaClass(); }

bool oCEntityCpntRangedRandomSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	SetAutoDeactivate(true);
	if (!saving && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		// Files of minor 0 hold neither a type nor ranges. The defaults are set explicitly, so
		// that settings read a second time do not keep values from before.
		m_eValueType = oCEntityValueUnion::Float;
		m_oFloatRange = oCFloatInterval();
		m_oIntRange = oCIntInterval();
		return true;
	}
	int kind = m_eValueType;
	if (!s.Serialize(kind, "m_eValueType"))
		return false;
	if (!saving)
	{
		// Tested as an int before the cast, because the type selects both the signal id and the
		// kind of number drawn. On failure the old type stays.
		if (kind < 0 || kind >= oCEntityValueUnion::Count)
		{
			oReportError("Entity", "a ranged random holds the value type %d, which does not exist: it is not read", kind);
			return false;
		}
		m_eValueType = oCEntityValueUnion::EType(kind);
	}
	return oSTSerialize<oCFloatInterval>::Serialize(s, m_oFloatRange, "m_oFloatRange") &&
		   oSTSerialize<oCIntInterval>::Serialize(s, m_oIntRange, "m_oIntRange");
}

oCEntityCpntPersistentData* oCEntityCpntRangedRandomSettings::NewPersistentData() const { return oNewRecord<oCEntityCpntRangedRandomPersistentData>(); }

void oCEntityCpntRangedRandomSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	oIEntityCpntSettings::InitPersistentData(record);
	oDrawSeed<oCEntityCpntRangedRandomPersistentData>(record);
}

void oCEntityCpntRangedRandom::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntRangedRandom)

void oCEntityCpntRangedRandom::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	oSeedEntityCpntRandom<oCEntityCpntRangedRandomPersistentData>(m_oRandom, GetPersistentData());
}

void oCEntityCpntRangedRandom::Link()
{
	oIEntityCpnt::Link();
	// The value must have its type before the first number is put into it. That number is drawn
	// and published right here, without waiting for an activation.
	m_oValue.SetType(GetSettingsAs<oCEntityCpntRangedRandomSettings>().m_eValueType);
	_GenerateNewValue();
}

oTEntityValueSignal* oCEntityCpntRangedRandom::GrabValueSignal(int id)
{
	// The id answered to moves with the configured type. A request for the id of another type goes
	// to the base class and does not get this output.
	int const own = c_iFirstValueSignalId + int(GetSettingsAs<oCEntityCpntRangedRandomSettings>().m_eValueType);
	return id == own ? &m_oOutput : oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntRangedRandom::_GenerateNewValue()
{
	auto const& settings = GetSettingsAs<oCEntityCpntRangedRandomSettings>();
	// Float is the one type with its own branch; the other types draw from the integer range.
	if (settings.m_eValueType != oCEntityValueUnion::Float)
	{
		// In 64 bits: a range as wide as the integers does not wrap; an
		// inverted one gives its minimum.
		long long const span = (long long)settings.m_oIntRange.m_iMax - settings.m_oIntRange.m_iMin;
		// A range of 5 to 8 has a span of 3, and the step is added to 5. A range from -2000000000
		// to 2000000000 has a span of 4000000000, which is cut to 2147483647, so values above
		// 147483647 are not drawn.
		int const step = m_oRandom.GetInt(span <= 0 ? 0 : (span > INT_MAX ? INT_MAX : int(span)));
		m_oValue.SetValue(int((long long)settings.m_oIntRange.m_iMin + step));
	}
	else
		m_oValue.SetValue(m_oRandom.GetFloat(settings.m_oFloatRange.m_fMin, settings.m_oFloatRange.m_fMax));
	// The number is stored before it is published, so the member and the listeners see the same
	// value.
	m_oOutput.Call(m_oValue);
}
