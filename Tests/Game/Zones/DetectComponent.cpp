// The detection component: its query against a placed volume, its checks
// and its stored form.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Basis/oGameReport.h"
#include "Game/Objects/oPosRotGo.h"
#include "Game/Zones/oGoCptDetect.h"
#include "Logic/LogicTestSupport.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// A dummy holding the component, and the target "T".
	struct oSDetectScene : oSLogicScene
	{
		oSDetectScene()
		{
			m_pHolder = &Add<oCDummyGo>("Holder");
			// The component is a member of this struct and is only attached to the holder, so the
			// destructor has to detach it again.
			m_pHolder->AddExistingComponent(m_oDetect, oCTStrLiteral<char>("Detect"));
			m_pTarget = &Add<oCDummyGo>("T");
		}
		~oSDetectScene()
		{
			// The order matters: stop the run, take the level out, then detach. It has to happen
			// in this body, because m_oDetect is destroyed before the base scene, and the holder
			// would otherwise still refer to a component that is gone.
			m_oRun.Stop();
			m_oRun.RemoveLevel(m_oLevel);
			m_pHolder->RemoveComponent(m_oDetect);
		}
		std::string Report()
		{
			// Calls the check directly with a new report, so it can be repeated at any point of a
			// test and returns only the current messages, one per line.
			oCGameReport report;
			m_oDetect.GameCheck(oSGameCheck::PreStart, report);
			std::string text;
			for (unsigned i = 0; i < report.GetEntries().GetLength(); ++i)
				text += oTestStr(report.GetEntries()[i]->GetText()) + "\n";
			return text;
		}
		oCGoCptDetect m_oDetect;
		oCDummyGo* m_pHolder = nullptr;
		oCDummyGo* m_pTarget = nullptr;
	};
} // namespace

TEST(GoCptDetect, Registration)
{
	oExpectClassRegistration({"oCGoCptDetect", 18320, "oCGoComponent", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCGoCptDetect>::MetaClass()->GetLabel()), "Detect component");
}

TEST(GoCptDetect, DetectsItsTargetInThePlacedVolume)
{
	oSDetectScene scene;
	oCGoCptDetect& d = scene.m_oDetect;
	d.m_oTransform.SetTranslation(oCVec3(5.f, 0.f, 0.f));
	scene.Start();
	EXPECT_FALSE(d.Detect()) << "no target";
	std::string const report = scene.Report();
	EXPECT_NE(report.find("Detector has unknown target"), std::string::npos) << report;

	scene.m_oRun.Stop();
	// The name is set between Stop and Start because targets are resolved when the run starts and
	// unresolved when it stops.
	d.SetTargetPtrName(oCTStrLiteral<char>("T"));
	scene.m_oRun.Start();
	// The default box has half extents (1, 0.5, 1). Moved to x = 5 it spans x from 4 to 6, y from
	// -0.5 to 0.5 and z from -1 to 1, faces excluded: x = 6 is out, x = 5.999 is in.
	struct
	{
		oCVec3 m_v3At;
		bool m_bInside;
		char const* m_szWhy;
	} const rows[] = {
		{{5.f, 0.f, 0.f}, true, "the centre"},
		{{6.f, 0.f, 0.f}, false, "exactly on the +X face is outside"},
		{{5.f, 0.5f, 0.f}, false, "exactly on the +Y face"},
		{{5.999f, 0.499f, -0.999f}, true, "just inside a corner"},
		{{0.f, 0.f, 0.f}, false, "the world origin, outside the moved volume"},
	};
	for (auto const& row : rows)
	{
		scene.m_pTarget->SetPos(row.m_v3At);
		EXPECT_EQ(d.Detect(), row.m_bInside) << row.m_szWhy;
	}
	EXPECT_EQ(scene.Report().find("Detector has unknown target"), std::string::npos);
	scene.m_oRun.Stop();
	EXPECT_FALSE(d.Detect()) << "stopping unresolves the target";

	oCOBox3 box;
	// Scaling multiplies the half extents, (1, 0.5, 1) to (2, 1, 2), and leaves the translation at
	// 5. The box can be queried with the run stopped.
	d.Scale(oCVec3(2.f, 2.f, 2.f));
	d.GetWorldOBox(box);
	EXPECT_EQ(box.m_b3Box.m_v3Max, oCVec3(2.f, 1.f, 2.f));
	EXPECT_EQ(box.m_m4Transform.GetTranslation().m_fX, 5.f);
}

TEST(GoCptDetect, AScaledAxisIsReported)
{
	oSDetectScene scene;
	// A known target keeps the unknown-target message out of the report, so the count of one below
	// can only be the transform's warning.
	scene.m_oDetect.SetTargetPtrName(oCTStrLiteral<char>("T"));
	scene.Start();
	EXPECT_EQ(scene.Report().find("Transform is not orthonormal"), std::string::npos);
	// A row of length 2 is no longer a unit vector, which is enough to fail the orthonormal check.
	scene.m_oDetect.m_oTransform.SetRow(1, oCVec3(0.f, 2.f, 0.f));
	oCGameReport report;
	scene.m_oDetect.GameCheck(oSGameCheck::PreStart, report);
	// Fatal because the lines below index the first entry.
	ASSERT_EQ(report.GetEntryCount(oSGameReportLevel::Warn), 1u);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), "Transform is not orthonormal");
	EXPECT_EQ(report.GetEntries()[0]->GetObject(), scene.m_pHolder) << "attached to the owning object";
	oCGameReport other;
	// The transform is still scaled here, so an empty report shows that the check type decides,
	// not that the warning's cause has gone.
	scene.m_oDetect.GameCheck(oSGameCheck::EType(1), other);
	EXPECT_EQ(other.GetEntries().GetLength(), 0u) << "other check types check nothing";
}

TEST(GoCptDetect, StoredForm)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGoCptDetect d;
		d.SetTargetPtrName(oCTStrLiteral<char>("Hero"));
		// A sphere, unlike the default box, so the kind seen after loading must come from the
		// stored data.
		d.m_oExtent.SetSphere(3.f);
		d.m_oTransform.SetTranslation(oCVec3(1.f, 2.f, 3.f));
		oCGoCptDetect back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(d, binary), binary));
		EXPECT_EQ(oTestStr(back.m_pTarget.GetTargetName()), "Hero");
		EXPECT_EQ(back.m_oExtent.GetKind(), oSExtent::Sphere);
		EXPECT_EQ(back.m_oTransform.GetTranslation(), oCVec3(1.f, 2.f, 3.f));
		// Saving accepts the NaN; it is the load that returns false, in both formats.
		d.m_oExtent.SetSphere(std::numeric_limits<float>::quiet_NaN());
		EXPECT_FALSE(oTestLoadObject(back, oTestSaveObject(d, binary), binary)) << "a NaN volume is refused";
	}
}
