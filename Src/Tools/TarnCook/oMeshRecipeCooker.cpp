#include "oMeshRecipeCooker.h"

#include "oAnimationCooker.h"
#include "oCookedObject.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Files/oFile.h"
#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"

namespace
{
	// Beyond these a recipe is surely wrong, and the mesh would be huge.
	constexpr unsigned c_uMaxSegments = 256;
	constexpr float c_fMaxSize = 10000.f;
	// Every mesh of a skinned recipe lists the whole skeleton, and a draw
	// uploads at most this many skinning matrices.
	constexpr unsigned c_uMaxRecipeBones = 64;

	bool oRecipeSize(float v) { return std::isfinite(v) && v > 0.f && v <= c_fMaxSize; }

	// A quad facing +y centred on the origin, uv repeated `repeat` times.
	void oRecipePlane(oSTriangleMesh& mesh, float sx, float sz, float repeat)
	{
		oSVertex* v = mesh.AddVertices(4);
		unsigned const base = mesh.GetNbVertices() - 4;
		float const c[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
		for (unsigned i = 0; i < 4; ++i)
		{
			v[i].m_v3Position = oCVec3(c[i][0] * sx, 0.f, c[i][1] * sz);
			v[i].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			v[i].m_v2TexCoord = oCVec2((c[i][0] + 0.5f) * repeat, (0.5f - c[i][1]) * repeat);
			v[i].m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		}
		unsigned const t = mesh.GetNbTriangles();
		oCTVector<oSTriangle>& tris = mesh.SetTriangleCount(t + 2);
		tris[t].Set(base, base + 1, base + 2);
		tris[t + 1].Set(base, base + 2, base + 3);
	}

	// A closed column standing on y = 0: the tube, then a top cap.
	void oRecipeColumn(oSTriangleMesh& mesh, float radius, float height, unsigned n)
	{
		unsigned const tube = mesh.GetNbVertices();
		mesh.AddTube(radius, height * 0.5f, n, oCColor(1.f, 1.f, 1.f, 1.f));
		for (unsigned i = tube; i < mesh.GetNbVertices(); ++i)
		{
			oSVertex& v = mesh.m_aVertices[i];
			v.m_v3Position.m_fY += height * 0.5f;
			v.m_v2TexCoord = oCVec2(float((i - tube) / 2) / float(n), (i - tube) % 2 ? 0.f : 1.f);
		}
		unsigned const cap = mesh.GetNbVertices();
		oSVertex* v = mesh.AddVertices(n + 1);
		v[0].m_v3Position = oCVec3(0.f, height, 0.f);
		for (unsigned i = 0; i < n; ++i)
		{
			float const a = 6.28318531f * float(i) / float(n);
			v[1 + i].m_v3Position = oCVec3(radius * std::sin(a), height, radius * std::cos(a));
		}
		for (unsigned i = 0; i <= n; ++i)
		{
			v[i].m_v3Normal = oCVec3(0.f, 1.f, 0.f);
			v[i].m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		}
		unsigned t = mesh.GetNbTriangles();
		oCTVector<oSTriangle>& tris = mesh.SetTriangleCount(t + n);
		for (unsigned i = 0; i < n; ++i)
			tris[t++].Set(cap, cap + 1 + i, cap + 1 + (i + 1) % n);
	}

	// A sphere with smooth normals and a latitude-longitude uv.
	void oRecipeSphere(oSTriangleMesh& mesh, float radius, unsigned segments, unsigned rings)
	{
		unsigned const first = mesh.GetNbVertices();
		mesh.AddSphere(oCVec3(0.f, 0.f, 0.f), radius, segments, rings);
		for (unsigned i = first; i < mesh.GetNbVertices(); ++i)
		{
			oSVertex& v = mesh.m_aVertices[i];
			oCVec3 const n = v.m_v3Position * (1.f / radius);
			v.m_v3Normal = n;
			v.m_v2TexCoord = oCVec2(0.5f + std::atan2(n.m_fZ, n.m_fX) / 6.28318531f, 0.5f - std::asin(n.m_fY) / 3.14159265f);
			v.m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
		}
	}

	// One mesh of the geometry, built in its buffer's own triangle mesh.
	struct oSRecipeShape
	{
		oSRecipeShape()
			: m_pBuffer(g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCMeshBuffer::c_uRequestKeepRamData)))
		{
		}
		oSTriangleMesh& Mesh() { return m_pBuffer->GrabMeshes().GrabSingle(); }

