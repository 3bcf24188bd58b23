#pragma once
// oC2dElementAnimGo: the level object of a screen file that publishes one
// element animation under the object's own name while its level is
// registered, so that windows find it by name (a show/hide animation named
// by a description, PlayAnimation, a game button's states). Renaming takes
// effect at the next registration; unregistering lets every window that
// uses the animation forget it.

#include "Engine/Objects/oImmaterialGo.h"
#include "Ui/Descriptions/o2dElementAnim.h"

class oC2dElementAnimGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oC2dElementAnimGo, oIImmaterialGo, 0xFBAE85B)
public:
	oC2dElementAnimGo() = default;
	oC2dElementAnimGo(oC2dElementAnimGo const&) = delete;
	oC2dElementAnimGo& operator=(oC2dElementAnimGo const&) = delete;
	~oC2dElementAnimGo() override;

	// The game object, then the animation as an embedded object.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;

	oC2dElementAnim m_oAnim;

private:
	bool m_bPublished = false;
};
