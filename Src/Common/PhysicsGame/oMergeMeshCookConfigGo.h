#pragma once
// oCMergeMeshCookConfigGo: the cook-time tool that merges a level's static
// meshes. It collects every sub-mesh of the level's static mesh objects
// (static collision meshes included), groups them by material, clusters each
// material's sub-meshes by position (a k-means bounded by a radius about the
// cluster's mean and a vertex budget), writes one geometry file per cluster
// and rewrites the level: new static meshes show the merged files, merged
// static meshes are destroyed, merged collision meshes keep their collision
// and lose their visible geometry.
//
//     oCMergeMeshCookConfigGo merge;                // level cooking: oMergeLevel
//     level.AddGameObject(merge);
//     merge.ConfigMerge(info);                      // limits, folder from the run
//     merge.MergeLvl();                             // cluster, write, rewrite
//     level.RemoveGameObject(merge);
//
// A cluster whose file cannot be written leaves its objects untouched and
// the merge reports false. The folder is refused when it climbs out of the
// resource root (".." or an absolute path). Dynamic materials are numbered
// in order of first appearance, so that two cooks write the same files.
//
// Stored form (minor 3): the game object's fields, then from minor 1 the
// folder, the cluster vertex limit and radius; from 2 the least mean
// movement and the pass limit; from 3 the object vertex limit. Main thread
// only: it loads resources and writes files synchronously.

#include "Engine/Objects/oImmaterialGo.h"
#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oVec.h"
#include "Render/Meshes/oGeometry.h"

class oCGameLevel;
class oCMaterial;
class oCMesh;
class oCResourceCookingInfo;
class oCStaticMeshGO;
struct oSResourceExportNode;

// One sub-mesh met by the collection. Its object's pivot and its buffer's
// vertex count are read once there: clustering reads them many times.
struct oExportMesh
{
	oCStaticMeshGO* m_pObject = nullptr;
	oCMesh* m_pMesh = nullptr;
	// Index in the material's cluster list, 0 until clustered.
	unsigned m_uCluster = 0;
	// World centre of the sub-mesh's box.
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	// The object's initial position: clusters accept by it.
	oCVec3 m_v3Pivot = oCVec3(0.f, 0.f, 0.f);
	unsigned m_uVertexCount = 0;
};

class oCMergeMeshCluster
{
public:
	// Appends; no limit is tested.
	void AddElement(oExportMesh* mesh);
	// False when mesh is not an element; later elements move up.
	bool RemoveElement(oExportMesh* mesh);
	// The pivot strictly within the radius of the mean, the vertex count
	// strictly below the limit, and not already an element.
	bool CanAddElement(oExportMesh const* mesh) const;
	// The mean of the elements' positions ((0, 0, 0) without any); returns
	// how far the mean moved.
	float UpdateClusterMean();
	void ComputeElementVector(oCTVector<oExportMesh*>& out) const { out = m_apElements; }
	bool Contain(oExportMesh const* mesh) const;

	oCTVector<oExportMesh*> m_apElements;
	oCVec3 m_v3Mean = oCVec3(0.f, 0.f, 0.f);
	unsigned m_uMaxVertexCount = 65535;
	float m_fMaxRadius = 2.f;
	unsigned m_uVertexCount = 0;
};

// One material's sub-meshes and clusters, in order of first appearance.
struct oExportMat
{
	oCMaterial* m_pMaterial = nullptr;
	oCTVector<oExportMesh> m_aMeshes;
	oCTVector<oCMergeMeshCluster> m_aClusters;
};

// The clustering limits of one run.
struct oSMergeClusterLimits
{
	float m_fRadius = 50.f;        // metres; a cluster's pivots lie strictly within it
	unsigned m_uMaxVertex = 0;     // vertices per cluster, strictly below
	float m_fMinMovement = 2.f;    // metres; passes stop once the means moved less
	unsigned m_uMaxIteration = 50; // passes; one is always made
};

