/*
 * Collects characters into a code and compares it with a list of owned elements while a countdown
 * runs. AddElementToSequence may start the countdown, fires the add's signal, appends the
 * character and, depending on length and options, has _Check look for a match. Between GameStart
 * and GameStop the scene step calls _GameUpdate, which settles the code when time runs out. All
 * these paths share m_sEntered and m_fTimeLeft, and a match or an abort resets both after its
 * signals have fired.
 */
#include "Game/Logic/oBasicSequenceGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Threading/oScheduler.h"

namespace
{
	// Join and Leave must name the same step type, hence one alias for both.
	typedef oCTGameAtomArrayScheduleStep<oCBasicSequenceGo, &oCBasicSequenceGo::_GameUpdate, oCBasicSequenceGo::c_iStepPriority,
		oCBasicSequenceGo::c_uClassId, false>
		oTSequenceStep;

	constexpr char const* c_szSequenceIcon = "Editor/Icon/icon_basic_sequence.png";
} // namespace

void oCBasicSequenceElement::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Sequence Element");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStr<char>(c_szSequenceIcon));
	oREGISTER_ATTRIBUTE(meta, oCBasicSequenceElement, m_sSequence, 41702191);
	oREGISTER_ATTRIBUTE(meta, oCBasicSequenceElement, m_oSequenceValid, 41706192);
}
oREGISTER_CLASS(oCBasicSequenceElement)

bool oCBasicSequenceElement::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_sSequence, nullptr) && m_oSequenceValid.Serialize(s, nullptr);
}

void oCBasicSequenceGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic sequence");
	meta.SetVersion(oCVersion(1, 0));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, c_szSequenceIcon);
	oREGISTER_METHOD(meta, oCBasicSequenceGo, Sc_AddElement1, 42706001);
	oREGISTER_METHOD(meta, oCBasicSequenceGo, Sc_AddElement2, 42706002);
	oREGISTER_METHOD(meta, oCBasicSequenceGo, Sc_AddElement3, 42706003);
	oREGISTER_METHOD(meta, oCBasicSequenceGo, Sc_AddElement4, 42706004);
	oREGISTER_METHOD(meta, oCBasicSequenceGo, Sc_StartSequence, 42706005);
	oREGISTER_METHOD(meta, oCBasicSequenceGo, Sc_AbortSequence, 42706006);
	oREGISTER_METHOD(meta, oCBasicSequenceGo, Sc_IsSequenceStarted, 42706007);
}
oREGISTER_CLASS(oCBasicSequenceGo)

oCBasicSequenceGo::~oCBasicSequenceGo()
{
	// The step goes first, because its update walks the elements that the next line destroys.
	_LeaveStep();
	_DeleteElements();
}

void oCBasicSequenceGo::_DeleteElements()
{
	for (oCBasicSequenceElement* element : m_aElements)
		oISerializable::DestroyObject(element);
	m_aElements.Clear();
}

// Const so that GameCheck can share the list with the registering methods; the casts give the
// signals back as mutable. The valid signal precedes the start signal here, whereas Serialize
// stores start first, so the two orders are not interchangeable.
template <class F>
void oCBasicSequenceGo::_ForOwnSignals(F&& f) const
{
	oCGameCallSignal* const signals[] = {const_cast<oCGameCallSignal*>(&m_oCallSequenceValid), const_cast<oCGameCallSignal*>(&m_oCallSequenceStart),
		const_cast<oCGameCallSignal*>(&m_oCallAddElement1), const_cast<oCGameCallSignal*>(&m_oCallAddElement2),
		const_cast<oCGameCallSignal*>(&m_oCallAddElement3), const_cast<oCGameCallSignal*>(&m_oCallAddElement4),
		const_cast<oCGameCallSignal*>(&m_oCallSequenceAbort)};
	for (oCGameCallSignal* signal : signals)
		f(*signal);
}

