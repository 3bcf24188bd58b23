#pragma once
// Concrete kinds of the abstract placed objects, registered in the test
// program only, and helpers to save and load them or a level.

#include <initializer_list>
#include <string>

#include "Game/Objects/oMatrixGo.h"
#include "Game/Objects/oPosRotGo.h"

class oCTestPosRotGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestPosRotGo, oCPosRotGo, 95401)
};
class oCTestDynPosRotGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestDynPosRotGo, oCDynPosRotGo, 95402)
};
class oCTestMatrixGo : public oCMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestMatrixGo, oCMatrixGo, 95403)
};
class oCTestDynMatrixGo : public oCDynMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestDynMatrixGo, oCDynMatrixGo, 95404)
};
class oCTestExtentGo : public oCExtentGo
{
	oREFLECTED_VIRTUAL_CLASS(oCTestExtentGo, oCExtentGo, 95405)
};
// Updated every frame; game code moves its current transform.
class oCTestPosRotSolidGo : public oCPosRotSolidGO
{
	oREFLECTED_VIRTUAL_CLASS(oCTestPosRotSolidGo, oCPosRotSolidGO, 95406)
public:
	oCTestPosRotSolidGo() { SetGameUpdatable(true); }
	void Move(oCVec3 const& pos, oCQuaternion const& rot)
	{
		m_v3CurPos = pos;
		m_qCurRot = rot;
	}
};

// "x y z" and "x y z w", for messages and exact comparisons.
inline std::string oTestVec(oCVec3 const& v)
{
	return std::to_string(v.m_fX) + " " + std::to_string(v.m_fY) + " " + std::to_string(v.m_fZ);
}
inline std::string oTestQuat(oCQuaternion const& q)
{
	return std::to_string(q.m_fX) + " " + std::to_string(q.m_fY) + " " + std::to_string(q.m_fZ) + " " + std::to_string(q.m_fW);
}

// The class table of one object file whose game-object part comes first;
// rows are the classes above oCGameObject, most derived first, as
// "name[id](1.minor)<[super]".
std::string oTestGoFileHead(std::initializer_list<char const*> rows);
// The game-object part as version 12 writes it, named as given.
std::string oTestGoBody(char const* name);

// Objects of the tests are made with oNew, as levels destroy them.
struct oSTestDelete
{
	void operator()(oCGameObject* object) const { oDelete(object); }
};
