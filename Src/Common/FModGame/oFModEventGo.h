#pragma once
// Events played without an entity. oCBasicFModEventGo is a placed level
// object that plays its event as a 3D sound at its position: scripts start
// and stop instances and set its "Intensity", "Dark" and "Special"
// parameters, and a save may keep whether it was playing. oCFModEventGoCpt
// is the same for any game object, at the owner's position. Both own the
// instances they start and free each when it ends.
//
//     ambience.m_bPlayOnStart = true;      // one instance at game start
//     ambience.Sc_Start();                 // a second, overlapping
//     ambience.SetPos(oCVec3(0, 1, 0));    // both move
//     ambience.Sc_Stop();                  // both fade; the list empties as each ends
//
// Stored form after the position-rotation part: the event (in place), from
// minor 1 play-on-start, from minor 2 save-whether-playing (class 1.2). The
// component stores the event and play-on-start (1.0). Main thread only.

#include "AudioFMod/oFModEvent.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Objects/oPosRotGo.h"

// The saved run-time state of a basic event object.
class oCBasicFModEventGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicFModEventGoState, oIGoState, 0x08D98AC2)
public:
	oCBasicFModEventGoState() = default;
	// The base, the current position, then whether an instance played.
	bool Serialize(oISerializer& s) override;

	oCVec3 m_v3CurrentPos = oCVec3::Null;
	bool m_bIsPlaying = false;
};

class oCBasicFModEventGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicFModEventGo, oCPosRotGo, 0x2260)
public:
	static constexpr unsigned c_uMinor = 2;

	oCBasicFModEventGo() = default;
	~oCBasicFModEventGo() override;

	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// Pre-start: an unresolved event is a warning.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	// The level position, and the sound's.
	void SetInitialPos(oCVec3 const& pos) override;
	// The sound's position: every instance moves there.
	void SetPos(oCVec3 const& pos) override;

	// Nothing while the event is unresolved or makes no instance.
	void StartNewInstance();
	void StopAllInstances(bool immediate);
	void SetAlllInstanceParam(oCTStr<char> const& name, float value);
	void Notify3dInstanceFinished(oCFModEventInstance& instance, bool);

	void Sc_Start() { StartNewInstance(); }
	void Sc_Stop() { StopAllInstances(false); }
	void Sc_StopImmediate() { StopAllInstances(true); }
	void Sc_SetParamIntensity0() { SetAlllInstanceParam(oCTStrLiteral<char>("Intensity"), 0.0f); }
	void Sc_SetParamIntensity25() { SetAlllInstanceParam(oCTStrLiteral<char>("Intensity"), 25.0f); }
	void Sc_SetParamIntensity50() { SetAlllInstanceParam(oCTStrLiteral<char>("Intensity"), 50.0f); }
	void Sc_SetParamIntensity75() { SetAlllInstanceParam(oCTStrLiteral<char>("Intensity"), 75.0f); }
	void Sc_SetParamIntensity100() { SetAlllInstanceParam(oCTStrLiteral<char>("Intensity"), 100.0f); }
	void Sc_SetParamDark0() { SetAlllInstanceParam(oCTStrLiteral<char>("Dark"), 0.0f); }
	void Sc_SetParamDark1() { SetAlllInstanceParam(oCTStrLiteral<char>("Dark"), 1.0f); }
	void Sc_SetParamSpecial0() { SetAlllInstanceParam(oCTStrLiteral<char>("Special"), 0.0f); }
	void Sc_SetParamSpecial1() { SetAlllInstanceParam(oCTStrLiteral<char>("Special"), 1.0f); }

	oCTVector<oCFModEvent3dInstance*> const& GetInstances() const { return m_aInstances; }
	oCVec3 const& GetSoundPos() const { return m_v3SoundPos; }

	oCFModDataDrivenEvent m_oEvent;
	bool m_bPlayOnStart = false;
	bool m_bSaveWhetherPlaying = false;

private:
	oCVec3 m_v3SoundPos = oCVec3::Null;
	oCTVector<oCFModEvent3dInstance*> m_aInstances;
};

class oCFModEventGoCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventGoCpt, oCGoComponent, 0x0722CE45)
public:
	oCFModEventGoCpt() = default;
	~oCFModEventGoCpt() override;

	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// With play-on-start, one instance at the owner's position.
	void GameStart() override;
	void GameStop() override;

	void StartNewInstance(oCVec3 const& position);
	// Last one first.
	void StopAllInstances(bool immediate);
	void UpdateAllInstances3d(oCVec3 const& position);
	void UpdateAllInstances3d(oCVec3 const& position, oCVec3 const& velocity);
	void Notify3dInstanceFinished(oCFModEventInstance& instance, bool);

	oCTVector<oCFModEvent3dInstance*> const& GetInstances() const { return m_aInstances; }

	oCFModDataDrivenEvent m_oEvent;
	bool m_bPlayOnStart = false;

private:
	oCTVector<oCFModEvent3dInstance*> m_aInstances;
};

namespace oFModGame
{
	// A new owned 3D instance of the event started at the position and on the
	// list, telling the target when it ends; null (nothing kept) when the
	// event is unresolved or makes none.
	template <class T>
	oCFModEvent3dInstance* StartOwned3d(oCFModEvent const& event, oCTVector<oCFModEvent3dInstance*>& list, T* target,
		void (T::*finished)(oCFModEventInstance&, bool), oCVec3 const& position);
	// Takes the instance off the list and frees it (nothing when not on it).
	void FreeOwned(oCTVector<oCFModEvent3dInstance*>& list, oCFModEventInstance& instance);
	// The event's short name, else the fallback's.
	void EventShortName(oCFModEvent const& event, oCTString<char>& out);
	// A white icon at the position (error: unresolved, 2D, else 3D), and for
	// a selected object the 3D event's two distances.
	void DebugDrawEvent(oCFModEvent const& event, oCVec3 const& position, oCImRenderer const& renderer, oCDebugDrawInfo const& info);
}

template <class T>
oCFModEvent3dInstance* oFModGame::StartOwned3d(oCFModEvent const& event, oCTVector<oCFModEvent3dInstance*>& list, T* target,
	void (T::*finished)(oCFModEventInstance&, bool), oCVec3 const& position)
{
	if (!event.IsResolved())
		return nullptr;
	oCFModEvent3dInstance* instance = oNew<oCFModEvent3dInstance>();
	if (!event.Get3dInstance(*instance))
	{
		oDelete(instance);
		return nullptr;
	}
	list.AddCopy(instance);
	instance->GrabFinishedCall() = oCFModEventInstance::oTFinishedCall(target, finished);
	instance->Start(position);
	return instance;
}