bool oCBasicSequenceGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s) || !m_oCallSequenceStart.Serialize(s, nullptr) || !m_oCallSequenceValid.Serialize(s, nullptr) ||
		!m_oCallAddElement1.Serialize(s, nullptr) || !m_oCallAddElement2.Serialize(s, nullptr) || !m_oCallAddElement3.Serialize(s, nullptr) ||
		!m_oCallAddElement4.Serialize(s, nullptr) || !m_oCallSequenceAbort.Serialize(s, nullptr) || !s.Serialize(m_bStartOnFirstElement, nullptr) ||
		!s.Serialize(m_bCheckOnEachElement, nullptr) || !s.Serialize(m_bResetTimeOnElement, nullptr) || !s.Serialize(m_fSequenceTime, nullptr) ||
		!s.Serialize(m_uSequenceLength, nullptr))
		return false;
	// A load replaces the list instead of adding to it. A failure in the fields above has already
	// returned, so the old elements survive that case.
	if (!s.IsSaving())
		_DeleteElements();
	bool const ok = oSerializeOwnedPtrVector(s, m_aElements, nullptr);
	if (s.IsSaving())
		return ok;
	// Null entries are dropped, and i moves on only past an entry that is kept, since Remove puts
	// another one at the same index. From [A, null, B], A stays, the null goes at index 1, then B
	// is kept at index 1.
	for (unsigned i = 0; i < m_aElements.GetLength();)
	{
		if (m_aElements[i])
			m_aElements[i++]->SetActualOwner(this);
		else
			m_aElements.Remove(i);
	}
	if (!ok)
		m_aElements.Clear(); // the aborted load destroys the elements it made
	return ok;
}

void oCBasicSequenceGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	for (oCBasicSequenceElement* element : m_aElements)
		element->m_oSequenceValid.OnGameRegister(*GetScene());
	_ForOwnSignals([this](oCGameCallSignal& signal) { signal.OnGameRegister(*GetScene()); });
}

void oCBasicSequenceGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	for (oCBasicSequenceElement* element : m_aElements)
		element->m_oSequenceValid.OnPostGameRegister();
	_ForOwnSignals([](oCGameCallSignal& signal) { signal.OnPostGameRegister(); });
}

void oCBasicSequenceGo::OnGameUnregister()
{
	_LeaveStep(); // the step belongs to the scene we leave
	for (oCBasicSequenceElement* element : m_aElements)
		element->m_oSequenceValid.OnGameUnregister();
	_ForOwnSignals([](oCGameCallSignal& signal) { signal.OnGameUnregister(); });
	oIImmaterialGo::OnGameUnregister();
}

void oCBasicSequenceGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oIImmaterialGo::GameCheck(type, report);
	for (oCBasicSequenceElement const* element : m_aElements)
		element->m_oSequenceValid.GameCheck(type, report, this);
	_ForOwnSignals([&](oCGameCallSignal& signal) { signal.GameCheck(type, report, this); });
}

void oCBasicSequenceGo::GameStart()
{
	oIImmaterialGo::GameStart();
	// GameStop empties the code but not the time, so a remainder from an earlier run is discarded
	// here, before the step can count it down.
	m_fTimeLeft = 0.f;
	m_oSeat.Join<oTSequenceStep>(GetScene(), *this);
}

void oCBasicSequenceGo::GameStop()
{
	oIImmaterialGo::GameStop();
	m_sEntered.Clear();
	_LeaveStep();
}

// Reached from GameStop, OnGameUnregister and the destructor, so it can run several times for one
// Join, or with none.
void oCBasicSequenceGo::_LeaveStep() { m_oSeat.Leave<oTSequenceStep>(*this); }

void oCBasicSequenceGo::StartSequence()
{
	// Fired before the time is set, so a listener that asks whether the sequence is started gets
	// false on a fresh start. With a sequence time of 0 or less the signal still fires but nothing
	// runs.
	_Fire(m_oCallSequenceStart);
	m_fTimeLeft = m_fSequenceTime;
}

void oCBasicSequenceGo::AbortSequence()
{
	// Listeners can still read the entered code and the time left. A sequence they start from here
	// is ended again by the two lines below.
	_Fire(m_oCallSequenceAbort);
	m_sEntered.Clear();
	m_fTimeLeft = 0.f;
}

