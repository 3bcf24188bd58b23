#pragma once
// Blocks that act on their cinematic's time and on the world's structure.
// The stick-time block holds the player's time when the playhead reaches it,
// until a named event of the block's own name arrives; an event that comes
// before the block is reached keeps it from holding at all. A stop releases
// it too, and so does a fast-forward that runs through it.
//
// The level-load block keeps a level streamed in as a master level of the
// context's scene exactly while the playhead is inside it: a fast-forward
// through it adds and removes the level in one frame. Without a scene it does
// nothing.

#include "Cinematic/oCineBloc.h"
#include "Engine/Scene/oGameStream.h"
#include "Resource/oResourceRef.h"

class oCStreamedGameLevel;

class oCStickTimeBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCStickTimeBloc, oICineBloc, 20521187)
public:
	oCStickTimeBloc() = default;

	// The block part; at minor 0 one more string, read and dropped.
	bool Serialize(oISerializer& s) override;
	void LoadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void OnEvent(oCGameNamedEvent const& event) override;
	// Run through by a fast-forward while it held the player: releases it,
	// or only a stop would.
	void OnSkip() override;

	bool IsSticking() const { return m_bSticking; }

private:
	bool m_bSticking = false;
	bool m_bEventReceived = false;
	bool m_bReleaseOnSkip = false; // it still held the player when it exited
};

class oCLevelLoadBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCLevelLoadBloc, oIDurationCineBloc, 20521965)
public:
	oCLevelLoadBloc() : oIDurationCineBloc(1.f) {}

	// The duration block part, then the level reference.
	bool Serialize(oISerializer& s) override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	oCStreamedGameLevel* GetLoadedLevel() const { return m_pLoadedLevel; }

	oCTResourceRef<oCGameStream> m_rrStream;
	bool m_bLogEnable = false; // editor only; not stored

private:
	void _Release();

	oCStreamedGameLevel* m_pLoadedLevel = nullptr; // the streamer's
	oIGameScene* m_pLoadedIn = nullptr;            // the scene that holds it; the
												   // cinematic exits the block before it goes
};
