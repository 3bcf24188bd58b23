#pragma once
// oCK7CurrentChapterGo: tells the game scene which chapter the loaded level
// belongs to. While it is registered the scene's current chapter is its
// chapter; the last one registered wins, and the scene goes back to no
// chapter (6) when the winner unregisters, even while another one is still
// registered. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"

class oCK7CurrentChapterGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CurrentChapterGo, oIImmaterialGo, 303311442)
public:
	static constexpr unsigned c_uChapterCount = 6;

	oCK7CurrentChapterGo() = default;
	// The game object's fields, then the chapter (0 to 5; others refused).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;

	unsigned m_eChapter = 0;
};
