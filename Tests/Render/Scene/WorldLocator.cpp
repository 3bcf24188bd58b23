// World locators on a node, a geometry locator, a bone and both: every
// matrix is checked against the row-vector product computed here, leftmost
// factor applied first. Bones come from a graphic object that shows a pose
// of its own (the test's posed object), through the one look-up the
// locators use.
#include <gtest/gtest.h>

#include <cmath>

#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/RecordingRenderModule.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Scene/oWorldLocator.h"

namespace
{
	// A graphic object with a skeleton and a model-space pose.
	class oCPosedGraphic3dObject : public oCGraphic3dObject
	{
	public:
		oCSkeleton const* GetBonePose(oCWorldAnimPose const*& pose) const override
		{
			pose = &m_oPose;
			return m_pSkeleton.Get();
		}
		oCTResourcePtr<oCSkeleton> m_pSkeleton;
		oCWorldAnimPose m_oPose;
	};

	oCMatrix4 oProduct(oCMatrix4 const& a, oCMatrix4 const& b)
	{
		oCMatrix4 out;
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
			{
				float sum = 0.f;
				for (int k = 0; k < 4; ++k)
					sum += a(r, k) * b(k, c);
				out(r, c) = sum;
			}
		return out;
	}
	oCMatrix4 oProduct(std::initializer_list<oCMatrix4> factors)
	{
		oCMatrix4 out;
		for (oCMatrix4 const& m : factors)
			out = oProduct(out, m);
		return out;
	}
	void oExpectMatrix(oCMatrix4 const& expected, oCMatrix4 const& actual, char const* what)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				EXPECT_NEAR(expected(r, c), actual(r, c), 1e-4f) << what << " [" << r << "][" << c << "]";
	}
	oCMatrix4 oPlacement(oCVec3 const& angles, oCVec3 const& translation)
	{
		oCMatrix4 m;
		m.SetRotation(angles);
		m.SetTranslation(translation);
		return m;
	}

	class WorldLocator : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_pNode = oNew<oCBasic3dGraphNode>();
			m_pNode->SetTranslation(oCVec3(4.f, -1.f, 2.f));
			m_pNode->SetRotation(oCQuaternion(0.f, std::sin(0.3f), 0.f, std::cos(0.3f)));
			m_oGraph.AttachToRootNode(*m_pNode);

			m_pGeometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			oCLocator& hand = m_pGeometry->GrabLocators().Add();
			hand.m_sName = oCTStrLiteral<char>("Hand");
			hand.m_sBoneName = oCTStrLiteral<char>("Arm");
			hand.m_mMatrix = m_m4Locator;
			oCLocator& muzzle = m_pGeometry->GrabLocators().Add();
			muzzle.m_sName = oCTStrLiteral<char>("Muzzle");
			muzzle.m_mMatrix = m_m4Locator;

			m_pPlain = oNew<oCGraphic3dObject>();
			m_pPlain->SetGeometry(m_pGeometry);
			m_pNode->AttachObject(*m_pPlain);
			m_pPosed = oNew<oCPosedGraphic3dObject>();
			m_pPosed->SetGeometry(m_pGeometry);
			m_pPosed->m_pSkeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pPosed->m_pSkeleton->BeginModification();
			m_pPosed->m_pSkeleton->_AddBone(oCTStrLiteral<char>("Root"));
			m_pPosed->m_pSkeleton->_AddBone(oCTStrLiteral<char>("Arm")).m_uParent = 0;
			m_pPosed->m_pSkeleton->EndModification();
			m_pPosed->m_oPose.m_amMatrices.AddCopy(oCMatrix4::Identity);
			m_pPosed->m_oPose.m_amMatrices.AddCopy(m_m4Bone);
			m_pNode->AttachObject(*m_pPosed);
			m_oGraph._UpdateSceneGraph();
		}
		void TearDown() override
		{
			m_oGraph.GrabRootNode().DestroyAllChildren();
			m_pGeometry = nullptr;
			oCGraphicResourceTest::TearDown();
		}
		oCMatrix4 World() const { return m_pNode->GetWorldTransform(); }

		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = nullptr;
		oCTResourcePtr<oCGeometry> m_pGeometry;
		oCGraphic3dObject* m_pPlain = nullptr;
		oCPosedGraphic3dObject* m_pPosed = nullptr;
		oCMatrix4 const m_m4Locator = oPlacement(oCVec3(0.2f, 0.f, 0.5f), oCVec3(0.f, 0.5f, 1.f));
		oCMatrix4 const m_m4Bone = oPlacement(oCVec3(0.f, 0.7f, 0.f), oCVec3(1.f, 2.f, 0.f));
		oCMatrix4 const m_m4Offset = oPlacement(oCVec3(0.f, 0.f, 0.4f), oCVec3(0.f, 0.f, 0.25f));
	};
} // namespace