		oCTResourcePtr<oCMeshBuffer> m_pBuffer;
		oCTString<char> m_sMaterialArchive;
		oCTString<char> m_sMaterialPath;
		// "skin": the bone below the band (or the only one), the bone above
		// it and the band's heights; no first bone: not skinned.
		std::string m_sSkinFrom, m_sSkinTo;
		float m_fBandFrom = 0.f, m_fBandTo = 0.f;
		unsigned m_uSkinLine = 0;
	};

	struct oSRecipeBone
	{
		std::string m_sName, m_sParent; // "-": a root
		oCAnimKeyTr m_oLocal;
		unsigned m_uLine = 0;
		unsigned m_uParent = c_uNoBone;
	};

	unsigned oFindRecipeBone(std::vector<oSRecipeBone> const& bones, std::string const& name)
	{
		for (unsigned i = 0; i < unsigned(bones.size()); ++i)
			if (bones[i].m_sName == name)
				return i;
		return c_uNoBone;
	}

	// Parents resolved and free of cycles, or the line and reason of the
	// first bone that is not.
	bool oResolveRecipeBones(std::vector<oSRecipeBone>& bones, unsigned& line, char const*& reason)
	{
		for (oSRecipeBone& bone : bones)
		{
			if (bone.m_sParent == "-")
				continue;
			bone.m_uParent = oFindRecipeBone(bones, bone.m_sParent);
			if (bone.m_uParent == c_uNoBone)
			{
				line = bone.m_uLine;
				reason = "unknown parent bone";
				return false;
			}
		}
		for (oSRecipeBone const& bone : bones)
		{
			// A chain longer than the bone count goes round.
			unsigned steps = 0;
			for (unsigned p = bone.m_uParent; p != c_uNoBone && steps <= unsigned(bones.size()); p = bones[p].m_uParent)
				++steps;
			if (steps > unsigned(bones.size()))
			{
				line = bone.m_uLine;
				reason = "the bone's parents form a cycle";
				return false;
			}
		}
		return true;
	}

	// The skeleton of the recipe's bones, in recipe order, each skinned by
	// its own name.
	void oBuildRecipeSkeleton(std::vector<oSRecipeBone> const& bones, oCSkeleton& skeleton)
	{
		skeleton.BeginModification();
		for (oSRecipeBone const& b : bones)
		{
			oCBone& bone = skeleton._AddBone(oCTStr<char>(b.m_sName.c_str()));
			bone._SetSkinningName(oCTStr<char>(b.m_sName.c_str()));
			bone._SetParentId(b.m_uParent);
			oCMatrix4 local;
			b.m_oLocal.ToMatrix(local);
			bone._SetLocalBindPoseMatrix(local);
		}
		for (unsigned i = 0; i < skeleton.GetBoneCount(); ++i)
		{
			skeleton.GrabBone(i)._CalcWorldBindPoseMatrixFromLocal();
			skeleton.GrabBone(i)._CalcInverseBindPoseMatrix();
		}
		skeleton.EndModification();
	}

	// The shape's mesh lists every bone; each vertex is rigid on the first
	// bone below the band, on the second above it and blended linearly
	// across it. The buffer keeps the largest distance of a vertex from a
	// bone that moves it, which bounds the posed mesh.
	void oSkinRecipeShape(oSRecipeShape& shape, oCSkeleton const& skeleton, unsigned from, unsigned to)
	{
		oSTriangleMesh& mesh = shape.Mesh();
		for (unsigned i = 0; i < skeleton.GetBoneCount(); ++i)
			mesh.m_asBoneNames.AddCopy(skeleton.GetBone(i).GetName());
		oCSkinningVertexLayer* skin = mesh.FindOrAddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
		float distance = 0.f;
		for (unsigned v = 0; v < mesh.GetNbVertices(); ++v)
		{
			oCVec3 const& p = mesh.m_aVertices[v].m_v3Position;
			float t = 0.f;
			if (to != c_uNoBone)
			{
				t = (p.m_fY - shape.m_fBandFrom) / (shape.m_fBandTo - shape.m_fBandFrom);
				t = t < 0.f ? 0.f : t > 1.f ? 1.f
											: t;
			}
			oSSkinningWeights& w = skin->m_aData[v];
			w = oSSkinningWeights();
			unsigned const bones[2] = {from, to};
			float const weights[2] = {1.f - t, t};
			unsigned slot = 0;
			for (unsigned k = 0; k < 2; ++k)
			{
				if (!(weights[k] > 0.f))
					continue;
				w.m_auBone[slot] = uint8_t(bones[k]);
				w.m_afWeight[slot++] = weights[k];
				float const d = std::sqrt((p - skeleton.GetBone(bones[k]).GetWorldBindPoseMatrix().GetTranslation()).GetSquareNorm());
				distance = d > distance ? d : distance;
			}
		}
		shape.m_pBuffer->SetMaxDistanceBoneToVx(distance);
	}
}

