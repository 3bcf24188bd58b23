#pragma once
// Small level objects of test levels, each exercising one engine service
// from a placed object:
//
//     oCAudioListenerTestGo  puts the 3D audio listener at its place at
//                            start (moving it later changes nothing until
//                            the next start); draws its icon and a 3 m arrow
//                            along its facing outside play
//     oCLocalTestGo          shows one localized sentence, white, 1 m above
//                            itself; nothing without a sentence. It stores
//                            the game object and the sentence only: its
//                            place is not stored and starts at the origin
//     oCGoReaderTestGo       holds a reader of another object's float value,
//                            for the editor and the checks to exercise
//
// The listener and localization tests ask the game view for debug drawing.
// Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoReader.h"
#include "Game/Objects/oPosRotGo.h"
#include "Localization/oLocalSentence.h"

class oCAudioListenerTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCAudioListenerTestGo, oCPosRotGo, 951)
public:
	oCAudioListenerTestGo() = default;

	void GameStart() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }
};

class oCLocalTestGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCLocalTestGo, oCGameObject, 85395921)
public:
	oCLocalTestGo() = default;

	// The game object, the sentence; minor 0 has a bool after it, dropped.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }

	// Placed as a positioned object, but never stored.
	oCVec3 GetInitialPos() const override { return m_v3InitialPos; }
	void SetInitialPos(oCVec3 const& pos) override { m_v3InitialPos = pos; }
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }
	void SetInitialRot(oCQuaternion const& rot) override { m_qInitialRot = rot; }

	oCLocalSentence m_oSentence;

private:
	oCVec3 m_v3InitialPos = oCVec3::Null;
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;
};

class oCGoReaderTestGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCGoReaderTestGo, oIImmaterialGo, 9955)
public:
	oCGoReaderTestGo();
	oCGoReaderTestGo(oCGoReaderTestGo const&) = delete;
	oCGoReaderTestGo& operator=(oCGoReaderTestGo const&) = delete;
	~oCGoReaderTestGo() override;

	bool Serialize(oISerializer& s) override;

	oCGoReader m_oReader;
};