void oCBasicSequenceGo::AddElementToSequence(char c)
{
	oCGameCallSignal* const adds[] = {&m_oCallAddElement1, &m_oCallAddElement2, &m_oCallAddElement3, &m_oCallAddElement4};
	// This guards the index below: '1' to '4' map to 0 to 3, so '3' fires m_oCallAddElement3.
	if (c < '1' || c > '4')
		return;
	if (m_bStartOnFirstElement && !IsSequenceStarted())
		StartSequence();
	_Fire(*adds[c - '1']);
	// The add signal fires even when no sequence runs, but the character is then dropped. Testing
	// after the signal also covers a listener that aborted the sequence.
	if (!IsSequenceStarted())
		return;
	m_sEntered += c;
	if (m_bResetTimeOnElement)
		m_fTimeLeft = m_fSequenceTime;
	// With a length of 4 and the single code "1243", entering 1, 2, 3, 4 fails here and aborts on
	// the fourth add. A length of 0 is never equal after an append, which leaves matching to the
	// check on each element or to the time-out.
	if (m_sEntered.GetLength() == m_uSequenceLength && !CheckValidSequenceOrAbortNow())
		return;
	// Lets codes shorter than the sequence length match at once; "12" therefore fires before "124"
	// can be completed.
	if (m_bCheckOnEachElement)
		_Check();
}

void oCBasicSequenceGo::RemoveLastElementFromSequence()
{
	if (m_sEntered.IsEmpty())
		return;
	m_sEntered.ReduceLength(m_sEntered.GetLength() - 1);
	if (m_bResetTimeOnElement)
		m_fTimeLeft = m_fSequenceTime;
	// A shortened code can match too: taking the 3 off "123" triggers an element whose code is
	// "12".
	if (m_bCheckOnEachElement)
		_Check();
}

bool oCBasicSequenceGo::CheckValidSequenceOrAbortNow()
{
	if (_Check())
		return true;
	AbortSequence();
	return false;
}

bool oCBasicSequenceGo::_Check()
{
	for (oCBasicSequenceElement* element : m_aElements)
	{
		if (!element->Matches(m_sEntered))
			continue;
		// The sequence's own signal precedes the element's, and the code is emptied only after
		// both. Of two elements with the same code, only the earlier in the list fires.
		_Fire(m_oCallSequenceValid);
		element->Trigger(*this);
		m_sEntered.Clear();
		m_fTimeLeft = 0.f;
		return true;
	}
	return false;
}

void oCBasicSequenceGo::_GameUpdate(oSTime const&)
{
	// An idle sequence stops here, so its time is not counted further down and no second time-out
	// follows.
	if (!(m_fTimeLeft > 0.f))
		return;
	m_fTimeLeft -= m_oSeat.GetScene()->GetTime().m_fDelta;
	if (m_fTimeLeft > 0.f)
		return;
	// The time is already at or below 0, so listeners see the sequence as not started. Without the
	// check on each element this is where a short code gets its chance, such as "12" with a length
	// of 4; with it, every add was checked already and the code is emptied without an abort
	// signal.
	if (!m_bCheckOnEachElement)
		CheckValidSequenceOrAbortNow();
	else
		m_sEntered.Clear(); // else the next sequence would append to this one's code
}

oCBasicSequenceElement& oCBasicSequenceGo::Ui_AddEntry()
{
	oCBasicSequenceElement* element =
		static_cast<oCBasicSequenceElement*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCBasicSequenceElement>::MetaClass()));
	element->SetActualOwner(this);
	m_aElements.AddCopy(element);
	// Without a scene nothing is registered yet; OnGameRegister will do it for the whole list. The
	// returned reference is to the element itself, not to its list slot, so growing the list does
	// not invalidate it.
	if (GetScene())
		element->m_oSequenceValid.OnGameRegister(*GetScene());
	return *element;
}

void oCBasicSequenceGo::Ui_RemoveIndexedEntry(unsigned index)
{
	if (index >= m_aElements.GetLength())
		return;
	oCBasicSequenceElement* element = m_aElements[index];
	// The signal is a member of the element, so it has to be unregistered before the element is
	// destroyed.
	element->m_oSequenceValid.OnGameUnregister();
	oISerializable::DestroyObject(element);
	m_aElements.Remove(index);
}

oCBasicSequenceElement* oCBasicSequenceGo::Ui_CloneIndexedEntry(unsigned index)
{
	if (index >= m_aElements.GetLength())
		return nullptr;
	oISerializable* copy = nullptr;
	if (!oISerializable::CloneObject(*m_aElements[index], copy) || !copy)
		return nullptr;
	oCBasicSequenceElement* element = static_cast<oCBasicSequenceElement*>(copy);
	element->SetActualOwner(this);
	// The position index + 1 may equal the length, which appends. Cloning index 1 of three puts
	// the copy at 2 and moves the former 2 to 3.
	m_aElements.Insert(index + 1) = element;
	if (GetScene())
		element->m_oSequenceValid.OnGameRegister(*GetScene());
	return element;
}