// The four bindings of the matrix table, each with its three products.
TEST_F(WorldLocator, MatricesFollowTheirBinding)
{
	enum EBind
	{
		NodeOnly,
		Locator,
		Bone,
		LocatorAndBone
	};
	struct oSRow
	{
		char const* m_szWhat;
		EBind m_eBind;
		bool m_bPosed;
		char const* m_szName;
		bool m_bFound;
		int m_iBone;
	} const rows[] = {
		{"node only", NodeOnly, false, "", true, -1},
		{"locator", Locator, false, "Hand", true, -1}, // not animated: its bone name is not looked up
		{"bone", Bone, true, "Arm", true, 1},          // no locator of that name: the bone itself
		{"locator and bone", LocatorAndBone, true, "Hand", true, 1},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhat);
		oCWorldLocator locator;
		locator.SetOffset(m_m4Offset);
		bool const found = row.m_eBind == NodeOnly ? locator.InitEmpty(*m_pNode)
												   : locator.Init(row.m_bPosed ? *m_pPosed : *m_pPlain, oCTStr<char>(row.m_szName));
		EXPECT_EQ(found, row.m_bFound);
		EXPECT_EQ(locator.GetBoneIndex(), row.m_iBone);
		oCMatrix4 located; // L × B
		if (row.m_eBind == Locator || row.m_eBind == LocatorAndBone)
			located = m_m4Locator;
		if (row.m_eBind == Bone || row.m_eBind == LocatorAndBone)
			located = oProduct(located, m_m4Bone);
		oCMatrix4 out;
		locator.ComputeWorldMatrix(out);
		oExpectMatrix(oProduct({m_m4Offset, located, World()}), out, "world");
		locator.ComputeWorldMatrixWithoutOffset(out);
		oExpectMatrix(oProduct(located, World()), out, "without offset");
		locator.ComputeLocalMatrix(out);
		oExpectMatrix(oProduct(m_m4Offset, located), out, "local");
	}
}

TEST_F(WorldLocator, EmptyNodeAddsTheOffset)
{
	m_pNode->SetRotation(oCQuaternion::Identity);
	m_pNode->SetTranslation(oCVec3(1.f, 2.f, 3.f));
	oCWorldLocator locator;
	EXPECT_TRUE(locator.InitEmpty(*m_pNode));
	oCMatrix4 offset;
	offset.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	locator.SetOffset(offset);
	oCMatrix4 out;
	locator.ComputeWorldMatrix(out); // brings the moved node up to date itself
	EXPECT_EQ(out.GetTranslation(), oCVec3(1.f, 3.f, 3.f));
}

// A name that is neither a locator nor a bone answers false and stays on
// the object's node; a locator without a bone name binds no bone even on an
// animated object; Destroy keeps the offset.
TEST_F(WorldLocator, UnmatchedNamesStayOnTheNode)
{
	for (oCGraphic3dObject* object : {static_cast<oCGraphic3dObject*>(m_pPlain), static_cast<oCGraphic3dObject*>(m_pPosed)})
	{
		oCWorldLocator locator;
		locator.SetOffset(m_m4Offset);
		EXPECT_FALSE(locator.Init(*object, oCTStrLiteral<char>("Nowhere")));
		EXPECT_EQ(locator.GetNode(), m_pNode);
		EXPECT_EQ(locator.GetGeometryLocator(), nullptr);
		EXPECT_EQ(locator.GetBoneIndex(), -1);
		oCMatrix4 out;
		locator.ComputeWorldMatrix(out);
		oExpectMatrix(oProduct(m_m4Offset, World()), out, "node only");
		locator.Destroy();
		EXPECT_EQ(locator.GetNode(), nullptr);
		EXPECT_EQ(locator.GetOffset(), m_m4Offset);
	}
	oCWorldLocator muzzle;
	EXPECT_TRUE(muzzle.Init(*m_pPosed, oCTStrLiteral<char>("Muzzle")));
	EXPECT_EQ(muzzle.GetBoneIndex(), -1);
	EXPECT_EQ(muzzle.GetAnimatedObject(), m_pPosed);
}

// The local matrix reads no node: a moved node stays dirty and keeps its
// old world transform.
TEST_F(WorldLocator, LocalMatrixLeavesTheNodeAlone)
{
	oCWorldLocator locator;
	locator.Init(*m_pPosed, oCTStrLiteral<char>("Hand"));
	oCMatrix4 const before = World();
	m_pNode->SetTranslation(oCVec3(9.f, 9.f, 9.f));
	ASSERT_TRUE(m_pNode->IsWorldTransformDirty());
	oCMatrix4 out;
	locator.ComputeLocalMatrix(out);
	EXPECT_TRUE(m_pNode->IsWorldTransformDirty());
	EXPECT_EQ(World(), before);
	// A pose that lost the bone (not posed yet) leaves the bone out.
	m_pPosed->m_oPose.m_amMatrices.SetLength(1);
	locator.ComputeLocalMatrix(out);
	oExpectMatrix(m_m4Locator, out, "without the bone");
}
