/*
 * Implements calls that act when the delayed-call step runs them, two of which pass the firing on
 * to signals they hold. The conditional call picks its signal by asking a probe, the random call
 * by weight, and both fire it with the info they were fired with, so the source of the firing is
 * kept down the chain. Nested signals follow the life cycle of the call that holds them and take
 * their scene from that call's own signal, which must therefore be registered first. The random
 * call owns its entries, and each entry points back to it to resolve owners and compute its share.
 */
#include "Engine/Calls/oGameCalls.h"

#include <cmath>
#include <cstdio>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Numbers/oRandom.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"

namespace
{
	// Indexed by level value, like the labels below: both tables must keep the order of the enum
	// and have an entry for each value under Count.
	char const* const c_aszLogLevelNames[] = {"oSLogLevel::Trace", "oSLogLevel::Debug", "oSLogLevel::Info",
		"oSLogLevel::Warn", "oSLogLevel::Error", "oSLogLevel::Fatal"};
	char const* const c_aszLogLevelLabels[] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal"};
	// Below this, weights are taken for all zero.
	constexpr float c_fNoWeight = 1e-7f;
} // namespace

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSLogLevel::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSLogLevel::EType"));
	meta.SetLabel(oCTStrLiteral<char>("Log level"));
	// Each value's id is 2001 plus its level, so level 0 has 2001 and level 3 has 2004; reordering
	// levels would shift the ids.
	for (int level = 0; level < oSLogLevel::Count; ++level)
		meta.AddEnumValue(2001u + unsigned(level), level, oCTStr<char>(c_aszLogLevelNames[level]),
			oCTStr<char>(c_aszLogLevelLabels[level]));
}
oREGISTER_ENUM(oSLogLevel::EType)

// --- log --------------------------------------------------------------------------------------

void oCLogGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Log");
	meta.SetIcon(oIcons::Text);
	oREGISTER_ATTRIBUTE(meta, oCLogGameCall, m_sMsg, 8233)
	->SetLabel("Message");
	oREGISTER_ATTRIBUTE(meta, oCLogGameCall, m_eLevel, 8234)
	->SetLabel("Level");
}
oREGISTER_CLASS(oCLogGameCall)

bool oCLogGameCall::Serialize(oISerializer& s)
{
	if (!oIGameCall::Serialize(s) || !s.Serialize(m_sMsg, "m_sMsg"))
		return false;
	// Read through an int, so that a bad number is refused before it reaches m_eLevel, which
	// BuildShortName uses as a table index without a check.
	int level = int(m_eLevel);
	if (!s.Serialize(level, "m_eLevel"))
		return false;
	if (level < 0 || level >= oSLogLevel::Count)
	{
		oReportError("GameCall", "a log call names the log level %d, which does not exist: the call is not read", level);
		return false;
	}
	m_eLevel = oSLogLevel::EType(level);
	return true;
}

void oCLogGameCall::BuildShortName(oCTString<char>& out) const
{
	out += c_aszLogLevelLabels[m_eLevel];
	out += " ";
	out += m_sMsg;
}

// --- conditional ----------------------------------------------------------------------------

void oCConditionalGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Conditional");
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_question_32.png"));
	oREGISTER_ATTRIBUTE(meta, oCConditionalGameCall, m_oProbe, 8933);
	oREGISTER_ATTRIBUTE(meta, oCConditionalGameCall, m_oSignalSuccess, 8934);
	oREGISTER_ATTRIBUTE(meta, oCConditionalGameCall, m_oSignalFailure, 8935);
}
oREGISTER_CLASS(oCConditionalGameCall)

bool oCConditionalGameCall::Serialize(oISerializer& s)
{
	// The chain fixes the stored order and stops at the first part that fails.
	return oIGameCall::Serialize(s) && s.Serialize(m_oProbe, "m_oProbe") && m_oSignalSuccess.Serialize(s, "m_oSignalSuccess") &&
		   m_oSignalFailure.Serialize(s, "m_oSignalFailure");
}

void oCConditionalGameCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	bool answer = false;
	// A false return means that the probe gave no answer, which differs from an answer of false:
	// neither signal fires. The chosen signal only schedules, so delays add up: a branch run at
	// clock 12 puts a nested call of delay 1 at 13.
	if (!info || !m_oProbe.Call(answer))
		return;
	(answer ? m_oSignalSuccess : m_oSignalFailure).Call(*info);
}

