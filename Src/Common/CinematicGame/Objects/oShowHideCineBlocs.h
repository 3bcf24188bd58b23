#pragma once
// Blocks that change one state of a level object from a timeline:
//
// - oCShowHideCineBloc ("Show/hide object") sets the object's visibility to
//   m_bShow for its span and gives back, at its exit, the visibility the
//   object had before. With m_bForceLightVisibility a light's camera flag is
//   switched on at the entry and at every update (a camera turning it off
//   meanwhile is overridden) and the flag found before comes back at the
//   exit; a camera-independent light keeps its own flag throughout.
// - oCCineBlocObjectValueSet ("Object value set cinematic bloc") writes
//   m_bBoolValue, once on entry, into the bool member of the target's class
//   whose id is m_uMetaMemberId. A member of another type, or an id the
//   class does not have (0 included), is left alone.
//
// Overlapping show/hide blocks on one object share one hold of it: the first
// entry saves its visibility (and the first forcing one its light flag), the
// block entered last that still runs decides the visibility, and the last
// exit gives back what the first entry saved. A skip enters, updates and
// exits a block at once, which leaves the object as it was before. Objects that are not found
// leave the blocks inert. Main thread only.

#include "Cinematic/oCineBloc.h"

class oCShowHideCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCShowHideCineBloc, oIDurationCineBloc, 127740851)
public:
	oCShowHideCineBloc();
	oCShowHideCineBloc(oCShowHideCineBloc const&) = delete;
	// An entered block leaves its hold without touching the object.
	~oCShowHideCineBloc() override;

	// The duration block part, the pointer, then by stored minor: show (4),
	// warn if not found (1), force light visibility (2).
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oCTGoPtr<oCGameObject> m_pGo;
	bool m_bShow = true;
	bool m_bWarnIfNotFound = true; // diagnostics only
	bool m_bForceLightVisibility = false;

	// The blocks holding the object (0 without a hold).
	static unsigned _GetHoldCount(oCGameObject const& go);

private:
	// Leaves the hold; restore false only forgets it (the object may be gone).
	void _Release(bool restore);

	oCGameObject* m_pHeld = nullptr; // not owned; set while entered with an object
	bool m_bForcing = false;         // holds the light's camera flag
};

class oCCineBlocObjectValueSet : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCCineBlocObjectValueSet, oICineBloc, 41418760)
public:
	// Seconds: the block's fixed length on the timeline.
	static constexpr float c_fDuration = 0.1f;

	oCCineBlocObjectValueSet();
	oCCineBlocObjectValueSet(oCCineBlocObjectValueSet const&) = delete;

	// The block part, the pointer, the value, the member id.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	float GetDuration() const override { return c_fDuration; }
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;

	oCTGoPtr<oCGameObject> m_pTargetGoPtr;
	bool m_bBoolValue = false;
	unsigned m_uMetaMemberId = 0;

private:
	oCGameObject* m_pTarget = nullptr; // not owned; found at the last load or entry
};
