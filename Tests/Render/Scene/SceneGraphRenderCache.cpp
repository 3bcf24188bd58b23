/*
 * Checks how a scene graph's render cache files objects into lists, turns them into draw
 * primitives and hands those to a handler, then how the same graph is exported as meshes and drawn
 * as debug boxes. The fixture owns one graph and borrows its cache, and its helpers build
 * material, mesh, geometry and placed object in that order, ending in an update so that world
 * transforms and bounds can be read. Tests then change bounds, visibility, overrides or flags and
 * look at the list an object is in or at the primitives a recording handler kept. The last test
 * saves and reloads a locator and uses no graph.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Math/GeometryRecorder.h"
#include "RecordingDrawHandler.h"
#include "RecordingRenderModule.h"
#include "Render/SceneGraphTestSupport.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Meshes/oLocator.h"
#include "Render/Trails/oTrailGraphic3dObject.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceImporter.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Threading/oTaskScheduler.h"

namespace
{
	// Stand-ins for the kinds that come with animation and effects: the class
	// id alone puts them in their lists.
	class oCTestAnimObject : public oCGraphic3dObject
	{
	public:
		unsigned GetClassId() const override { return 5632; }
		void InsertToPipeline(oIDrawPrimitiveHandler& handler) override
		{
			// The node is dereferenced, so the object has to be attached before it is drawn. Mesh
			// i takes m_aMappings[i], as the replay test checks for meshes 0 and 1, so give this
			// object a geometry of at most three meshes.
			_InsertToPipeline(handler, *GetNode(), m_aBones, 2, m_pSkeleton, m_aMappings);
		}
		oCMatrix4 m_aBones[2];
		oCMeshToSkeletonMapping m_aMappings[3];
		oCSkeleton const* m_pSkeleton = nullptr;
	};

	class oCTestTrail : public oITrailGraphic3dObject
	{
	public:
		bool InsertToPipeline(oIDrawPrimitiveHandler& handler) override
		{
			oCDrawPrimitive p;
			p.m_bUnlit = true;
			// The primitive keeps the address of the bounds and not a copy, so it is good only
			// while the trail lives.
			p.SetWorldBounds(&GetWorldBounds());
			return handler.InsertPrimitive(p);
		}
	};

	// Takes the place of a particle holder: it inserts one primitive straight into the handler and
	// uses neither its node nor its bounds.
	class oCTestHolder : public oCPartHolder3dObject
	{
	public:
		void InsertToPipeline(oIDrawPrimitiveHandler& handler) override
		{
			oCDrawPrimitive p;
			p.m_uOrientType = 7; // tells it apart
			handler.InsertPrimitive(p);
		}
	};

	class SceneGraphRenderCache : public oCGraphicResourceTest
	{
	protected:
		// The objects let go of their geometries before the libraries empty.
		void TearDown() override
		{
			// m_oGraph is a member and so is destroyed only after TearDown has returned. Without
			// this line its objects would still hold geometries while the base class tears down.
			m_oGraph.GrabRootNode().DestroyAllChildren();
			oCGraphicResourceTest::TearDown();
		}
		oCTResourcePtr<oCMaterial> NewMaterial(unsigned alphaMode = oCMaterial::AlphaMode::Opaque)
		{
			// The tests tell materials apart by address, so they count on every call giving a new
			// one, even though the reference passed in is the same each time.
			oCTResourcePtr<oCMaterial> m = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m->SetAlphaMode(alphaMode);
			return m;
		}
		oCTResourcePtr<oCMesh> NewMesh(float x, bool withMaterial = true)
		{
			oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			// The triangle covers x to x + 1 and y from 0 to 1, all at z 0, so meshes made with x
			// = 0, 1, 2 lie side by side.
			buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(x, 0.f, 0.f), oCVec3(x + 1.f, 0.f, 0.f), oCVec3(x, 1.f, 0.f));
			// The box comes from the vertices, so it is computed after the triangle is in.
			buffer->RecomputeBBox();
			oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			mesh->SetMeshBuffer(buffer);
			if (withMaterial)
				mesh->SetMaterial(NewMaterial());
			return mesh;
		}
		oCTResourcePtr<oCGeometry> NewGeometry(unsigned meshes, bool withMaterial = true)
		{
			oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			// Mesh i starts at x = i: two meshes span x from 0 to 2. The geometry's own box is
			// computed after the loop, when all of them are in.
			for (unsigned i = 0; i < meshes; ++i)
				g->_AddMesh(NewMesh(float(i), withMaterial));
			g->RecomputeBBox();
			return g;
		}
		// A graphic object with that geometry on a new primary node, updated.
		template <class T = oCGraphic3dObject>
		T* Place(oCTResourcePtr<oCGeometry> const& geometry)
		{
			// The node and the object pass to the graph, which destroys them in TearDown. The
			// pointer that Place returns is only borrowed, so a test must not delete it while it
			// is attached.
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*node);
			T* object = oNew<T>();
			object->SetGeometry(geometry);
			node->AttachObject(*object);
			node->SetTranslation(oCVec3(0.f, 0.f, 5.f));
			// Until this runs, the node's world transform and the object's world bounds do not
			// show the translation just set, and an object with empty world bounds emits nothing.
			m_oGraph._UpdateSceneGraph();
			return object;
		}
		oCSceneGraph m_oGraph;
		// Bound while the fixture is constructed, so it has to stay declared after m_oGraph.
		oCSceneGraphRenderCache& m_oCache = m_oGraph.GrabRenderCache();
	};

	// Finds the list by comparing addresses. Index 4 is the list of attached objects that are not
	// drawn; 0 to 3 are the drawn kinds.
	unsigned ListOf(oCSceneGraphRenderCache const& cache, oI3dObject const& object)
	{
		for (unsigned i = 0; i < oCSceneGraphRenderCache::c_uListCount; ++i)
			if (object.GetCacheList() == &cache.GetList(i))
				return i;
		// No list has this index, so an object in no list at all cannot pass for one in list 4.
		return 99;
	}
} // namespace

TEST(SceneGraphRenderCacheLists, ClassIdsChooseTheList)
{
	struct oSCase
	{
		unsigned m_uClassId;
		// -1 stands for no list, and GetRenderableList then answers null.
		int m_iList;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{82205956, 0, "the trail base"},
		{4803, 0, "a trail"},
		{82212200, 0, "a rope trail"},
		{5632, 1, "an animated graphic object"},
		{5803, 2, "a graphic object"},
		{7864456, 3, "a particle holder"},
		{5884, -1, "the object base: no list draws it"},
		{95201, -1, "any other class: not taken for a trail"},
	};
	oCSceneGraph graph;
	oCSceneGraphRenderCache& cache = graph.GrabRenderCache();
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_EQ(oCSceneGraphRenderCache::GetRenderableListIndex(c.m_uClassId), c.m_iList);
		// The sign is tested before the cast: unsigned(-1) would be a huge index into the lists.
		if (c.m_iList < 0)
			EXPECT_EQ(cache.GetRenderableList(c.m_uClassId), nullptr);
		else
			EXPECT_EQ(cache.GetRenderableList(c.m_uClassId), &cache.GetList(unsigned(c.m_iList)));
	}
}

// A kind of graphic object registered under its own id is still drawn as one.
class oCTestGraphicKind : public oCGraphic3dObject
{
	// The id differs from 5803, the one the table above gives for graphic objects, so list 2 can
	// be reached only by way of the super class.
	oREFLECTED_VIRTUAL_CLASS(oCTestGraphicKind, oCGraphic3dObject, 95210)
public:
	oCTestGraphicKind() = default;
};
// The reflection macro declares this function, so it needs a body even though there is nothing to
// describe.
inline void oCTestGraphicKind::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCTestGraphicKind)

TEST_F(SceneGraphRenderCache, ObjectsJoinTheListOfTheirKind)
{
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	m_oGraph.AttachToRootNode(*node);
	struct oSCase
	{
		oI3dObject* m_pObject;
		unsigned m_uList;
		char const* m_szReason;
	};
	// The objects belong to the test until they are attached and again once they are detached,
	// which is why the last loop can delete them.
	oSCase const cases[] = {
		{oNew<oCTestTrail>(), 0, "trails"},
		{oNew<oCTestAnimObject>(), 1, "animated graphic objects"},
		{oNew<oCGraphic3dObject>(), 2, "graphic objects"},
		{oNew<oCTestGraphicKind>(), 2, "a kind of graphic object, by its super class"},
		{oNew<oCTestHolder>(), 3, "particle holders"},
		{oNew<oCTestObject>(), 4, "renderable but of no drawn kind: never inserted as a trail"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// Set before attaching, because an object with empty bounds would go to list 4 whatever
		// its kind.
		c.m_pObject->SetLocalBounds(oTestUnitBox());
		node->AttachObject(*c.m_pObject);
		EXPECT_TRUE(c.m_pObject->IsRenderable());
		EXPECT_EQ(ListOf(m_oCache, *c.m_pObject), c.m_uList);
		EXPECT_EQ(c.m_pObject->IsInRenderableList(), c.m_uList != 4);
	}
	// Objects are pushed at the head.
	EXPECT_EQ(m_oCache.GetList(2).GetFirst(), cases[3].m_pObject);
	for (oSCase const& c : cases)
	{
		// Detaching has to take the object out of its list as well; otherwise the list would keep
		// a pointer to an object deleted a few lines below.
		node->DetachObject(*c.m_pObject);
		EXPECT_EQ(c.m_pObject->GetCacheList(), nullptr);
	}
	// This covers list 4 too, so the object of no drawn kind must also have left.
	for (unsigned i = 0; i < oCSceneGraphRenderCache::c_uListCount; ++i)
		EXPECT_TRUE(m_oCache.GetList(i).IsEmpty());
	for (oSCase const& c : cases)
		oDelete(c.m_pObject);
}

TEST_F(SceneGraphRenderCache, RenderabilityFollowsBoundsAndVisibility)
{
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	m_oGraph.AttachToRootNode(*node);
	oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
	node->AttachObject(*object);
	EXPECT_EQ(ListOf(m_oCache, *object), 4u) << "empty bounds: never in a renderable list";
	object->SetLocalBounds(oTestUnitBox());
	EXPECT_EQ(ListOf(m_oCache, *object), 2u) << "a valid box under a visible node";
	node->SetVisible(false);
	EXPECT_EQ(ListOf(m_oCache, *object), 4u) << "its node hidden";
	node->SetVisible(true);
	EXPECT_EQ(ListOf(m_oCache, *object), 2u) << "shown again";
	// The list changes as soon as the bounds do, but the world box is only worked out by an
	// update, so one is run before it is read.
	m_oGraph._UpdateSceneGraph();
	EXPECT_FALSE(oI3dObject::IsBoxEmpty(object->GetWorldBounds()));
	// Here the world box turns empty at once, with no update in between.
	object->InvertLocalBounds();
	EXPECT_EQ(ListOf(m_oCache, *object), 4u) << "inverted bounds";
	EXPECT_TRUE(oI3dObject::IsBoxEmpty(object->GetWorldBounds()));
	object->SetGeometry(NewGeometry(1));
	EXPECT_EQ(ListOf(m_oCache, *object), 2u) << "bounds from a geometry";
	object->RemoveGeometry();
	EXPECT_EQ(ListOf(m_oCache, *object), 4u) << "geometry removed";
}

TEST_F(SceneGraphRenderCache, AChangeFromAnotherThreadIsAppliedAtTheNextStep)
{
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	m_oGraph.AttachToRootNode(*node);
	oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
	node->AttachObject(*object);
	// The change has to come from a thread other than the test's own, since that is what makes the
	// cache defer it. Joining at once means the checks below run with no other thread at work.
	std::thread([&] {
		object->SetLocalBounds(oTestUnitBox());
		// Twice in a frame: one pending entry.
		object->InvertLocalBounds();
		// The last call decides: the box is valid again, so the object must end up in list 2 and
		// not where the middle call would have put it.
		object->SetLocalBounds(oTestUnitBox());
	}).join();
	// The object itself already answers with its new state; only its place in the lists waits for
	// the step.
	EXPECT_TRUE(object->IsRenderable());
	EXPECT_EQ(ListOf(m_oCache, *object), 4u) << "not moved by the other thread";
	EXPECT_TRUE(m_oCache.IsRegisteredInRenderableObjectAsyncChanges(*object));
	EXPECT_EQ(m_oCache.GetPendingChangesCount(), 1u);
	m_oGraph.StepRun(oSTime());
	EXPECT_EQ(ListOf(m_oCache, *object), 2u);
	EXPECT_FALSE(object->HasPendingRenderabilityChange());
	EXPECT_EQ(m_oCache.GetPendingChangesCount(), 0u);
	EXPECT_GE(m_oCache._GetPendingChangesCapacity(), 1u) << "the storage stays for the next frame";

	// An object that leaves the graph while its change is pending is
	// forgotten: the next step never reaches it.
	std::thread([&] { object->InvertLocalBounds(); }).join();
	ASSERT_EQ(m_oCache.GetPendingChangesCount(), 1u);
	// Detaching drops the pending entry. If it stayed, the step after the delete would reach a
	// destroyed object.
	node->DetachObject(*object);
	EXPECT_EQ(m_oCache.GetPendingChangesCount(), 0u);
	oDelete(object);
	m_oGraph.StepRun(oSTime());
}

TEST_F(SceneGraphRenderCache, EmissionsFollowTheOverrideSets)
{
	oCGraphic3dObject* object = Place(NewGeometry(2));
	oCRecordingHandler handler;
	oCRenderLightConfig entryLights(1);
	oCTResourcePtr<oCMaterial> replacement = NewMaterial();
	oCMaterialOverride a, b;
	a.m_pLightConfig = &entryLights;
	a.m_pReplacementMaterial = replacement;
	// b names no lights: the pass then uses its layer's.
	object->GrabBaseOverrides().m_apOverrides[0] = &a;
	object->GrabExtraOverrideSets().Add().m_apOverrides[0] = &b;
	// An empty set still causes an emission of its own for each mesh, drawn with the mesh's
	// material and the handler's lights.
	object->GrabExtraOverrideSets().Add();
	oCTVector<oCTResourcePtr<oCMesh>> const& meshes = object->GetGeometry()->GetMeshes();

	std::vector<oCDrawPrimitive> const p = handler.Buffered(*object);
	// Two meshes times one base set and two extra sets gives 6. The order is by mesh first and by
	// set second, which the table below relies on.
	ASSERT_EQ(p.size(), 6u) << "three emissions per mesh for two extra sets";
	struct oSExpect
	{
		oCMaterialOverride const* m_pEntry;
		oCMaterial const* m_pMaterial;
		oCRenderLightConfig const* m_pLights;
		char const* m_szReason;
	};
	oSExpect const expected[] = {
		{&a, replacement.Get(), &entryLights, "mesh 0, base set: the entry's lights and material"},
		{&b, meshes[0]->UiGetMaterial(), nullptr, "mesh 0, first extra set: the entry's lights, the mesh's material"},
		{nullptr, meshes[0]->UiGetMaterial(), &handler.m_oLights,
			"mesh 0, second extra set: afresh, nothing kept of the earlier entries"},
		{nullptr, meshes[1]->UiGetMaterial(), &handler.m_oLights, "mesh 1, base set"},
		{nullptr, meshes[1]->UiGetMaterial(), &handler.m_oLights, "mesh 1, first extra set"},
		{nullptr, meshes[1]->UiGetMaterial(), &handler.m_oLights, "mesh 1, second extra set"},
	};
	for (size_t i = 0; i < p.size(); ++i)
	{
		SCOPED_TRACE(expected[i].m_szReason);
		EXPECT_EQ(p[i].m_pMaterialOverride, expected[i].m_pEntry);
		EXPECT_EQ(p[i].m_pMaterial, expected[i].m_pMaterial);
		EXPECT_EQ(p[i].m_pLightConfig, expected[i].m_pLights);
		// With three emissions per mesh, i / 3 gives mesh 0 for primitives 0 to 2 and mesh 1 for 3
		// to 5.
		EXPECT_EQ(p[i].m_pMeshBuffer, meshes[i / 3]->UiGetMeshBuffer());
		// Compares addresses: the primitive points at the object's own bounds. The world matrix is
		// held by value, so it is compared byte by byte.
		EXPECT_EQ(p[i].GetWorldBounds(), &object->GetWorldBounds());
		EXPECT_EQ(std::memcmp(&p[i].m_m4World, &object->GetNode()->GetWorldTransform(), sizeof(oCMatrix4)), 0);
	}
}

TEST_F(SceneGraphRenderCache, OnlyTheFirst32MeshesHaveOverrideEntries)
{
	// One mesh more than there are slots, so that the last index falls just past the end.
	oCGraphic3dObject* object = Place(NewGeometry(33));
	oCTResourcePtr<oCMaterial> replacement = NewMaterial();
	oCMaterialOverride entry;
	entry.m_pReplacementMaterial = replacement;
	// Every slot is filled so that a wrong index shows: if mesh 32 wrapped round to slot 0, it
	// would draw the replacement and not its own material. The loop variable is a reference to the
	// pointer, without which only a copy would be set.
	for (oCMaterialOverride*& slot : object->GrabBaseOverrides().m_apOverrides)
		slot = &entry;
	oCRecordingHandler handler;
	std::vector<oCDrawPrimitive> const p = handler.Buffered(*object);
	ASSERT_EQ(p.size(), 33u);
	EXPECT_EQ(p[31].m_pMaterial, replacement.Get()) << "mesh 31";
	EXPECT_EQ(p[32].m_pMaterialOverride, nullptr) << "mesh 32";
	EXPECT_EQ(p[32].m_pMaterial, object->GetGeometry()->GetMeshes()[32]->UiGetMaterial());
}

// The base override set: none until grabbed (every entry reads empty), the
// object's own after a grab, a caller's once shared, which takes over what
// was shown; sharing null goes back to none.
TEST_F(SceneGraphRenderCache, BaseOverrideSetOwnedOrShared)
{
	oCGraphic3dObject* object = Place(NewGeometry(2));
	oCTResourcePtr<oCMaterial> a = NewMaterial(), b = NewMaterial();
	oCMaterialOverride first, second;
	first.m_pReplacementMaterial = a;
	second.m_pReplacementMaterial = b;
	oCRecordingHandler handler;
	// Draws the object anew on each call and returns one material per mesh, so every check sees
	// the overrides as they stand at that moment.
	auto materials = [&] {
		std::vector<oCDrawPrimitive> const p = handler.Buffered(*object);
		std::vector<oCMaterial const*> out;
		for (oCDrawPrimitive const& primitive : p)
			out.push_back(primitive.m_pMaterial);
		return out;
	};
	oCMaterial const* const own0 = object->GetGeometry()->GetMeshes()[0]->UiGetMaterial();
	oCMaterial const* const own1 = object->GetGeometry()->GetMeshes()[1]->UiGetMaterial();

	// FindBaseOverrides tells whether a set exists, while GetBaseOverrides can always be read and
	// does not create one.
	EXPECT_EQ(object->FindBaseOverrides(), nullptr);
	for (oCMaterialOverride* slot : object->GetBaseOverrides().m_apOverrides)
		EXPECT_EQ(slot, nullptr);
	EXPECT_EQ(materials(), (std::vector<oCMaterial const*>{own0, own1}));

	object->GrabBaseOverrides().m_apOverrides[1] = &first;
	oCMaterialOverrideSet* const own = object->FindBaseOverrides();
	ASSERT_NE(own, nullptr);
	EXPECT_EQ(&object->GrabBaseOverrides(), own) << "made once";
	EXPECT_EQ(materials(), (std::vector<oCMaterial const*>{own0, a.Get()}));

	oCMaterialOverrideSet shared;
	// Filled beforehand to show that sharing overwrites the caller's set, empty slots included:
	// the object shows nothing in slot 0, so &second is replaced by null.
	shared.m_apOverrides[0] = &second;
	// The object keeps the address of the set, so the set must outlive the sharing. Passing null
	// further down ends it before the local goes out of scope.
	object->ShareBaseOverrides(&shared);
	EXPECT_EQ(object->FindBaseOverrides(), &shared);
	EXPECT_EQ(shared.m_apOverrides[0], nullptr) << "takes what was shown";
	EXPECT_EQ(shared.m_apOverrides[1], &first);
	EXPECT_EQ(materials(), (std::vector<oCMaterial const*>{own0, a.Get()}));
	shared.m_apOverrides[0] = &second;
	EXPECT_EQ(materials(), (std::vector<oCMaterial const*>{b.Get(), a.Get()})) << "drawn from the caller's set";
	EXPECT_EQ(&object->GrabBaseOverrides(), &shared);

	object->ShareBaseOverrides(nullptr);
	EXPECT_EQ(object->FindBaseOverrides(), nullptr);
	EXPECT_EQ(shared.m_apOverrides[0], &second) << "the caller's set is left as it was";
	EXPECT_EQ(materials(), (std::vector<oCMaterial const*>{own0, own1}));
}

TEST_F(SceneGraphRenderCache, MissingMaterialsAndEmptyBounds)
{
	oCRecordingHandler handler;
	oCTResourcePtr<oCMaterial> error = NewMaterial();
	// The handler holds a plain pointer, and the local resource pointer is what keeps the material
	// alive.
	handler.m_pErrorMaterial = error.Get();
	oCGraphic3dObject* bare = Place(NewGeometry(2, false));
	std::vector<oCDrawPrimitive> p = handler.Buffered(*bare);
	ASSERT_EQ(p.size(), 2u);
	EXPECT_EQ(p[0].m_pMaterial, error.Get()) << "a mesh without a material draws the error material";
	handler.m_pErrorMaterial = nullptr;
	p = handler.Buffered(*bare);
	ASSERT_EQ(p.size(), 2u);
	EXPECT_EQ(p[0].m_pMaterial, nullptr) << "nor an error material: the node's flags alone";
	EXPECT_TRUE(p[0].m_bCastsShadows);

	// Not placed in a graph: its world bounds are empty and it emits nothing.
	oCGraphic3dObject loose;
	// Having a geometry and a node is not enough. The node hangs in no graph, so the world box
	// stays empty although the local one is valid.
	loose.SetGeometry(NewGeometry(2));
	oCBasic3dGraphNode freeNode;
	freeNode.AttachObject(loose);
	EXPECT_TRUE(oI3dObject::IsBoxEmpty(loose.GetWorldBounds()));
	EXPECT_TRUE(handler.Buffered(loose).empty());
	// The object is on the stack and freeNode is destroyed before it, so it is taken off the node
	// by hand.
	freeNode.DetachObject(loose);
}

TEST_F(SceneGraphRenderCache, FlagsCombineTheNodeAndTheMaterial)
{
	struct oSCase
	{
		// The columns run in this order: alpha mode, the material's three settings, the node's
		// three flags, then the three flags expected on the primitive.
		unsigned m_uAlpha;
		oCTriBool m_oUnlit, m_oCasts, m_oReceives;
		bool m_bNodeUnlit, m_bNodeCasts, m_bNodeReceives;
		bool m_bUnlit, m_bCasts, m_bReceives;
		char const* m_szReason;
	};
	// A setting left unset, so that the default applies. In the third row casting is unset on a
	// blended material and the result is false although the node casts; the fourth row sets it to
	// true and the result is true.
	oCTriBool const d;
	oSCase const cases[] = {
		{0, false, d, d, false, true, true, false, true, true, "opaque, defaults, lit material"},
		{0, d, d, d, false, true, true, true, true, true, "unlit setting left at default counts as unlit"},
		{2, false, d, d, false, true, true, false, false, true, "blended: casts by default only when opaque"},
		{2, false, true, d, false, true, true, false, true, true, "blended, casting asked for"},
		{0, false, d, false, false, true, true, false, true, false, "material receives none"},
		{0, false, d, d, true, false, false, true, false, false, "the node: unlit, no shadows either way"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCTResourcePtr<oCGeometry> g = NewGeometry(1);
		oCMaterial* m = g->GetMeshes()[0]->UiGetMaterial();
		m->SetAlphaMode(c.m_uAlpha);
		m->m_oUnlit = c.m_oUnlit;
		m->SetCastsShadows(c.m_oCasts);
		m->SetReceivesShadow(c.m_oReceives);
		oCGraphic3dObject* object = Place(g);
		oI3dGraphNode* node = object->GetNode();
		// Place always creates an oCBasic3dGraphNode, which makes the static cast valid. The flags
		// are set after its update and still count, because they are read when the object emits.
		static_cast<oCBasic3dGraphNode*>(node)->SetSelfIlluminated(c.m_bNodeUnlit);
		static_cast<oCBasic3dGraphNode*>(node)->SetCastsShadow(c.m_bNodeCasts);
		static_cast<oCBasic3dGraphNode*>(node)->SetReceivesShadow(c.m_bNodeReceives);
		oCRecordingHandler handler;
		std::vector<oCDrawPrimitive> const p = handler.Buffered(*object);
		ASSERT_EQ(p.size(), 1u);
		EXPECT_EQ(p[0].m_bUnlit, c.m_bUnlit);
		EXPECT_EQ(p[0].m_bCastsShadows, c.m_bCasts);
		EXPECT_EQ(p[0].m_bReceivesShadows, c.m_bReceives);
	}
}

// The order a view sees: trails and particle holders at once, then every
// buffered primitive to the shadows, then every one to the layer; the same
// whether graphic objects go through the worker range or inline.
TEST_F(SceneGraphRenderCache, InsertionReplaysTheBufferShadowsFirst)
{
	oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTestAnimObject* animated = Place<oCTestAnimObject>(NewGeometry(2));
	animated->m_pSkeleton = skeleton.Get();
	// Each mesh names a bone of its own.
	for (oCMeshToSkeletonMapping& mapping : animated->m_aMappings)
		mapping.m_auMeshToSkeleton.AddCopy(0u);
	// Placed before second, so it ends up behind it in the list: second's two meshes are l[2] and
	// l[3], and this one's mesh is l[4].
	oCGraphic3dObject* first = Place(NewGeometry(1));
	oCGraphic3dObject* second = Place(NewGeometry(2));
	oCBasic3dGraphNode* effects = oNew<oCBasic3dGraphNode>();
	m_oGraph.AttachToRootNode(*effects);
	oCTestTrail* trail = oNew<oCTestTrail>();
	trail->SetLocalBounds(oTestUnitBox());
	effects->AttachObject(*trail);
	oCTestHolder* holder = oNew<oCTestHolder>();
	holder->SetLocalBounds(oTestUnitBox());
	effects->AttachObject(*holder);

	std::vector<std::vector<std::string>> kinds;
	std::vector<std::vector<oCDrawPrimitive>> layers;
	for (bool parallel : {true, false})
	{
		oCRecordingHandler handler;
		m_oCache.InsertRenderableObjectsToPipeline(handler, parallel);
		// The replay empties the buffer but keeps its storage, so the next frame starts from
		// nothing without allocating again.
		EXPECT_EQ(handler.GetBufferedCount(), 0u);
		EXPECT_GE(handler._GetBufferCapacity(), 5u) << "the buffer keeps its storage";
		kinds.push_back(handler.Kinds());
		layers.push_back(handler.Of("layer"));
		std::vector<oCDrawPrimitive> const shadows = handler.Of("shadow");
		ASSERT_EQ(shadows.size(), layers.back().size());
		for (size_t i = 0; i < shadows.size(); ++i)
			EXPECT_EQ(shadows[i].m_pMeshBuffer, layers.back()[i].m_pMeshBuffer);
	}
	// One insert each for the trail and the holder, then 2 + 1 + 2 = 5 buffered meshes sent to the
	// shadows and the same 5 to the layer, 12 calls in all.
	std::vector<std::string> const expected = {"insert", "insert", "shadow", "shadow", "shadow", "shadow", "shadow",
		"layer", "layer", "layer", "layer", "layer"};
	EXPECT_EQ(kinds[0], expected);
	EXPECT_EQ(kinds[1], expected);
	std::vector<oCDrawPrimitive> const& l = layers[0];
	ASSERT_EQ(l.size(), 5u);
	// Animated objects first, with bones, their skeleton and one mapping per mesh.
	EXPECT_EQ(l[0].m_pBoneData, animated->m_aBones);
	EXPECT_EQ(l[0].m_pSkeleton, skeleton.Get());
	EXPECT_EQ(l[0].m_pSkinMapping, &animated->m_aMappings[0]);
	EXPECT_EQ(l[1].m_pSkinMapping, &animated->m_aMappings[1]);
	// Then the graphic objects, the one attached last first.
	EXPECT_EQ(l[2].m_pMeshBuffer, second->GetGeometry()->GetMeshes()[0]->UiGetMeshBuffer());
	EXPECT_EQ(l[4].m_pMeshBuffer, first->GetGeometry()->GetMeshes()[0]->UiGetMeshBuffer());
	EXPECT_EQ(l[4].m_pBoneData, nullptr);
	// The bytes compared include pointers to bounds, bones and mappings. They match because both
	// runs draw the same objects, so the worker range must keep the inline order exactly.
	for (size_t i = 0; i < l.size(); ++i)
		EXPECT_EQ(std::memcmp(&l[i], &layers[1][i], sizeof(oCDrawPrimitive)), 0) << "primitive " << i;
}

// Moving nodes and inserting objects every frame reuses the storage of the
// dirty nodes, the pending changes and the handler's buffer.
TEST_F(SceneGraphRenderCache, SteadyFramesAllocateNothing)
{
	std::vector<oCGraphic3dObject*> objects;
	for (int i = 0; i < 12; ++i)
		objects.push_back(Place(NewGeometry(2)));
	oCRecordingHandler handler;
	// Room for the recorder's own list, so that its growth does not fall into the measured frames.
	// A frame makes 48 calls: 24 meshes, each sent to the shadows and to the layer.
	handler.m_aCalls.reserve(1000);
	auto frame = [&](float t) {
		for (oCGraphic3dObject* o : objects)
			static_cast<oCBasic3dGraphNode*>(o->GetNode())->SetTranslation(oCVec3(t, 0.f, 0.f));
		// Leaves a pending change in every frame, so its storage is exercised too. The next line
		// makes the box valid again, and the object is still drawn.
		std::thread([&] { objects[0]->InvertLocalBounds(); }).join();
		objects[0]->SetLocalBounds(oTestUnitBox());
		m_oGraph.StepRun(oSTime());
		m_oCache.InsertRenderableObjectsToPipeline(handler);
		handler.m_aCalls.clear();
	};
	// Two frames let every buffer reach its full size; only the two after the count is read must
	// allocate nothing.
	frame(1.f);
	frame(2.f);
	uint64_t const before = oCBasicAllocator::GetTotalAlloc();
	frame(3.f);
	frame(4.f);
	EXPECT_EQ(oCBasicAllocator::GetTotalAlloc(), before);
	EXPECT_GE(m_oGraph._GetDirtyNodesCapacity(), 12u);
}

TEST_F(SceneGraphRenderCache, TheMeshExportNamesEachMeshAndWalksVisibleChildren)
{
	oCTResourcePtr<oCGeometry> const two = NewGeometry(2);
	oCGraphic3dObject* object = Place(two);
	// Mesh 0 takes its base override's material, mesh 1 keeps its own; an
	// untextured material gives no texture name.
	oCTResourcePtr<oCMaterial> const replacement = NewMaterial();
	oCTResourcePtr<oCTexture> const texture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// The order matters: a parameter that is no texture, then a texture parameter with nothing in
	// it, then the one that holds a texture. The export has to pass over the first two.
	replacement->GrabParams().AddParamFloat("u_Gloss");
	replacement->GrabParams().AddParamTexture("u_Empty");
	replacement->GrabParams().AddParamTexture("u_Diffuse")->m_tValue = texture;
	oCMaterialOverride glow;
	glow.m_pReplacementMaterial = replacement;
	object->GrabBaseOverrides().m_apOverrides[0] = &glow;

	oCTVector<oSResourceExportNode> nodes;
	oResourceExportGraphic3dObject(*object, nodes, oCTStrLiteral<char>("pre"));
	ASSERT_EQ(nodes.GetLength(), 2u);
	EXPECT_STREQ(nodes[0].m_sName.GetPtr(), "DYNA_M0") << "a dynamic geometry of several meshes";
	EXPECT_STREQ(nodes[1].m_sName.GetPtr(), "DYNA_M1");
	EXPECT_STREQ(nodes[0].m_sPrefix.GetPtr(), "pre");
	std::string const material0 = nodes[0].m_sMaterialName.GetPtr(), material1 = nodes[1].m_sMaterialName.GetPtr();
	// rfind with position 0 can match only at the start, so this tests for a prefix. It is 10
	// characters long, and 16 digits bring the name to the 26 checked next.
	EXPECT_EQ(material0.rfind("DYNAMIC_0x", 0), 0u) << material0;
	EXPECT_EQ(material0.size(), 26u) << "the material's address in 16 hex digits";
	EXPECT_NE(material0, material1) << "mesh 1 keeps its own material";
	// Folder and path are joined by a slash, and a dynamic texture has neither, so the slash alone
	// is left. A texture from a file gives geo/Rock.png in the file test below.
	EXPECT_STREQ(nodes[0].m_sTexture.GetPtr(), "/") << "the first parameter that holds a texture (a dynamic one: no ids)";
	EXPECT_STREQ(nodes[1].m_sTexture.GetPtr(), "");
	for (unsigned i = 0; i < 2; ++i)
	{
		ASSERT_NE(nodes[i].m_pTriangleMesh, nullptr);
		oSTriangleMesh const& source = two->GetMeshes()[i]->UiGetMeshBuffer()->GetMeshes().GetSingle();
		EXPECT_NE(nodes[i].m_pTriangleMesh, &source) << "a copy";
		EXPECT_EQ(nodes[i].m_pTriangleMesh->GetNbTriangles(), 1u);
		EXPECT_EQ(nodes[i].m_pTriangleMesh->GetNbVertices(), source.GetNbVertices());
		EXPECT_EQ(std::memcmp(&nodes[i].m_mTransform, &object->GetNode()->GetWorldTransform(), sizeof(oCMatrix4)), 0);
	}
	// Each entry owns its copy of the triangles. Release frees it and sets the pointer to null,
	// but the entry stays in the array.
	for (oSResourceExportNode& node : nodes)
		node.Release();
	EXPECT_EQ(nodes[0].m_pTriangleMesh, nullptr);
	object->GrabBaseOverrides().m_apOverrides[0] = nullptr;

	// The walk: graphic objects of the node, then of each visible child; a
	// hidden child's subtree and objects of other kinds give nothing.
	oI3dGraphNode& primary = *object->GetNode();
	oCBasic3dGraphNode* shown = oNew<oCBasic3dGraphNode>();
	oCBasic3dGraphNode* hidden = oNew<oCBasic3dGraphNode>();
	primary.AttachChild(*shown);
	primary.AttachChild(*hidden);
	hidden->SetVisible(false);
	oCGraphic3dObject* single = oNew<oCGraphic3dObject>();
	single->SetGeometry(NewGeometry(1));
	shown->AttachObject(*single);
	oCGraphic3dObject* unseen = oNew<oCGraphic3dObject>();
	unseen->SetGeometry(NewGeometry(1));
	hidden->AttachObject(*unseen);
	shown->AttachObject(*oNew<oCTestObject>());
	// The new children need their world transforms before the walk copies them into the entries.
	m_oGraph._UpdateSceneGraph();
	oResourceExportGraphRec(m_oGraph.GrabRootNode(), nodes);
	// The export appends: the 2 released entries are still there, followed by the 2 meshes of the
	// first object and the 1 of the visible child.
	ASSERT_EQ(nodes.GetLength(), 2u + 3u);
	EXPECT_STREQ(nodes[2].m_sName.GetPtr(), "DYNA_M0");
	EXPECT_STREQ(nodes[4].m_sName.GetPtr(), "DYNA") << "one mesh: the name alone";
	EXPECT_STREQ(nodes[4].m_sPrefix.GetPtr(), "");
	// Entries 0 and 1 are released a second time here, so Release has to accept an entry whose
	// mesh is already null.
	for (oSResourceExportNode& node : nodes)
		node.Release();

	// An object without geometry exports nothing.
	oCGraphic3dObject bare;
	oResourceExportGraphic3dObject(bare, nodes, oCTStrLiteral<char>(""));
	EXPECT_EQ(nodes.GetLength(), 5u);
}

// Resources with files: names are the file names without any extension.
class SceneGraphExportFiles : public SceneGraphRenderCache
{
protected:
	void SetUp() override
	{
		// The folder is written with an at sign but named without it in Ref, where it is plain
		// geo.
		ASSERT_TRUE(m_oDir.MakeFolder("@geo"));
		// The content is no real resource. Only the names and the archive entries matter, and the
		// test fills in meshes and parameters by hand.
		for (char const* file : {"@geo/Crate.lod.ogeo", "@geo/Stone.mat.ot", "@geo/Rock.png"})
			ASSERT_TRUE(m_oDir.Write(file, "not this kind of file"));
		g_oArchiveManager.Init(oCTStr<char>(m_oDir.c_str()));
		// The scan finds the files already on disk, so they are written first, and a resource can
		// be requested by its path only after it.
		g_oArchiveManager.ScanSources();
	}
	void TearDown() override
	{
		// The objects go first, then the textures, and the archive manager last, so that resources
		// which came from files are let go while it is still running.
		SceneGraphRenderCache::TearDown();
		g_oTextureLibrary.Clear();
		g_oArchiveManager.ShutDown();
	}
	static oCResourceRef Ref(char const* path) { return oCResourceRef(oCTStrLiteral<char>("geo"), oCTStr<char>(path)); }
	oCTestTempDir m_oDir;
};

TEST_F(SceneGraphExportFiles, NamesComeFromTheFilesWithoutExtensions)
{
	oCTResourcePtr<oCGeometry> crate = g_oGeometryLibrary.Request(Ref("Crate.lod.ogeo"), oCRscRequest(oCRscRequest::NeverCooked));
	oCTResourcePtr<oCMaterial> stone = oCMaterial::Request(Ref("Stone.mat.ot"), oCRscRequest(oCRscRequest::NeverCooked));
	oCTResourcePtr<oCTexture> rock = oCTexture::Request(Ref("Rock.png"), oCRscRequest(oCRscRequest::NeverCooked));
	// With no archive entry the names would take the dynamic form, and the checks below would say
	// nothing about file names.
	ASSERT_NE(crate->GetArchiveEntryPtr(), nullptr);
	ASSERT_NE(stone->GetArchiveEntryPtr(), nullptr);
	oCTResourcePtr<oCMesh> mesh = NewMesh(0.f);
	mesh->SetMaterial(stone);
	stone->GrabParams().AddParamTexture("u_Diffuse")->m_tValue = rock;
	crate->_AddMesh(mesh);
	crate->RecomputeBBox();
	oCGraphic3dObject* object = Place(crate);
	oCTVector<oSResourceExportNode> nodes;
	oResourceExportGraphRec(m_oGraph.GrabRootNode(), nodes);
	ASSERT_EQ(nodes.GetLength(), 1u);
	// The name is cut at the first dot: Crate.lod.ogeo gives Crate, where dropping only the last
	// extension would leave Crate.lod. The texture keeps its folder and extension.
	EXPECT_STREQ(nodes[0].m_sName.GetPtr(), "Crate");
	EXPECT_STREQ(nodes[0].m_sMaterialName.GetPtr(), "Stone");
	EXPECT_STREQ(nodes[0].m_sTexture.GetPtr(), "geo/Rock.png");
	EXPECT_EQ(nodes[0].m_mTransform.GetTranslation(), oCVec3(0.f, 0.f, 5.f));
	// ExportAll with no exporter registered still releases the nodes.
	oIResourceExporter::ExportAll(oCTBuffer<oSResourceExportNode>(nodes.GetData(), nodes.GetLength()), oCTStrLiteral<char>("unused"));
	EXPECT_EQ(nodes[0].m_pTriangleMesh, nullptr);
	EXPECT_NE(object->GetNode(), nullptr);
}

TEST(SceneGraphDebugDraw, ImrDrawBoxesWalksTheTreeWithTheHueAdvancing)
{
	oCSceneGraph graph;
	oCBasic3dGraphNode* parent = oNew<oCBasic3dGraphNode>();
	oCBasic3dGraphNode* shown = oNew<oCBasic3dGraphNode>();
	oCBasic3dGraphNode* hidden = oNew<oCBasic3dGraphNode>();
	graph.AttachToRootNode(*parent);
	// The hidden child is attached first, yet the visible one is drawn first: the walk starts with
	// the child attached last. The indices used below depend on this order.
	parent->AttachChild(*hidden);
	parent->AttachChild(*shown);
	hidden->SetVisible(false);
	for (oCBasic3dGraphNode* node : {parent, shown, hidden})
	{
		oCTestObject* object = oNew<oCTestObject>();
		object->SetLocalBounds(oTestUnitBox());
		node->AttachObject(*object);
	}
	oCTestObject* empty = oNew<oCTestObject>();
	parent->AttachObject(*empty); // no bounds: not drawn
	parent->SetTranslation(oCVec3(5.f, 0.f, 0.f));
	graph._UpdateSceneGraph();

	CGeometryRecorder recorder;
	oCColor const red(1.f, 0.f, 0.f);
	oCSceneGraph::ImrDrawBoxes(recorder, *parent, red);
	std::vector<std::string> names;
	for (SGeometryDrawCall const& c : recorder.m_aCalls)
		names.push_back(c.m_sName);
	std::vector<std::string> const expected = {"OBox", "AABox", "OBox", "AABox", "OBox"};
	ASSERT_EQ(names, expected);
	EXPECT_EQ(recorder.m_aCalls[0].m_oColor, red) << "the parent's local box";
	EXPECT_EQ(recorder.m_aCalls[0].m_m4Matrix.GetTranslation(), oCVec3(5.f, 0.f, 0.f));
	EXPECT_EQ(recorder.m_aCalls[1].m_oColor, oColors::LightRed) << "its world box";
	// The unit box reaches from -1 to 1 on each axis, so moving the parent by 5 along x puts its
	// lowest corner at x = 4.
	EXPECT_EQ(recorder.m_aCalls[1].m_aPoints[0], oCVec3(4.f, -1.f, -1.f));
	float h, s, l;
	recorder.m_aCalls[2].m_oColor.GetToHSL(h, s, l);
	// Red has hue 0 and one level down adds 0.1. The tolerance allows for the rounding in the
	// conversion from hue to colour and back.
	EXPECT_NEAR(h, 0.1f, 1e-5f) << "the visible child, one level down";
	EXPECT_EQ(recorder.m_aCalls[4].m_oColor, oColors::Gray) << "the hidden child: grey, no world box";
}

namespace
{
	// The save and load helpers work on a registered serializable object, so this wraps a locator
	// in one and adds no data of its own.
	class oCTestLocatorFile : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCTestLocatorFile, oISerializable, 95211)
	public:
		bool Serialize(oISerializer& s) override
		{
			return m_oLocator.Serialize(s);
		}
		oCLocator m_oLocator;
	};
	inline void oCTestLocatorFile::StaticConstructor(oCMetaClass& meta) {}
	oREGISTER_CLASS(oCTestLocatorFile)
} // namespace

TEST(Locator, RoundTripsMatrixAndNamesAndRefusesATruncatedFile)
{
	oCTestLocatorFile source;
	// These values are exact in binary floating point and short in decimal, so the matrix can be
	// compared byte by byte even after a trip through text.
	source.m_oLocator.m_mMatrix.SetTranslation(oCVec3(1.f, -2.f, 3.5f));
	source.m_oLocator.m_sName = oCTStrLiteral<char>("Muzzle");
	source.m_oLocator.m_sBoneName = oCTStrLiteral<char>("Hand_R");
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(source, binary);
		oCTestLocatorFile loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, data, binary));
		EXPECT_EQ(std::memcmp(&loaded.m_oLocator.m_mMatrix, &source.m_oLocator.m_mMatrix, sizeof(oCMatrix4)), 0);
		EXPECT_EQ(oTestStr(loaded.m_oLocator.m_sName), "Muzzle");
		EXPECT_EQ(oTestStr(loaded.m_oLocator.m_sBoneName), "Hand_R");
		if (binary)
		{
			oCTestLocatorFile cut;
			// The last 8 bytes are cut off, and the load has to report failure rather than accept
			// a locator that is only partly read.
			EXPECT_FALSE(oTestLoadObject(cut, data.substr(0, data.size() - 8), binary));
		}
	}
}