void oCConditionalGameCall::BuildShortName(oCTString<char>& out) const
{
	m_oProbe.BuildShortName(out);
	out += " ?";
}

void oCConditionalGameCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	// Found once here and handed down, so that the probe and the nested calls report on the object
	// holding the outer signal.
	if (!atom && GetSignal())
		atom = GetSignal()->TryGetGoPtrOwnerAsGameAtom();
	m_oProbe.GameCheck(type, report, atom);
	m_oSignalSuccess.GameCheck(type, report, atom);
	m_oSignalFailure.GameCheck(type, report, atom);
}

void oCConditionalGameCall::OnGameRegister()
{
	// The probe needs no scene and is registered in any case; the two signals cannot be without
	// one.
	m_oProbe.OnGameRegister();
	if (oCGameScene* scene = GetSignal() ? GetSignal()->GetScene() : nullptr)
	{
		m_oSignalSuccess.OnGameRegister(*scene);
		m_oSignalFailure.OnGameRegister(*scene);
	}
}

void oCConditionalGameCall::OnPostGameRegister()
{
	m_oProbe.OnPostGameRegister();
	// A signal that found no scene in OnGameRegister was left unregistered and is skipped here.
	if (m_oSignalSuccess.IsRegistered())
		m_oSignalSuccess.OnPostGameRegister();
	if (m_oSignalFailure.IsRegistered())
		m_oSignalFailure.OnPostGameRegister();
}

void oCConditionalGameCall::OnGameUnregister()
{
	// The signals go first, which cancels what they still have pending, and the probe last, in the
	// reverse order of registration.
	if (m_oSignalSuccess.IsRegistered())
		m_oSignalSuccess.OnGameUnregister();
	if (m_oSignalFailure.IsRegistered())
		m_oSignalFailure.OnGameUnregister();
	m_oProbe.OnGameUnregister();
}

// --- random entry ---------------------------------------------------------------------------

void oCRandomGameCallEntry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entry");
	oREGISTER_ATTRIBUTE(meta, oCRandomGameCallEntry, m_oSignal, 18036);
	oREGISTER_ATTRIBUTE(meta, oCRandomGameCallEntry, m_fProbability, 18037);
}
oREGISTER_CLASS(oCRandomGameCallEntry)

bool oCRandomGameCallEntry::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && m_oSignal.Serialize(s, "m_oSignal") && s.Serialize(m_fProbability, "m_fProbability");
}

oIGoPtrOwner* oCRandomGameCallEntry::GetActualOwner() const
{
	// Looked up at each request and not stored, so it follows the random call when that call
	// changes signal.
	oCGameCallSignal const* signal = m_pOwnerCall ? m_pOwnerCall->GetSignal() : nullptr;
	return signal ? signal->GetOwner() : nullptr;
}

void oCRandomGameCallEntry::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	m_oSignal.GameCheck(type, report, atom);
}

// One infinite or undefined weight would spoil the sum for all entries. Weights of 2, -1 and NaN
// count as 2, 0 and 0.
float oCRandomGameCallEntry::GetWeight() const
{
	// Weights come from level files; the editor's minimum is 0.
	return std::isfinite(m_fProbability) && m_fProbability > 0.0f ? m_fProbability : 0.0f;
}

float oCRandomGameCallEntry::ComputeAbsoluteProbability() const
{
	if (!m_pOwnerCall || m_pOwnerCall->GetEntryCount() == 0)
		return 0.0f;
	// Weights 1 and 3 give 0.25 and 0.75; four entries without weight give 0.25 each, matching the
	// even choice in ChooseEntry.
	float const sum = m_pOwnerCall->ComputeRelativeProbabilitiesSum();
	return sum > c_fNoWeight ? GetWeight() / sum : 1.0f / float(m_pOwnerCall->GetEntryCount());
}

void oCRandomGameCallEntry::BuildShortName(oCTString<char>& out) const
{
	unsigned index = 0;
	if (!m_pOwnerCall || !m_pOwnerCall->FindEntry(*this, &index))
	{
		out += "Entry";
		return;
	}
	// The index counts from 0 and the share is rounded to a whole percent: the second entry with a
	// share of 0.25 reads "Signal 1 ( 25%)".
	char text[64];
	std::snprintf(text, sizeof(text), "Signal %d (% 3.00f%%)", int(index), double(ComputeAbsoluteProbability() * 100.0f));
	out += text;
}