oCMeshRecipeCooker::oCMeshRecipeCooker() : oIResourceCooker(*oCTRegisterClass<oCGeometry>::MetaClass()) {}

bool oBuildMeshRecipe(char const* name, oCTStr<char> const& text, oCGeometry& geometry, oCTString<char>& error)
{
	std::istringstream in(std::string(text.GetPtr(), text.GetLength()));
	std::string line;
	unsigned number = 0;
	oCTVector<oSRecipeShape*> shapes;
	std::vector<oSRecipeBone> bones;
	auto fail = [&](char const* reason) {
		error.AddPrint("%s:%u: %s", name, number, reason);
		for (oSRecipeShape* shape : shapes)
			delete shape;
		return false;
	};
	while (std::getline(in, line))
	{
		++number;
		if (size_t const hash = line.find('#'); hash != std::string::npos)
			line.resize(hash);
		std::istringstream words(line);
		std::string keyword;
		if (!(words >> keyword))
			continue;
		if (keyword == "shape")
		{
			std::string kind;
			words >> kind;
			oSRecipeShape* shape = new oSRecipeShape;
			shapes.AddCopy(shape);
			oSTriangleMesh& mesh = shape->Mesh();
			float a = 0.f, b = 0.f, c = 0.f;
			if (kind == "box")
			{
				if (!(words >> a >> b >> c) || !oRecipeSize(a) || !oRecipeSize(b) || !oRecipeSize(c))
					return fail("a box takes three sizes above 0");
				mesh.AddCenteredBox(oCVec3(a, b, c), oCColor(1.f, 1.f, 1.f, 1.f), false);
			}
			else if (kind == "sphere")
			{
				unsigned segments = 0, rings = 0;
				if (!(words >> a >> segments >> rings) || !oRecipeSize(a) || segments < 3 || rings < 2 || segments > c_uMaxSegments ||
					rings > c_uMaxSegments)
					return fail("a sphere takes a radius above 0, 3 to 256 segments and 2 to 256 rings");
				oRecipeSphere(mesh, a, segments, rings);
			}
			else if (kind == "column")
			{
				unsigned segments = 0;
				if (!(words >> a >> b >> segments) || !oRecipeSize(a) || !oRecipeSize(b) || segments < 3 || segments > c_uMaxSegments)
					return fail("a column takes a radius and a height above 0 and 3 to 256 segments");
				oRecipeColumn(mesh, a, b, segments);
			}
			else if (kind == "plane")
			{
				c = 1.f;
				if (!(words >> a >> b) || !oRecipeSize(a) || !oRecipeSize(b) || ((words >> c) && !oRecipeSize(c)))
					return fail("a plane takes two sizes above 0 and an optional repeat above 0");
				oRecipePlane(mesh, a, b, c);
			}
			else
				return fail("unknown shape (box, sphere, column or plane)");
		}
		else if (keyword == "at")
		{
			float x = 0.f, y = 0.f, z = 0.f;
			if (shapes.IsEmpty())
				return fail("\"at\" before any shape");
			if (!(words >> x >> y >> z) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
				return fail("\"at\" takes three numbers");
			for (oSVertex& v : shapes.GetLast()->Mesh().m_aVertices)
				v.m_v3Position += oCVec3(x, y, z);
		}
		else if (keyword == "material")
		{
			std::string path;
			if (shapes.IsEmpty())
				return fail("\"material\" before any shape");
			if (!(words >> path))
				return fail("\"material\" takes a resource path");
			oCTString<char> const ref(path.c_str());
			if (!oResourceIsSafeRelativePath(ref))
				return fail("a material path stays inside the resource root");
			size_t const slash = path.find('/');
			oCArchive* archive = slash == std::string::npos ? nullptr : g_oArchiveManager.FindArchive(oCTString<char>(path.substr(0, slash).c_str()), true);
			oCArchiveEntry const* entry = archive ? archive->FindEntry(oCTString<char>(path.substr(slash + 1).c_str())) : nullptr;
			// A request for a missing file leaves an entry behind: the file itself must be there.
			if (entry == nullptr || !oFile::GetFileExists(entry->GetSourcePath()))
				return fail("the material does not exist");
			shapes.GetLast()->m_sMaterialArchive = oCTString<char>(path.substr(0, slash).c_str());
			shapes.GetLast()->m_sMaterialPath = oCTString<char>(path.substr(slash + 1).c_str());
		}
		else if (keyword == "bone")
		{
			oSRecipeBone bone;
			bone.m_uLine = number;
			float t[3] = {0.f, 0.f, 0.f}, r[4] = {0.f, 0.f, 0.f, 0.f};
			if (!(words >> bone.m_sName >> bone.m_sParent >> t[0] >> t[1] >> t[2]))
				return fail("a bone takes a name, a parent (- for none) and a translation x y z");
			if (!std::isfinite(t[0]) || !std::isfinite(t[1]) || !std::isfinite(t[2]))
				return fail("a bone's translation takes three numbers");
			if (words >> r[0])
			{
				if (!(words >> r[1] >> r[2] >> r[3]) || !std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) ||
					!std::isfinite(r[3]) || !oAxisDegrees(oCVec3(r[0], r[1], r[2]), r[3], bone.m_oLocal.m_qRotation))
					return fail("a bone's rotation takes an axis x y z (not zero) and an angle in degrees");
			}
			if (bone.m_sName == "-")
				return fail("\"-\" names no bone");
			if (oFindRecipeBone(bones, bone.m_sName) != c_uNoBone)
				return fail("a bone of that name is already defined");
			if (unsigned(bones.size()) == c_uMaxRecipeBones)
				return fail("more than 64 bones: a mesh skins with at most 64");
			bone.m_oLocal.m_v3Translation = oCVec3(t[0], t[1], t[2]);
			bones.push_back(bone);
		}
		else if (keyword == "skin")
		{
			if (shapes.IsEmpty())
				return fail("\"skin\" before any shape");
			oSRecipeShape& shape = *shapes.GetLast();
			if (!(words >> shape.m_sSkinFrom))
				return fail("\"skin\" takes a bone, or two bones and the band's heights");
			if (words >> shape.m_sSkinTo)
			{
				if (!(words >> shape.m_fBandFrom >> shape.m_fBandTo) || !std::isfinite(shape.m_fBandFrom) ||
					!std::isfinite(shape.m_fBandTo) || shape.m_fBandFrom == shape.m_fBandTo)
					return fail("a blended skin takes two bones and two different heights");
			}
			shape.m_uSkinLine = number;
		}
		else
			return fail("unknown statement (shape, at, material, bone or skin)");
		std::string extra;
		if (words >> extra)
			return fail("unexpected words at the end of the line");
	}
	if (shapes.IsEmpty())
		return fail("no shape");
	if (!bones.empty())
	{
		char const* reason = nullptr;
		if (!oResolveRecipeBones(bones, number, reason))
			return fail(reason);
		oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		oBuildRecipeSkeleton(bones, *skeleton);
		geometry.SetSkeleton(skeleton);
	}
	for (oSRecipeShape* shape : shapes)
	{
		if (shape->m_sSkinFrom.empty())
			continue;
		number = shape->m_uSkinLine;
		unsigned const from = oFindRecipeBone(bones, shape->m_sSkinFrom);
		unsigned const to = shape->m_sSkinTo.empty() ? c_uNoBone : oFindRecipeBone(bones, shape->m_sSkinTo);
		if (from == c_uNoBone || (!shape->m_sSkinTo.empty() && to == c_uNoBone))
			return fail("unknown bone");
		oSkinRecipeShape(*shape, *geometry.GetSkeleton(), from, to);
	}
	for (oSRecipeShape* shape : shapes)
	{
		shape->m_pBuffer->RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		mesh->SetMeshBuffer(shape->m_pBuffer);
		if (shape->m_sMaterialPath.IsNotEmpty())
			mesh->SetMaterial(oCMaterial::Request(oCResourceRef(shape->m_sMaterialArchive, shape->m_sMaterialPath),
				oCRscRequest(oCRscRequest::DefaultMaterial)));
		oCTString<char> meshName;
		meshName.AddPrint("Mesh%u", geometry.GetMeshes().GetLength());
		mesh->SetName(meshName);
		geometry._AddMesh(mesh);
		delete shape;
	}
	geometry.RecomputeBBox();
	return true;
}

bool oCMeshRecipeCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> text, error;
	oCTString<char> const& source = info.GetSourceFilePath();
	oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
	if (!oGetTextFileContent(source, text))
		error.AddPrint("%s: cannot be read", source.GetPtr());
	else
		oBuildMeshRecipe(source.GetPtr(), text, *geometry, error);
	if (error.IsNotEmpty())
		return oTarnCookFail(info, error.GetPtr());
	return oTarnCookWrite(*geometry, info);
}
