#include <gtest/gtest.h>

#include "CinematicGame/oCinematicGo.h"
#include "Support/TestSerialization.h"

TEST(CinematicGo, Saves)
{
	oCGoCptCinematic cpt;
	printf("%s\n", oTestSaveObject(cpt, false).c_str());
	oCCinematicGoState st;
	printf("%s\n", oTestSaveObject(st, false).c_str());
}
