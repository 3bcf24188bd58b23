#pragma once
// oCBasicSequenceGo: recognises codes entered element by element ("1" to
// "4", from Sc_AddElement1..4, typically the signals of four levers) within
// a time limit:
//
//     oCBasicSequenceElement& code = sequence.Ui_AddEntry();
//     code.m_sSequence = "1243";           // fires its m_oSequenceValid
//     sequence.Sc_AddElement1();           // starts (start on first element)
//     sequence.Sc_AddElement2();           // each add fires its own signal
//     ...                                  // "1243" matches; a full-length
//                                          // miss or the time-out aborts
//
// A sequence runs while its time left is above 0; the scene's sequence step
// (priority 0, id 454668710) counts it down on the scene clock. Firing always
// uses a fresh record built from the sequence object, also for an element's
// signal. When the time-out ends a sequence checked on each element, the
// entered code is emptied with it, so the next sequence starts from nothing.
//
// Stored form (1.0): the game object, the start, valid, four add and abort
// signals, start on first element, check on each element, reset time on
// element, sequence time, sequence length, the owned elements (each: its
// code, its signal). Main thread only; not copyable; no saved state.

#include <cstdint>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Game/Logic/oSceneStepSeat.h"

struct oSTime;

class oCBasicSequenceElement : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicSequenceElement, oISerializable, 454668711)
public:
	oCBasicSequenceElement() = default;
	oCBasicSequenceElement(oCBasicSequenceElement const&) = delete;
	oCBasicSequenceElement& operator=(oCBasicSequenceElement const&) = delete;

	bool Serialize(oISerializer& s) override;
	// The code.
	void BuildShortName(oCTString<char>& out) const override { out += m_sSequence; }
	bool Matches(oCTStr<char> const& code) const { return m_sSequence.Equals(code); }
	// Fires the signal with a record built from the object.
	void Trigger(oCGameObject& object) { m_oSequenceValid.Call(oCGameCallSignalInfo(object)); }

	oCTString<char> m_sSequence;
	oCGameCallSignal m_oSequenceValid{*this};
};

class oCBasicSequenceGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicSequenceGo, oIImmaterialGo, 454668710)
public:
	static constexpr int c_iStepPriority = 0;

	oCBasicSequenceGo() = default;
	oCBasicSequenceGo(oCBasicSequenceGo const&) = delete;
	oCBasicSequenceGo& operator=(oCBasicSequenceGo const&) = delete;
	~oCBasicSequenceGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;

	void Sc_AddElement1() { AddElementToSequence('1'); }
	void Sc_AddElement2() { AddElementToSequence('2'); }
	void Sc_AddElement3() { AddElementToSequence('3'); }
	void Sc_AddElement4() { AddElementToSequence('4'); }
	void Sc_StartSequence() { StartSequence(); }
	void Sc_AbortSequence() { AbortSequence(); }
	bool Sc_IsSequenceStarted() const { return IsSequenceStarted(); }

	// Fires the start signal and gives the whole time; the code stays.
	void StartSequence();
	void AbortSequence();
	bool IsSequenceStarted() const { return m_fTimeLeft > 0.f; }
	// c is one of '1' to '4'; others are ignored.
	void AddElementToSequence(char c);
	void RemoveLastElementFromSequence();
	// False (after aborting) when no element matches.
	bool CheckValidSequenceOrAbortNow();
	oCTString<char> const& GetEnteredCode() const { return m_sEntered; }
	float GetTimeLeft() const { return m_fTimeLeft; }

	// Editor list operations on the elements.
	oCBasicSequenceElement& Ui_AddEntry();
	void Ui_RemoveIndexedEntry(unsigned index);
	// A deep copy right after the element; null when the index or the copy fails.
	oCBasicSequenceElement* Ui_CloneIndexedEntry(unsigned index);
	oCTVector<oCBasicSequenceElement*> const& GetElements() const { return m_aElements; }

	// The step's update.
	void _GameUpdate(oSTime const& time);

	oCGameCallSignal m_oCallSequenceStart{*this};
	oCGameCallSignal m_oCallSequenceValid{*this};
	oCGameCallSignal m_oCallAddElement1{*this};
	oCGameCallSignal m_oCallAddElement2{*this};
	oCGameCallSignal m_oCallAddElement3{*this};
	oCGameCallSignal m_oCallAddElement4{*this};
	oCGameCallSignal m_oCallSequenceAbort{*this};
	bool m_bStartOnFirstElement = true;
	bool m_bCheckOnEachElement = false;
	bool m_bResetTimeOnElement = true;
	float m_fSequenceTime = 1.f; // seconds
	uint32_t m_uSequenceLength = 4;

private:
	// The first element whose code is the entered one fires; false for none.
	bool _Check();
	void _Fire(oCGameCallSignal& signal) { signal.Call(oCGameCallSignalInfo(*this)); }
	// The seven own signals in the order they register.
	template <class F>
	void _ForOwnSignals(F&& f) const;
	void _DeleteElements();
	void _LeaveStep();

	oCTVector<oCBasicSequenceElement*> m_aElements; // owned
	oCTString<char> m_sEntered;
	float m_fTimeLeft = 0.f;
	oCSceneStepSeat m_oSeat;
};