// Clusters the material's meshes: a first pass puts each mesh into the first
// cluster that accepts it (or a new one), then refinement passes move each
// mesh to the nearest accepting cluster by its position (ties keep the
// earlier cluster). Clusters are found through a grid of their means whose
// cells are as wide as the radius, so a pass costs the meshes times the
// clusters near each one. Returns the number of refinement passes made.
unsigned oMergeMeshClusterize(oExportMat& material, oSMergeClusterLimits const& limits);

class oCMergeMeshCookConfigGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCMergeMeshCookConfigGo, oIImmaterialGo, 0xE53183D)
public:
	static constexpr unsigned c_uMinor = 3;

	oCMergeMeshCookConfigGo();
	~oCMergeMeshCookConfigGo() override;

	bool Serialize(oISerializer& s) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Keeps the run's information; the configuration's "MergeMesh" limits
	// apply where this object's own value is 0; an empty folder becomes
	// "MergedMesh\" + the level's path without ".level.ot" and root.
	void ConfigMerge(oCResourceCookingInfo& info);
	// True when every cluster that was to be written was written.
	bool MergeLvl();
	bool MergeLevelMesh(oCTStr<char> const& folder);
	// Root + folder (or "Mesh/Merged/Default") + "/", every "\" as "/".
	oCTString<char> ComputeRepertoryName() const;

	void GenerateCluster();
	void FindStaticMeshInLevel(oCGameLevel& level);
	// Prefabs are not in this program: the collection meets none.
	void SplitSelectedPrefabs() {}
	// False (level unchanged) when the folder is refused or cannot be made,
	// or no exporter is registered; false too when a cluster's file could
	// not be written (those objects stay as they were).
	bool MergeFromGeneratedCluster(oCTStr<char> const& folder);

	void UI_GenerateCluster() { GenerateCluster(); }
	void UI_MergeFromGeneratedCluster();
	void UI_DirectMerge() { MergeLvl(); }
	void Ui_PrevMat();
	void Ui_NextMat();
	oCTString<char> Ui_GetMatName() const;
	unsigned UI_GetNumValidCluster() const;

	oCTVector<oExportMat> const& GetMaterials() const { return m_aMaterials; }
	// Refinement passes of the last generation, per material.
	oCTVector<unsigned> const& GetPassCounts() const { return m_auPasses; }
	oCResourceCookingInfo* GetCookingInfo() const { return m_pCookingInfo; }

	// The colour of cluster c of material m in the debug drawing.
	static oCColor ComputeClusterColor(unsigned c, unsigned m);

	oCTString<char> m_sDirectoryName;
	unsigned m_uMaxGameObjectVertex = 0;
	unsigned m_uMaxVertexCluster = 0;
	float m_fRadiusMaxCluster = 50.f;
	float m_fMinKMeanMovement = 2.f;
	unsigned m_iMaxKMeanIteration = 50;
	unsigned m_uDrawClusterMat = 0;
	bool m_bDrawRange = false;
	bool m_bDrawClusterNum = false;

private:
	void _DrawCluster(oCImRenderer const& renderer, oCDebugDrawInfo const& info, unsigned m) const;

	oCTVector<oExportMat> m_aMaterials;
	oCTVector<unsigned> m_auPasses;
	// What the collection requested, held until the merge is done.
	oCTVector<oCTResourcePtr<oCGeometry>> m_apKeptGeometries;
	oCTVector<oCTResourcePtr<oCMaterial>> m_apKeptMaterials;
	oCResourceCookingInfo* m_pCookingInfo = nullptr;
};

// Writes one geometry file of a single mesh from the nodes' triangle meshes
// placed by their transforms, drawn with material (may be null), in the
// binary object format. The nodes' meshes are copied, never changed. False
// when the file cannot be written.
bool _oCMergeMeshCookConfigGo_ExportGeo(
	oCTBuffer<oSResourceExportNode const> const& nodes, oCTResourcePtr<oCMaterial> const& material, oCTStr<char> const& file);

// Level cooking's merge step: the level's configuration object (or a new one
// with its defaults) configured from the run, merged, taken out of the level
// again and destroyed.
void oMergeLevel(oCGameLevel& level, oCResourceCookingInfo& info);