// --- random call ----------------------------------------------------------------------------

void oCRandomGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Random signals");
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_signal_rand_32.png"));
}
oREGISTER_CLASS(oCRandomGameCall)

oCRandomGameCall::~oCRandomGameCall()
{
	// The vector holds plain pointers, so the entries must be destroyed explicitly.
	Clear();
}

bool oCRandomGameCall::Serialize(oISerializer& s)
{
	if (!oIGameCall::Serialize(s))
		return false;
	// A read replaces the entries, so the old ones are unregistered and destroyed before the
	// vector is filled.
	if (!s.IsSaving())
		Clear();
	if (!oSerializeOwnedPtrVector(s, m_apEntries, "m_vpEntries"))
		return false;
	if (s.IsSaving())
		return true;
	// The other methods use entries without a null test, so a single empty one refuses the whole
	// call.
	for (oCRandomGameCallEntry* entry : m_apEntries)
		if (!entry)
		{
			oReportError("GameCall", "a random call holds an empty entry: the call is not read");
			return false;
		}
	// The link back to this call is not part of an entry's data and has to be set again after each
	// read.
	for (oCRandomGameCallEntry* entry : m_apEntries)
		entry->_SetOwnerCall(this);
	return true;
}

float oCRandomGameCall::ComputeRelativeProbabilitiesSum() const
{
	float sum = 0.0f;
	for (oCRandomGameCallEntry const* entry : m_apEntries)
		sum += entry->GetWeight();
	return sum;
}

int oCRandomGameCall::ChooseEntry(int draw) const
{
	unsigned const n = m_apEntries.GetLength();
	if (n == 0)
		return -1;
	if (n == 1)
		return 0;
	// The unsigned conversion keeps the remainders below from being negative, even for a negative
	// draw.
	unsigned const r = unsigned(draw);
	float const sum = ComputeRelativeProbabilitiesSum();
	// Written as a negated test so that an undefined sum also takes the even choice. With three
	// entries, draw 7 gives index 1.
	if (!(sum > c_fNoWeight))
		return int(r % n);
	// The draw becomes a point from 0 to 0.999 of the sum, in steps of a thousandth, and the walk
	// below takes weights off it. With weights 1 and 3, draw 100 starts at 0.4 and falls to -0.6
	// at entry 0; draw 600 starts at 2.4, still has 1.4 left, and goes to entry 1.
	float left = sum * (float(r % 1000u) * 0.001f);
	for (unsigned i = 0; i + 1 < n; ++i)
	{
		left -= m_apEntries[i]->GetWeight();
		if (left <= 0.0f)
			return int(i);
	}
	// The last entry takes whatever is left, so rounding in the subtractions cannot leave the draw
	// without a choice.
	return int(n - 1);
}

void oCRandomGameCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	unsigned const n = m_apEntries.GetLength();
	if (!info || n == 0)
		return;
	// One entry needs no draw.
	int const chosen = ChooseEntry(n == 1 ? 0 : oRand());
	// The index cannot be -1 here, as the empty case has returned above.
	m_apEntries[unsigned(chosen)]->m_oSignal.Call(*info);
}

oCGameScene* oCRandomGameCall::_RegisteredScene() const
{
	oCGameCallSignal const* signal = GetSignal();
	return signal && signal->IsRegistered() ? signal->GetScene() : nullptr;
}

oCRandomGameCallEntry& oCRandomGameCall::AddEntry()
{
	oCRandomGameCallEntry* entry = oNew<oCRandomGameCallEntry>();
	AddEntry(*entry);
	return *entry;
}

void oCRandomGameCall::AddEntry(oCRandomGameCallEntry& entry)
{
	// The owner comes before registration, because the entry's signal resolves its pointers
	// through this call.
	entry._SetOwnerCall(this);
	m_apEntries.AddCopy(&entry);
	if (oCGameScene* scene = _RegisteredScene())
		entry.m_oSignal.OnGameRegister(*scene);
}

