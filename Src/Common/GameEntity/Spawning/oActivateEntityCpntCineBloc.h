#pragma once
// A cinematic block that switches on a component of the entity whose
// component plays the cinematic: by default it only activates it when the
// timeline reaches the block; with a duration (m_bActivateOnly false) it
// activates it at the start and deactivates it at the end. Both switches
// are scene messages, so they happen at the scene's next dispatch, not in
// the cinematic's update; unloading the block's data drops them.
//
// The picker is owned by the first component-settings user of the
// cinematic's context and resolved on the entity of its first component
// user. Without either, or without a scene, nothing is switched. Main
// thread only.

#include "Basis/oMessenger.h"
#include "Cinematic/oCineBloc.h"
#include "GameEntity/oEntityCpntPicker.h"

class oIEntityCpntSettings;

class oCActivateEntityCpntCineBloc : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCActivateEntityCpntCineBloc, oICineBloc, 264606764)
public:
	oCActivateEntityCpntCineBloc() = default;
	oCActivateEntityCpntCineBloc(oCActivateEntityCpntCineBloc const&) = delete;
	oCActivateEntityCpntCineBloc& operator=(oCActivateEntityCpntCineBloc const&) = delete;

	// The block part, activate-only, the duration, the picker.
	bool Serialize(oISerializer& s) override;
	// The picked component's name, else the default short name.
	void BuildShortName(oCTString<char>& out) const override;

	// 0 when activate-only.
	float GetDuration() const override { return m_bActivateOnly ? 0.f : m_fDuration; }
	bool CanSetDuration() const override { return !m_bActivateOnly; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oIEntityCpnt* GetResolvedCpnt() const { return m_pCpnt; }

	bool m_bActivateOnly = true;
	float m_fDuration = 1.f; // seconds
	oCEntityCpntPicker m_oCpnt;

private:
	void _Post(oCMessageRelay& relay) const;
	void _OnCpntActivate(oCNativeUnion const&);
	void _OnCpntDeactivate(oCNativeUnion const&);

	oIEntityCpnt* m_pCpnt = nullptr;                 // resolved while loaded
	oIEntityCpntSettings* m_pSettingsUser = nullptr; // whose picker registration we made
	oCMessageRelay m_oActivation;
	oCMessageRelay m_oDeactivation;
};
