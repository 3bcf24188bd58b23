#pragma once
// Sound pieces of levels, each built on a sound description (oCSoundDesc):
// oCGoCptSound, the component any game object can carry, which plays its
// sound on the clock of its scene; and oCSoundCall, the game call that
// plays its sound when its signal fires, in 2D or in 3D where the signal
// says.

#include "Audio/oSoundDesc.h"
#include "Engine/Calls/oGameCall.h"
#include "Engine/Objects/oGoComponent.h"

class oCGoCptSound : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptSound, oCGoComponent, 0x003AA0B2)
public:
	static constexpr unsigned c_uMinor = 9;
	static constexpr unsigned c_uSoundAttributeId = 0x090E8EB7;

	// The component, then the description in place; data older than minor
	// 9 holds the description's values inline, read into it.
	bool Serialize(oISerializer& s) override;
	// The atom's registration, then the description's (it requests the
	// sound); unregistering the other way round.
	void OnGameRegister() override;
	void OnGameUnregister() override;

	// On the scene's current time (0 without a scene).
	void Play2d(unsigned loops, oCSoundInstance* instance);
	void Play3d(oCVec3 const& position, unsigned loops, oC3dSoundInstance* instance);
	float _GetSceneTime() const;

	oCSoundDesc m_oSound;
};

class oCSoundCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCSoundCall, oIGameCall, 0x0C54D0EC)
public:
	// The call's part, then the description in place.
	bool Serialize(oISerializer& s) override;
	// The description's short name, or the class label when it is empty.
	void BuildShortName(oCTString<char>& out) const override;
	// On the firing scene's time: a 2D description plays in 2D, a 3D one at
	// the signal's position; looping until stopped when it may loop.
	void Call() override;
	void OnGameRegister() override;
	// Stops what it plays, resets the play clock and releases the sound.
	void OnGameUnregister() override;

	oCSoundDesc m_oSound;
	oCSoundInstance m_o2dInstance;
	oC3dSoundInstance m_o3dInstance;
};
