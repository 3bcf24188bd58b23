#pragma once
// Cinematic blocks that play events. The play block starts one instance
// when the playhead reaches it: in 2D, or in 3D at an object (or the
// cinematic's context position when the object is not found), following the
// object with update-3D and stopping at the block's end with stop-on-exit. A
// skip past its start leaves it out. The stop block, at its own time, stops
// the instance of every play block of its cinematic that carries the same
// identifier (empty matches empty): at once with force-stop, else fading.
//
//     music.m_sInstanceIdentifier = "theme";   // play block
//     cut.m_sInstanceIdentifier = "theme";     // stop block later on the timeline
//
// Stored forms: the play block (1.5, formerly "oCCineBlocFModEvent") the
// duration, the event in place, from minor 1 the identifier, from 2 the play
// position, from 3 the 3D flag, from 4 stop-on-exit, from 5 update-3D; the
// stop block (1.0, formerly "oCCineBlocStopFModEvent") the identifier and
// force-stop. Main thread only.

#include "AudioFMod/oFModEvent.h"
#include "Cinematic/oCineBloc.h"

class oCGameObject;

class oCPlayFModEventCineBloc : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCPlayFModEventCineBloc, oICineBloc, 0x06A2AFB2)
public:
	static constexpr unsigned c_uMinor = 5;

	oCPlayFModEventCineBloc();
	oCPlayFModEventCineBloc(oCPlayFModEventCineBloc const& other);
	~oCPlayFModEventCineBloc() override;

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The event's, then " (2D)" or where the 3D sound plays.
	void BuildShortName(oCTString<char>& out) const override;
	bool CanSetDuration() const override { return true; }
	void SetDuration(float seconds) override { m_fDuration = seconds; }
	float GetDuration() const override { return m_fDuration; }
	bool IgnoreBlocOnSkip() const override { return true; }
	void LoadData() override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void Update(oSTime const& time) override;

	void StopInstance(bool immediate);
	// Seconds of the event; 0 while unresolved. Writing it does nothing.
	float GetInformativeDuration() const { return m_oEvent.GetInformativeDuration(); }
	void SetInformativeDuration(float) {}
	oCTGoPtr<oCGameObject> const& Ui_GetGo() const { return m_pPlayPosGoPtr; }
	// Copies the pointer and tries to resolve it at once.
	void Ui_SetGo(oCTGoPtr<oCGameObject> const& go);
	oCFModEvent2dInstance const& Get2dInstance() const { return m_o2dInstance; }
	oCFModEvent3dInstance const& Get3dInstance() const { return m_o3dInstance; }

	float m_fDuration = 2.0f;
	oCFModDataDrivenEvent m_oEvent;
	oCTString<char> m_sInstanceIdentifier;
	oCTGoPtr<oCGameObject> m_pPlayPosGoPtr;
	bool m_b3d = false;
	bool m_bStopOnBlocExit = false;
	bool m_bUpdate3d = false;

private:
	oCVec3 _Find3dPosition() const;

	oCFModEvent3dInstance m_o3dInstance;
	oCFModEvent2dInstance m_o2dInstance;
};

class oCStopFModEventCineBloc : public oICineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCStopFModEventCineBloc, oICineBloc, 0x06DCE958)
public:
	oCStopFModEventCineBloc() = default;

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	float GetDuration() const override { return 1.0f; }
	void Entering(oSTime const& time) override;

	oCTString<char> m_sInstanceIdentifier;
	bool m_bForceStop = false;
};