bool oCRandomGameCall::CloneEntry(unsigned index, unsigned* newIndex)
{
	if (index >= m_apEntries.GetLength())
		return false;
	oISerializable* copy = nullptr;
	if (!oISerializable::CloneObject(*m_apEntries[index], copy) || !copy)
	{
		oReportError("GameCall", "entry %u of a random call could not be copied", index);
		return false;
	}
	oCRandomGameCallEntry* entry = static_cast<oCRandomGameCallEntry*>(copy);
	entry->_SetOwnerCall(this);
	// Later entries move up by one: cloning entry 1 of three puts the copy at 2 and the old entry
	// 2 at 3.
	m_apEntries.InsertCopy(index + 1, entry);
	if (oCGameScene* scene = _RegisteredScene())
		entry->m_oSignal.OnGameRegister(*scene);
	if (newIndex)
		*newIndex = index + 1;
	return true;
}

void oCRandomGameCall::RemoveEntry(unsigned index)
{
	if (index >= m_apEntries.GetLength())
		return;
	oCRandomGameCallEntry* entry = m_apEntries[index];
	// Unregistering cancels the signal's pending occurrences while it still knows its scene. The
	// entry then leaves the vector before it is destroyed, so the vector never holds a dead
	// pointer.
	if (entry->m_oSignal.IsRegistered())
		entry->m_oSignal.OnGameUnregister();
	m_apEntries.Remove(index);
	oDelete(entry);
}

oCRandomGameCallEntry* oCRandomGameCall::GetEntry(unsigned index) const
{
	return index < m_apEntries.GetLength() ? m_apEntries[index] : nullptr;
}

bool oCRandomGameCall::FindEntry(oCRandomGameCallEntry const& entry, unsigned* index) const
{
	for (unsigned i = 0; i < m_apEntries.GetLength(); ++i)
		if (m_apEntries[i] == &entry)
		{
			if (index)
				*index = i;
			return true;
		}
	return false;
}

void oCRandomGameCall::Clear()
{
	// Removing from the end spares moving the remaining entries.
	while (!m_apEntries.IsEmpty())
		RemoveEntry(m_apEntries.GetLength() - 1);
}

void oCRandomGameCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (!atom && GetSignal())
		atom = GetSignal()->TryGetGoPtrOwnerAsGameAtom();
	for (oCRandomGameCallEntry const* entry : m_apEntries)
		entry->GameCheck(type, report, atom);
}

void oCRandomGameCall::OnGameRegister()
{
	oCGameScene* scene = GetSignal() ? GetSignal()->GetScene() : nullptr;
	if (!scene)
		return;
	for (oCRandomGameCallEntry* entry : m_apEntries)
		entry->m_oSignal.OnGameRegister(*scene);
}

void oCRandomGameCall::OnPostGameRegister()
{
	for (oCRandomGameCallEntry* entry : m_apEntries)
		if (entry->m_oSignal.IsRegistered())
			entry->m_oSignal.OnPostGameRegister();
}

void oCRandomGameCall::OnGameUnregister()
{
	for (oCRandomGameCallEntry* entry : m_apEntries)
		if (entry->m_oSignal.IsRegistered())
			entry->m_oSignal.OnGameUnregister();
}

// --- master level ---------------------------------------------------------------------------

void oCSetMasterLevelGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Set master level");
	meta.SetIcon(oIcons::Level);
	oREGISTER_ATTRIBUTE(meta, oCSetMasterLevelGameCall, m_oLevelRef, 1491);
}
oREGISTER_CLASS(oCSetMasterLevelGameCall)

bool oCSetMasterLevelGameCall::Serialize(oISerializer& s)
{
	return oIGameCall::Serialize(s) && oSTSerialize<oCTResourceRef<oCGameStream>>::Serialize(s, m_oLevelRef, "m_oLevelRef");
}

void oCSetMasterLevelGameCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	oCGameScene* scene = info ? info->m_pScene : nullptr;
	if (!scene)
		return;
	// A set reference wins over the source's level. With neither a reference nor a level to be had
	// from the source, the call does nothing.
	if (!m_oLevelRef.IsEmpty())
	{
		scene->AsyncChangeMasterLevel(m_oLevelRef);
		return;
	}
	oCGameLevel const* level = info->m_pSource ? info->m_pSource->GetLevel() : nullptr;
	if (level)
		scene->AsyncChangeMasterLevel(*level);
}

void oCSetMasterLevelGameCall::BuildShortName(oCTString<char>& out) const
{
	if (m_oLevelRef.IsEmpty())
		out += "This level";
	else
		out += m_oLevelRef.GetPath();
}
