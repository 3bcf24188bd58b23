#pragma once
// oIAutoPopGs: a game state that removes itself. From its second update on,
// once its minimum duration has passed since it was entered, it asks to pop
// as soon as ShouldPop answers true: its pop test when one is set, else any
// of its exit keys going down this frame without another consumer having
// eaten it. Intro pictures and videos are of this kind:
//
//     class oCMyIntroGs : public oIAutoPopGs { ... };
//     intro->SetMinDuration(1.f);                  // no skip in the first second
//     intro->SetPopTest(oCTCall0<bool>(this, &oCMy::IsDone));
//
// The first update after entry is skipped, so the key that started the state
// does not close it. Main thread only.

#include "Engine/App/oGameState.h"
#include "Input/oInputKey.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oCall.h"

class oCUIPicture;

// The fade-in, display and fade-out phases of a timed screen, in frame
// time; a duration of at most 1e-7 s is skipped.
struct oSAutoPopPhases
{
	static constexpr float c_fAbsentDuration = 1e-7f;

	void Reset() { m_fFadeInElapsed = m_fDisplayElapsed = m_fFadeOutElapsed = 0.f; }
	// Advances the first phase that has time left by dt and gives the alpha
	// it shows; false (alpha untouched) once every phase is over.
	bool Advance(float dt, float fadeIn, float display, float fadeOut, float& alpha);

	float m_fFadeInElapsed = 0.f;
	float m_fDisplayElapsed = 0.f;
	float m_fFadeOutElapsed = 0.f;
};

class oIAutoPopGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oIAutoPopGs, oIGameState, 0x0844A271)
	oREFLECTED_ABSTRACT

public:
	oIAutoPopGs();

	// Entry time = the game time; the next update is skipped.
	void OnEnter(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	virtual bool ShouldPop();

	void SetMinDuration(float seconds) { m_fMinDuration = seconds; }
	float GetMinDuration() const { return m_fMinDuration; }
	void SetPopTest(oCTCall0<bool> const& test) { m_oPopTest = test; }
	oCTVector<oSInputKey::EType>& GrabExitKeys() { return m_aExitKeys; }
	float GetEntryTime() const { return m_fEntryTime; }

protected:
	// A black picture over the whole first desktop, without layouter, for
	// the screen to sit on; null without a desktop.
	oCUIPicture* _AddBlackBackground();

private:
	oCTVector<oSInputKey::EType> m_aExitKeys;
	oCTCall0<bool> m_oPopTest;
	float m_fMinDuration = 0.f;
	float m_fEntryTime = 0.f;
	bool m_bSkipFirstUpdate = false;
};
